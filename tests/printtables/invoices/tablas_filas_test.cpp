// Tables of the routines the row steps share: the fixed-width numbers of the
// QR, the file loaders of binary columns, the RTF accents of task
// descriptions and the VAT rule of item prices.
#include "printtables/invoices/archivo_en_campo.h"
#include "printtables/invoices/filas_items.h"
#include "printtables/invoices/filas_tareas.h"
#include "printtables/invoices/numeros_afip.h"
#include "tests/printtables/invoices/impresion_fixture.h"

#include "db/db_dll.h"
#include "platform/runtime/locale.h"

#include <QDir>
#include <QFile>

namespace {

// ---- fixed-width numbers ------------------------------------------------------

struct Numero {
    const char* texto;
    int enteros, decimales;
    const char* resultado;
};

class FormateaNroAS400Test : public ::testing::TestWithParam<Numero> {};

TEST_P(FormateaNroAS400Test, UnderADecimalComma) {
    const Numero& n = GetParam();
    EXPECT_EQ(FormateaNroAS400(QString::fromUtf8(n.texto), n.enteros, n.decimales), QString::fromLatin1(n.resultado));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FormateaNroAS400Test,
    ::testing::Values(Numero{"12,5", 13, 2, "000000000001250"}, Numero{"1234", 13, 2, "000000000123400"},
                      Numero{"-5", 13, 2, "-000000000000500"}, Numero{"-0,5", 13, 2, "-000000000000050"},
                      Numero{"12345678901234", 13, 2, "1234567890123400"},
                      Numero{"1065,5", 13, 6, "0000000001065500000"}, Numero{"1,1234567", 13, 6, "0000000000001123456"},
                      Numero{"12,999", 13, 2, "000000000001299"}, Numero{"7", 4, 0, "0007"},
                      Numero{"", 13, 2, "000000000000000"}));

TEST(FormateaNroAS400, UnderADecimalPointTheCommaIsNoSeparator) {
    rt::Locale punto;
    punto.decimalSeparator = QLatin1Char('.');
    punto.thousandsSeparator = QLatin1Char(',');
    rt::ScopedLocale scoped(punto);
    EXPECT_EQ(FormateaNroAS400(QStringLiteral("12.5"), 13, 2), QStringLiteral("000000000001250"));
    EXPECT_EQ(FormateaNroAS400(QStringLiteral("-0.25"), 13, 2), QStringLiteral("-000000000000025"));
}

// ---- the authority's codes of the QR ---------------------------------------------

TEST(CodigosAFIP, TheStoredCodeWhenItIsAWholeNumberElseZero) {
    const std::pair<const char*, int> casos[] = {{"6", 6},     {" 006 ", 6}, {"201", 201}, {"", 0},   {"  ", 0},
                                                 {"B", 0},     {"6.5", 0},   {"6,0", 0},   {"-5", 0}, {"6 A", 0},
                                                 {"32767", 32767}, {"99999", 0}, {"99999999999999999999", 0}};
    for (const auto& [texto, codigo] : casos) {
        EXPECT_EQ(TipoComprobanteAFIP(QString::fromLatin1(texto)), codigo) << texto;
        EXPECT_EQ(TipoDocumentoAFIP(QString::fromLatin1(texto)), codigo) << texto;
    }
}

// ---- file loaders ----------------------------------------------------------------

struct Carga {
    const char* nombre;
    int tamano;  // -1: no file
    const char* entero;     // typeof:length of the column after CargarArchivoEnCampo
    const char* porBloques; // ... after CargarArchivoEnCampoPorBloques
};

class CargaArchivoTest : public imptest::ImpresionTest, public ::testing::WithParamInterface<Carga> {};

TEST_P(CargaArchivoTest, TheColumnHoldsTheFilesBytes) {
    const Carga& c = GetParam();
    QByteArray bytes;
    for (int i = 0; i < c.tamano; ++i) bytes.append(char((i * 7 + i / 256) & 0xFF));
    const QString archivo = QDir(logs.path()).filePath(QStringLiteral("imagen.bin"));
    if (c.tamano >= 0) {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    ado::Recordset rs;
    QString sql = QStringLiteral("SELECT TOP 0 * FROM AUX_MV_CPTEQR");
    gDB().AbrirRecordset(sql, rs, nullptr, ado::adOpenDynamic, ado::adLockOptimistic);
    rs.AddNew();
    rs[QStringLiteral("TC")].setValue(QStringLiteral("FC"));
    CargarArchivoEnCampo(rs[QStringLiteral("QR_AFIP")], archivo);
    CargarArchivoEnCampoPorBloques(rs[QStringLiteral("IMG_AFIP")], archivo);
    rs.Update();
    gDB().CierraRecordset(rs);

    EXPECT_EQ(tmp.scalar(QStringLiteral("SELECT typeof(QR_AFIP) || ':' || IFNULL(length(QR_AFIP), '-') || '/' || "
                                        "typeof(IMG_AFIP) || ':' || IFNULL(length(IMG_AFIP), '-') FROM AUX_MV_CPTEQR")),
              QString::fromLatin1(c.entero) + QLatin1Char('/') + QString::fromLatin1(c.porBloques));
    if (c.tamano > 0) {
        const QString hex = QString::fromLatin1(bytes.toHex().toUpper());
        EXPECT_EQ(tmp.scalar(QStringLiteral("SELECT hex(QR_AFIP) FROM AUX_MV_CPTEQR")), hex);
        EXPECT_EQ(tmp.scalar(QStringLiteral("SELECT hex(IMG_AFIP) FROM AUX_MV_CPTEQR")), hex);
    }
}

INSTANTIATE_TEST_SUITE_P(Tamanos, CargaArchivoTest,
                         ::testing::Values(Carga{"Vacio", 0, "blob:0", "null:-"},
                                           Carga{"UnBloqueYMedio", 1500, "blob:1500", "blob:1500"},
                                           Carga{"DosBloques", 2048, "blob:2048", "blob:2048"},
                                           Carga{"SinArchivo", -1, "blob:0", "null:-"}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// ---- RTF accents -------------------------------------------------------------------

TEST(ReemplazaAcentosRTF, EscapesWithoutApostropheBecomeLettersAndUAcuteLosesItsAccent) {
    const std::pair<QString, QString> casos[] = {
        {QStringLiteral("Cami\\f3n de \\e1rbol, caf\\e9 y a\\ed"), QStringLiteral("Camión de árbol, café y aí")},
        {QStringLiteral("\\E1\\F3"), QStringLiteral("áó")},
        {QStringLiteral("men\\'fa ú Ú \\fa"), QStringLiteral("men\\'fa u u \\fa")},
        {QStringLiteral("\\'e1"), QStringLiteral("\\'e1")},
    };
    for (const auto& [entrada, salida] : casos) {
        QString t = entrada;
        EXPECT_EQ(ReemplazaAcentosRTF(t), salida);
        EXPECT_EQ(t, salida);
    }
}

// ---- VAT rule --------------------------------------------------------------------------

struct Iva {
    const char* nombre;
    const char* tc;
    const char* numero;
    const char* condicion;
    bool roba;
    rt::Variant importe, sinIva, alicuota;
    bool aplica;
};

class AplicaIVATest : public ::testing::TestWithParam<Iva> {};

TEST_P(AplicaIVATest, Rule) {
    const Iva& c = GetParam();
    const ItemIVA item{QString::fromLatin1(c.tc), QString::fromLatin1(c.numero), QString::fromLatin1(c.condicion),
                       c.importe, c.sinIva, c.alicuota};
    EXPECT_EQ(AplicaIVA(item, c.roba), c.aplica);
}

const rt::Variant k100(rt::Currency{1000000}), k121(rt::Currency{1210000}), k21(21.0), kCero(0.0);

INSTANTIATE_TEST_SUITE_P(
    Casos, AplicaIVATest,
    ::testing::Values(Iva{"FacturaB", "FC", "000100000102B", "5", false, k100, k100, k21, true},
                      Iva{"CodigoRellenoEnMinusculas", "fc  ", "000100000102b", "5", false, k100, k100, k21, true},
                      Iva{"NotaDeCreditoB", " NC ", "000100000007B", "5", false, k100, k100, k21, true},
                      Iva{"PrecioConIva", "FC", "000100000102B", "5", false, k121, k100, k21, false},
                      Iva{"FacturaA", "FC", "000100000101A", "1", true, k100, k100, k21, false},
                      Iva{"ProformaConRoba", "fp  ", "000100000001X", " 1 ", true, k100, k100, k21, true},
                      Iva{"ProformaSinRoba", "FP", "000100000001X", "1", false, k100, k100, k21, false},
                      Iva{"ProformaOtraCondicion", "NCFP", "000100000001X", "5", true, k100, k100, k21, false},
                      Iva{"AlicuotaCero", "FC", "000100000102B", "5", false, k100, k100, kCero, false},
                      Iva{"ImporteNulo", "FC", "000100000102B", "5", false, rt::Variant::null(), k100, k21, false},
                      Iva{"AlicuotaNula", "FC", "000100000102B", "5", false, k100, k100, rt::Variant::null(), false}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(ConIVA, AddsTheRateToTheStoredAmount) {
    EXPECT_EQ(ConIVA(k100, k21).scaled, 1210000);
    EXPECT_EQ(ConIVA(rt::Variant(rt::Currency{2000000}), k21).scaled, 2420000);
    EXPECT_EQ(ConIVA(rt::Variant(rt::Currency{95000000}), rt::Variant(10.5)).scaled, 104975000);
    EXPECT_EQ(ConIVA(rt::Variant::null(), k21).scaled, 0);
}

}  // namespace
