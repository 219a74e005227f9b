// Two programs on one embedded database: while another process holds the
// write lock, a write of this one waits for it up to the command time-out,
// and then fails with the lock time-out error, its transaction rolled back.
#include "ado_test_support.h"
#include "lock_peer.h"

#include <QElapsedTimer>

#include <cstdio>
#include <ostream>
#include <gtest/gtest.h>

using namespace ado;

namespace {

constexpr long DB_E_TIMEOUT = static_cast<long>(static_cast<int>(0x80040E31u));

// How the second program writes: a transaction through the connection, a
// batch with its own BEGIN TRAN, or one statement outside any transaction.
// The first two read before they write.
enum class Via { Transaction, Batch, Statement };
struct LockCase {
    const char* name;
    Via via;
    friend void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }
};

class LockWait : public ::testing::TestWithParam<LockCase> {
protected:
    void SetUp() override {
        server.open(conn, QStringLiteral("Main"));
        adotest::exec(conn, QStringLiteral("CREATE TABLE Marcas (origen varchar(10), nota varchar(3))"));
    }
    QString connectionString() const { return server.connectionString(QStringLiteral("Main")); }
    long count(const char* origen) {
        return long(adotest::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM Marcas WHERE origen = '%1'").arg(QLatin1String(origen))).toInt64());
    }
    void write() {
        const QString insert = QStringLiteral("INSERT INTO Marcas (origen) VALUES ('B')");
        switch (GetParam().via) {
        case Via::Transaction:
            conn.BeginTrans();
            adotest::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM Marcas"));
            conn.Execute(insert);
            conn.CommitTrans();
            break;
        case Via::Batch:
            conn.Execute(QStringLiteral("BEGIN TRAN\r\nSELECT COUNT(*) FROM Marcas\r\n") + insert + QStringLiteral("\r\nCOMMIT TRAN"));
            break;
        case Via::Statement: conn.Execute(insert); break;
        }
    }
    static void report(const char* what, qint64 ms) {
        ::testing::Test::RecordProperty(what, int(ms));
        std::printf("[ measured ] %s %s: %lld ms\n", GetParam().name, what, static_cast<long long>(ms));
    }

    adotest::Server server;
    Connection conn;
};

TEST_P(LockWait, WaitsForAnotherProgramsLockThenWrites) {
    adotest::LockPeer other;
    ASSERT_TRUE(other.start(connectionString(), 2000, QStringLiteral("INSERT INTO Marcas (origen) VALUES ('A')")));
    QElapsedTimer clock;
    clock.start();
    ASSERT_NO_THROW(write());
    const qint64 waited = clock.elapsed();
    report("waited", waited);
    EXPECT_GE(waited, 1000) << "the write did not wait for the other program's lock";
    EXPECT_EQ(other.wait(), 0);
    EXPECT_EQ(count("A"), 1);
    EXPECT_EQ(count("B"), 1);
    EXPECT_EQ(conn.transactionDepth(), 0);
}

TEST_P(LockWait, GivesUpAfterTheTimeOutWithTheLockErrorAndNothingWritten) {
    conn.setCommandTimeout(1);
    adotest::LockPeer other;
    ASSERT_TRUE(other.start(connectionString(), 2500, QStringLiteral("INSERT INTO Marcas (origen) VALUES ('A')")));
    QElapsedTimer clock;
    clock.start();
    const AdoError e = adotest::raised([&] { write(); });
    const qint64 failed = clock.elapsed();
    report("failed after", failed);
    EXPECT_EQ(e.Number, DB_E_TIMEOUT);
    EXPECT_EQ(e.NativeError, nativeLockTimeout);
    EXPECT_EQ(e.Description, QStringLiteral("Lock request time out period exceeded."));
    EXPECT_GE(failed, 900) << "the write failed without waiting";
    // One error only (no COMMIT without its BEGIN after it), no transaction
    // left open.
    ASSERT_EQ(conn.Errors().Count(), 1);
    EXPECT_EQ(conn.Errors().Item(0).NativeError, nativeLockTimeout);
    EXPECT_EQ(conn.transactionDepth(), 0);

    // The other program goes on undisturbed; once it is done this one
    // writes again.
    EXPECT_EQ(other.wait(), 0);
    EXPECT_EQ(count("B"), 0);
    ASSERT_NO_THROW(write());
    EXPECT_EQ(count("A"), 1);
    EXPECT_EQ(count("B"), 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, LockWait,
                         ::testing::Values(LockCase{"transaction", Via::Transaction}, LockCase{"batch", Via::Batch},
                                           LockCase{"statement", Via::Statement}),
                         [](const ::testing::TestParamInfo<LockCase>& i) { return std::string(i.param.name); });

// The other program adds a column while this one waits: once the lock is
// released, this connection's kept statements and length checks follow the
// table as it now is.
TEST(LockWaitSchema, ChecksTheTableAsTheOtherProgramLeftIt) {
    adotest::Server server;
    Connection conn;
    server.open(conn, QStringLiteral("Main"));
    adotest::exec(conn, QStringLiteral("CREATE TABLE Marcas (origen varchar(10), nota varchar(3))"));
    adotest::exec(conn, QStringLiteral("INSERT INTO Marcas (origen, nota) VALUES ('x', 'y')"));  // kept prepared
    adotest::LockPeer other;
    ASSERT_TRUE(other.start(server.connectionString(QStringLiteral("Main")), 1500,
                            QStringLiteral("ALTER TABLE Marcas ADD extra varchar(3)")));
    conn.BeginTrans();
    const AdoError e = adotest::raised([&] { conn.Execute(QStringLiteral("INSERT INTO Marcas (origen, extra) VALUES ('B', 'long')")); });
    EXPECT_EQ(e.NativeError, nativeTruncation);
    EXPECT_EQ(conn.transactionDepth(), 1);  // other errors leave the transaction to the caller
    adotest::exec(conn, QStringLiteral("INSERT INTO Marcas (origen, extra) VALUES ('B', 'ok')"));
    adotest::exec(conn, QStringLiteral("INSERT INTO Marcas (origen, nota) VALUES ('x', 'y')"));
    conn.CommitTrans();
    EXPECT_EQ(other.wait(), 0);
    EXPECT_EQ(adotest::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM Marcas WHERE extra = 'ok'")).toInt64(), 1);
    EXPECT_EQ(adotest::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM Marcas WHERE origen = 'x'")).toInt64(), 2);
}

}  // namespace
