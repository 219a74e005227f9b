#include "platform/runtime/dates.h"
#include "platform/runtime/format.h"
#include "scanner/codigo_escaneado.h"
#include "scanner/frm_listado_archivos.h"
#include "tests/support/sqlite_trace.h"
#include "scanner_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QGroupBox>

namespace {

class CargaDatosTest : public ScannerTest {
protected:
    void SetUp() override {
        ScannerTest::SetUp();
        exec(QStringLiteral(
            "insert into V_MV_TROPA values (10, 1, '2024-03-05 00:00:00', '2024-03-05 18:30:00', 'P', 20);"
            "insert into V_MV_TROPA values (9, 1, '2024-03-04 00:00:00', NULL, 'P', 20);"
            "insert into V_MV_TROPA values (11, 2, '2024-03-06 00:00:00', NULL, 'P', 20);"
            "insert into V_MV_TROPA_ROMANEO values (1234, 10, 1, 3, 30, 7, 110.5, 111.25, 'NOV ', '2', 1, '0001000000555');"
            "insert into V_MV_TROPA_ROMANEO values (1234, 9, 1, 4, 31, 8, 90, 91, 'VAQ', '4', 0, '0001000000556');"
            "insert into V_MV_TROPA_STOCK values (10, 1, 7, 'R', '000200000099A');"
            "insert into V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, UNIDAD) values ('CUARTO', 'Cuarto trasero', 'KG');"
            "insert into V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, UNIDAD) values ('HIG', 'Higado', 'KG');"
            "insert into V_MV_TROPA_CUARTEODESP values (7, 10, 1, 5, 32, 7, 'CUARTO', 55.5, '0001000000600');"
            "insert into V_MV_TROPA_EMPAQUE values (55, NULL, 3, 1, 1, 'CUARTO', 20, NULL, 4, "
            "'2024-03-07 10:00:00', '2024-03-07 11:00:00', 88, NULL);"
            "insert into V_MV_TROPA_MENUDENCIAS values (8, 11, 2, 2, 2, 'HIG', 3, 2, '2024-03-06 09:00:00', NULL, 44, NULL);"));
    }

    frmListadoArchivos& ventana() {
        w_.ConfigList();
        w_.txtRuta->setText(carpeta_);
        return w_;
    }

    frmListadoArchivos w_;
};

// Values as the list shows them: in the session's regional form.
QString fecha(const char* iso) {
    return rt::CStr(rt::Variant(rt::DateSerialFrom(QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate))));
}
QString num(double v) { return rt::CStr(rt::Variant(v)); }

TEST_F(CargaDatosTest, CadaVistaDaSusFilasConLasColumnasDelListado) {
    escribir(QStringLiteral("lectura.txt"),
             "*R1234,01/02/2024\r\nc7,x\r\nsin coma\r\nE55,x\r\nm8,x\r\nD1234,x\r\nR999,x\r\n");
    frmListadoArchivos& w = ventana();
    w.CargarDatos(QStringLiteral("lectura.txt"));

    EXPECT_EQ(w.lblTot->text(), QStringLiteral("Total: 6"));
    EXPECT_EQ(w.frmResultado->title(), QStringLiteral("Resultado del archivo: lectura.txt"));
    const ListViewModel& l = w.lstListado->lista();
    ASSERT_EQ(l.Count(), 7);
    // Kept in text order of "Id Tropa": the empty one first, 10 before 9.
    QStringList tropas;
    for (int i = 1; i <= l.Count(); ++i) tropas << l.Item(i).Text;
    EXPECT_EQ(tropas, (QStringList{"", "10", "10", "10", "11", "9", "9"}));

    auto filaCompleta = [&](int i) { return QStringList{l.Item(i).Text} + l.Item(i).SubItems; };
    // Packing record with a Null tropa: delivery note from the preparation.
    EXPECT_EQ(filaCompleta(1), (QStringList{"", "3", num(1), "55", num(4), "", num(20), "CUARTO  Cuarto trasero", "",
                                            "No", fecha("2024-03-07T10:00:00"), fecha("2024-03-07T11:00:00"), "88"}));
    // Slaughter record read with R: the stock row of side R names the note.
    EXPECT_EQ(filaCompleta(2), (QStringList{"10", "1", num(3), "1234", num(7), "", num(111.25), "NOV  ", "2", "Si",
                                            fecha("2024-03-05T00:00:00"), fecha("2024-03-05T18:30:00"),
                                            "000200000099A"}));
    // Quartering record: "congelado" is text, so "No"; the teeth column is text.
    EXPECT_EQ(filaCompleta(3), (QStringList{"10", "1", num(5), "7", num(7), "", num(55.5), "CUARTO  Cuarto trasero",
                                            "DIENTES", "No", fecha("2024-03-05T00:00:00"),
                                            fecha("2024-03-05T18:30:00"), "0001000000600"}));
    // Slaughter record read with D: KgD filled, KGI empty, no stock row of side D.
    EXPECT_EQ(filaCompleta(4), (QStringList{"10", "1", num(3), "1234", num(7), num(110.5), "", "NOV  ", "2", "Si",
                                            fecha("2024-03-05T00:00:00"), fecha("2024-03-05T18:30:00"),
                                            "0001000000555"}));
    EXPECT_EQ(filaCompleta(5), (QStringList{"11", "2", num(2), "8", num(2), "", num(3), "HIG  Higado", "", "No",
                                            fecha("2024-03-06T09:00:00"), "", "44"}));
    EXPECT_EQ(filaCompleta(6).value(9), QStringLiteral("No"));  // Congelado 0
    for (int i = 1; i <= l.Count(); ++i) EXPECT_EQ(l.Item(i).ForeColor, QColor(Qt::black)) << i;
    // The last code line was not a "C": both columns back to 600.
    EXPECT_EQ(l.Column(8).Width, 600);
    EXPECT_EQ(l.Column(9).Width, 600);
}

// The load sends, code after code, the statement of the code's view and then
// the existence test of each row found, with the values of the code: the
// statements written out for each code send exactly the same, in the same
// order. The lookups share one read of the database, ended with the load.
TEST_F(CargaDatosTest, EnviaLasSentenciasDeCadaCodigoEnSuOrden) {
    const QByteArray archivo = "*R1234,x\r\nc7,x\r\nE55,x\r\nm8,x\r\nD1234,x\r\nR999,x\r\n'1234,x\r\n,\r\nE-3,x\r\nc7,x\r\n";
    escribir(QStringLiteral("orden.txt"), archivo);
    frmListadoArchivos& w = ventana();
    support::SqliteTrace traza(gDB().gCnn);
    w.CargarDatos(QStringLiteral("orden.txt"));
    std::vector<std::string> cargadas = traza.take();
    ASSERT_FALSE(cargadas.empty());
    EXPECT_EQ(cargadas.front(), "BEGIN");
    EXPECT_EQ(cargadas.back(), "COMMIT");
    std::erase_if(cargadas, [](const std::string& s) { return s == "BEGIN" || s == "COMMIT"; });

    for (const QString& linea : QString::fromLatin1(archivo).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const CodigoEscaneado c = LeerCodigoEscaneado(linea);
        const QString vista = ElegirVista(c.letra);
        QString sql = SentenciaVista(vista, c.letra, c.id);
        ado::Recordset rs;
        gDB().AbrirRecordset(sql, rs);
        for (; rs.State() == ado::adStateOpen && !rs.EOF(); rs.MoveNext())
            gDB().ExisteEnTabla(vista, (c.id >= 0 ? QStringLiteral(" ") : QString()) + QString::number(c.id),
                                QStringLiteral("ID"), nullptr, 8, QString(), true);
    }
    EXPECT_EQ(cargadas, traza.take());
    EXPECT_EQ(w.lstListado->lista().Count(), 10);
    EXPECT_TRUE(op_.boxes.empty());
}

TEST_F(CargaDatosTest, CodigoCEnsanchaCategoriaYOcultaDientes) {
    escribir(QStringLiteral("cuarteo.txt"), "R1,x\r\nc7,x\r\n");
    frmListadoArchivos& w = ventana();
    w.CargarDatos(QStringLiteral("cuarteo.txt"));
    EXPECT_EQ(w.lstListado->lista().Column(8).Width, 1500);
    EXPECT_EQ(w.lstListado->lista().Column(9).Width, 0);
    EXPECT_TRUE(w.lstListado->isColumnHidden(8));
    EXPECT_EQ(w.lblTot->text(), QStringLiteral("Total: 2"));
}

TEST_F(CargaDatosTest, ArchivoConMarcaUtf8NoPierdeSuPrimerCodigo) {
    escribir(QStringLiteral("utf8.txt"), "\xEF\xBB\xBFR1234,x\r\n");
    frmListadoArchivos& w = ventana();
    w.CargarDatos(QStringLiteral("utf8.txt"));
    EXPECT_EQ(w.lstListado->lista().Count(), 2);  // both slaughter rows of id 1234
    EXPECT_EQ(w.lblTot->text(), QStringLiteral("Total: 1"));
}

TEST_F(CargaDatosTest, ArchivoInexistenteOApostrofeNoRompenLaCarga) {
    frmListadoArchivos& w = ventana();
    w.CargarDatos(QStringLiteral("no-existe.txt"));
    EXPECT_EQ(w.lstListado->lista().Count(), 0);
    EXPECT_EQ(w.lblTot->text(), QStringLiteral("Total: 0"));

    // A quote as the letter, a lone comma and a very long file: every line counts.
    QByteArray muchas = "'1234,x\r\n,\r\n";
    for (int i = 0; i < 32800; ++i) muchas += "R999999,x\r\n";
    escribir(QStringLiteral("largo.txt"), muchas);
    w.CargarDatos(QStringLiteral("largo.txt"));
    EXPECT_EQ(w.lblTot->text(), QStringLiteral("Total: 32802"));
    ASSERT_EQ(w.lstListado->lista().Count(), 2);  // the quote letter finds both slaughter rows
    EXPECT_TRUE(op_.boxes.empty());               // no statement failed
}

}  // namespace
