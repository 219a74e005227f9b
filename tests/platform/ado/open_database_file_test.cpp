// Which paths are the database files the embedded engine has open: the main
// and attached databases of its connections and their companion files,
// under whatever name reaches the same file; nothing else, and nothing once
// the last connection on a file has let it go.
#include "ado_test_support.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <ostream>
#include <unistd.h>

using namespace ado;

namespace {

struct Caso {
    const char* nombre;
    // The path asked for, made in the server folder where the case needs it.
    QString (*ruta)(const QString& carpeta);
    bool esDeLaBase;
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

QString enlaceDuro(const QString& destino, const QString& enlace) {
    EXPECT_EQ(::link(QFile::encodeName(destino).constData(), QFile::encodeName(enlace).constData()), 0);
    return enlace;
}

class ArchivoDeBase : public ::testing::TestWithParam<Caso> {};

// Connection a has PLANTA open and OTRA attached; TERCERA is a database of
// the same folder nobody opened.
TEST_P(ArchivoDeBase, SeReconocePorElArchivoNoPorElNombre) {
    adotest::Server server;
    server.execDirect(QStringLiteral("OTRA"), "CREATE TABLE X (ID INT)");
    server.createDatabase(QStringLiteral("TERCERA"));
    Connection a;
    server.open(a, QStringLiteral("PLANTA"));
    adotest::exec(a, QStringLiteral("CREATE TABLE T (ID INT)"));
    adotest::exec(a, QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
    EXPECT_EQ(adotest::scalar(a, QStringLiteral("SELECT COUNT(*) FROM OTRA.dbo.X")).toInt64(), 0);
    ASSERT_TRUE(QFile::exists(server.folder() + QStringLiteral("/PLANTA.db-wal")));

    const QString ruta = GetParam().ruta(server.folder());
    EXPECT_EQ(isOpenDatabaseFile(ruta), GetParam().esDeLaBase) << ruta.toStdString();
    a.Close();
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ArchivoDeBase,
    ::testing::Values(
        Caso{"Principal", [](const QString& c) { return c + QStringLiteral("/PLANTA.db"); }, true},
        Caso{"Wal", [](const QString& c) { return c + QStringLiteral("/PLANTA.db-wal"); }, true},
        Caso{"Shm", [](const QString& c) { return c + QStringLiteral("/PLANTA.db-shm"); }, true},
        Caso{"Journal",
             [](const QString& c) {
                 QFile f(c + QStringLiteral("/PLANTA.db-journal"));
                 EXPECT_TRUE(f.open(QIODevice::WriteOnly));
                 return f.fileName();
             },
             true},
        Caso{"Adjunta", [](const QString& c) { return c + QStringLiteral("/OTRA.db"); }, true},
        Caso{"OtraLetra", [](const QString& c) { return c + QStringLiteral("/planta.DB-Wal"); }, true},
        Caso{"OtraEscritura",
             [](const QString& c) {
                 QDir(c).mkdir(QStringLiteral("sub"));
                 return c + QStringLiteral("//sub/.././PLANTA.db");
             },
             true},
        Caso{"EnlaceDuro", [](const QString& c) { return enlaceDuro(c + QStringLiteral("/PLANTA.db"), c + QStringLiteral("/copia")); }, true},
        Caso{"EnlaceDuroDelWal",
             [](const QString& c) { return enlaceDuro(c + QStringLiteral("/PLANTA.db-wal"), c + QStringLiteral("/copia.txt")); },
             true},
        Caso{"EnlaceSimbolico",
             [](const QString& c) {
                 const QString enlace = c + QStringLiteral("/enlace.txt");
                 EXPECT_TRUE(QFile::link(c + QStringLiteral("/PLANTA.db-shm"), enlace));
                 return enlace;
             },
             true},
        Caso{"ArchivoComun",
             [](const QString& c) {
                 QFile f(c + QStringLiteral("/lectura.txt"));
                 EXPECT_TRUE(f.open(QIODevice::WriteOnly));
                 return f.fileName();
             },
             false},
        Caso{"BaseNoAbierta", [](const QString& c) { return c + QStringLiteral("/TERCERA.db"); }, false},
        Caso{"Falta", [](const QString& c) { return c + QStringLiteral("/falta.db"); }, false},
        Caso{"LaCarpeta", [](const QString& c) { return c; }, false},
        Caso{"Vacia", [](const QString&) { return QString(); }, false}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A file stays on the list while any connection has it open, and comes off
// it with the last one, or when the connection moves to another database.
TEST(ArchivoDeBaseCerrada, SaleDeLaListaConLaUltimaConexion) {
    adotest::Server server;
    server.createDatabase(QStringLiteral("OTRA"));
    const QString planta = server.folder() + QStringLiteral("/PLANTA.db");
    const QString otra = server.folder() + QStringLiteral("/OTRA.db");
    EXPECT_FALSE(isOpenDatabaseFile(planta));
    Connection a, b;
    server.open(a, QStringLiteral("PLANTA"));
    server.open(b, QStringLiteral("PLANTA"), false);
    EXPECT_TRUE(isOpenDatabaseFile(planta));
    b.Close();
    EXPECT_TRUE(isOpenDatabaseFile(planta));
    adotest::exec(a, QStringLiteral("USE OTRA"));
    EXPECT_FALSE(isOpenDatabaseFile(planta));
    EXPECT_TRUE(isOpenDatabaseFile(otra));
    a.Close();
    EXPECT_FALSE(isOpenDatabaseFile(otra));
    EXPECT_FALSE(isOpenDatabaseFile(planta));
}

}  // namespace
