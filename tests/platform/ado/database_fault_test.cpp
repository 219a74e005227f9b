// Faults of the embedded engine's database file: found when the connection
// opens, and told in Spanish naming the file; a conflict inside one
// connection that is not a lock time-out.
#include "ado_test_support.h"
#include "tests/support/falla_base.h"

#include <gtest/gtest.h>

using namespace ado;
using support::FallaArchivo;

namespace {

using adotest::raised;

struct CasoApertura {
    FallaArchivo falla;
    long nativo;
    const char* causa;  // words of the cause in the description
};

class FallaAlAbrir : public ::testing::TestWithParam<CasoApertura> {};

// Root writes through permission bits, so each read-only case runs as an
// unprivileged user; the write error comes from a file-size limit.
TEST_P(FallaAlAbrir, LaConexionNoAbreYNombraElArchivo) {
    const CasoApertura& c = GetParam();
    adotest::Server server;
    Connection conn;
    server.open(conn, QStringLiteral("PLANTA"));
    adotest::exec(conn, QStringLiteral("CREATE TABLE T (ID INT)"));
    conn.Close();
    const QString archivo = server.folder() + QStringLiteral("/PLANTA.db");
    AdoError e;
    {
        support::FallaDeBase falla(c.falla, archivo);
        e = raised([&] { conn.Open(server.connectionString(QStringLiteral("PLANTA"))); });
    }
    EXPECT_EQ(conn.State(), adStateClosed);
    EXPECT_EQ(e.NativeError, c.nativo) << e.Description.toStdString();
    EXPECT_TRUE(e.Description.startsWith(QStringLiteral("La base de datos ")) ||
                e.Description.startsWith(QStringLiteral("No existe la base de datos ")))
        << e.Description.toStdString();
    EXPECT_TRUE(e.Description.contains(QStringLiteral("PLANTA"))) << e.Description.toStdString();
    EXPECT_TRUE(e.Description.contains(QString::fromUtf8(c.causa))) << e.Description.toStdString();
    ASSERT_EQ(conn.Errors().Count(), 1);
    // Put back, the same database opens.
    conn.Open(server.connectionString(QStringLiteral("PLANTA")));
    EXPECT_EQ(conn.State(), adStateOpen);
}

INSTANTIATE_TEST_SUITE_P(
    Archivos, FallaAlAbrir,
    ::testing::Values(CasoApertura{FallaArchivo::ArchivoSoloLectura, nativeReadOnly, "el archivo es de solo lectura"},
                      CasoApertura{FallaArchivo::CarpetaSoloLectura, nativeReadOnly, "no se pueden crear archivos"},
                      CasoApertura{FallaArchivo::ArchivoAusente, 4060, "falta el archivo"},
                      CasoApertura{FallaArchivo::ErrorDeEscritura, nativeIoError, "entrada/salida"}),
    [](const auto& info) { return std::string(support::NombreFalla(info.param.falla)); });

// A checkpoint asked for inside the connection's own transaction conflicts
// with that transaction: it fails at once, is no lock time-out, and leaves
// the transaction to the caller, whose row is kept.
TEST(ConflictoEnLaConexion, NoEsTiempoAgotadoYLaTransaccionSigue) {
    adotest::Server server;
    Connection conn;
    server.open(conn, QStringLiteral("Main"));
    adotest::exec(conn, QStringLiteral("CREATE TABLE T (ID INT PRIMARY KEY)"));
    conn.BeginTrans();
    adotest::exec(conn, QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
    const AdoError e = raised([&] { conn.Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")); });
    EXPECT_NE(e.NativeError, nativeLockTimeout) << e.Description.toStdString();
    EXPECT_NE(e.SQLState, QStringLiteral("HYT00"));
    EXPECT_FALSE(isDatabaseFault(e));
    EXPECT_EQ(conn.transactionDepth(), 1);
    conn.CommitTrans();
    EXPECT_EQ(adotest::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM T")).toInt64(), 1);
}

}  // namespace
