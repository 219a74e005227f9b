// An order note of many articles printed per category printer: the split's
// selection names every article, and the document still prints whole.
#include "output/imprimir_comprobante.h"
#include "output/impresor_programa.h"
#include "schema/schema.h"
#include "tests/output/impresor_qt_salidas.h"
#include "tests/output/salida_fixture.h"

#include <QRegularExpression>

#include <vector>

namespace {

QStringList articulosImpresos(const report::SalidaReporte& s) {
    return DetalleImpreso(s).filter(QRegularExpression(QStringLiteral("^A")));
}

using NotaDeMuchosArticulos = SalidaTest;

TEST_F(NotaDeMuchosArticulos, QuinientosArticulosDeUnaImpresoraSeImprimen) {
    constexpr int kArticulos = 500;
    QString sql = QStringLiteral(
        "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, GRUPO) VALUES ('CONDIVAEMPRESA', '1', 'DATOS');"
        "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, valoraux, GRUPO) VALUES ('NPS_IMPRESION_COCINA', 'Cocina|COM1', 'CAR|', 'DATOS');"
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, LETRA, UNegocio) VALUES ('NP', '000100000001X', 0, 'X', '   2');"
        "INSERT INTO AUX_MV_CPTE (USUARIO, TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO, COLUMNA1, COLUMNA2) "
        "VALUES ('%1', 'NP  ', '000100000001X', 0, '', '', '');")
                      .arg(clavePC());
    QStringList todos, cocina;
    // Every article of the note is of the kitchen's category but the last.
    for (int i = 1; i <= kArticulos + 1; ++i) {
        const QString id = QStringLiteral("A%1").arg(i, 4, 10, QLatin1Char('0'));
        const QString rubro = i <= kArticulos ? QStringLiteral("CAR") : QStringLiteral("BEB");
        sql += QStringLiteral(
                   "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, idrubro) VALUES ('%1', 'Corte %1', '%2');"
                   "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdArticulo, Descripcion, Cantidad) "
                   "VALUES ('NP', '000100000001X', 0, '%1', 'Corte %1', 1);"
                   "INSERT INTO AUX_MV_CPTE (USUARIO, TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO, COLUMNA1, COLUMNA2, IDARTICULO) "
                   "VALUES ('%3', 'NP  ', '000100000001X', 0, 'IN', '%1', 'Corte %1', '%1');")
                   .arg(id, rubro, clavePC());
        todos << id + QStringLiteral(" Corte ") + id;
        if (i <= kArticulos) cocina << todos.last();
    }
    exec(sql);
    crear(carpeta() + QStringLiteral("NP-X.rpt"), schema::demoReportFile(QStringLiteral("RM-R.rpt")));
    ImpresorQtConSalidas qt;
    report::InstalarImpresor(&qt);
    qt.setCarpetaAplicacion(carpeta());
    ImpresorDelPrograma();

    QStringList orden{QString()}, extra{QString()};
    QString seleccion, fecha, formulario;
    int destino = 0, todas = 0, contable = 0, una = 0;
    ImprimirComprobante(QStringLiteral("NP"), QStringLiteral("000100000001X"), QStringLiteral("0"), QStringLiteral("NP"),
                        orden, seleccion, extra, destino, todas, fecha, formulario, contable, una);

    EXPECT_TRUE(op.boxes.empty()) << op.boxes.front().prompt.toStdString();
    ASSERT_EQ(qt.salidas.size(), 2u);
    EXPECT_EQ(articulosImpresos(qt.salidas[0]), todos);
    EXPECT_EQ(articulosImpresos(qt.salidas[1]), cocina);  // the kitchen's split
    EXPECT_GT(qt.salidas[1].documento.paginas.size(), 1);
}

}  // namespace
