// Declared text lengths on the embedded engine: a table gets its checks when
// a statement first writes it, and keeps them through what can take them
// away again (a transaction rolled back, a write made by a trigger).
#include "ado_test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace ado;

namespace {

class LengthChecks : public ::testing::Test {
protected:
    void SetUp() override {
        server.createDatabase(QStringLiteral("Main"));
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open((server.folder() + QStringLiteral("/Main.db")).toUtf8().constData(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw,
                               "CREATE TABLE Notas (id int, t varchar(3));"
                               "CREATE TABLE Copia (t varchar(2));"
                               "CREATE TABLE Otra (u varchar(1));"
                               "CREATE TRIGGER copiar AFTER INSERT ON Notas BEGIN INSERT INTO Copia VALUES (NEW.t); END;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
        server.open(conn, QStringLiteral("Main"), false);
    }
    long notas() { return long(adotest::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM Notas")).toInt64()); }
    void expectTruncated(const QString& sql) {
        const AdoError e = adotest::raised([&] { conn.Execute(sql); });
        EXPECT_EQ(e.NativeError, nativeTruncation) << sql.toStdString();
    }
    adotest::Server server;
    Connection conn;
};

// The first write of a table inside a transaction makes its checks there;
// rolled back, they are made again for the same statement run once more.
TEST_F(LengthChecks, FirstWriteInsideATransactionRolledBack) {
    conn.BeginTrans();
    adotest::exec(conn, QStringLiteral("INSERT INTO Notas (id, t) VALUES (1, 'a')"));
    conn.RollbackTrans();
    expectTruncated(QStringLiteral("INSERT INTO Notas (id, t) VALUES (2, 'abcd')"));

    adotest::exec(conn, QStringLiteral("BEGIN TRAN; UPDATE Otra SET u = 'x'; ROLLBACK TRAN"));
    adotest::exec(conn, QStringLiteral("INSERT INTO Otra (u) VALUES ('y')"));
    expectTruncated(QStringLiteral("UPDATE Otra SET u = 'zz'"));
    EXPECT_EQ(notas(), 0);
    EXPECT_EQ(adotest::scalar(conn, QStringLiteral("SELECT u FROM Otra")).toString(), QStringLiteral("y"));
}

// Checks made in a transaction that commits stay; a later rollback of
// another transaction does not lose them.
TEST_F(LengthChecks, ChecksOfACommittedTransactionStay) {
    conn.BeginTrans();
    adotest::exec(conn, QStringLiteral("INSERT INTO Otra (u) VALUES ('a')"));
    conn.CommitTrans();
    conn.BeginTrans();
    adotest::exec(conn, QStringLiteral("INSERT INTO Otra (u) VALUES ('b')"));
    conn.RollbackTrans();
    expectTruncated(QStringLiteral("INSERT INTO Otra (u) VALUES ('cd')"));
    EXPECT_EQ(adotest::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM Otra")).toInt64(), 1);
}

// A write made by a trigger of the database is checked too: the whole
// statement is refused.
TEST_F(LengthChecks, WritesOfATriggerAreChecked) {
    adotest::exec(conn, QStringLiteral("INSERT INTO Notas (id, t) VALUES (1, 'ab')"));
    expectTruncated(QStringLiteral("INSERT INTO Notas (id, t) VALUES (2, 'abc')"));
    EXPECT_EQ(notas(), 1);
    EXPECT_EQ(adotest::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM Copia")).toInt64(), 1);
}

// Only the tables written so far have checks: opening a connection and
// reading build none.
TEST_F(LengthChecks, OnlyWrittenTablesHaveChecks) {
    const QString checks = QStringLiteral("SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'trigger'");
    EXPECT_EQ(adotest::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM Notas")).toInt64(), 0);
    EXPECT_EQ(adotest::scalar(conn, checks).toInt64(), 0);
    adotest::exec(conn, QStringLiteral("INSERT INTO Otra (u) VALUES ('a')"));
    EXPECT_EQ(adotest::scalar(conn, checks).toInt64(), 2);
}

}  // namespace
