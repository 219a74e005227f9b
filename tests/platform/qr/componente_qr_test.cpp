// The QR component: the file it names in the temporary folder and the PNG it
// writes there, read back module by module and decoded by a QR reader.
#include "platform/qr/componente_qr.h"
#include "platform/qr/imagen_qr.h"
#include "platform/runtime/err.h"
#include "tests/support/disco_lleno.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using rt::Variant;

qr::ValoresQR Valores() {
    return {Variant(1), Variant("2025-03-15"), Variant("30701112223"), Variant(1L), Variant(0L), Variant(101L),
            Variant("000000001512500"), Variant("DOL"), Variant("0000000001065500000"), Variant(0),
            Variant("30701112223"), Variant("A"), Variant("75112233445566")};
}

class ComponenteQR : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(carpeta.isValid());
        anterior = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(carpeta.path()));
    }
    void TearDown() override {
        if (anterior.isEmpty()) qunsetenv("TMPDIR");
        else qputenv("TMPDIR", anterior);
    }
    QTemporaryDir carpeta;
    QByteArray anterior;
};

TEST_F(ComponenteQR, WritesThePngOfTheVoucherIntoTheFileItNamed) {
    qr::PyQR componente;
    const QString archivo = componente.CrearArchivo();
    EXPECT_EQ(QFileInfo(archivo).absolutePath(), QFileInfo(carpeta.path()).absoluteFilePath());
    EXPECT_EQ(QFileInfo(archivo).size(), 0);
    EXPECT_NE(qr::PyQR().CrearArchivo(), archivo);  // each name is new

    const QString texto = componente.GenerarImagen(Valores());
    EXPECT_EQ(texto, qr::TextoQR(Valores()));
    QImage imagen;
    ASSERT_TRUE(imagen.load(archivo, "PNG"));

    // The image shows the symbol libqrencode gives for the text: 4 pixels a
    // module, a quiet zone of 4 modules.
    const qr::MatrizQR m = qr::CodificarQR(texto.toUtf8());
    ASSERT_FALSE(m.empty());
    ASSERT_EQ(imagen.width(), (int(m.size()) + 8) * 4);
    for (size_t y = 0; y < m.size(); ++y)
        for (size_t x = 0; x < m.size(); ++x)
            ASSERT_EQ(qGray(imagen.pixel(int(x + 4) * 4 + 2, int(y + 4) * 4 + 2)) < 128, bool(m[y][x]))
                << "module " << x << "," << y;

    // And a QR reader finds the text in it.
    const QString lector = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (lector.isEmpty()) GTEST_SKIP() << "zbarimg is not installed: the module comparison above stands alone";
    QProcess p;
    p.start(lector, {QStringLiteral("--raw"), QStringLiteral("-q"), archivo});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), texto);
}

TEST_F(ComponenteQR, FailuresRaiseTheGeneralFailureCode) {
    qr::PyQR sinArchivo;
    try {
        sinArchivo.GenerarImagen(Valores());
        FAIL() << "an image without a file";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.Number, qr::kErrorQR);
    }

    qputenv("TMPDIR", QFile::encodeName(QDir(carpeta.path()).filePath(QStringLiteral("no/existe"))));
    try {
        qr::PyQR().CrearArchivo();
        FAIL() << "a file in a missing folder";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.Number, qr::kErrorQR);
    }
}

// A disk that takes fewer bytes than the image has: the failure is raised,
// naming the file and the cause, and the file keeps what it had (nothing),
// never a cut image that would print as a broken code.
TEST_F(ComponenteQR, AFullDiskRaisesAndLeavesNoCutImage) {
    qr::PyQR componente;
    const QString archivo = componente.CrearArchivo();
    try {
        support::LimiteDeTamano limite(64);
        componente.GenerarImagen(Valores());
        FAIL() << "the image was reported as written";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.Number, qr::kErrorQR);
        EXPECT_TRUE(e.Description.contains(archivo)) << e.Description.toStdString();
        EXPECT_TRUE(e.Description.contains(QStringLiteral("Disco lleno"))) << e.Description.toStdString();
    }
    EXPECT_EQ(QFileInfo(archivo).size(), 0);
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(archivo).fileName()});
}

TEST(ImagenQR, TooMuchDataGivesNoSymbol) {
    EXPECT_TRUE(qr::CodificarQR(QByteArray(4000, 'x')).empty());
    EXPECT_TRUE(qr::ImagenQR(QByteArray(4000, 'x')).isNull());
}

}  // namespace
