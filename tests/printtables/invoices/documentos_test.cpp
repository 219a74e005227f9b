// Whole documents through the invoice print-table builder on SQLite: the
// row kinds in print order and the key values of each row, the QR row with
// its pictures, the pending order-note items of a delivery note and the task
// rows of a work order.
#include "tests/printtables/invoices/impresion_fixture.h"

#include "frame/demo_setup.h"
#include "frame/session.h"
#include "platform/qr/texto_qr.h"
#include "schema/schema.h"
#include "platform/runtime/files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

// A document id is 13 characters: four digits, eight digits and a letter. This one splits into
// 0001, 00000102 and B, and the QR check below expects those digits back as ptoVta 1 and nroCmp
// 102.
const QString kFC = QStringLiteral("000100000102B");

// The JSON a voucher QR image holds, read by zbarimg (written in `carpeta`
// to be read) and Base64-decoded.
QString LeerQR(const QByteArray& png, const QString& carpeta) {
    // The name is fixed, so each read overwrites the previous picture. It must not match QR_*,
    // because the invoice test looks in this same folder for leftover files of that pattern.
    const QString archivo = QDir(carpeta).filePath(QStringLiteral("leido.png"));
    QFile f(archivo);
    // Failures come back as text in parentheses instead of stopping the test, so the caller's
    // comparison fails and prints the reason.
    if (!f.open(QIODevice::WriteOnly)) return QStringLiteral("(no file)");
    f.write(png);
    f.close();
    const QString lector = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (lector.isEmpty()) return QStringLiteral("(zbarimg is not installed: apt-get install zbar-tools)");
    QProcess p;
    // With --raw zbarimg prints the bare content without its symbology prefix, which the
    // startsWith check below relies on; -q keeps its statistics out of the way.
    p.start(lector, {QStringLiteral("--raw"), QStringLiteral("-q"), archivo});
    // The result of the wait is not looked at: a reader that never started or printed nothing
    // leaves an empty text, which ends in the "not a voucher QR" answer below.
    p.waitForFinished(30000);
    const QString texto = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    if (!texto.startsWith(QLatin1String(qr::kDireccionQR))) return QStringLiteral("(not a voucher QR) ") + texto;
    // What follows the fixed address is the Base64 payload. The prefix was compared as Latin-1,
    // one character per byte, so its byte length is also the number of characters to skip.
    return QString::fromUtf8(QByteArray::fromBase64(texto.mid(int(qstrlen(qr::kDireccionQR))).toLatin1()));
}

// Gives each test its own program folder and turns temporary files towards the log folder. Derived
// fixtures call this SetUp before adding rows or pictures, since both the database and the folder
// must be ready by then, and they undo their own changes before calling this TearDown.
class DocumentoTest : public imptest::ImpresionTest {
protected:
    // The base goes first. The folder is checked before it is handed to the runtime, so that
    // pictures are never looked up under a path that could not be created.
    void SetUp() override {
        ImpresionTest::SetUp();
        ASSERT_TRUE(programa.isValid());
        rt::SetProgramFolder(programa.path());
    }
    // The program folder is set through a free function and outlives the fixture object, so it is
    // reset here; otherwise the next test would start with a path to a deleted folder.
    void TearDown() override {
        rt::SetProgramFolder(QString());
        ImpresionTest::TearDown();
    }

    // Callers pass several statements separated by semicolons in one string, so a block of seed
    // rows goes in with a single call.
    void Sql(const QString& sql) { tmp.exec(sql); }
    // A plain insert: it does not replace an existing key, so a test that wants the setting gone
    // deletes the row itself. The values are pasted between quotes, so an apostrophe in them would
    // have to arrive doubled.
    void Configuracion(const QString& clave, const QString& valor) {
        Sql(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, GRUPO) VALUES ('%1', '%2', 'DATOS')")
                .arg(clave, valor));
    }
    // A repeatable filler, not a real image: with semilla 5 it starts 3, 8, 13. The tests
    // recognise a picture by its length, so each picture needs a size of its own.
    static QByteArray Bytes(int n, int semilla) {
        QByteArray b;
        for (int i = 0; i < n; ++i) b.append(char((i * semilla + 3) & 0xFF));
        return b;
    }
    // It returns void because a googletest ASSERT can only be used in a void function. A failed
    // open ends just this helper, not the calling test. The file is flushed and closed when f goes
    // out of scope.
    static void Escribir(const QString& archivo, const QByteArray& bytes) {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString EnPrograma(const QString& nombre) const { return QDir(programa.path()).filePath(nombre); }

    // Prints TC + number as the document output does (3 title rows).
    bool Imprimir(const QString& tc, const QString& id, const QString& tarea = QString()) {
        // The builder gets a local, modifiable copy, so whatever it does with the type code cannot
        // reach the caller's string.
        QString t = tc;
        // The id is cut by position: "000100000102B" gives "0001", "00000102" and "B". A shorter
        // id would silently pass empty parts. The call counts as printed only when the result is
        // Listo; tarea stays empty except when the daily log of one task is wanted.
        return GeneraAuxiliarComprobantes(t, id.mid(0, 4), id.mid(4, 8), id.mid(12, 1), QStringLiteral("0"), 3,
                                          QString(), QString(), QString(), QString(), QString(), QString(), tarea) ==
               ResultadoComprobantes::Listo;
    }

    // The text the QR image of the document's row holds, read by a QR reader,
    // back to its JSON.
    QString JsonDelQR(const QString& id) {
        // The image is fetched as hexadecimal text because the scalar helper returns a string,
        // which could not carry the raw PNG bytes intact; fromHex restores them.
        const QByteArray png =
            QByteArray::fromHex(tmp.scalar(QStringLiteral("SELECT hex(QR_AFIP) FROM AUX_MV_CPTEQR WHERE IDCOMPROBANTE = '%1'")
                                               .arg(id))
                                    .toLatin1());
        return LeerQR(png, logs.path());
    }

    // Googletest builds a new fixture object for each test, so the folder starts empty each time
    // and is removed with the object.
    QTemporaryDir programa;
    // The QR image files go to the test's own folder.
    frametest::ScopedEnv tmpdir{"TMPDIR", QFile::encodeName(logs.path())};
};

// ---- invoice -----------------------------------------------------------------------

class FacturaTest : public DocumentoTest {
protected:
    void SetUp() override {
        DocumentoTest::SetUp();
        // The letter case of both names differs from the AFIP.PNG and ARCA.PNG of the demo set-up,
        // so finding them depends on a lookup that ignores case. The sizes 1500 and 2048 tell
        // which one was stored in the QR row.
        Escribir(EnPrograma(QStringLiteral("afip.png")), Bytes(1500, 5));
        Escribir(EnPrograma(QStringLiteral("Arca.PNG")), Bytes(2048, 11));
        // The dashes have to be dropped on the way: the QR must carry this as a plain number.
        Configuracion(QStringLiteral("CUIT"), QStringLiteral("30-70111222-3"));
        Configuracion(QStringLiteral("cfgFechaInicioeFacARCA"), QStringLiteral("01/12/2024"));
        // Several values are stored padded or punctuated and must still match or convert: the
        // dispatch batch ' L7 ' belongs to the items' 'L7', and the receiver's number loses its
        // spaces. In the OB item the batches L1, L2, L3 pair by position with 5, 0, 2, so L2 has
        // no quantity and drops out, leaving "L1 L3".
        Sql(QStringLiteral(
            "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, Importe, Moneda, CondicionIva, "
            "documentotipo, documentonumero) VALUES ('FC', '000100000102B', 0, '2025-03-15 00:00:00', 1512.5, '1', '5', "
            "'96', '20 123 456');"
            "INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, CAE) VALUES ('FC', '000100000102B', '75112233445577');"
            "INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Tipo_Obs, Observacion) "
            "VALUES ('FC', '000100000102B', 0, 'EN', 'Sr. D''Angelo');"
            "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, CodigoArtProveedor) VALUES ('OB', 'x', ' PROV-9 ');"
            "INSERT INTO stk_despachos (NroLote, ControladoPor, Descripcion) VALUES (' L7 ', 'X', 'Y');"
            // Items, in ID order: under the VAT rule (its type code stored padded
            // and in lower case); NULL amounts with a dispatch batch; batch and
            // serial lists; the same dispatch batch again.
            "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IdArticulo, Descripcion, IdUnidad, Cantidad, Importe, "
            "Total, Importe_S_IVA, AlicIVA, Nro_Lote, Nro_Serie, ControladoPor, CANTIDAD_ORIGEN) VALUES "
            "('fc  ', '000100000102B', 'IVA', 'Con IVA', 'KG', 2, 100, 200, 100, 21, '', '', '', 2),"
            "('FC', '000100000102B', 'NUL', 'Sin precio', 'KG', 1, NULL, NULL, NULL, 21, 'L7', '', NULL, NULL),"
            "('FC', '000100000102B', ' OB ', 'O''Brien', 'UN', 3, 121, 363, 100, 21, 'L1|L2|L3', '5|0|2', '12,5', 3),"
            "('FC', '000100000102B', 'NUL2', 'Otra vez L7', 'KG', 1, 10, 10, 10, 0, 'L7', '', '', 1);"
            // Other concepts, printed in ID order (3, 5, 7).
            "INSERT INTO V_MV_CPTE_Observ (ID, TC, IDCOMPROBANTE, IDCOMPLEMENTO, Tipo_Obs, Observacion, Importe, "
            "Importe_S_IVA, fechavj, NroViaje) VALUES "
            "(7, 'FC', '000100000102B', 0, 'OC', 'siete', 1, 1, NULL, NULL),"
            "(3, 'FC', '000100000102B', 0, 'OC', 'Flete a cargo de D''Angelo ', 121, 100, '2025-03-20 00:00:00', 'V-1'),"
            "(5, 'FC', '000100000102B', 0, 'OC', 'cinco', 0, 0, NULL, NULL);"));
    }
};

// Prints one invoice and compares its rows kind by kind: first the order, then the section titles,
// items, other concepts and finally the QR row. The exact texts depend on the seed rows of SetUp,
// so a change there has to be carried through here.
TEST_F(FacturaTest, RowsInPrintOrderWithTheirValues) {
    ASSERT_TRUE(Imprimir(QStringLiteral("FC"), kFC));

    // Filas joins the rows with a bar, and the leading bar comes from a first row whose TIPO is
    // empty; that makes 16 rows, the count checked further down. XX follows the first item of
    // batch L7, and the last item, again of L7, adds no second one.
    EXPECT_EQ(Filas(QStringLiteral("TIPO")), QStringLiteral("|3|M|3|IN|IN|XX|IN|IN|ZZ|3|M|3|OC|OC|OC"));
    // XX names the dispatch of L7, and ZZ lists the batches of the OB item that have a quantity.
    // L7 appears in the XX row and not in ZZ.
    EXPECT_EQ(Filas(QStringLiteral("SECCION"), QStringLiteral("TIPO IN ('M', 'XX', 'ZZ')")),
              QStringLiteral("Insumos - Materiales Utilizados - Productos|L7 - X Orig.Y|L1 L3|"
                             "Otros Conceptos - Observaciones - Comentarios"));
    // Every row is the document's, at this workstation, with its header text.
    EXPECT_EQ(tmp.scalar(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE USUARIO = 'Caja1|ana' AND TC = 'FC  ' "
                                        "AND IDCOMPROBANTE = '000100000102B' AND IDCOMPLEMENTO = 0 "
                                        "AND Encabezado = 'Sr. D''Angelo'")),
              QStringLiteral("16"));

    // Items: VAT added to the first only; the NULL amounts print as zero, not
    // as the first item's; lists, supplier code and article.
    EXPECT_EQ(Filas(QStringLiteral("COLUMNA1 || '/' || COLUMNA2 || '/' || COLUMNA4 || '/' || COLUMNA5 || '/' || "
                                   "COLUMNA6 || '/' || COLUMNA7 || '/' || rtrim(COLUMNA8) || '/' || length(COLUMNA8) || "
                                   "'/' || COLUMNA9 || '/' || COLUMNA12 || '/' || IFNULL(CANTIDAD_ORIGEN, 'NULL') || '/' "
                                   "|| IFNULL(COLUMNA17, 'NULL') || '/' || rtrim(COLUMNA16) || '/' || PieDePagina || '/' "
                                   "|| IDARTICULO"),
                    QStringLiteral("TIPO = 'IN'")),
              QStringLiteral("IVA/Con IVA/2/121,00/242,00/100,00//50//0/2/21/Con IVA//IVA|"
                             "NUL/Sin precio/1/0,00/0,00/0,00/L7/50//0/0/21/Sin precio//NUL|"
                             "OB/OBrien/3/121,00/363,00/100,00/L1 L3/50/502/12,5/3/21/OBrien/PROV-9/OB|"
                             "NUL2/Otra vez L7/1/10,00/10,00/10,00/L7/50//0/1/0/Otra vez L7//NUL2"));

    // Other concepts: letter B shows the amount with VAT; the text loses its
    // apostrophe; a NULL date stays NULL.
    EXPECT_EQ(Filas(QStringLiteral("COLUMNA2 || '/' || COLUMNA3 || COLUMNA4 || COLUMNA5 || COLUMNA8 || '/' || "
                                   "COLUMNA6 || '/' || COLUMNA7 || '/' || IFNULL(COLUMNA12, 'NULL') || '/' || "
                                   "IFNULL(COLUMNA13, 'NULL')"),
                    QStringLiteral("TIPO = 'OC'")),
              QStringLiteral("Flete a cargo de DAngelo/0000/121,00/100,00/20/03/2025/V-1|cinco/0000/0,00/0,00/NULL/NULL|"
                             "siete/0000/1,00/1,00/NULL/NULL"));

    // The QR row: the voucher's values, the authority's picture of its date,
    // no logo; its image file is gone.
    EXPECT_EQ(tmp.scalar(QStringLiteral("SELECT COUNT(*) || '/' || USUARIO || '/' || TC || '/' || muestra_logo || '/' || "
                                        "length(IMG_AFIP) || '/' || typeof(LOGO_EMPRESA) FROM AUX_MV_CPTEQR")),
              QStringLiteral("1/Caja1|ana/FC  /NO/2048/null"));
    // The whole JSON is compared, so the order of its fields counts too. The seeded rows carry no
    // voucher type number, and tipoCmp comes out as 0; currency '1' becomes PES with a rate of 1.
    EXPECT_EQ(JsonDelQR(kFC), QStringLiteral("{\"ver\":1,\"fecha\":\"2025-03-15\",\"cuit\":30701112223,\"ptoVta\":1,"
                                             "\"tipoCmp\":0,\"nroCmp\":102,\"importe\":1512.5,\"moneda\":\"PES\","
                                             "\"ctz\":1,\"tipoDocRec\":96,\"nroDocRec\":20123456,\"tipoCodAut\":\"A\","
                                             "\"codAut\":75112233445577}"));
    // TMPDIR points at this folder, so an image file the builder failed to delete would show up
    // here. The picture written by LeerQR has another name and is not counted.
    EXPECT_TRUE(QDir(logs.path()).entryList({QStringLiteral("QR_*")}, QDir::Files).isEmpty());
    EXPECT_EQ(Log(), QString());
    EXPECT_TRUE(op.boxes.empty());
}

TEST_F(FacturaTest, PrintedTwiceLeavesOneQrRowOfTheLastWorkstation) {
    ASSERT_TRUE(Imprimir(QStringLiteral("FC"), kFC));
    // The second print comes from another workstation, so an implementation that cleared only its
    // own workstation's QR row would leave the first one behind.
    frame::setEquipoPrueba(QStringLiteral("Caja2"), QStringLiteral("luis"));
    ASSERT_TRUE(Imprimir(QStringLiteral("FC"), kFC));
    // group_concat would give both names separated by a comma if two rows remained, so this one
    // comparison checks the number of rows and their owner.
    EXPECT_EQ(tmp.scalar(QStringLiteral("SELECT group_concat(USUARIO) FROM AUX_MV_CPTEQR")), QStringLiteral("Caja2|luis"));
}

TEST_F(FacturaTest, FailedItemInsertsAreReportedOnceAndTheRestPrints) {
    // The trigger rejects the items NUL and NUL2 and lets the others in. In SQLite, ABORT undoes
    // just the failing statement and keeps the surrounding transaction open, so the builder can go
    // on with the next row.
    Sql(QStringLiteral("CREATE TRIGGER rechaza_item BEFORE INSERT ON AUX_MV_CPTE WHEN NEW.TIPO = 'IN' "
                       "AND NEW.COLUMNA1 LIKE 'NUL%' BEGIN SELECT RAISE(ABORT, 'articulo rechazado'); END"));
    op.boxAnswers = {ui::vbOK};
    EXPECT_TRUE(Imprimir(QStringLiteral("FC"), kFC));  // the document prints without them
    // Two IN rows are missing compared with the normal print, while XX is still there: the
    // dispatch row does not depend on its item having been inserted.
    EXPECT_EQ(Filas(QStringLiteral("TIPO")), QStringLiteral("|3|M|3|IN|XX|IN|ZZ|3|M|3|OC|OC|OC"));
    // An ASSERT, because the next lines read boxes[0] and must not run on an empty list. Two
    // rejected items have to share one box.
    ASSERT_EQ(op.boxes.size(), 1u);
    EXPECT_TRUE(op.boxes[0].prompt.contains(QStringLiteral("articulo rechazado"))) << op.boxes[0].prompt.toStdString();
    // The count at the end is 2, for NUL and NUL2, although both are reported together.
    EXPECT_TRUE(op.boxes[0].prompt.endsWith(QStringLiteral("Renglones de artículos no impresos: 2")));
    // A failed insert must not leave a transaction open, or the next print would begin inside it.
    EXPECT_EQ(gDB().gCnn.transactionDepth(), 0);
}

// ---- the QR row ------------------------------------------------------------------------

struct QR {
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // or underscores.
    const char* nombre;
    const char* moneda;       // V_MV_CPTE.Moneda
    const char* fecha;        // the document's date
    const char* cambio;       // cfgFechaInicioeFacARCA, "" for none
    bool cotizacionDelDia;    // rate rows of the document's day (always one of the day before)
    bool archivoLogo;         // "LOGO.JPG" in the images folder
    const char* printLogo;    // PrintLogo_FC_NC_ND
    const char* json;         // what the QR holds from "moneda" to "ctz"
    int imagen;               // bytes of IMG_AFIP (1500 AFIP, 2048 ARCA)
    const char* logo;         // muestra_logo / typeof(LOGO_EMPRESA):length
};

// The parameter interface is mixed in separately because DocumentoTest already derives from a
// googletest fixture; deriving from TestWithParam as well would bring in a second Test base.
class QRTest : public DocumentoTest, public ::testing::WithParamInterface<QR> {};

TEST_P(QRTest, ValuesAndPictures) {
    const QR& c = GetParam();
    // The letter case is the reverse of the invoice fixture's, with the same contents and sizes,
    // so both spellings of each picture get looked up.
    Escribir(EnPrograma(QStringLiteral("AFIP.PNG")), Bytes(1500, 5));
    Escribir(EnPrograma(QStringLiteral("arca.png")), Bytes(2048, 11));
    ASSERT_TRUE(QDir(programa.path()).mkpath(QStringLiteral("Imagenes")));
    if (c.archivoLogo) Escribir(EnPrograma(QStringLiteral("Imagenes/LOGO.JPG")), Bytes(700, 3));
    // The value is relative to the program folder and ends in a Windows separator. The logo case
    // expects 700 bytes, which are found only if both are resolved to the folder created above.
    Configuracion(QStringLiteral("RutaImagenes"), QStringLiteral("Imagenes\\"));
    Configuracion(QStringLiteral("PrintLogo_FC_NC_ND"), QString::fromLatin1(c.printLogo));
    // An empty cambio leaves the key out altogether instead of storing an empty value.
    if (*c.cambio) Configuracion(QStringLiteral("cfgFechaInicioeFacARCA"), QString::fromLatin1(c.cambio));
    // Every case has a rate of 999 on the day before the document. It must never reach the QR: a
    // dollar document without a rate of its own day expects ctz 1. The negative amount below one
    // checks the sign and the leading zero in the JSON.
    Sql(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, Importe, Moneda) "
                       "VALUES ('FC', '000100000101A', 0, '%1 00:00:00', -0.5, '%2');"
                       "INSERT INTO TA_COTIZACION (FECHA_HORA, MONEDA2) VALUES (DATE('%1', '-1 days'), 999);")
            .arg(QString::fromLatin1(c.fecha), QString::fromLatin1(c.moneda)));
    // Of the rows of the document's day, the last one counts.
    if (c.cotizacionDelDia)
        Sql(QStringLiteral("INSERT INTO TA_COTIZACION (FECHA_HORA, MONEDA2) VALUES ('%1 15:00:00', 1065.5), ('%1 09:00:00', 1000);"
                           "UPDATE TA_COTIZACION SET ID = 100 WHERE MONEDA2 = 1065.5")
                .arg(QString::fromLatin1(c.fecha)));

    ASSERT_TRUE(Imprimir(QStringLiteral("FC"), QStringLiteral("000100000101A")));
    const QString json = JsonDelQR(QStringLiteral("000100000101A"));
    // Only a fragment is compared, because the rest of the JSON does not vary with what these
    // cases are about.
    EXPECT_TRUE(json.contains(QString::fromLatin1(c.json))) << json.toStdString();
    EXPECT_TRUE(json.contains(QStringLiteral("\"importe\":-0.5,"))) << json.toStdString();
    EXPECT_EQ(tmp.scalar(QStringLiteral("SELECT length(IMG_AFIP) FROM AUX_MV_CPTEQR")), QString::number(c.imagen));
    // In SQLite a NULL operand makes a whole concatenation NULL, so the length of a missing logo
    // is turned into a dash; "NO/null:-" means no logo and "CE/blob:700" a stored one.
    EXPECT_EQ(tmp.scalar(QStringLiteral("SELECT muestra_logo || '/' || typeof(LOGO_EMPRESA) || ':' || "
                                        "IFNULL(length(LOGO_EMPRESA), '-') FROM AUX_MV_CPTEQR")),
              QString::fromLatin1(c.logo));
    // When the case set no date, the setting must nevertheless read 01/12/2024 after the print; a
    // date the case did set has to stay as it was, even the unreadable one.
    EXPECT_EQ(tmp.scalar(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'cfgFechaInicioeFacARCA'")),
              *c.cambio ? QString::fromLatin1(c.cambio) : QStringLiteral("01/12/2024"));
}

INSTANTIATE_TEST_SUITE_P(
    Variantes, QRTest,
    ::testing::Values(
        QR{"PesosAntesDelCambio", "1", "2024-11-30", "01/12/2024", true, false, "SI",
           "\"moneda\":\"PES\",\"ctz\":1,", 1500, "NO/null:-"},
        QR{"DolarConCotizacionElDiaDelCambioConLogo", "2   ", "2024-12-01", "01/12/2024", true, true, "SI",
           "\"moneda\":\"DOL\",\"ctz\":1065.5,", 2048, "CE/blob:700"},
        QR{"DolarSinCotizacionDelDia", "2", "2025-03-15", "", false, true, "NO",
           "\"moneda\":\"DOL\",\"ctz\":1,", 2048, "NO/null:-"},
        QR{"MonedaQueNoEsNumeroNoBuscaCotizacion", "USD", "2025-03-15", "", true, false, "SI",
           "\"moneda\":\"DOL\",\"ctz\":1,", 2048, "NO/null:-"},
        QR{"MonedaCeroEsPesos", "0", "2025-03-15", "", true, false, "NO", "\"moneda\":\"PES\",\"ctz\":1,", 2048,
           "NO/null:-"},
        QR{"FechaDeCambioIlegibleMuestraARCA", "1", "2024-01-10", "31/02/2024", true, false, "NO",
           "\"moneda\":\"PES\"", 2048, "NO/null:-"}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(DocumentoTest, WithoutATemporaryFolderTheRowHasEmptyQrColumnsAndTheLogo) {
    // Here the logo lies directly in the program folder, as the test sets no RutaImagenes.
    Escribir(EnPrograma(QStringLiteral("logo.jpg")), Bytes(10, 1));
    // A delivery note follows this key, not the PrintLogo_FC_NC_ND used for invoices. With the
    // left-hand setting below, the mark becomes IZ where the invoice cases have CE.
    Configuracion(QStringLiteral("PrintLogo_Otros"), QStringLiteral("SI"));
    Configuracion(QStringLiteral("FORMULARIOS_LOGO_IZQUIERDA"), QStringLiteral("SI"));
    Documento(QStringLiteral("RM"), QStringLiteral("000100000012R"));
    // Overrides the fixture's TMPDIR until the test ends. It must be in place before printing, and
    // it names a folder that does not exist, so the QR image file cannot be written.
    frametest::ScopedEnv sinCarpeta{"TMPDIR", QFile::encodeName(QDir(logs.path()).filePath(QStringLiteral("no/hay")))};
    EXPECT_TRUE(Imprimir(QStringLiteral("RM"), QStringLiteral("000100000012R")));  // printed without the picture
    // typeof separates an empty blob from NULL: both QR columns have to be blobs of length 0,
    // while the ten bytes of the logo still arrive.
    EXPECT_EQ(tmp.scalar(QStringLiteral("SELECT muestra_logo || '/' || typeof(QR_AFIP) || length(QR_AFIP) || '/' || "
                                        "typeof(IMG_AFIP) || length(IMG_AFIP) || '/' || length(LOGO_EMPRESA) "
                                        "FROM AUX_MV_CPTEQR")),
              QStringLiteral("IZ/blob0/blob0/10"));
    // The failure goes to the log under this tag, and no message box interrupts the operator.
    EXPECT_TRUE(Log().contains(QStringLiteral("[GeneraQR]"))) << Log().toStdString();
    EXPECT_TRUE(op.boxes.empty());
}

// ---- delivery note with the pending order-note items -------------------------------------------

TEST_F(DocumentoTest, DeliveryNoteUnderRetailListsThePendingItemsOfItsOrderNote) {
    Configuracion(QStringLiteral("RETAIL"), QStringLiteral("si"));
    // The note points to its order note through 'np  ', which must match the stored 'NP' despite
    // case and padding. Of the order's three rows only article EBIF is pending, so ELOM is left
    // out. EBIF is on the order twice and both rows print, since pending is decided by article.
    Sql(QStringLiteral(
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Importe, Moneda, TcOrigen, ComprobanteOrigen) "
        "VALUES ('RM', '000100000012R', 0, 10, '1', 'np  ', '000100000005X');"
        "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IdArticulo, Descripcion, Cantidad, Importe, Total, "
        "Importe_S_IVA, Nro_Lote, Nro_Serie) VALUES "
        "('RM', '000100000012R', 'CDEL', 'Cuarto', 1, 10, 10, 10, '', ''),"
        "('NP', '000100000005X', 'EBIF', 'Bife D''Ana', 12.5, 15, 187.5, 12.4, 'L1|L2', '1|1'),"
        "('NP', '000100000005X', 'ELOM', 'Lomo', 1, 1, 1, 1, '', ''),"
        "('NP', '000100000005X', 'EBIF', 'Bife otra vez', NULL, 1, 1, 1, '', '');"
        "INSERT INTO VT_V_MV_Insumos_NPPendiente (TC, IDCOMPROBANTE, IDARTICULO) VALUES ('NP', '000100000005X', 'EBIF');"));

    // The type code is passed in lower case: the stored 'RM' document is still found, and the
    // printed rows carry the code as given, padded to four characters.
    ASSERT_TRUE(Imprimir(QStringLiteral("rm"), QStringLiteral("000100000012R")));
    EXPECT_EQ(Filas(QStringLiteral("TIPO")), QStringLiteral("|3|M|3|IN|3|M|3|IN|IN"));
    EXPECT_EQ(Filas(QStringLiteral("SECCION"), QStringLiteral("TIPO = 'M'")),
              QStringLiteral("Insumos - Materiales Utilizados - Productos|"
                             "Insumos - Materiales Utilizados - Productos (Sin Preparación)"));
    // The condition keeps the rows after the last section title, which are the pending items. They
    // bear the delivery note's key, not the order's. The ordered 12.5 goes to CANTIDAD_ORIGEN
    // while COLUMNA4 is 0, and a NULL quantity becomes 0. Batch and serial lists lose their
    // separators, so L1|L2 turns into L1L2 and 1|1 into 11.
    EXPECT_EQ(Filas(QStringLiteral("TC || '/' || IDCOMPROBANTE || '/' || COLUMNA1 || '/' || COLUMNA2 || '/' || COLUMNA4 || "
                                   "'/' || COLUMNA5 || '/' || COLUMNA6 || '/' || COLUMNA7 || '/' || COLUMNA8 || '/' || "
                                   "COLUMNA9 || '/' || CANTIDAD_ORIGEN || '/' || IDARTICULO || '/' || "
                                   "IFNULL(COLUMNA16, 'NULL')"),
                    QStringLiteral("TIPO = 'IN' AND ID > (SELECT MAX(ID) FROM AUX_MV_CPTE WHERE TIPO = 'M')")),
              QStringLiteral("rm  /000100000012R/EBIF/Bife DAna/0/15,00/187,50/12,40/L1L2/11/12.5/EBIF/NULL|"
                             "rm  /000100000012R/EBIF/Bife otra vez/0/1,00/1,00/1,00///0/EBIF/NULL"));

    // Without the retail setting the section is not printed.
    Sql(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'RETAIL'"));
    ASSERT_TRUE(Imprimir(QStringLiteral("RM"), QStringLiteral("000100000012R")));
    // The first print's rows must be gone too: had they stayed, this list would begin with the
    // longer one above.
    EXPECT_EQ(Filas(QStringLiteral("TIPO")), QStringLiteral("|3|M|3|IN"));
}

// ---- work order: tasks, RTF description, daily log --------------------------------------------------

TEST_F(DocumentoTest, WorkOrderTasksAndTheDailyLogOfATaskItDoesNotCarry) {
    // Task T1 has a plain additional description and T'2 one that starts, after a space, with an
    // RTF mark in capitals. T9 appears in the daily log alone, so a normal print of the order does
    // not show it.
    Sql(QStringLiteral(
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Importe, Moneda) VALUES ('OT', '000100000001X', 0, 1, '1');"
        "INSERT INTO V_MV_CPTETAREAS (TC, IDCOMPROBANTE, IDTAREA, Descripcion, Horas, ValorHora, Total, valorHora_S_Iva, "
        "descripcionadicional) VALUES "
        "('OT', '000100000001X', ' T1 ', ' Corte ', 90, 10, 15, 8.26, 'texto sin formato'),"
        "('OT', '000100000001X', 'T''2', 'Empaque', 5, 1, 1, 1, ' {\\RTF1\\ansi Cami\\f3n \\E1rbol \\''e1 ú}');"
        "INSERT INTO V_MV_DIARIOS (TC, IDCOMPROBANTE, IDTAREA, Descripcion, observaciones, Minutos) VALUES "
        "('OT', '000100000001X', 'T9', ' Limpieza ', '  ', 30),"
        "('OT', '000100000001X', 'T9', 'Control', 'Revisar con D''Angelo', 61);"));

    ASSERT_TRUE(Imprimir(QStringLiteral("OT"), QStringLiteral("000100000001X")));
    // Two tasks give three rows, because the RTF description gets a row of its own after its task;
    // the plain one adds none.
    EXPECT_EQ(Filas(QStringLiteral("TIPO")), QStringLiteral("|3|M|3|TA|TA|TA"));
    EXPECT_EQ(Filas(QStringLiteral("SECCION"), QStringLiteral("TIPO = 'M'")), QStringLiteral("Detalles de Tareas a Realizar"));
    // Horas holds minutes: 90 prints as 01:30 and 5 as 00:05. In the RTF row the codes \f3 and \E1
    // become accented letters, \'e1 is left as it stands, and a literal accented u loses its
    // accent. That row has zero amounts and no blank in COLUMNA3.
    EXPECT_EQ(Filas(QStringLiteral("USUARIO || '/' || COLUMNA1 || '/' || COLUMNA2 || '/[' || COLUMNA3 || ']/' || COLUMNA4 || "
                                   "'/' || COLUMNA5 || '/' || COLUMNA6 || '/' || COLUMNA7"),
                    QStringLiteral("TIPO = 'TA'")),
              QStringLiteral("Caja1|ana/T1/Corte/[ ]/01:30/10,00/15,00/8,26|"
                             "Caja1|ana/T'2/Empaque/[ ]/00:05/1,00/1,00/1,00|"
                             "Caja1|ana/T'2/ {\\RTF1\\ansi Camión árbol \\'e1 u}/[]/0/0/0/0"));

    // The daily log of a task the document does not carry, hours hidden.
    Configuracion(QStringLiteral("NoMostrarImportesEnOT"), QStringLiteral("si"));
    ASSERT_TRUE(Imprimir(QStringLiteral("OT"), QStringLiteral("000100000001X"), QStringLiteral("T9")));
    // With a task given, the list begins at the first 3: the row with the empty TIPO that opens
    // the other prints is absent.
    EXPECT_EQ(Filas(QStringLiteral("TIPO")), QStringLiteral("3|M|3|TA|TA"));
    // A log entry whose remarks are blank prints as its trimmed description, while one with
    // remarks becomes an RTF text of both, apostrophe kept. The 30 and 61 minutes are replaced by
    // blanks.
    EXPECT_EQ(Filas(QStringLiteral("COLUMNA1 || '/' || COLUMNA2 || '/[' || COLUMNA3 || COLUMNA4 || ']/' || COLUMNA5"),
                    QStringLiteral("TIPO = 'TA'")),
              QStringLiteral("T9/Limpieza/[       ]/0|T9/{\\rtf1\\ansi Control\r\n Revisar con D'Angelo/[       ]/0"));
    EXPECT_EQ(Log(), QString());
}

// ---- settings of the row steps ---------------------------------------------------------------------

// One document, one setting (or timber mode), the cells the setting decides.
struct Ajuste {
    const char* nombre;
    const char* tc;
    const char* id;
    const char* datos;      // rows of the document's views (%1: tc, %2: id)
    const char* clave;      // configuration key set to valor; "" for none
    const char* valor;
    // Timber mode is a flag of the session and not a configuration key, so it has its own field.
    bool maderera;
    const char* celdas;     // per row of AUX_MV_CPTE, in ID order
    const char* filas;      // which rows
    const char* esperado;
};

class AjusteTest : public DocumentoTest, public ::testing::WithParamInterface<Ajuste> {
protected:
    // The session is shared by the tests of the process, so a timber case must not leave its mode
    // on for the next one.
    void TearDown() override {
        gSesion().gMaderera = false;
        DocumentoTest::TearDown();
    }
};

TEST_P(AjusteTest, CeldasSegunElAjuste) {
    const Ajuste& c = GetParam();
    const QString tc = QString::fromLatin1(c.tc), id = QString::fromLatin1(c.id);
    // Each arg call applies to its own string before the two are joined, so both parts number
    // their placeholders from %1. Every document here has CondicionIva '1'; what separates the
    // cases is the type, the letter and the setting.
    Sql(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Importe, Moneda, CondicionIva) "
                       "VALUES ('%1', '%2', 0, 10, '1', '1');")
            .arg(tc, id) +
        QString::fromUtf8(c.datos).arg(tc, id));
    if (*c.clave) Configuracion(QString::fromLatin1(c.clave), QString::fromLatin1(c.valor));
    gSesion().gMaderera = c.maderera;
    ASSERT_TRUE(Imprimir(tc, id));
    EXPECT_EQ(Filas(QString::fromLatin1(c.celdas), QString::fromLatin1(c.filas)), QString::fromUtf8(c.esperado));
    EXPECT_EQ(Log(), QString());
}

// The amounts with and without VAT are the same and the rate is 21, so added VAT is visible at
// once as 121 and 242. The row also has a unit, a unit amount and a supplier code, so one item
// serves the cases inside and outside timber mode.
const char* const kItem =
    "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IdArticulo, Descripcion, Cantidad, Importe, Total, Importe_S_IVA, "
    "AlicIVA, Nro_Lote, Nro_Serie, Ud_Pr, Importe_Ud) VALUES ('%1', '%2', 'TAB', 'Tabla', 2, 100, 200, 100, 21, '', '', "
    "'M3', 12.5);"
    "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, CodigoArtProveedor) VALUES ('TAB', 'Tabla', 'PRV-1');";
// COLUMNA16 is stored padded, hence the rtrim. A NULL footer is spelled out because it would
// otherwise turn the whole line into NULL.
const char* const kCeldasItem = "COLUMNA5 || '/' || COLUMNA6 || '/' || COLUMNA7 || '/' || rtrim(COLUMNA16) || '/' || "
                                "COLUMNA17 || '/' || IFNULL(PieDePagina, 'NULL')";
// In the first item L1 has quantity 0 and L2 has 3; the second has one batch and no quantities.
const char* const kLotesNC =
    "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IdArticulo, Descripcion, Cantidad, Importe, Total, Importe_S_IVA, "
    "AlicIVA, Nro_Lote, Nro_Serie) VALUES ('%1', '%2', 'A', 'a', 1, 1, 1, 1, 0, 'L1|L2', '0|3'),"
    " ('%1', '%2', 'B', 'b', 1, 1, 1, 1, 0, 'L3', '');";
// The second row has a zero amount and a NULL one; both print as 0,00 or both as blank, depending
// on the setting.
const char* const kOtrosConceptos =
    "INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Tipo_Obs, Observacion, Importe, Importe_S_IVA) "
    "VALUES ('%1', '%2', 0, 'OC', 'diez', 10, 0), ('%1', '%2', 0, 'OC', 'nada', 0, NULL);";
const char* const kTarea =
    "INSERT INTO V_MV_CPTETAREAS (TC, IDCOMPROBANTE, IDTAREA, Descripcion, Horas, ValorHora, Total, valorHora_S_Iva) "
    "VALUES ('%1', '%2', 'T1', 'Corte', 90, 10, 15, 8);";

// The cases come in pairs over the same seed rows, so the difference in the expected text comes
// from the setting, the mode or the document type. With VAT added, 100 and 200 become 121 and 242
// while COLUMNA7 keeps 100. For the batches, both documents show L2 and L3 in the item cells, but
// the credit note's summary is "L1L2 L3" and the invoice's just "L2".
INSTANTIATE_TEST_SUITE_P(
    Casos, AjusteTest,
    ::testing::Values(
        // Timber mode: the unit and the unit amount, no supplier code.
        Ajuste{"ItemEnModoMaderera", "FC", "000100000001A", kItem, "", "", true, kCeldasItem, "TIPO = 'IN'",
               "100,00/200,00/100,00/M3/12.5/NULL"},
        Ajuste{"ItemFueraDelModoMaderera", "FC", "000100000001A", kItem, "", "", false, kCeldasItem, "TIPO = 'IN'",
               "100,00/200,00/100,00/Tabla/21/PRV-1"},
        // A proforma of a registered customer gets the VAT added only under "RobaIvaProforma".
        Ajuste{"ProformaConRobaIva", "FP", "000100000001X", kItem, "RobaIvaProforma", "si", false, kCeldasItem,
               "TIPO = 'IN'", "121,00/242,00/100,00/Tabla/21/PRV-1"},
        Ajuste{"ProformaSinRobaIva", "FP", "000100000001X", kItem, "RobaIvaProforma", "NO", false, kCeldasItem,
               "TIPO = 'IN'", "100,00/200,00/100,00/Tabla/21/PRV-1"},
        // A credit note's batch summary holds each whole batch list without
        // separators; its batch cell keeps the batches with a quantity.
        Ajuste{"NotaDeCreditoResumenDeLotes", "NC", "000100000007B", kLotesNC, "", "", false,
               "TIPO || ':' || rtrim(IFNULL(SECCION, COLUMNA8))", "TIPO IN ('IN', 'ZZ')", "IN:L2|IN:L3|ZZ:L1L2 L3"},
        Ajuste{"FacturaResumenDeLotes", "FC", "000100000007A", kLotesNC, "", "", false,
               "TIPO || ':' || rtrim(IFNULL(SECCION, COLUMNA8))", "TIPO IN ('IN', 'ZZ')", "IN:L2|IN:L3|ZZ:L2"},
        // Zero amounts of other concepts print blank under "IgnoraImportesCeroEnOC", column by column.
        Ajuste{"OtrosConceptosSinCeros", "FC", "000100000001B", kOtrosConceptos, "IgnoraImportesCeroEnOC", "si", false,
               "COLUMNA6 || '/' || COLUMNA7", "TIPO = 'OC'", "10,00/|/"},
        Ajuste{"OtrosConceptosConCeros", "FC", "000100000001B", kOtrosConceptos, "", "", false,
               "COLUMNA6 || '/' || COLUMNA7", "TIPO = 'OC'", "10,00/0,00|0,00/0,00"},
        // A work order hides the hours of its task rows under "NoMostrarImportesEnOT"; the amounts stay.
        Ajuste{"OrdenDeTrabajoSinHoras", "OT", "000100000001X", kTarea, "NoMostrarImportesEnOT", "SI", false,
               "'[' || COLUMNA4 || ']/' || COLUMNA5 || '/' || COLUMNA6 || '/' || COLUMNA7", "TIPO = 'TA'",
               "[      ]/10,00/15,00/8,00"},
        Ajuste{"PresupuestoConHoras", "PR", "000100000001X", kTarea, "NoMostrarImportesEnOT", "SI", false,
               "'[' || COLUMNA4 || ']/' || COLUMNA5 || '/' || COLUMNA6 || '/' || COLUMNA7", "TIPO = 'TA'",
               "[01:30]/10,00/15,00/8,00"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// ---- the demo installation ---------------------------------------------------------------------------

// The demo set-up writes its pictures into the program folder (keeping one
// already there in another letter case) and its invoice and work order print.
TEST(DemoDocumentos, InvoiceAndWorkOrderOfTheDemoPrintWithItsPictures) {
    QTemporaryDir programa, temporal;
    // The variables for the temporary folder on Windows and on Unix are all redirected, so the QR
    // image goes to this test's folder on either platform.
    frametest::ScopedEnv temp{"TEMP", temporal.path().toUtf8()};
    frametest::ScopedEnv tmpVar{"TMP", temporal.path().toUtf8()};
    frametest::ScopedEnv tmpdir{"TMPDIR", QFile::encodeName(temporal.path())};
    rt::SetProgramFolder(programa.path());
    {
        // This file stands for a picture the installation already had. The enclosing block closes
        // it, so its content is on disk before the demo set-up looks at the folder.
        QFile propia(QDir(programa.path()).filePath(QStringLiteral("afip.png")));
        ASSERT_TRUE(propia.open(QIODevice::WriteOnly));
        propia.write("propia");
    }
    // The operator is declared before the scope that installs it, so it outlives that scope and
    // its boxes can still be read at the end.
    ui::ScriptedOperator op;
    ui::ScopedOperator scoped(op);
    frame::PrepararDemo(programa.path());
    // QDir name filters ignore case unless told otherwise, so *.png lists both spellings. A single
    // AFIP entry, in lower case, shows that the set-up kept the existing file and added just the
    // missing picture.
    EXPECT_EQ(QDir(programa.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name | QDir::IgnoreCase),
              QStringList({QStringLiteral("afip.png"), QStringLiteral("ARCA.PNG")}));
    ASSERT_EQ(schema::demoPictureFiles(), QStringList({QStringLiteral("AFIP.PNG"), QStringLiteral("ARCA.PNG")}));

    frametest::Abrir(gDB(), QStringLiteral("sqlite:") + QDir(programa.path()).filePath(QStringLiteral("data")),
                     QStringLiteral("PLANTA"));
    frame::setEquipoPrueba(QStringLiteral("Caja1"), QStringLiteral("ana"));
    QString fc = QStringLiteral("FC"), ot = QStringLiteral("OT");
    const ResultadoComprobantes factura = GeneraAuxiliarComprobantes(
        fc, QStringLiteral("0001"), QStringLiteral("00000103"), QStringLiteral("B"), QStringLiteral("0"), 3, QString(),
        QString(), QString(), QString(), QString(), QString(), QString());
    ado::Recordset rs;
    // The rows are copied into a list now, because the work order printed later writes to the same
    // table.
    QString sql = QStringLiteral("SELECT TIPO, SECCION, PieDePagina, COLUMNA5 FROM AUX_MV_CPTE ORDER BY ID");
    gDB().AbrirRecordset(sql, rs);
    QStringList filas;
    for (; !rs.EOF(); rs.MoveNext())
        filas << frame::ValorSinNulo(rs[0].Value()) + QLatin1Char(':') + frame::ValorSinNulo(rs[1].Value()) +
                     QLatin1Char(':') + frame::ValorSinNulo(rs[2].Value()) + QLatin1Char(':') + frame::ValorSinNulo(rs[3].Value());
    gDB().CierraRecordset(rs);
    sql = QStringLiteral("SELECT IMG_AFIP, QR_AFIP FROM AUX_MV_CPTEQR WHERE IDCOMPROBANTE = '000100000103B'");
    gDB().AbrirRecordset(sql, rs);
    // With no QR row the bytes stay empty, so the checks at the end fail normally instead of
    // reading a field past the end.
    const QByteArray imagen = rs.EOF() ? QByteArray() : rs[0].Value().toBytes();
    const QByteArray qr = rs.EOF() ? QByteArray() : rs[1].Value().toBytes();
    gDB().CierraRecordset(rs);
    const ResultadoComprobantes orden = GeneraAuxiliarComprobantes(
        ot, QStringLiteral("0001"), QStringLiteral("00000003"), QStringLiteral("X"), QStringLiteral("0"), 3, QString(),
        QString(), QString(), QString(), QString(), QString(), QString());
    sql = QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE TIPO = 'TA'");
    gDB().AbrirRecordset(sql, rs);
    // The -1 marks a query that returned no row, as opposed to a count of zero.
    const long tareas = rs.EOF() ? -1 : long(rs[0].Value().toInt64());
    gDB().CierraRecordset(rs);
    // Shared state is put back and the database closed before the final checks, which use copied
    // values. The data lies under the temporary program folder, so it has to be closed before that
    // folder is removed at the end of the test.
    frame::setEquipoPrueba(QString(), QString());
    frametest::Cerrar(gDB());
    rt::SetProgramFolder(QString());

    EXPECT_EQ(factura, ResultadoComprobantes::Listo);
    EXPECT_EQ(orden, ResultadoComprobantes::Listo);
    // Each entry is TIPO, SECCION, PieDePagina and COLUMNA5 joined by colons, so ":::" is a row
    // with all four empty. The supplier code stands in the footer field of the second item, and
    // its batches 101 and 102 close the item section in the ZZ row.
    EXPECT_EQ(filas, QStringList({QStringLiteral(":::"), QStringLiteral("3:::"),
                                  QStringLiteral("M:Insumos - Materiales Utilizados - Productos::"), QStringLiteral("3:::"),
                                  QStringLiteral("IN:::16575,00"), QStringLiteral("IN::PR-7781:242,00"),
                                  QStringLiteral("XX:D-2025-001 - Aduana Buenos Aires Orig.Uruguay::"),
                                  QStringLiteral("ZZ:101 102::"), QStringLiteral("3:::"),
                                  QStringLiteral("M:Otros Conceptos - Observaciones - Comentarios::"), QStringLiteral("3:::"),
                                  QStringLiteral("OC:::0")}));
    // The bytes are compared whole here, not just their length as in the other tests.
    EXPECT_EQ(imagen, schema::demoPictureFile(QStringLiteral("ARCA.PNG")));
    // The authority's codes are the invoice's own: voucher 6, receiver's document type 96.
    const QString json = LeerQR(qr, temporal.path());
    EXPECT_TRUE(json.contains(QStringLiteral("\"ptoVta\":1,\"tipoCmp\":6,\"nroCmp\":103,"))) << json.toStdString();
    EXPECT_TRUE(json.contains(QStringLiteral("\"tipoDocRec\":96,\"nroDocRec\":20123456,"))) << json.toStdString();
    EXPECT_EQ(tareas, 3);  // two tasks and the RTF description of the first
    EXPECT_TRUE(op.boxes.empty());
}

}  // namespace
