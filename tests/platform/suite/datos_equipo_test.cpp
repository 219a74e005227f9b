#include "platform/suite/datos_equipo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace {

class EnvGuard {
public:
    explicit EnvGuard(const char* name) : name_(name), had_(qEnvironmentVariableIsSet(name)), value_(qgetenv(name)) {}
    ~EnvGuard() { had_ ? qputenv(name_, value_) : qunsetenv(name_); }

private:
    const char* name_;
    bool had_;
    QByteArray value_;
};

TEST(DatosEquipo, UsuarioFromTheLoginEnvironment) {
    EnvGuard user("USER"), logname("LOGNAME");
    suite::DatosEquipo eq;
    qputenv("USER", "operador1");
    qputenv("LOGNAME", "otro");
    EXPECT_EQ(eq.UsuarioWindows(), QStringLiteral("operador1"));
    qunsetenv("USER");
    EXPECT_EQ(eq.UsuarioWindows(), QStringLiteral("otro"));
    qunsetenv("LOGNAME");
    EXPECT_FALSE(eq.UsuarioWindows().isEmpty());  // the account of the process
}

class EjecutarArchivoTest : public ::testing::Test {
protected:
    void SetUp() override {
        suite::DatosEquipo::SetAbridor([this](const QUrl& url) {
            opened.push_back(url);
            return accept;
        });
    }
    void TearDown() override { suite::DatosEquipo::SetAbridor({}); }
    long run(const QString& file, const QString& folder = QString()) {
        return eq.EjecutarArchivo(0, QString(), file, QString(), folder, 6);
    }
    suite::DatosEquipo eq;
    std::vector<QUrl> opened;
    bool accept = true;
};

TEST_F(EjecutarArchivoTest, WebAddresses) {
    EXPECT_EQ(run(QStringLiteral("http://www.example.com/a?b=1")), 33);
    EXPECT_EQ(run(QStringLiteral("www.example.com")), 33);
    EXPECT_EQ(run(QStringLiteral("mailto:ventas@example.com")), 33);
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("http://www.example.com/a?b=1")));
    EXPECT_EQ(opened[1], QUrl(QStringLiteral("http://www.example.com")));
    EXPECT_EQ(opened[2].scheme(), QStringLiteral("mailto"));
}

TEST_F(EjecutarArchivoTest, FilesQuotedRelativeAndMissing) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("Informes"));
    QFile f(dir.filePath(QStringLiteral("Informes/Lista Zona.xlsx")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString quoted = QLatin1Char('"') + dir.path() + QStringLiteral("\\informes\\Lista Zona.xlsx\"");
    EXPECT_EQ(run(quoted), 33);
    EXPECT_EQ(run(QStringLiteral("Informes\\Lista Zona.xlsx"), dir.path()), 33);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(dir.filePath(QStringLiteral("Informes/Lista Zona.xlsx"))));
    EXPECT_EQ(opened[1], opened[0]);

    EXPECT_EQ(run(dir.filePath(QStringLiteral("no.xlsx"))), 2);
    EXPECT_EQ(run(QString()), 2);
    EXPECT_EQ(opened.size(), 2u);  // nothing launched for them

    accept = false;
    EXPECT_EQ(run(quoted), 31);
}

}  // namespace
