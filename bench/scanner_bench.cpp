// The scanner window as the operator meets it: the window shown (offscreen is
// fine), window events pumped by the operator as the running program pumps
// them, and the result list filling on screen.
//
//   BM_CargarArchivoEscaner/N  loading a file of N codes, against the same
//                              lookups run through raw sqlite3 prepared
//                              statements (the floor), in rounds taking
//                              turns; the ratio's min, median and max;
//   BM_ListarCarpeta/N         listing a scanner folder of N files, against
//                              reading the directory itself (names and
//                              last-write times through readdir and stat);
//   BM_OrdenarResultado        sorting a large result list.
#include "bench/tiempo_cpu.h"
#include "db/db_dll.h"
#include "frame/display.h"
#include "platform/ado/sqlite_functions.h"
#include "platform/ui/scripted_operator.h"
#include "scanner/frm_listado_archivos.h"
#include "tests/support/fixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <map>
#include <memory>
#include <random>

namespace {

constexpr int kRegistros = 100000;  // records in each tropa view

QApplication& app() {
    static int argc = 1;
    static char name[] = "scanner_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

// Message boxes are scripted (none is expected); window events run exactly
// as the program's own operator runs them.
struct OperadorDelPrograma : ui::ScriptedOperator {
    OperadorDelPrograma() {
        defaultBoxAnswer = ui::vbOK;
        runWindowEvents = true;
    }
};

void ejecutar(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", err ? err : "?");
        sqlite3_free(err);
        std::abort();
    }
}

void poblar(const QString& archivo) {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(archivo).constData(), &db);
    ado::sqlite::registerExtensions(db);
    ejecutar(db, "begin");
    ejecutar(db, "insert into V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, UNIDAD) values ('CUARTO', 'Cuarto trasero', 'KG'), ('HIG', 'Higado', 'KG')");
    for (int t = 1; t <= 1000; ++t)
        ejecutar(db, QStringLiteral("insert into V_MV_TROPA values (%1, 1, '2024-03-05 00:00:00', '2024-03-05 18:00:00', 'P', 100)")
                         .arg(t).toUtf8().constData());
    const char* inserciones[] = {
        "insert into V_MV_TROPA_ROMANEO values (?1, ?2, 1, ?1, ?1, ?1, 110.5, 111.5, 'NOV', '2', ?1 % 2, '0001000000001')",
        "insert into V_MV_TROPA_CUARTEODESP values (?1, ?2, 1, ?1, ?1, ?1, 'CUARTO', 55.5, '0001000000002')",
        ("insert into V_MV_TROPA_EMPAQUE values (?1, ?2, 1, ?1, ?1, 'CUARTO', 20, 0, 4, '2024-03-07 10:00:00', "
         "'2024-03-07 11:00:00', 88, NULL)"),
        "insert into V_MV_TROPA_MENUDENCIAS values (?1, ?2, 1, ?1, ?1, 'HIG', 3, 2, '2024-03-06 09:00:00', NULL, 44, NULL)",
        "insert into V_MV_TROPA_STOCK values (?2, 1, ?1, 'R', '000200000099A')",
    };
    for (const char* sql : inserciones) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        for (int id = 1; id <= kRegistros; ++id) {
            sqlite3_bind_int(st, 1, id);
            sqlite3_bind_int(st, 2, 1 + id % 1000);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
    }
    ejecutar(db, "commit");
    sqlite3_close(db);
}

struct Linea {
    char letra;
    int id;
};

std::vector<Linea> escribirArchivo(const QString& ruta, int cantidad) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> ids(1, kRegistros);
    const char letras[] = {'R', 'C', 'E', 'M'};
    std::vector<Linea> lineas;
    QByteArray datos;
    for (int i = 0; i < cantidad; ++i) {
        const Linea l{letras[i % 4], ids(rng)};
        lineas.push_back(l);
        datos += QByteArray(1, l.letra) + QByteArray::number(l.id) + ",05/03/2024\r\n";
    }
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write(datos);
    return lineas;
}

// The same statements in SQLite's own dialect, the existence test included.
// Kept out of line so that a profile tells it from the system's run.
struct Tiempos {
    double pared = 0;  // elapsed
    double cpu = 0;    // CPU time of the process
};

[[gnu::noinline]] Tiempos lineaBase(const QString& archivo, const std::vector<Linea>& lineas) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(archivo).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    ado::sqlite::registerExtensions(db);
    auto preparar = [&](const char* sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
            std::abort();
        }
        return st;
    };
    sqlite3_stmt* consultas[4] = {
        preparar("SELECT a.id, A.idTropa, A.idPlanilla, A.Orden, OrdenPlanilla, A.Secuencia AS ANIMAL, A.KGD, A.KGI, "
                 "A.categoria, A.dientes, A.Congelado, b.FechaDte, b.FechaHoraFinRomaneo, IFNULL(c.nroRemito, IdComprobante) "
                 "AS nroRemito, '' AS Descripcion FROM V_MV_TROPA_ROMANEO A INNER JOIN V_MV_TROPA B ON A.idPlanilla = "
                 "B.idPlanillaMatanza AND A.idTropa = B.IdTropa LEFT OUTER JOIN V_MV_TROPA_STOCK c ON a.idTropa = c.idTropa "
                 "AND a.idPlanilla = c.idPlanilla AND a.Secuencia = c.secuencia AND c.lado = ?2 WHERE A.id = ?1 LIMIT 1000"),
        preparar("SELECT a.id, A.idTropa, A.idPlanilla, A.Orden, OrdenPlanilla, A.Secuencia AS ANIMAL, A.kg AS kgi, "
                 "b.FechaDte, b.FechaHoraFinRomaneo, IFNULL(c.nroRemito, A.IdComprobante) AS nroRemito, 'congelado' AS "
                 "congelado, 'DIENTES' AS DIENTES, A.IdArticulo AS CATEGORIA, R.DESCRIPCION FROM V_MV_TROPA_CUARTEODESP A "
                 "INNER JOIN V_MV_TROPA B ON A.idPlanilla = B.idPlanillaMatanza AND A.idTropa = B.IdTropa LEFT OUTER JOIN "
                 "V_MV_TROPA_STOCK c ON a.idTropa = c.idTropa AND a.idPlanilla = c.idPlanilla AND a.Secuencia = c.secuencia "
                 "AND c.lado = ?2 INNER JOIN V_MA_ARTICULOS R ON A.IdArticulo = R.IDARTICULO WHERE A.id = ?1 LIMIT 1000"),
        preparar("SELECT E.ID, idTropa, idPlanilla, Orden, Secuencia, E.IdArticulo AS categoria, A.DESCRIPCION, kg AS KGI, "
                 "Congelado, e.bultos AS Animal, '' AS DIENTES, FechaAlta AS fechadte, FechaElaboracion AS "
                 "fechahorafinromaneo, IdPreparacion, IFNULL(IdComprobante, IdPreparacion) AS nroremito FROM "
                 "V_MV_TROPA_EMPAQUE E INNER JOIN V_MA_ARTICULOS A ON E.IdArticulo = A.IDARTICULO WHERE E.ID = ?1 AND ?2 = ?2"),
        preparar("SELECT M.ID, idTropa, idPlanilla, Orden, Secuencia, M.IdArticulo AS categoria, A.DESCRIPCION, kg AS KGI, "
                 "'' AS Congelado, M.bultos AS Animal, '' AS DIENTES, FechaAlta AS fechadte, FechaElaboracion AS "
                 "fechahorafinromaneo, IdPreparacion, IFNULL(IdComprobante, IdPreparacion) AS nroremito FROM "
                 "V_MV_TROPA_MENUDENCIAS M INNER JOIN V_MA_ARTICULOS A ON M.IdArticulo = A.IDARTICULO WHERE M.ID = ?1 AND ?2 = ?2"),
    };
    const char* vistas[4] = {"V_MV_TROPA_ROMANEO", "V_MV_TROPA_CUARTEODESP", "V_MV_TROPA_EMPAQUE", "V_MV_TROPA_MENUDENCIAS"};
    sqlite3_stmt* existe[4];
    for (int v = 0; v < 4; ++v)
        // The existence test as a plain key lookup: the fastest form of the
        // same question, so the ratio is not flattered by a slow baseline.
        existe[v] = preparar(QStringLiteral("SELECT 1 FROM %1 WHERE ID = ?1 LIMIT 1").arg(vistas[v]).toUtf8().constData());

    QElapsedTimer reloj;
    reloj.start();
    const double cpu = SegundosCpu();
    long filas = 0, encontrados = 0;
    for (const Linea& l : lineas) {
        const int v = l.letra == 'R' ? 0 : l.letra == 'C' ? 1 : l.letra == 'E' ? 2 : 3;
        const char lado[2] = {l.letra, 0};
        sqlite3_bind_int(consultas[v], 1, l.id);
        sqlite3_bind_text(consultas[v], 2, lado, 1, SQLITE_STATIC);
        while (sqlite3_step(consultas[v]) == SQLITE_ROW) {
            ++filas;
            for (int c = 0; c < sqlite3_column_count(consultas[v]); ++c) benchmark::DoNotOptimize(sqlite3_column_text(consultas[v], c));
            sqlite3_bind_int(existe[v], 1, l.id);
            if (sqlite3_step(existe[v]) == SQLITE_ROW) ++encontrados;
            sqlite3_reset(existe[v]);
        }
        sqlite3_reset(consultas[v]);
    }
    const Tiempos t{reloj.nsecsElapsed() / 1e9, SegundosCpu() - cpu};
    benchmark::DoNotOptimize(filas + encontrados);
    for (auto* st : consultas) sqlite3_finalize(st);
    for (auto* st : existe) sqlite3_finalize(st);
    sqlite3_close(db);
    return t;
}

// One populated database for every run of the process, removed with its
// folder when the process ends.
support::TempDatabase& base() {
    static const std::unique_ptr<support::TempDatabase> b = [] {
        auto t = std::make_unique<support::TempDatabase>(false);
        poblar(t->file());
        QDir().mkpath(t->scannerFolder());
        return t;
    }();
    return *b;
}

// The window as the program shows it, connected to the populated database.
std::unique_ptr<frmListadoArchivos> ventanaMostrada(const QString& carpeta) {
    auto w = std::make_unique<frmListadoArchivos>();
    w->ConfigList();
    w->txtRuta->setText(carpeta);
    w->show();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    return w;
}

// Smallest, middle and largest of a few figures.
struct Resumen {
    double min = 0, mediana = 0, max = 0;
};
Resumen resumir(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
}

// Rounds of each size, the system and the floor taking turns, so that the
// machine's other work weighs on both alike.
constexpr int kRondas = 5;

void BM_CargarArchivoEscaner(benchmark::State& state) {
    app();
    const int cantidad = int(state.range(0));
    OperadorDelPrograma op;
    ui::ScopedOperator guard(op);
    support::TempDatabase& b = base();
    const QString nombre = QStringLiteral("lectura_%1.txt").arg(cantidad);
    const std::vector<Linea> lineas = escribirArchivo(QDir(b.scannerFolder()).filePath(nombre), cantidad);
    gDB().gServidor = b.server();
    gDB().gDBName = b.database();
    gDB().gCnn.Open(b.connectionString());
    gDB().gOpenFlag = true;

    std::unique_ptr<frmListadoArchivos> w = ventanaMostrada(b.scannerFolder());
    std::vector<double> sistema, piso, ratio, ratioCpu;
    for (auto _ : state) {
        for (int r = 0; r < kRondas; ++r) {
            QElapsedTimer reloj;
            reloj.start();
            const double cpu = SegundosCpu();
            w->CargarDatos(nombre);
            QCoreApplication::processEvents();  // the filled list reaches the screen
            const double sistemaCpu = SegundosCpu() - cpu;
            sistema.push_back(reloj.nsecsElapsed() / 1e9);
            const Tiempos t = lineaBase(b.file(), lineas);
            piso.push_back(t.pared);
            ratio.push_back(sistema.back() / t.pared);
            ratioCpu.push_back(sistemaCpu / t.cpu);
        }
        state.SetIterationTime(resumir(sistema).mediana);
    }
    const Resumen s = resumir(sistema), p = resumir(piso), r = resumir(ratio), rc = resumir(ratioCpu);
    std::printf("CargarDatos %d codes, window shown, %d rounds: ratio min %.2f median %.2f max %.2f "
                "(CPU time ratio min %.2f median %.2f max %.2f); per code: system %.1f us, floor %.1f us "
                "(median); system %.3f..%.3f s, floor %.3f..%.3f s; rows %d\n",
                cantidad, kRondas, r.min, r.mediana, r.max, rc.min, rc.mediana, rc.max, s.mediana * 1e6 / cantidad,
                p.mediana * 1e6 / cantidad, s.min, s.max, p.min, p.max, w->lstListado->lista().Count());
    state.counters["piso_s"] = p.mediana;
    state.counters["sistema_s"] = s.mediana;
    state.counters["ratio"] = r.mediana;
    state.counters["ratio_min"] = r.min;
    state.counters["ratio_max"] = r.max;
    state.counters["ratio_cpu"] = rc.mediana;
    w.reset();
    gDB().gCnn.Close();
    gDB().gOpenFlag = false;
}
BENCHMARK(BM_CargarArchivoEscaner)->Arg(10000)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// A folder of `cantidad` files whose last-write times fall on a few thousand
// distinct seconds, so many files share their time.
QString carpetaConArchivos(int cantidad) {
    static std::map<int, std::unique_ptr<QTemporaryDir>> carpetas;
    auto& d = carpetas[cantidad];
    if (d) return d->path();
    d = std::make_unique<QTemporaryDir>();
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> segundos(0, 5000);
    const QByteArray carpeta = QFile::encodeName(d->path());
    for (int i = 0; i < cantidad; ++i) {
        const QByteArray ruta = carpeta + "/LECTURA_" + QByteArray::number(i) + ".txt";
        const int fd = ::open(ruta.constData(), O_CREAT | O_WRONLY, 0644);
        const timespec t[2] = {{1700000000 + segundos(rng), 0}, {1700000000 + segundos(rng), 0}};
        ::futimens(fd, t);
        ::close(fd);
    }
    return d->path();
}

// Reading the directory itself: every name and its last-write time.
double leerDirectorio(const QString& carpeta) {
    QElapsedTimer reloj;
    reloj.start();
    DIR* dir = ::opendir(QFile::encodeName(carpeta).constData());
    long long suma = 0;
    while (const dirent* e = ::readdir(dir)) {
        struct stat st;
        if (::fstatat(::dirfd(dir), e->d_name, &st, 0) == 0 && !S_ISDIR(st.st_mode)) suma += st.st_mtim.tv_sec;
    }
    ::closedir(dir);
    benchmark::DoNotOptimize(suma);
    return reloj.nsecsElapsed() / 1e9;
}

void BM_ListarCarpeta(benchmark::State& state) {
    app();
    const int cantidad = int(state.range(0));
    OperadorDelPrograma op;
    ui::ScopedOperator guard(op);
    const QString carpeta = carpetaConArchivos(cantidad);
    std::unique_ptr<frmListadoArchivos> w = ventanaMostrada(carpeta);
    leerDirectorio(carpeta);  // both start from a warm directory cache
    double sistema = 0;
    for (auto _ : state) {
        QElapsedTimer reloj;
        reloj.start();
        w->CargarArhChatGPT();
        QCoreApplication::processEvents();
        sistema = reloj.nsecsElapsed() / 1e9;
        state.SetIterationTime(sistema);
    }
    const double piso = leerDirectorio(carpeta);
    std::printf("CargarArhChatGPT %d files, window shown: floor (readdir + stat) %.3f s, system %.3f s, ratio %.2f "
                "(rows %d)\n",
                cantidad, piso, sistema, sistema / piso, w->lstArchivos->lista().Count());
    state.counters["piso_s"] = piso;
    state.counters["sistema_s"] = sistema;
    state.counters["ratio"] = sistema / piso;
}
BENCHMARK(BM_ListarCarpeta)->Arg(10000)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_OrdenarResultado(benchmark::State& state) {
    app();
    ListViewModel m;
    for (int c = 0; c < 13; ++c) m.AddColumn(QStringLiteral("C%1").arg(c), 600);
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> n(1, 1000000);
    for (int i = 0; i < kRegistros; ++i) {
        ListItem it;
        it.Text = QString::number(n(rng));
        for (int k = 1; k < 13; ++k) it.SubItems << QString::number(n(rng));
        m.AddItem(std::move(it));
    }
    int orden = 0;
    for (auto _ : state) {
        m.SetSortKey(3);
        m.SetSortOrder(orden ^= 1);
        QElapsedTimer reloj;
        reloj.start();
        m.SetSorted(true);
        state.SetIterationTime(reloj.nsecsElapsed() / 1e9);
    }
}
BENCHMARK(BM_OrdenarResultado)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
