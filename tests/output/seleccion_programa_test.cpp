// A report's selection through the program's own data source on the
// embedded database: comparisons of one field that the query writes as one
// value list select what each comparison alone selects (letter case and
// trailing blanks ignored), on a column that declares no collation and on a
// view's expression column.
#include "output/impresor_programa.h"
#include "platform/report/impresor_qt.h"
#include "tests/output/salida_fixture.h"

namespace {

struct Caso {
    const char* tabla;
    const char* formula;
    QStringList ids;
};

class SeleccionDelPrograma : public SalidaTest, public ::testing::WithParamInterface<Caso> {
protected:
    void SetUp() override {
        SalidaTest::SetUp();
        exec(QStringLiteral("CREATE TABLE REP_CODIGOS (Id int PRIMARY KEY, TC varchar(4));"
                            "INSERT INTO REP_CODIGOS VALUES (1, 'FC'), (2, 'rm  '), (3, 'ND'), (4, NULL);"
                            "CREATE VIEW V_REP_CODIGOS AS SELECT Id, RTRIM(TC) AS TC FROM REP_CODIGOS;"));
        report::InstalarImpresor(&qt);
        qt.setCarpetaAplicacion(carpeta());
        ImpresorDelPrograma();
    }

    report::ImpresorQt qt;
};

TEST_P(SeleccionDelPrograma, LaListaDeUnCampoSeleccionaComoSusComparaciones) {
    const QString tabla = QString::fromLatin1(GetParam().tabla);
    crear(carpeta() + QStringLiteral("lista.rpt"),
          QStringLiteral(R"J({"tablas": [{"alias": "%1", "tabla": "%1"}], "orden": ["+{%1.Id}"],
                 "detalle": [{"celdas": [{"ancho": 20, "texto": "{%1.Id}"}]}]})J")
              .arg(tabla)
              .toUtf8());
    report::PedidoReporte p;
    p.Archivo = QStringLiteral("lista");
    p.FormulaSeleccion = QString::fromLatin1(GetParam().formula).replace(QStringLiteral("{T."), QLatin1Char('{') + tabla + QLatin1Char('.'));
    EXPECT_EQ(qt.Preparar(p, {}).lineas(), GetParam().ids) << GetParam().formula;
}

INSTANTIATE_TEST_SUITE_P(
    Corridas, SeleccionDelPrograma,
    ::testing::Values(Caso{"REP_CODIGOS", "{T.TC} = 'fc' OR {T.TC} = 'RM'", {"1", "2"}},
                      Caso{"REP_CODIGOS", "{T.TC} <> 'fc' AND {T.TC} <> 'RM'", {"3"}},
                      Caso{"V_REP_CODIGOS", "{T.TC} = 'fc' OR {T.TC} = 'RM  ' OR {T.TC} = 'x'", {"1", "2"}},
                      Caso{"V_REP_CODIGOS", "{T.TC} <> 'fc' AND {T.TC} <> 'RM'", {"3"}}));

}  // namespace
