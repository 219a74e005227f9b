// The zone export as the operator meets it at every start: 20,000 pending
// codes over 40 zones written to the scanner folder on the machine's disk
// (not a memory file system) and marked sent, the old zone files of the last
// export in place.
//
//   BM_ExportarZonas/N  GeneraTxt_TransmisionesCodigos, the whole run, the
//                       folder also holding N other files (the scanners'
//                       reading files), against the floor: the same rows
//                       read and the same bytes written with plain QFile
//                       writes (no temporary, no sync), then marked with
//                       one update through raw sqlite3 on a connection set
//                       up as the program's. In rounds taking turns; the
//                       median and the ratio.
//
// The scanner folder is made under TMPDIR (else /tmp); the benchmark stops
// when that is a memory file system.
#include "bench/medianas.h"
#include "db/db_dll.h"
#include "platform/ado/sqlite_functions.h"
#include "platform/runtime/ansi.h"
#include "platform/ui/scripted_operator.h"
#include "scanner/transmisiones_codigos.h"
#include "tests/support/fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <linux/magic.h>
#include <map>
#include <sqlite3.h>
#include <sys/vfs.h>
#include <vector>

namespace {

constexpr int kCodigos = 20000;
constexpr int kZonas = 40;
constexpr int kRondas = 5;

void ejecutar(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s [%s]\n", err ? err : "?", sql);
        std::abort();
    }
}

sqlite3* abrir(const QString& archivo) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(archivo).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        std::abort();
    ado::sqlite::registerExtensions(db);
    ejecutar(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;");
    return db;
}

// Zone "Zona01".."Zona40", codes spread evenly, dates over a month.
void poblar(const support::TempDatabase& b) {
    sqlite3* db = abrir(b.file());
    ejecutar(db, "begin");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "insert into mv_transmisionescodigos (Zona, Codigo, fechahora, procesado) "
                       "values (?1, ?2, ?3, 0)",
                       -1, &st, nullptr);
    for (int i = 0; i < kCodigos; ++i) {
        const QByteArray zona = "Zona" + QByteArray::number(1 + i % kZonas).rightJustified(2, '0');
        const QByteArray codigo = "R" + QByteArray::number(1000000 + i);
        const QByteArray fecha = "2024-03-" + QByteArray::number(1 + i % 28).rightJustified(2, '0') + " 10:00:00";
        sqlite3_bind_text(st, 1, zona.constData(), int(zona.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, codigo.constData(), int(codigo.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, fecha.constData(), int(fecha.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    ejecutar(db, "delete from TA_CONFIGURACION where CLAVE = 'RUTAARCHIVOSSCANERS'");
    const QByteArray cfg = "insert into TA_CONFIGURACION (CLAVE, VALOR, GRUPO) values ('RUTAARCHIVOSSCANERS', '" +
                           QFile::encodeName(b.scannerFolder()).replace("'", "''") + "', 'DATOS')";
    ejecutar(db, cfg.constData());
    ejecutar(db, "commit");
    sqlite3_close(db);
}

// Every code pending again, as before the run (not timed).
void reponer(const support::TempDatabase& b) {
    sqlite3* db = abrir(b.file());
    ejecutar(db, "update mv_transmisionescodigos set procesado = 0");
    ejecutar(db, "PRAGMA wal_checkpoint(TRUNCATE)");
    sqlite3_close(db);
}

// The floor: the same query, the same lines in the same files written with
// plain QFile writes, the same rows marked in one transaction.
[[gnu::noinline]] double lineaBase(const support::TempDatabase& b, const QString& carpeta) {
    QElapsedTimer reloj;
    reloj.start();
    sqlite3* db = abrir(b.file());
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "select Id, Zona, Codigo, fechahora from mv_transmisionescodigos where procesado = 0 "
                       "order by zona, fechahora desc",
                       -1, &st, nullptr);
    std::map<QString, QByteArray> archivos;
    std::vector<sqlite3_int64> ids;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ids.push_back(sqlite3_column_int64(st, 0));
        const QString zona = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        const QString codigo = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
        const QDate fecha = QDate::fromString(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3))).left(10), Qt::ISODate);
        QByteArray& datos = archivos[zona + QStringLiteral(".txt")];
        datos += rt::EncodeAnsi(codigo + QLatin1Char(',') + fecha.toString(QStringLiteral("dd/MM/yyyy")));
        datos += "\r\n";
    }
    sqlite3_finalize(st);
    for (const auto& [nombre, datos] : archivos) {
        QFile f(QDir(carpeta).filePath(nombre));
        if (!f.open(QIODevice::WriteOnly) || f.write(datos) != datos.size()) std::abort();
    }
    ejecutar(db, "begin");
    for (size_t desde = 0; desde < ids.size(); desde += 500) {
        QByteArray sql = "update mv_transmisionescodigos set procesado = 1 where procesado = 0 and Id in (";
        for (size_t i = desde; i < std::min(ids.size(), desde + 500); ++i) sql += QByteArray::number(ids[i]) + ',';
        sql.chop(1);
        sql += ')';
        ejecutar(db, sql.constData());
    }
    ejecutar(db, "commit");
    sqlite3_close(db);
    return reloj.nsecsElapsed() / 1e9;
}

int pendientes(const support::TempDatabase& b) {
    return b.scalar(QStringLiteral("select count(*) from mv_transmisionescodigos where procesado = 0")).toInt();
}

struct Resumen {
    double min = 0, mediana = 0, max = 0;
};
Resumen resumir(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
}

void BM_ExportarZonas(benchmark::State& state) {
    support::TempDatabase b(false);
    const QString carpeta = b.scannerFolder();
    QDir().mkpath(carpeta);
    struct statfs fs {};
    if (::statfs(QFile::encodeName(carpeta).constData(), &fs) != 0 || fs.f_type == TMPFS_MAGIC ||
        fs.f_type == RAMFS_MAGIC) {
        state.SkipWithError("the scanner folder is not on a disk: set TMPDIR to a folder on one");
        return;
    }
    poblar(b);
    for (int i = 0; i < int(state.range(0)); ++i) {
        QFile f(QDir(carpeta).filePath(QStringLiteral("LECTURA_%1.txt").arg(i)));
        if (!f.open(QIODevice::WriteOnly)) std::abort();
    }

    ui::ScriptedOperator op;
    op.defaultBoxAnswer = ui::vbOK;
    ui::ScopedOperator guard(op);
    gDB().gServidor = b.server();
    gDB().gDBName = b.database();
    gDB().gCnn.Open(b.connectionString());
    gDB().gOpenFlag = true;

    // A first run leaves the zone files every later run replaces.
    GeneraTxt_TransmisionesCodigos();
    std::vector<double> sistema, piso, ratio;
    for (auto _ : state) {
        for (int r = 0; r < kRondas; ++r) {
            reponer(b);
            QElapsedTimer reloj;
            reloj.start();
            GeneraTxt_TransmisionesCodigos();
            sistema.push_back(reloj.nsecsElapsed() / 1e9);
            if (pendientes(b) != 0 || !op.boxes.empty()) {
                state.SkipWithError("the export left codes pending or asked the operator");
                break;
            }
            reponer(b);
            piso.push_back(lineaBase(b, carpeta));
            ratio.push_back(sistema.back() / piso.back());
        }
        if (sistema.empty()) break;
        state.SetIterationTime(resumir(sistema).mediana);
    }
    gDB().gCnn.Close();
    gDB().gOpenFlag = false;
    if (sistema.size() < size_t(kRondas)) return;
    const Resumen s = resumir(sistema), p = resumir(piso), r = resumir(ratio);
    const int otros = int(state.range(0));
    std::printf("GeneraTxt_TransmisionesCodigos %d codes, %d zones, %d other files, %d rounds: "
                "system median %.1f ms (%.1f..%.1f), floor median %.1f ms (%.1f..%.1f), "
                "ratio min %.2f median %.2f max %.2f; zone files %d\n",
                kCodigos, kZonas, otros, kRondas, s.mediana * 1e3, s.min * 1e3, s.max * 1e3, p.mediana * 1e3,
                p.min * 1e3, p.max * 1e3, r.min, r.mediana, r.max,
                int(QDir(carpeta).entryList(QDir::Files).size()) - otros);
    state.counters["sistema_s"] = s.mediana;
    state.counters["piso_s"] = p.mediana;
    state.counters["ratio"] = r.mediana;
    state.counters["ratio_min"] = r.min;
    state.counters["ratio_max"] = r.max;
}
BENCHMARK(BM_ExportarZonas)->Arg(0)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return CorrerConMedianas(argc, argv, [](ReporteMedianas::Medianas&) {});
}
