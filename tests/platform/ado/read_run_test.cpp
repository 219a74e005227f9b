// Runs of reads on the embedded engine: one read transaction over the run's
// queries, never in another program's way, let go before this connection
// writes, after a while, and when the run ends.
#include "ado_test_support.h"
#include "lock_peer.h"

#include "tests/support/sqlite_handle.h"

#include <QElapsedTimer>
#include <sqlite3.h>

#include <chrono>
#include <ostream>
#include <thread>
#include <gtest/gtest.h>

using namespace ado;

namespace {

class ReadRun : public ::testing::Test {
protected:
    void SetUp() override {
        server.open(conn, QStringLiteral("Main"));
        adotest::exec(conn, QStringLiteral("CREATE TABLE Marcas (origen varchar(10))"));
        adotest::exec(conn, QStringLiteral("INSERT INTO Marcas (origen) VALUES ('x')"));
    }
    QString connectionString(const char* db = "Main") const { return server.connectionString(QLatin1String(db)); }
    long count(const char* origen = nullptr) {
        QString sql = QStringLiteral("SELECT COUNT(*) FROM Marcas");
        if (origen) sql += QStringLiteral(" WHERE origen = '%1'").arg(QLatin1String(origen));
        return long(adotest::scalar(conn, sql).toInt64());
    }
    bool held() { return support::transactionOpen(conn); }

    adotest::Server server;
    Connection conn;
};

TEST_F(ReadRun, DatabasesOpenInWalModeWhereReadersNeverBlockWriters) {
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(support::sqliteHandle(conn), "PRAGMA journal_mode", -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "wal");
    sqlite3_finalize(s);
}

TEST_F(ReadRun, AnotherProgramWritesWithoutWaitingAndTheRunSeesItOnceOver) {
    conn.BeginReadRun();
    conn.BeginReadRun();  // runs nest
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(held());
    conn.EndReadRun();
    EXPECT_TRUE(held()) << "the outer run goes on";

    // The read is let go only after the other program ends: had its write
    // waited for the read, it would have given up after its time-out and
    // ended with the lock error.
    adotest::LockPeer other;
    ASSERT_TRUE(other.start(connectionString(), 0, QStringLiteral("INSERT INTO Marcas (origen) VALUES ('A')")));
    EXPECT_EQ(other.wait(), 0) << "the other program could not write while the read was held";
    EXPECT_TRUE(held());

    conn.EndReadRun();
    EXPECT_FALSE(held());
    EXPECT_EQ(count("A"), 1);
}

TEST_F(ReadRun, LetsGoAfterAWhileSoOtherProgramsCommitsAreSeen) {
    conn.BeginReadRun();
    EXPECT_EQ(count(), 1);
    adotest::LockPeer other;
    ASSERT_TRUE(other.start(connectionString(), 0, QStringLiteral("INSERT INTO Marcas (origen) VALUES ('A')")));
    ASSERT_EQ(other.wait(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_EQ(count("A"), 1);
    EXPECT_TRUE(held());  // taken anew
    conn.EndReadRun();
}

// A database attached in the rollback journal mode would keep another
// program's commit waiting for the run's read lock: nothing is held then.
TEST_F(ReadRun, HoldsNothingOnceADatabaseOutsideWalModeIsAttached) {
    {
        sqlite3* db = nullptr;
        const QByteArray path = (server.folder() + QStringLiteral("/Other.db")).toUtf8();
        ASSERT_EQ(sqlite3_open(path.constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = DELETE; CREATE TABLE T (n int); INSERT INTO T VALUES (1);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    conn.BeginReadRun();
    EXPECT_EQ(adotest::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM Other.dbo.T")).toInt64(), 1);
    EXPECT_FALSE(held());
    EXPECT_EQ(count(), 1);
    EXPECT_FALSE(held());

    conn.setCommandTimeout(2);
    adotest::LockPeer other;
    ASSERT_TRUE(other.start(connectionString("Other"), 0, QStringLiteral("INSERT INTO T VALUES (2)")));
    EXPECT_EQ(other.wait(), 0);
    EXPECT_EQ(adotest::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM Other.dbo.T")).toInt64(), 2);
    conn.EndReadRun();
}

// How this connection writes inside a run while another program holds the
// write lock: the run's read is let go first, so the write waits for the
// lock as any write does, instead of failing at once on a read that cannot
// become a write.
enum class Via { Transaction, Batch, Statement, Recordset };
struct WriteCase {
    const char* name;
    Via via;
    friend void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }
};

class ReadRunWrite : public ReadRun, public ::testing::WithParamInterface<WriteCase> {
protected:
    void write() {
        const QString insert = QStringLiteral("INSERT INTO Marcas (origen) VALUES ('B')");
        switch (GetParam().via) {
        case Via::Transaction:
            conn.BeginTrans();
            conn.Execute(insert);
            conn.CommitTrans();
            break;
        case Via::Batch: conn.Execute(QStringLiteral("BEGIN TRAN\r\n") + insert + QStringLiteral("\r\nCOMMIT TRAN")); break;
        case Via::Statement: conn.Execute(insert); break;
        case Via::Recordset: {
            Recordset rs;
            rs.Open(QStringLiteral("SELECT * FROM Marcas"), conn, adOpenKeyset, adLockOptimistic);
            rs.AddNew();
            rs[QStringLiteral("origen")].setValue(QStringLiteral("B"));
            rs.Update();
            break;
        }
        }
    }
};

TEST_P(ReadRunWrite, WaitsForAnotherProgramsLockThenWrites) {
    adotest::LockPeer other;
    ASSERT_TRUE(other.start(connectionString(), 1500, QStringLiteral("INSERT INTO Marcas (origen) VALUES ('A')")));
    conn.BeginReadRun();
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(held());
    QElapsedTimer clock;
    clock.start();
    ASSERT_NO_THROW(write());
    EXPECT_GE(clock.elapsed(), 700) << "the write did not wait for the other program's lock";
    EXPECT_EQ(other.wait(), 0);
    // Both writes are read back inside the same run: nothing stale.
    EXPECT_EQ(count("A"), 1);
    EXPECT_EQ(count("B"), 1);
    EXPECT_EQ(conn.transactionDepth(), 0);
    conn.EndReadRun();
    EXPECT_FALSE(held());
}

INSTANTIATE_TEST_SUITE_P(Ways, ReadRunWrite,
                         ::testing::Values(WriteCase{"transaction", Via::Transaction}, WriteCase{"batch", Via::Batch},
                                           WriteCase{"statement", Via::Statement},
                                           WriteCase{"recordset", Via::Recordset}),
                         [](const ::testing::TestParamInfo<WriteCase>& i) { return std::string(i.param.name); });

}  // namespace
