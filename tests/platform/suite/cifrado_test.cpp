#include "platform/runtime/files.h"
#include "platform/suite/cifrado.h"
#include "platform/suite/utilidades.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class CifradoTest : public ::testing::Test {
protected:
    void SetUp() override { rt::SetProgramFolder(dir.path()); }
    void TearDown() override { rt::SetProgramFolder(QString()); }
    QString keyPath() const { return dir.filePath(QString::fromLatin1(suite::kArchivoClave)); }
    static long errorOf(const QString& value) {
        try {
            suite::gUtilidades().Desencriptar(value);
        } catch (const rt::RuntimeError& e) {
            return e.Number;
        }
        return 0;
    }
    QTemporaryDir dir;
    suite::Utilidades u;
};

TEST_F(CifradoTest, RoundTrips) {
    const QString texts[] = {QStringLiteral("Quorsat"), QStringLiteral("contraseña ñ € ;'\""), QString(2000, QLatin1Char('x')),
                             QStringLiteral(" con blancos ")};
    for (const QString& t : texts) {
        const QString sealed = u.Encriptar(t);
        EXPECT_TRUE(sealed.startsWith(QLatin1String("v1:")));
        EXPECT_FALSE(sealed.contains(t));
        EXPECT_EQ(u.Desencriptar(sealed), t);
    }
    EXPECT_EQ(u.Encriptar(QString()), QString());
    EXPECT_EQ(u.Desencriptar(QString()), QString());
    // A fresh nonce each time; both read back.
    const QString a = u.Encriptar(QStringLiteral("clave")), b = u.Encriptar(QStringLiteral("clave"));
    EXPECT_NE(a, b);
    EXPECT_EQ(u.Desencriptar(b), QStringLiteral("clave"));
}

TEST_F(CifradoTest, MissingKeyFileIsCreatedOwnerOnly) {
    ASSERT_FALSE(QFile::exists(keyPath()));
    const QString sealed = u.Encriptar(QStringLiteral("secreto"));
    struct stat st{};
    ASSERT_EQ(::stat(keyPath().toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
    // The same key serves the next calls.
    QFile f(keyPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray key = f.readAll();
    EXPECT_EQ(u.Desencriptar(sealed), QStringLiteral("secreto"));
    f.seek(0);
    EXPECT_EQ(f.readAll(), key);
}

TEST_F(CifradoTest, AlteredOrForeignValuesAreRejected) {
    const QString sealed = u.Encriptar(QStringLiteral("secreto"));
    QString tampered = sealed;
    const int at = sealed.size() - 6;
    tampered[at] = tampered[at] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    EXPECT_EQ(errorOf(tampered), suite::errCifradoInvalido);
    EXPECT_EQ(errorOf(sealed.left(sealed.size() - 8)), suite::errCifradoInvalido);
    EXPECT_EQ(errorOf(QStringLiteral("secreto")), suite::errCifradoInvalido);
    EXPECT_EQ(errorOf(QStringLiteral("v2:") + sealed.mid(3)), suite::errCifradoInvalido);
    EXPECT_EQ(errorOf(QStringLiteral("v1:!!!")), suite::errCifradoInvalido);
    EXPECT_EQ(errorOf(QStringLiteral("v1:")), suite::errCifradoInvalido);

    QTemporaryDir other;  // another installation, another key
    rt::SetProgramFolder(other.path());
    EXPECT_EQ(errorOf(sealed), suite::errCifradoInvalido);
}

TEST_F(CifradoTest, DamagedKeyFileIsReportedNotReplaced) {
    QFile f(keyPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("short");
    f.close();
    try {
        u.Encriptar(QStringLiteral("x"));
        FAIL() << "no error";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.Number, suite::errArchivoClave);
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("short"));
}

}  // namespace
