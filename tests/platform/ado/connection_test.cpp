// Connection: opening, state errors, databases, schema, transactions and the
// engines that cannot run here.
#include "ado_test_support.h"

#include <QElapsedTimer>
#include <QFile>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace ado;

namespace {

using adotest::raised;

TEST(Connection, OpenTwiceAndCloseTwiceRaiseStateErrors) {
    adotest::Server server;
    Connection conn;
    server.open(conn, QStringLiteral("Main"));
    EXPECT_EQ(conn.State(), adStateOpen);
    EXPECT_EQ(conn.platform(), Platform::Sqlite);
    EXPECT_EQ(raised([&] { conn.Open(server.connectionString(QStringLiteral("Main"))); }).Number, adErrObjectOpen);
    EXPECT_EQ(conn.Errors().Count(), 0);  // not a provider error
    conn.Close();
    EXPECT_EQ(conn.State(), adStateClosed);
    EXPECT_EQ(raised([&] { conn.Close(); }).Number, adErrObjectClosed);
    EXPECT_EQ(raised([&] { conn.Execute(QStringLiteral("SELECT 1")); }).Number, adErrInvalidConnection);
}

TEST(Connection, ReportsItsStringWithoutThePasswordAndReopensWithIt) {
    adotest::Server server;
    Connection conn;
    server.open(conn, QStringLiteral("Main"));
    EXPECT_FALSE(conn.ConnectionString().contains(QLatin1String("secret")));
    conn.Close();
    conn.Open(conn.ConnectionString(), QStringLiteral("sa"), QStringLiteral("secret"));
    EXPECT_EQ(conn.DefaultDatabase(), QStringLiteral("Main"));
}

TEST(Connection, MissingDatabaseOrFolderFailsAsProviderError) {
    adotest::Server server;
    Connection conn;
    AdoError e = raised([&] { conn.Open(server.connectionString(QStringLiteral("NoExiste"))); });
    EXPECT_EQ(e.Number, E_FAIL_PROVIDER);
    EXPECT_TRUE(e.Description.contains(QLatin1String("NoExiste"))) << e.Description.toStdString();
    ASSERT_EQ(conn.Errors().Count(), 1);
    EXPECT_EQ(conn.Errors().Item(0).Number, E_FAIL_PROVIDER);
    EXPECT_EQ(conn.State(), adStateClosed);

    // A server folder that does not exist is a server that cannot be
    // reached (what callers test), told in Spanish naming the folder.
    e = raised([&] { conn.Open(QStringLiteral("Provider=SQLOLEDB;Server=sqlite:/no/such/folder;Database =X;")); });
    EXPECT_EQ(e.Number, E_FAIL_PROVIDER);
    EXPECT_EQ(e.SQLState, QStringLiteral("08001"));
    EXPECT_EQ(e.NativeError, nativeConnectionLost);
    EXPECT_EQ(e.Description, QStringLiteral("No existe el servidor sqlite:/no/such/folder: falta la carpeta /no/such/folder."));
}

TEST(Connection, DefaultDatabaseSwitchesFiles) {
    adotest::Server server;
    server.createDatabase(QStringLiteral("QS_ESTADISTICAS"));
    Connection conn;
    server.open(conn, QStringLiteral("Main"));
    adotest::exec(conn, QStringLiteral("CREATE TABLE SoloMain (a int)"));
    conn.setDefaultDatabase(QStringLiteral("qs_estadisticas"));
    EXPECT_EQ(conn.DefaultDatabase().toUpper(), QStringLiteral("QS_ESTADISTICAS"));
    EXPECT_EQ(raised([&] { conn.Execute(QStringLiteral("SELECT * FROM SoloMain")); }).Number, DB_E_NOTABLE);
    EXPECT_THROW(conn.setDefaultDatabase(QStringLiteral("Otra")), AdoError);
}

TEST(Connection, ExecuteReturnsRowsOnlyForQueries) {
    adotest::Server server;
    Connection conn;
    server.open(conn, QStringLiteral("Main"));
    long affected = 0;
    Recordset created = conn.Execute(QStringLiteral("CREATE TABLE T (a int); INSERT INTO T VALUES (1); INSERT INTO T VALUES (2)"), &affected);
    EXPECT_EQ(created.State(), adStateClosed);
    EXPECT_EQ(affected, 2);
    conn.Execute(QStringLiteral("UPDATE T SET a = a + 10"), &affected);
    EXPECT_EQ(affected, 2);
    Recordset rows = conn.Execute(QStringLiteral("SELECT * FROM T WHERE a > 100"), &affected);
    EXPECT_EQ(rows.State(), adStateOpen);
    EXPECT_TRUE(rows.EOF());
    EXPECT_EQ(affected, -1);
}

TEST(Connection, SchemaRowsetsListTablesViewsAndColumns) {
    adotest::Server server;
    server.createDatabase(QStringLiteral("Otra"));
    Connection conn;
    server.open(conn, QStringLiteral("Main"), true);
    adotest::exec(conn, QStringLiteral("CREATE TABLE MA_CUENTAS (Cuenta varchar(15) NOT NULL, Saldo money);"
                                       "CREATE VIEW V_CUENTAS AS SELECT Cuenta FROM MA_CUENTAS"));
    Recordset tables = conn.OpenSchema(adSchemaTables);
    QStringList names;
    for (; !tables.EOF(); tables.MoveNext())
        names << tables[QStringLiteral("TABLE_NAME")].Value().toString() + QLatin1Char(':') + tables[QStringLiteral("TABLE_TYPE")].Value().toString();
    EXPECT_TRUE(names.contains(QStringLiteral("MA_CUENTAS:TABLE"))) << names.join(' ').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("V_CUENTAS:VIEW")));

    Recordset cols = conn.OpenSchema(adSchemaColumns, {Variant(QStringLiteral("Main")), Variant(), Variant(QStringLiteral("ma_cuentas"))});
    ASSERT_EQ(cols.RecordCount(), 2);
    EXPECT_EQ(cols[QStringLiteral("COLUMN_NAME")].Value().toString(), QStringLiteral("Cuenta"));
    EXPECT_EQ(cols[QStringLiteral("DATA_TYPE")].Value().toInt64(), adVarChar);
    EXPECT_FALSE(cols[QStringLiteral("IS_NULLABLE")].Value().toBool());

    Recordset elsewhere = conn.OpenSchema(adSchemaColumns, {Variant(QStringLiteral("Otra")), Variant(), Variant(QStringLiteral("MA_CUENTAS"))});
    EXPECT_EQ(elsewhere.RecordCount(), 0);
}

TEST(Connection, TransactionsCommitRollBackAndNest) {
    adotest::Server server;
    Connection conn;
    server.open(conn, QStringLiteral("Main"));
    adotest::exec(conn, QStringLiteral("CREATE TABLE T (a int)"));
    EXPECT_EQ(conn.BeginTrans(), 1);
    conn.Execute(QStringLiteral("INSERT INTO T VALUES (1)"));
    conn.RollbackTrans();
    EXPECT_EQ(adotest::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM T")).toInt64(), 0);

    conn.BeginTrans();
    EXPECT_EQ(conn.BeginTrans(), 2);
    conn.Execute(QStringLiteral("INSERT INTO T VALUES (1)"));
    conn.CommitTrans();
    EXPECT_EQ(conn.transactionDepth(), 1);
    conn.CommitTrans();
    EXPECT_EQ(adotest::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM T")).toInt64(), 1);

    EXPECT_THROW(conn.CommitTrans(), AdoError);
    EXPECT_EQ(conn.Errors().Count(), 1);
    EXPECT_EQ(raised([&] { conn.Execute(QStringLiteral("COMMIT TRANSACTION")); }).NativeError, 3902);
}

// A port on 127.0.0.1 that nothing listens on.
int closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

TEST(Connection, SqlServerOnAClosedPortFailsFastWithoutShowingThePassword) {
    Connection conn;
    QString cs = QStringLiteral("PROVIDER=SQLOLEDB;Server=127.0.0.1,%1;Database =Ventas;UId=sa;Pwd=Very$ecret;Connect Timeout=3;")
                     .arg(closedPort());
    QElapsedTimer timer;
    timer.start();
    AdoError e = raised([&] { conn.Open(cs); });
    EXPECT_LT(timer.elapsed(), 10000);
    EXPECT_EQ(e.Number, E_FAIL_PROVIDER);
    EXPECT_FALSE(e.Description.isEmpty());
    EXPECT_FALSE(e.Description.contains(QLatin1String("Very$ecret"))) << e.Description.toStdString();
    ASSERT_GE(conn.Errors().Count(), 1);
    EXPECT_FALSE(conn.Errors().Item(0).Description.contains(QLatin1String("Very$ecret")));
    EXPECT_EQ(conn.State(), adStateClosed);
}

TEST(Connection, OracleWithoutDriverFailsWithAProviderMessage) {
    Connection conn;
    AdoError e = raised([&] { conn.Open(QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=ORA1;User Id=u;Password=pw123;")); });
    EXPECT_EQ(e.Number, E_FAIL_PROVIDER);
    EXPECT_TRUE(e.Description.contains(QLatin1String("Oracle"))) << e.Description.toStdString();
    EXPECT_TRUE(e.Description.contains(QLatin1String("ORA1")));
    EXPECT_FALSE(e.Description.contains(QLatin1String("pw123")));
}

TEST(Connection, LocalFileProviderOpensSqliteFilesAndRefusesAccessFiles) {
    adotest::Server server;
    server.createDatabase(QStringLiteral("local"));
    Connection conn;
    conn.Open(QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source =%1/local.db;User Id=admin;Password=;").arg(server.folder()));
    EXPECT_EQ(conn.platform(), Platform::LocalFile);
    adotest::exec(conn, QStringLiteral("CREATE TABLE T (a int)"));
    conn.Close();

    QFile mdb(server.folder() + QStringLiteral("/datos.bin"));
    ASSERT_TRUE(mdb.open(QIODevice::WriteOnly));
    mdb.write(QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20));
    mdb.close();
    for (const QString& file : {server.folder() + QStringLiteral("/datos.bin"), server.folder() + QStringLiteral("/vacio.mdb")}) {
        QFile(server.folder() + QStringLiteral("/vacio.mdb")).open(QIODevice::WriteOnly);
        AdoError e = raised([&] { conn.Open(QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source =%1;").arg(file)); });
        EXPECT_EQ(e.Number, E_FAIL_PROVIDER);
        EXPECT_TRUE(e.Description.contains(QLatin1String("Access"))) << e.Description.toStdString();
    }
    AdoError missing = raised([&] { conn.Open(QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source =%1/no.db;").arg(server.folder())); });
    EXPECT_EQ(missing.SQLState, QStringLiteral("3024"));
}

}  // namespace
