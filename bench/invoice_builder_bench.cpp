// The invoice print-table builder writing a 2,000-line document (header row,
// 500 title blocks of three rows, 500 close rows, footer row) through its
// shared row operations, one statement per row in the builder's transaction,
// against the same 2,002 rows written by one raw prepared sqlite3 insert in
// one transaction. Both runs delete the rows they wrote before the next run,
// outside the timing.
//
// Then a 2,000-item invoice through the whole builder (selection, header, QR
// row, items with their VAT rule, batch lists, dispatch lookups and supplier
// codes, other concepts, footer and the document-wide texts), its time a row
// set against the time a row of the plain header-and-footer run above.
#include "bench/tiempo_cpu.h"
#include "db/db_dll.h"
#include "frame/startup_suite.h"
#include "platform/ado/sqlite_functions.h"
#include "platform/ui/scripted_operator.h"
#include "printtables/invoices/clave_equipo.h"
#include "printtables/invoices/encabezado_pie.h"
#include "printtables/invoices/filas_seccion.h"
#include "printtables/invoices/genera_auxiliar_comprobantes.h"
#include "printtables/invoices/impresion_comprobantes.h"
#include "tests/support/fixture.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kBloques = 500;  // 500 title blocks of 3 rows + 500 close rows = 2,000 section rows
const QString kDocumento = QStringLiteral("000100000012R");

support::TempDatabase& base() {
    // Removed with its folder when the process ends.
    static const std::unique_ptr<support::TempDatabase> b = [] {
        auto db = std::make_unique<support::TempDatabase>(false);
        db->exec(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Importe, Moneda) "
                                "VALUES ('RM', '000100000012R', 0, 1500.5, '1');"
                                "INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Tipo_Obs, Observacion) "
                                "VALUES ('RM', '000100000012R', 0, 'EN', 'Entregar a D''Angelo'), "
                                "('RM', '000100000012R', 0, 'PP', 'Gracias por su compra')"));
        return db;
    }();
    return *b;
}

QString Titulo(int i) { return QStringLiteral("Seccion %1 de la planta").arg(i); }
QString Cierre(int i) { return QStringLiteral("L%1 L%2 D'%3").arg(i).arg(i + 1).arg(i * 7); }

std::map<std::string, double> segundos;

void abrirSistema() {
    frame::setEquipoPrueba(QStringLiteral("Caja1"), QStringLiteral("ana"));
    gDB().gServidor = base().server();
    gDB().gDBName = base().database();
    gDB().gCnn.Open(base().connectionString());
    gDB().gOpenFlag = true;
}

void cerrarSistema() {
    gDB().gCnn.Close();
    gDB().gOpenFlag = false;
}

// The rows the builder writes for one document, as its steps write them.
void BM_Constructor(benchmark::State& state) {
    ui::ScriptedOperator op;
    ui::ScopedOperator scoped(op);
    abrirSistema();
    double total = 0, cpu = 0;
    for (auto _ : state) {
        ImpresionComprobantes imp;
        imp.TC = QStringLiteral("RM  ");
        imp.ClaveEquipo = ClaveEquipoImpresion();
        imp.FijarDocumento(kDocumento, 0);
        const auto inicio = std::chrono::steady_clock::now();
        const double cpuInicio = SegundosCpu();
        imp.IniciarTransaccion();
        InsertaEncabezado(imp);
        for (int i = 0; i < kBloques; ++i) {
            InsertaTituloSeccion(imp, Titulo(i));
            InsertaCierreSeccion(imp, Cierre(i));
        }
        InsertaPieDePagina(imp);
        imp.TerminarTransaccion();
        cpu += SegundosCpu() - cpuInicio;
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        total += s;
        state.SetIterationTime(s);
        if (!imp.Completo()) std::abort();
        QString borrar = QStringLiteral("DELETE FROM AUX_MV_CPTE");
        gDB().EjecutaConsultaSQL(borrar);
    }
    segundos["sistema"] = total / double(state.iterations());
    segundos["sistema_cpu"] = cpu / double(state.iterations());
    state.counters["filas"] = 2 + 4 * kBloques;
    cerrarSistema();
}

void paso(sqlite3* db, sqlite3_stmt* st) {
    if (sqlite3_step(st) != SQLITE_DONE) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
    sqlite3_reset(st);
}

// The same rows through one prepared statement, values bound, one transaction.
void BM_InsercionesPreparadas(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(base().file()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    ado::sqlite::registerExtensions(db);
    sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;", nullptr, nullptr, nullptr);
    const QByteArray clave = ClaveImpresion(QStringLiteral("Caja1"), QStringLiteral("ana")).toUtf8();
    double total = 0, cpu = 0;
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        const double cpuInicio = SegundosCpu();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO AUX_MV_CPTE (USUARIO,TC,IDCOMPROBANTE,IDCOMPLEMENTO,TIPO,SECCION,Encabezado,"
                           "PieDePagina) VALUES (?1,'RM  ','000100000012R',0,?2,?3,?4,?5)",
                           -1, &st, nullptr);
        auto fila = [&](const char* tipo, const QByteArray& seccion, const QByteArray& encabezado,
                        const QByteArray& pie) {
            sqlite3_bind_text(st, 1, clave.constData(), int(clave.size()), SQLITE_STATIC);
            sqlite3_bind_text(st, 2, tipo, -1, SQLITE_STATIC);
            auto texto = [&](int i, const QByteArray& v) {
                if (v.isNull()) sqlite3_bind_null(st, i);
                else sqlite3_bind_text(st, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
            };
            texto(3, seccion);
            texto(4, encabezado);
            texto(5, pie);
            paso(db, st);
        };
        fila("", QByteArray(), QByteArrayLiteral("Entregar a D'Angelo"), QByteArray());
        for (int i = 0; i < kBloques; ++i) {
            fila("3", QByteArray(), QByteArray(), QByteArray());
            fila("M", Titulo(i).toUtf8(), QByteArray(), QByteArray());
            fila("3", QByteArray(), QByteArray(), QByteArray());
            fila("ZZ", Cierre(i).toUtf8(), QByteArray(), QByteArray());
        }
        fila("", QByteArray(), QByteArray(), QByteArrayLiteral("Gracias por su compra"));
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        cpu += SegundosCpu() - cpuInicio;
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        total += s;
        state.SetIterationTime(s);
        sqlite3_exec(db, "DELETE FROM AUX_MV_CPTE", nullptr, nullptr, nullptr);
    }
    segundos["base"] = total / double(state.iterations());
    segundos["base_cpu"] = cpu / double(state.iterations());
    sqlite3_close(db);

    const double sistema = segundos["sistema"], crudo = segundos["base"];
    const double sistemaCpu = segundos["sistema_cpu"], crudoCpu = segundos["base_cpu"];
    std::printf("Invoice builder, %d rows: builder %.2f ms, raw prepared inserts in one transaction %.2f ms, "
                "ratio %.2f (CPU time: %.2f ms against %.2f ms, ratio %.2f)\n",
                2 + 4 * kBloques, sistema * 1e3, crudo * 1e3, sistema / crudo, sistemaCpu * 1e3, crudoCpu * 1e3,
                sistemaCpu / crudoCpu);
    state.counters["ratio"] = sistema / crudo;
    state.counters["ratio_cpu"] = sistemaCpu / crudoCpu;
}

constexpr int kItems = 2000;
const QString kFactura = QStringLiteral("000100000201B");

// The invoice's rows: 2,000 items, of which every second gets its VAT added,
// every fourth carries batch and quantity lists and every tenth a registered
// dispatch batch; 50 articles with supplier codes; three other concepts.
void CargarFactura() {
    static bool cargada = false;
    if (cargada) return;
    cargada = true;
    QString sql = QStringLiteral(
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, Importe, Moneda, CondicionIva, "
        "documentotipo, documentonumero) VALUES ('FC', '000100000201B', 0, '2025-03-15 00:00:00', 1234567.5, '1', "
        "'5', '96', '20123456');"
        "INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Tipo_Obs, Observacion, Importe, Importe_S_IVA) "
        "VALUES ('FC', '000100000201B', 0, 'EN', 'Cliente D''Angelo', NULL, NULL), "
        "('FC', '000100000201B', 0, 'PP', 'Gracias', NULL, NULL), ('FC', '000100000201B', 0, 'OC', 'Flete', 121, 100), "
        "('FC', '000100000201B', 0, 'OC', 'Seguro', 12.1, 10), ('FC', '000100000201B', 0, 'OC', 'Embalaje', 0, 0);"
        "INSERT INTO stk_despachos (NroLote, ControladoPor, Descripcion) VALUES ('D-7', 'Aduana', 'Uruguay');");
    for (int a = 0; a < 50; ++a)
        sql += QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, CodigoArtProveedor) "
                              "VALUES ('A%1', 'Articulo %1', 'PR-%1');")
                   .arg(a);
    sql += QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IdArticulo, Descripcion, IdUnidad, Cantidad, "
                          "Importe, Total, Importe_S_IVA, AlicIVA, Nro_Lote, Nro_Serie, ControladoPor, CANTIDAD_ORIGEN) VALUES ");
    for (int i = 0; i < kItems; ++i) {
        const QString lote = i % 10 == 3 ? QStringLiteral("D-7") : i % 4 == 1 ? QStringLiteral("L1|L2|L3") : QString();
        const QString serie = i % 4 == 1 ? QStringLiteral("5|0|2") : QString();
        sql += QStringLiteral("%1('FC', '000100000201B', 'A%2', 'Corte de D''Angelo %3', 'KG', %4, %5, %6, 100, 21, '%7', "
                              "'%8', '', %4)")
                   .arg(i ? QStringLiteral(",") : QString())
                   .arg(i % 50)
                   .arg(i)
                   .arg(1 + i % 7)
                   .arg(i % 2 ? 121 : 100)
                   .arg((i % 2 ? 121 : 100) * (1 + i % 7))
                   .arg(lote, serie);
    }
    base().exec(sql + QLatin1Char(';'));
}

// The whole builder on the 2,000-item invoice, clearing the workstation's
// rows as a print does.
void BM_FacturaCompleta(benchmark::State& state) {
    ui::ScriptedOperator op;
    ui::ScopedOperator scoped(op);
    CargarFactura();
    abrirSistema();
    double total = 0, cpu = 0;
    long filas = 0;
    for (auto _ : state) {
        QString tc = QStringLiteral("FC");
        const auto inicio = std::chrono::steady_clock::now();
        const double cpuInicio = SegundosCpu();
        const bool completo = GeneraAuxiliarComprobantes(tc, QStringLiteral("0001"), QStringLiteral("00000201"),
                                                         QStringLiteral("B"), QStringLiteral("0"), 3, QString(), QString(),
                                                         QString(), QString(), QString(), QString(), QString()) ==
                              ResultadoComprobantes::Listo;
        cpu += SegundosCpu() - cpuInicio;
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        total += s;
        state.SetIterationTime(s);
        if (!completo) std::abort();
        filas = base().scalar(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE")).toLong();
    }
    cerrarSistema();
    const double porFila = total / double(state.iterations()) / double(filas);
    const double porFilaCpu = cpu / double(state.iterations()) / double(filas);
    const double plano = segundos["sistema"] / double(2 + 4 * kBloques);
    const double planoCpu = segundos["sistema_cpu"] / double(2 + 4 * kBloques);
    std::printf("Whole invoice builder, %d items (%ld rows): %.2f ms, %.2f us a row; header-and-footer run %.2f us a "
                "row; ratio a row %.2f (CPU time: %.2f us against %.2f us a row, ratio %.2f)\n",
                kItems, filas, total / double(state.iterations()) * 1e3, porFila * 1e6, plano * 1e6, porFila / plano,
                porFilaCpu * 1e6, planoCpu * 1e6, porFilaCpu / planoCpu);
    state.counters["filas"] = double(filas);
    state.counters["ratio_fila"] = porFila / plano;
}

}  // namespace

BENCHMARK(BM_Constructor)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsercionesPreparadas)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FacturaCompleta)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
