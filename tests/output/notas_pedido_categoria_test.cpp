// Order notes printed again per category printer: the split rows' condition
// and article term, every split after every copy on its own printer, and on
// the Qt printer a split's document holding its articles' lines only.
#include "output/imprimir_comprobante.h"
#include "output/imprimir_por_tipo.h"
#include "output/impresor_programa.h"
#include "output/notas_pedido_categoria.h"
#include "tests/output/impresor_qt_salidas.h"
#include "schema/schema.h"
#include "tests/output/salida_fixture.h"

#include <QRegularExpression>
#include <vector>

namespace {

struct CasoCondicion {
    const char* valoraux;
    const char* condicion;
};

class CondicionDeDivision : public SalidaTest, public ::testing::WithParamInterface<CasoCondicion> {};

TEST_P(CondicionDeDivision, RubrosYUnidadesDeLaDivision) {
    EXPECT_EQ(CondicionDivision(QString::fromUtf8(GetParam().valoraux)), QString::fromUtf8(GetParam().condicion));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CondicionDeDivision,
    ::testing::Values(CasoCondicion{"", ""}, CasoCondicion{"   ", ""}, CasoCondicion{"CAR,VER", ""},  // no "|"
                      CasoCondicion{"|", ""}, CasoCondicion{" , | ,  ", ""},
                      CasoCondicion{"CAR|", "(LTRIM(A.idrubro) = 'CAR ')"},
                      CasoCondicion{"|2", "(LTRIM(C.UNegocio) = '2   ')"},
                      CasoCondicion{" CAR , ,VER | 1,2 ",
                                    "(LTRIM(A.idrubro) = 'CAR ' OR LTRIM(A.idrubro) = 'VER ') AND "
                                    "(LTRIM(C.UNegocio) = '1   ' OR LTRIM(C.UNegocio) = '2   ')"},
                      CasoCondicion{"O'X|", "(LTRIM(A.idrubro) = 'O''X ')"}));

TEST(TerminoDeArticulos, TodosLosArticulosConOEnUnParentesis) {
    EXPECT_EQ(TerminoArticulos({}), QString());
    EXPECT_EQ(TerminoArticulos({QStringLiteral("A1")}), QStringLiteral("({AUX_MV_CPTE.IDARTICULO} = 'A1')"));
    EXPECT_EQ(TerminoArticulos({QStringLiteral("A1"), QStringLiteral("B'2"), QStringLiteral("a1")}),
              QStringLiteral("({AUX_MV_CPTE.IDARTICULO} = 'A1' OR {AUX_MV_CPTE.IDARTICULO} = 'B''2')"));
}

class NotaPorCategorias : public SalidaTest {
protected:
    void SetUp() override {
        SalidaTest::SetUp();
        exec(QStringLiteral(
            "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, GRUPO) VALUES ('CONDIVAEMPRESA', '1', 'DATOS');"
            "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, LETRA, UNegocio) "
            "VALUES ('NP', '000100000001X', 0, 'X', '   2');"
            "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, idrubro) VALUES ('A1', 'Asado', 'CAR'),"
            " ('A2', 'Ensalada', 'VER'), ('A3', 'Vino', 'BEB');"
            "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdArticulo, Descripcion, Cantidad) VALUES"
            " ('NP', '000100000001X', 0, 'A1', 'Asado', 2), ('NP', '000100000001X', 0, 'A2', 'Ensalada', 1),"
            " ('NP', '000100000001X', 0, 'A3', 'Vino', 1), ('NP', '000100000001X', 0, 'A4', 'Pan', 1);"));
        division("NPS_IMPRESION_COCINA", "CAR, VER|", "Cocina | COM1");
        division("NPS_IMPRESION_UNIDAD", "|2", "");       // units only, no printer
        division("NPS_IMPRESION_VACIA", "|", "Otra|X");    // selects nothing
        division("NPS_IMPRESION_SINBARRA", "CAR", "Otra|X");
        division("NPS_IMPRESION_PAN", "PAN|", "Otra|X");   // no line of that category
        division("NPSXIMPRESION_BAR", "BEB|", "Falsa|X");  // not a split: its key only looks like one
    }
    void division(const char* clave, const char* valoraux, const char* valor) {
        exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, valoraux, GRUPO) VALUES ('%1', '%2', '%3', 'DATOS')")
                 .arg(QLatin1String(clave), QLatin1String(valor), QLatin1String(valoraux)));
    }
    void imprimir(const QString& tc = QStringLiteral("NP"), int destino = -1) {
        QStringList orden{QString()}, extra{QString()};
        QString seleccion, fecha, formulario;
        int todos = 0, contable = 0, una = 0;
        ImprimirComprobante(tc, QStringLiteral("000100000001X"), QStringLiteral("0"), QStringLiteral("NP"), orden,
                            seleccion, extra, destino, todos, fecha, formulario, contable, una);
    }
    QString seleccionNota() const {
        return QStringLiteral(" {V_MV_CPTE.TC} = 'NP  ' AND {V_MV_CPTE.IDCOMPROBANTE} = '000100000001X' AND "
                              "{V_MV_CPTE.IDCOMPLEMENTO} = 0 AND {Aux_MV_CPte.USUARIO} = '%1'")
            .arg(clavePC());
    }
};

TEST_F(NotaPorCategorias, CadaDivisionDespuesDeCadaCopiaEnSuImpresora) {
    exec(QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, impresora, CantCopias, DestinoDefault) "
                        "VALUES ('NP', 'X', 'Caja|LPT1', 2, 'Impresora');"
                        "INSERT INTO TA_REPORTES (NOMBRE, Archivo, Archivo2) VALUES ('NP-X', 'A', 'B');"));
    crear(carpeta() + QStringLiteral("A.rpt"));
    crear(carpeta() + QStringLiteral("B.rpt"));
    imprimir();
    EXPECT_TRUE(op.boxes.empty()) << op.boxes.front().prompt.toStdString();
    QStringList impresos;
    for (const report::ReporteImpreso& i : impresor.impresos) {
        QString termino = i.pedido.FormulaSeleccion;
        EXPECT_TRUE(termino.startsWith(seleccionNota())) << termino.toStdString();
        termino.remove(0, seleccionNota().size());
        impresos << QStringLiteral("%1 %2 [%3|%4|%5]%6")
                        .arg(QFileInfo(i.pedido.Archivo).fileName(), i.pedido.Formulas[3], i.impresora, i.dispositivo,
                             i.puerto, termino);
    }
    const QString todas = QStringLiteral(" AND ({AUX_MV_CPTE.IDARTICULO} = 'A1' OR {AUX_MV_CPTE.IDARTICULO} = 'A2' OR "
                                         "{AUX_MV_CPTE.IDARTICULO} = 'A3' OR {AUX_MV_CPTE.IDARTICULO} = 'A4')");
    const QString cocina = QStringLiteral(" AND ({AUX_MV_CPTE.IDARTICULO} = 'A1' OR {AUX_MV_CPTE.IDARTICULO} = 'A2')");
    EXPECT_EQ(impresos, (QStringList{
                            "A.rpt Encabezado = 'ORIGINAL' [Caja|Caja|LPT1]",
                            "A.rpt Encabezado = 'ORIGINAL' [Cocina|Cocina|COM1]" + cocina,
                            "A.rpt Encabezado = 'ORIGINAL' [||]" + todas,
                            "B.rpt Encabezado = 'DUPLICADO' [Caja|Caja|LPT1]",
                            "B.rpt Encabezado = 'DUPLICADO' [Cocina|Cocina|COM1]" + cocina,
                            "B.rpt Encabezado = 'DUPLICADO' [||]" + todas,
                        }));
}

TEST_F(NotaPorCategorias, UnTipoRellenoNoImprimePorCategorias) {
    crear(carpeta() + QStringLiteral("NP  -X.rpt"));  // the report key keeps the blanks
    imprimir(QStringLiteral("NP  "), 0);
    EXPECT_EQ(impresor.impresos.size(), 1u);
}


TEST_F(NotaPorCategorias, ElDocumentoDeUnaDivisionTraeSoloSusArticulos) {
    exec(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE <> 'NPS_IMPRESION_COCINA' AND CLAVE <> 'CONDIVAEMPRESA'"));
    crear(carpeta() + QStringLiteral("NP-X.rpt"), schema::demoReportFile(QStringLiteral("RM-R.rpt")));
    auto fila = [&](const QString& usuario, const char* tipo, const char* articulo, const char* descripcion) {
        exec(QStringLiteral("INSERT INTO AUX_MV_CPTE (USUARIO, TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO, COLUMNA1, COLUMNA2, "
                            "IDARTICULO) VALUES ('%1', 'NP  ', '000100000001X', 0, '%2', '%3', '%4', %5)")
                 .arg(usuario, QLatin1String(tipo), QLatin1String(articulo), QLatin1String(descripcion),
                      *articulo ? QStringLiteral("'%1'").arg(QLatin1String(articulo)) : QStringLiteral("NULL")));
    };
    fila(clavePC(), "", "", "");
    fila(clavePC(), "IN", "A1", "Asado");
    fila(clavePC(), "IN", "A2", "Ensalada");
    fila(clavePC(), "IN", "A3", "Vino");
    fila(QStringLiteral("OTRA|Otro"), "IN", "A1", "Asado de otro puesto");
    ImpresorQtConSalidas qt;
    report::InstalarImpresor(&qt);
    qt.setCarpetaAplicacion(carpeta());
    ImpresorDelPrograma();

    imprimir(QStringLiteral("NP"), 0);

    ASSERT_EQ(qt.salidas.size(), 2u);
    EXPECT_EQ(DetalleImpreso(qt.salidas[0]), (QStringList{"A1 Asado", "A2 Ensalada", "A3 Vino"}));
    EXPECT_EQ(DetalleImpreso(qt.salidas[1]), (QStringList{"A1 Asado", "A2 Ensalada"}));
}

TEST_F(NotaPorCategorias, DeLaTablaDeTrabajoAlDocumentoDeCadaDivision) {
    exec(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE <> 'NPS_IMPRESION_COCINA' AND CLAVE <> 'CONDIVAEMPRESA'"));
    crear(carpeta() + QStringLiteral("NP-X.rpt"), schema::demoReportFile(QStringLiteral("RM-R.rpt")));
    ImpresorQtConSalidas qt;
    report::InstalarImpresor(&qt);
    qt.setCarpetaAplicacion(carpeta());
    ImpresorDelPrograma();

    QString tc = QStringLiteral("NP"), numero = QStringLiteral("000100000001X"), cuenta, fecha;
    ImprimirPorTipoComprobante(tc, numero, cuenta, fecha);

    EXPECT_TRUE(op.boxes.empty()) << op.boxes.front().prompt.toStdString();
    ASSERT_EQ(qt.salidas.size(), 2u);
    auto articulos = [](const report::SalidaReporte& s) {
        return DetalleImpreso(s).filter(QRegularExpression(QStringLiteral("^A\\d ")));
    };
    EXPECT_EQ(articulos(qt.salidas[0]), (QStringList{"A1 Asado 2", "A2 Ensalada 1", "A3 Vino 1", "A4 Pan 1"}));
    EXPECT_EQ(articulos(qt.salidas[1]), (QStringList{"A1 Asado 2", "A2 Ensalada 1"}));  // the kitchen's split
}

}  // namespace
