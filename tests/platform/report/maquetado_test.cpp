// The layout: pages with their header and footer, every record once and in
// order, band conditions, totals, formula values and sub-reports.
#include "platform/report/impresor_qt.h"
#include "platform/runtime/err.h"
#include "tests/platform/report/fuente_sqlite.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

class Maquetado : public ::testing::Test {
protected:
    void SetUp() override {
        fuente.ejecutar(QStringLiteral(
            "CREATE TABLE LINEAS (ID INTEGER PRIMARY KEY, DOC varchar(10) COLLATE SSCI, TIPO varchar(2) COLLATE SSCI,"
            " TEXTO varchar(50) COLLATE SSCI, IMPORTE money);"
            "CREATE TABLE OBS (DOC varchar(10) COLLATE SSCI, RENGLON int, OBSERVACION varchar(50) COLLATE SSCI);"
            "INSERT INTO OBS VALUES ('A', 2, 'segunda'), ('A', 1, 'primera'), ('B', 1, 'de otro');"));
        impresor.setCarpetaAplicacion(fuente.carpeta.path());
    }

    void plantilla(const char* nombre, const QByteArray& json) {
        EscribirArchivo(fuente.carpeta.filePath(QString::fromUtf8(nombre)), json);
    }

    Documento preparar(const QString& archivo, const QString& formula = QString(), const QString& sub = QString(),
                       const QList<AsignacionFormula>& formulas = {}) {
        PedidoReporte p;
        p.Archivo = archivo;
        p.FormulaSeleccion = formula;
        p.SubReportes[0] = sub;
        return impresor.Preparar(p, formulas);
    }

    FuenteSqlite fuente;
    ImpresorQt impresor{&fuente};
};

TEST_F(Maquetado, CadaPaginaConSuEncabezadoYPieYCadaFilaUnaVez) {
    QString filas;
    for (int i = 1; i <= 95; ++i) filas += QStringLiteral("INSERT INTO LINEAS VALUES (%1, 'A', 'IN', 'fila %1', %1);").arg(i);
    fuente.ejecutar(filas);
    // A5 portrait: 210 - 24 mm of margins leaves 186 mm: 10 header, 5 footer,
    // so 34 detail lines of 5 mm per page.
    plantilla("Paginas.rpt", R"J({
        "pagina": {"tamano": "A5"},
        "tablas": [{"alias": "L", "tabla": "LINEAS"}],
        "orden": ["+{L.ID}"],
        "encabezado": [{"alto": 5, "celdas": [{"ancho": 80, "texto": "Doc {@Titulo} desde {L.TEXTO}"}]},
                       {"alto": 5, "raya": "abajo", "celdas": []}],
        "detalle": [{"celdas": [{"ancho": 40, "texto": "{L.TEXTO}"}]}],
        "pie": [{"celdas": [{"ancho": 60, "texto": "Página {#PAGINA} de {#PAGINAS} hasta {L.TEXTO}"}]}]
    })J");
    const Documento d = preparar(QStringLiteral("paginas"), QString(), QString(), {{"Titulo", "Remito"}});
    ASSERT_EQ(d.paginas.size(), 3);
    QStringList detalle;
    for (int p = 0; p < d.paginas.size(); ++p) {
        const QList<Linea>& ls = d.paginas[p].lineas;
        ASSERT_GE(ls.size(), 3);
        EXPECT_EQ(ls.first().seccion, QStringLiteral("encabezado"));
        EXPECT_EQ(ls.last().seccion, QStringLiteral("pie"));
        EXPECT_DOUBLE_EQ(ls.last().y + ls.last().alto, d.areaUtil().height());
        for (const Linea& l : ls) {
            EXPECT_LE(l.y + l.alto, d.areaUtil().height() + 1e-9);
            if (l.seccion == QLatin1String("detalle")) detalle << l.texto();
        }
        const QString primera = ls[2].texto(), ultima = ls[ls.size() - 2].texto();
        EXPECT_EQ(ls[0].texto(), QStringLiteral("Doc Remito desde ") + primera);
        EXPECT_EQ(ls.last().texto(), QStringLiteral("Página %1 de 3 hasta ").arg(p + 1) + ultima);
    }
    EXPECT_EQ(d.paginas[0].lineas.size(), 2 + 34 + 1);
    ASSERT_EQ(detalle.size(), 95);
    for (int i = 0; i < 95; ++i) EXPECT_EQ(detalle[i], QStringLiteral("fila %1").arg(i + 1));
}

TEST_F(Maquetado, BandasCondicionadasTotalesYResumen) {
    fuente.ejecutar(QStringLiteral(
        "INSERT INTO LINEAS VALUES (1, 'A', 'M', 'Artículos', NULL), (2, 'A', 'IN', 'Vaca', 100.5),"
        " (3, 'A', 'IN', 'Novillo', 20), (4, 'A', '3', NULL, NULL), (5, 'A', 'IN', 'Cerdo', 0.25);"));
    plantilla("Bandas.rpt", R"J({
        "tablas": [{"alias": "L", "tabla": "LINEAS"}],
        "orden": ["+{L.ID}"],
        "detalle": [{"cuando": "{L.TIPO} = 'M'", "celdas": [{"ancho": 80, "texto": "== {L.TEXTO} =="}]},
                    {"cuando": "{L.TIPO} = 'in'", "celdas": [{"ancho": 40, "texto": "{L.TEXTO}"},
                                                              {"x": 40, "ancho": 30, "texto": "{L.IMPORTE}", "formato": "0.00"}]},
                    {"cuando": "{L.TIPO} = '3'", "celdas": []}],
        "totales": [{"nombre": "Total", "campo": "L.IMPORTE", "cuando": "{L.TIPO} = 'IN'"}],
        "resumen": [{"celdas": [{"ancho": 40, "texto": "Total: {=Total} ({=Otro})", "formato": "#,##0.00"}]}]
    })J");
    const Documento d = preparar(QStringLiteral("Bandas"));
    EXPECT_EQ(d.lineas(), (QStringList{"== Artículos ==", "Vaca 100,50", "Novillo 20,00", "", "Cerdo 0,25",
                                       "Total: 120,75 ()"}));
}

TEST_F(Maquetado, ElSubreporteTraeLasFilasVinculadas) {
    fuente.ejecutar(QStringLiteral("INSERT INTO LINEAS VALUES (1, 'A', 'IN', 'Vaca', 1), (2, 'B', 'IN', 'Cerdo', 2);"));
    plantilla("Doc.rpt", R"J({
        "tablas": [{"alias": "L", "tabla": "LINEAS"}],
        "detalle": [{"celdas": [{"ancho": 40, "texto": "{L.TEXTO}"}]}],
        "subreportes": [{"numero": 1, "vinculos": [["O.DOC", "L.DOC"]]}],
        "resumen": [{"celdas": [{"ancho": 40, "texto": "fin"}]}]
    })J");
    plantilla("RP_CpteObs.rpt", R"J({
        "tablas": [{"alias": "O", "tabla": "OBS"}],
        "orden": ["+{O.RENGLON}"],
        "encabezado": [{"celdas": [{"ancho": 40, "texto": "Observaciones"}]}],
        "detalle": [{"celdas": [{"ancho": 40, "texto": "{O.OBSERVACION}"}]}]
    })J");
    EXPECT_EQ(preparar(QStringLiteral("doc"), QStringLiteral("{L.DOC} = 'a'"), QStringLiteral("rp_cpteobs")).lineas(),
              (QStringList{"Vaca", "Observaciones", "primera", "segunda", "fin"}));
    // Without a name in its slot the sub-report is left out.
    EXPECT_EQ(preparar(QStringLiteral("doc"), QStringLiteral("{L.DOC} = 'a'")).lineas(), (QStringList{"Vaca", "fin"}));
    // A named sub-report that does not exist is an error.
    EXPECT_THROW(preparar(QStringLiteral("doc"), QString(), QStringLiteral("NoEsta")), rt::RuntimeError);
}

// Band and total conditions of twenty thousand terms read and print.
TEST_F(Maquetado, CondicionesDeVeinteMilTerminos) {
    fuente.ejecutar(QStringLiteral("INSERT INTO LINEAS VALUES (1, 'A', 'IN', 'Vaca', 1), (2, 'A', 'IN', 'Cerdo', 2),"
                                   " (3, 'A', 'IN', 'Pollo', 4);"));
    QStringList y, o;
    for (int i = 0; i < 20000; ++i) {
        y << QStringLiteral("{L.TEXTO} <> 'otro %1'").arg(i);
        o << QStringLiteral("{L.ID} = %1").arg(i == 10000 ? 2 : -i);
    }
    y << QStringLiteral("{L.TEXTO} <> 'Pollo'");
    const QString cuando = y.join(QStringLiteral(" AND ")), cuandoO = o.join(QStringLiteral(" OR "));
    plantilla("Largas.rpt", QStringLiteral(R"J({
        "tablas": [{"alias": "L", "tabla": "LINEAS"}],
        "orden": ["+{L.ID}"],
        "detalle": [{"cuando": "%1", "celdas": [{"ancho": 40, "texto": "{L.TEXTO}"}]},
                    {"cuando": "%2", "celdas": [{"ancho": 40, "texto": "elegida {L.ID}"}]}],
        "totales": [{"nombre": "T", "campo": "L.IMPORTE", "cuando": "%2"}],
        "resumen": [{"celdas": [{"ancho": 40, "texto": "{=T}", "formato": "0.00"}]}]
    })J").arg(cuando, cuandoO).toUtf8());
    EXPECT_EQ(preparar(QStringLiteral("largas")).lineas(), (QStringList{"Vaca", "Cerdo", "elegida 2", "2,00"}));
}

}  // namespace
