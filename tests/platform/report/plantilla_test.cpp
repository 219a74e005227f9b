// Templates: what a template file may say, and the ones that are refused.
#include "platform/report/errores.h"
#include "platform/report/plantilla.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

TEST(Plantilla, LeeTablasLineasYMarcadores) {
    const Plantilla p = LeerPlantilla(R"J({
        "titulo": "Remito",
        "pagina": {"tamano": "A5", "orientacion": "horizontal", "margenes": {"izquierdo": 10, "superior": 8}},
        "fuente": {"puntos": 8},
        "tablas": [{"alias": "Aux_MV_CPte", "tabla": "AUX_MV_CPTE"},
                   {"alias": "V_MV_CPTE", "tabla": "V_MV_CPTE", "union": "izquierda",
                    "en": [["V_MV_CPTE.TC", "Aux_MV_CPte.TC"]]}],
        "orden": ["-{AUX_MV_CPTE.ID}"],
        "detalle": [{"alto": 4, "cuando": "{Aux_Mv_Cpte.TIPO} = 'IN'", "raya": "abajo",
                     "celdas": [{"x": 5, "ancho": 30, "alineacion": "derecha", "formato": "0.00",
                                 "texto": "Nº {aux_mv_cpte.COLUMNA1} {@Encabezado} {=Total} {#PAGINA}/{#PAGINAS} {sin punto}"}]}]
    })J", QStringLiteral("RM-R.rpt"));
    EXPECT_EQ(p.titulo, QStringLiteral("Remito"));
    EXPECT_EQ(p.orientacion, QPageLayout::Landscape);
    EXPECT_EQ(p.margenes, QMarginsF(10, 8, 15, 12));
    EXPECT_EQ(p.puntos, 8);
    ASSERT_EQ(p.tablas.size(), 2);
    EXPECT_EQ(p.tabla(QStringLiteral("AUX_MV_CPTE")), 0);
    EXPECT_TRUE(p.tablas[1].izquierda);
    ASSERT_EQ(p.orden.size(), 1);
    EXPECT_TRUE(p.orden[0].descendente);
    ASSERT_EQ(p.detalle.size(), 1);
    EXPECT_TRUE(p.detalle[0].cuando.has_value());
    EXPECT_TRUE(p.detalle[0].rayaAbajo);
    const QList<Segmento>& s = p.detalle[0].celdas[0].segmentos;
    QList<Segmento::Tipo> tipos;
    for (const Segmento& x : s) tipos << x.tipo;
    using T = Segmento::Tipo;
    EXPECT_EQ(tipos, (QList<T>{T::Texto, T::Campo, T::Texto, T::Formula, T::Texto, T::Total, T::Texto, T::Pagina,
                               T::Texto, T::Paginas, T::Texto}));
    EXPECT_EQ(s.last().texto, QStringLiteral(" {sin punto}"));
    EXPECT_EQ(s[1].campo.campo, QStringLiteral("COLUMNA1"));
}

class PlantillaMala : public ::testing::TestWithParam<const char*> {};

TEST_P(PlantillaMala, SeRechazaNombrandoElReporte) {
    try {
        LeerPlantilla(GetParam(), QStringLiteral("Malo.rpt"));
        FAIL() << "se aceptó " << GetParam();
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.Number, errPlantilla);
        EXPECT_TRUE(e.Description.contains(QStringLiteral("Malo.rpt"))) << e.Description.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Textos, PlantillaMala,
    ::testing::Values("{", "[]", R"J({"tablas": [{"tabla": "T; DROP TABLE X"}]})J",
                      R"J({"tablas": [{"tabla": "A"}, {"tabla": "B"}]})J",
                      R"J({"tablas": [{"tabla": "A"}, {"tabla": "A", "en": [["A.X", "A.X"]]}]})J",
                      R"J({"tablas": [{"tabla": "A"}], "orden": ["A.X"]})J",
                      R"J({"detalle": [{"cuando": "{A.X} = ", "celdas": []}]})J",
                      R"J({"detalle": [{"celdas": [{"alineacion": "arriba"}]}]})J",
                      R"J({"detalle": [{"alto": "cinco"}]})J", R"J({"pagina": {"tamano": "B9"}})J",
                      R"J({"subreportes": [{"numero": 4}]})J", R"J({"totales": [{"nombre": "T", "campo": "sinpunto"}]})J"));

// Numbers out of range are refused before any use, naming the field and the
// value; the bounds themselves are read.
struct NumeroMalo {
    const char* json;
    const char* campo;
    const char* valor;
};

class NumeroFueraDeRango : public ::testing::TestWithParam<NumeroMalo> {};

TEST_P(NumeroFueraDeRango, EsUnErrorDeLaPlantillaQueLoNombra) {
    try {
        LeerPlantilla(GetParam().json, QStringLiteral("Malo.rpt"));
        FAIL() << "se aceptó " << GetParam().json;
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.Number, errPlantilla);
        for (const char* parte : {"Malo.rpt", GetParam().campo, GetParam().valor})
            EXPECT_TRUE(e.Description.contains(QString::fromUtf8(parte))) << e.Description.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Numeros, NumeroFueraDeRango,
    ::testing::Values(NumeroMalo{R"J({"fuente": {"puntos": 1e300}})J", "\"puntos\"", "1e+300"},
                      NumeroMalo{R"J({"fuente": {"puntos": 0}})J", "\"puntos\"", ": 0"},
                      NumeroMalo{R"J({"detalle": [{"celdas": [{"puntos": 1e300}]}]})J", "\"puntos\"", "1e+300"},
                      NumeroMalo{R"J({"detalle": [{"celdas": [{"x": -1}]}]})J", "\"x\"", "-1"},
                      NumeroMalo{R"J({"detalle": [{"celdas": [{"ancho": 1e20}]}]})J", "\"ancho\"", "1e+20"},
                      NumeroMalo{R"J({"detalle": [{"alto": 5000}]})J", "\"alto\"", "5000"},
                      NumeroMalo{R"J({"pagina": {"margenes": {"inferior": -1e300}}})J", "\"inferior\"", "-1e+300"},
                      NumeroMalo{R"J({"pagina": {"margenes": {"izquierdo": 150, "derecho": 60}}})J", "\"izquierdo\" 150",
                                 "210 mm"},
                      NumeroMalo{R"J({"pagina": {"tamano": "A5", "orientacion": "horizontal",
                                                 "margenes": {"superior": 100, "inferior": 48}}})J",
                                 "\"superior\" 100", "148 mm"},
                      NumeroMalo{R"J({"subreportes": [{"numero": 4294967297}]})J", "\"numero\"", "4294967297"},
                      NumeroMalo{R"J({"subreportes": [{"numero": -2147483649}]})J", "\"numero\"", "-2147483649"},
                      NumeroMalo{R"J({"subreportes": [{"numero": 1.5}]})J", "\"numero\"", "1.5"}));

TEST(Plantilla, LosLimitesSeAceptan) {
    const Plantilla p = LeerPlantilla(R"J({
        "pagina": {"margenes": {"izquierdo": 0, "derecho": 209, "superior": 0, "inferior": 296.5}},
        "fuente": {"puntos": 200},
        "detalle": [{"alto": 1000, "celdas": [{"x": 1000, "ancho": 0, "puntos": 1}]}],
        "subreportes": [{"numero": 3}]
    })J", QStringLiteral("Bordes.rpt"));
    EXPECT_EQ(p.puntos, 200);
    EXPECT_EQ(p.subreportes[0].numero, 3);
    EXPECT_EQ(p.detalle[0].celdas[0].x, 1000);
}

}  // namespace
