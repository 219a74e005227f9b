// The SQL Server login as it reaches the server: connection strings opened
// through Connection::Open (Qt's ODBC driver, unixODBC, FreeTDS) against a
// fake TDS server that decodes the LOGIN7 packet and refuses the login.
#include "platform/ado/ado.h"
#include "tests/support/fake_tds_server.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <gtest/gtest.h>

using namespace ado;
using support::FakeTdsServer;
using support::TdsAttempt;

namespace {

struct LoginCase {
    const char* name;
    const char* connection;  // %1 stands for the fake server's port
    int encryption;          // PRELOGIN encryption byte expected
    bool loginArrives;       // false: the client gives up before LOGIN7
    const char* user;
    const char* password;
    const char* database;
    const char* app;
};

class TdsLogin : public ::testing::TestWithParam<LoginCase> {
protected:
    void SetUp() override {
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC"))) GTEST_SKIP() << "Qt's ODBC driver is not installed";
    }
};

TEST_P(TdsLogin, ArrivesAsMeant) {
    const LoginCase& c = GetParam();
    FakeTdsServer server;
    Connection conn;
    const QString cs = QString::fromUtf8(c.connection).arg(server.port());
    EXPECT_THROW(conn.Open(cs), AdoError);
    const std::vector<TdsAttempt> attempts = server.attempts();
    ASSERT_EQ(attempts.size(), 1u) << c.connection;
    const TdsAttempt& a = attempts.front();
    EXPECT_EQ(a.encryption, c.encryption);
    ASSERT_EQ(a.loginSeen, c.loginArrives);
    if (!c.loginArrives) return;
    EXPECT_EQ(a.userName, QString::fromUtf8(c.user));
    EXPECT_EQ(a.password, QString::fromUtf8(c.password));
    EXPECT_EQ(a.database, QString::fromUtf8(c.database));
    EXPECT_EQ(a.appName, QString::fromUtf8(c.app));
    EXPECT_EQ(a.language, QString());  // the login's own default language holds
    EXPECT_EQ(a.tdsVersion, 0x74000004u);
    // The server's refusal is what the connection reports.
    ASSERT_GE(conn.Errors().Count(), 1);
    const ErrorItem& e = conn.Errors().Item(0);
    EXPECT_EQ(e.Number, E_FAIL_PROVIDER);
    EXPECT_EQ(e.NativeError, FakeTdsServer::kRefusedNumber);
    EXPECT_TRUE(e.Description.contains(FakeTdsServer::refusalText(a.userName))) << e.Description.toStdString();
}

const LoginCase kLogins[] = {
    {"plain", "PROVIDER=SQLOLEDB;Server=127.0.0.1,%1;Database =Ventas;UId=ana;Pwd=clave;", 0, true, "ana", "clave", "Ventas", ""},
    {"closing_brace", "PROVIDER=SQLOLEDB;Server=127.0.0.1,%1;Database =Ventas;UId=ana;Pwd=a}b;", 0, true, "ana", "a}b", "Ventas", ""},
    {"separators_quotes_blanks", "PROVIDER=SQLOLEDB;Server=127.0.0.1,%1;Database =Ventas;UId= ana ;Pwd=\" ;a=b'{c \";", 0, true,
     "ana", " ;a=b'{c ", "Ventas", ""},
    {"accents", "PROVIDER=SQLOLEDB;Server=127.0.0.1,%1;Database =Año 2026;UId=ñandú;Pwd=Ñandú€;", 0, true, "ñandú", "Ñandú€",
     "Año 2026", ""},
    {"database_with_blank", "PROVIDER=SQLOLEDB;Server=127.0.0.1,%1;Database =Planta Norte;UId=ana;Pwd=clave;", 0, true, "ana",
     "clave", "Planta Norte", ""},
    {"oledb_synonyms", "Provider=SQLOLEDB.1;Data Source=127.0.0.1,%1;Initial Catalog=QS;User Id=u;Password=p;Application Name=Planta;",
     0, true, "u", "p", "QS", "Planta"},
    {"encrypt_yes", "PROVIDER=SQLOLEDB;Server=127.0.0.1,%1;Database =Ventas;UId=ana;Pwd=clave;Encrypt=yes;", 1, false, "", "", "", ""},
    {"encryption_for_data", "PROVIDER=SQLOLEDB;Server=127.0.0.1,%1;UId=ana;Pwd=clave;Use Encryption for Data=True;", 1, false, "", "",
     "", ""},
};

INSTANTIATE_TEST_SUITE_P(Strings, TdsLogin, ::testing::ValuesIn(kLogins), [](const auto& info) { return std::string(info.param.name); });

// A value that would end early (and add its own keywords) is refused before
// anything is sent; the message names the keyword, not the value.
TEST(TdsLoginRefused, ValuesTheDriverCannotReadBackNeverLeave) {
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC"))) GTEST_SKIP() << "Qt's ODBC driver is not installed";
    FakeTdsServer server;
    const char* strings[] = {
        "PROVIDER=SQLOLEDB;Server=127.0.0.1,%1;Database =Ventas;UId=ana;Pwd=\"a};APP={x\";",
        "PROVIDER=SQLOLEDB;Server=127.0.0.1,%1;Database =Ventas;UId=x};DATABASE={otra;Pwd=clave;",
        "PROVIDER=SQLOLEDB;Server=127.0.0.1,%1;Database =Ventas;UId=ana;Pwd=clave;Encrypt=strict;",
    };
    for (const char* s : strings) {
        Connection conn;
        try {
            conn.Open(QString::fromUtf8(s).arg(server.port()));
            ADD_FAILURE() << "opened: " << s;
        } catch (const AdoError& e) {
            EXPECT_EQ(e.Number, E_FAIL_PROVIDER);
            EXPECT_TRUE(e.Description.contains(QLatin1String("PWD")) || e.Description.contains(QLatin1String("UID")) ||
                        e.Description.contains(QLatin1String("Encrypt=strict")))
                << e.Description.toStdString();
            EXPECT_FALSE(e.Description.contains(QLatin1String("APP={x"))) << e.Description.toStdString();
        }
        EXPECT_EQ(conn.State(), adStateClosed);
    }
    EXPECT_TRUE(server.attempts().empty());
}

// A value whose opening quote is never closed is refused before anything is
// sent, naming its keyword: taken to the end of the string it would be
// another value (a password " OR 1=1" instead of the one meant).
TEST(TdsLoginRefused, QuoteNeverClosedNamesItsKeyword) {
    FakeTdsServer server;
    struct Caso {
        const char* connection;
        const char* keyword;
        const char* value;  // never in the message
    };
    const Caso casos[] = {
        {"PROVIDER=SQLOLEDB;Server=127.0.0.1,%1;Database =Ventas;UId=ana;Pwd=' OR 1=1", "Pwd", "OR 1=1"},
        {"PROVIDER=SQLOLEDB;Server=127.0.0.1,%1;Database =Ventas;UId=ana;Password=\"clave;", "Password", "clave"},
        {"PROVIDER=SQLOLEDB;Server=127.0.0.1,%1;UId='ana;Pwd=clave;Database =Ventas;", "UId", "clave"},
        {"Driver={FreeTDS};Server=127.0.0.1;Port=%1;Uid=ana;Pwd={cla}}ve;", "Pwd", "cla"},
    };
    for (const Caso& c : casos) {
        Connection conn;
        try {
            conn.Open(QString::fromUtf8(c.connection).arg(server.port()));
            ADD_FAILURE() << "opened: " << c.connection;
        } catch (const AdoError& e) {
            EXPECT_EQ(e.Number, DB_E_BADINITSTRING);
            EXPECT_TRUE(e.Description.contains(QStringLiteral("keyword '%1'").arg(QLatin1String(c.keyword))))
                << e.Description.toStdString();
            EXPECT_TRUE(e.Description.contains(QLatin1String("never closed"))) << e.Description.toStdString();
            EXPECT_FALSE(e.Description.contains(QLatin1String(c.value))) << e.Description.toStdString();
            ASSERT_EQ(conn.Errors().Count(), 1);
            EXPECT_EQ(conn.Errors().Item(0).Number, DB_E_BADINITSTRING);
        }
        EXPECT_EQ(conn.State(), adStateClosed);
    }
    EXPECT_TRUE(server.attempts().empty());
}

// A server that accepts the connection and never answers: the open gives up
// after the string's own timeout, as an unreachable server.
TEST(TdsLoginTimeout, SilentServerGivesUpWithinTheStringsTimeout) {
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC"))) GTEST_SKIP() << "Qt's ODBC driver is not installed";
    FakeTdsServer server(FakeTdsServer::Mode::Silent);
    Connection conn;
    QElapsedTimer timer;
    timer.start();
    EXPECT_THROW(conn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=127.0.0.1,%1;Database =Ventas;UId=ana;Pwd=clave;Connect Timeout=2;")
                               .arg(server.port())),
                 AdoError);
    const qint64 elapsed = timer.elapsed();
    EXPECT_GE(elapsed, 1500);
    EXPECT_LT(elapsed, 4000);
    ASSERT_GE(conn.Errors().Count(), 1);
    EXPECT_EQ(conn.Errors().Item(0).NativeError, nativeConnectionLost);
    EXPECT_EQ(server.attempts().size(), 1u);
}

}  // namespace
