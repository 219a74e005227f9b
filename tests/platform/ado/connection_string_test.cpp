// Connection strings: engine choice and the ODBC string for FreeTDS.
#include "platform/ado/connection_string.h"

#include <gtest/gtest.h>

using namespace ado;

namespace {

TEST(ConnectionParams, KeysIgnoreCaseAndBlanks) {
    ConnectionParams p = ConnectionParams::parse(
        QStringLiteral("PROVIDER=SQLOLEDB;Server=srv;Database =Ventas; uid = ana ;Pwd='a;b''c';Network Library=dbmssocn;"));
    EXPECT_EQ(p.value({"Provider"}), QStringLiteral("SQLOLEDB"));
    EXPECT_EQ(p.value(ADO_KEYS_DATABASE), QStringLiteral("Ventas"));
    EXPECT_EQ(p.value(ADO_KEYS_USER), QStringLiteral("ana"));
    EXPECT_EQ(p.value(ADO_KEYS_PASSWORD), QStringLiteral("a;b'c"));
    EXPECT_TRUE(p.has({"network library"}));
}

struct PlatformCase {
    const char* text;
    Platform platform;
};

class EngineChoice : public ::testing::TestWithParam<PlatformCase> {};

TEST_P(EngineChoice, FollowsProviderAndServer) {
    EXPECT_EQ(choosePlatform(ConnectionParams::parse(QString::fromUtf8(GetParam().text))), GetParam().platform) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Strings, EngineChoice,
    ::testing::Values(PlatformCase{"PROVIDER=SQLOLEDB;Server=srv;Database =X;UId=a;Pwd=b;", Platform::SqlServer},
                      PlatformCase{"PROVIDER=SQLOLEDB;Server=sqlite:/data;Database =X;", Platform::Sqlite},
                      PlatformCase{"Provider=OraOLEDB.Oracle.1;Data Source=ORA;User Id=a;Password=b;", Platform::Oracle},
                      PlatformCase{"PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source =c:\\x.mdb;User Id=admin;Password=;", Platform::LocalFile},
                      PlatformCase{"PROVIDER=Microsoft.Jet.OLEDB.3.51;Data Source =x.db;", Platform::LocalFile}));

struct OdbcCase {
    const char* name;
    const char* oledb;
    const char* password;  // given to Open separately; empty: none
    const char* odbc;
};

class OdbcMapping : public ::testing::TestWithParam<OdbcCase> {};

TEST_P(OdbcMapping, BuildsFreeTdsString) {
    ConnectionParams p = ConnectionParams::parse(QString::fromUtf8(GetParam().oledb));
    if (*GetParam().password) p.set("Pwd", QString::fromUtf8(GetParam().password));
    EXPECT_EQ(sqlServerOdbcString(p, QStringLiteral("FreeTDS"), 15).toStdString(), GetParam().odbc);
}

const OdbcCase kOdbc[] = {
    {"plain", "PROVIDER=SQLOLEDB;Server=srv01;Database =Ventas;UId=sa;Pwd=clave;", "",
     "DRIVER={FreeTDS};SERVER={srv01};DATABASE={Ventas};UID={sa};PWD={clave};TDS_Version={7.4};ClientCharset={UTF-8};LoginTimeout={15};"},
    {"instance_and_synonyms", "Provider=SQLOLEDB.1;Data Source=srv\\ZORVANE;Initial Catalog=QS;User Id=u;Password=p;", "",
     "DRIVER={FreeTDS};SERVER={srv\\ZORVANE};DATABASE={QS};UID={u};PWD={p};TDS_Version={7.4};ClientCharset={UTF-8};LoginTimeout={15};"},
    {"port_and_timeout", "PROVIDER=SQLOLEDB;Server=tcp:10.0.0.5,1500;Database =X;UId=a;Pwd=b;Connect Timeout=3;", "",
     "DRIVER={FreeTDS};SERVER={10.0.0.5};PORT={1500};DATABASE={X};UID={a};PWD={b};TDS_Version={7.4};ClientCharset={UTF-8};LoginTimeout={3};"},
    {"local", "PROVIDER=SQLOLEDB;Server=(local);Database =X;UId=a;Pwd=b;", "",
     "DRIVER={FreeTDS};SERVER={127.0.0.1};DATABASE={X};UID={a};PWD={b};TDS_Version={7.4};ClientCharset={UTF-8};LoginTimeout={15};"},
    {"password_cannot_add_keywords", "PROVIDER=SQLOLEDB;Server=s;Database =X;UId=a;Pwd=old;", "x;DRIVER={evil}=1",
     "DRIVER={FreeTDS};SERVER={s};DATABASE={X};UID={a};PWD={x;DRIVER={evil}}=1};TDS_Version={7.4};ClientCharset={UTF-8};LoginTimeout={15};"},
};

INSTANTIATE_TEST_SUITE_P(Strings, OdbcMapping, ::testing::ValuesIn(kOdbc), [](const auto& info) { return std::string(info.param.name); });

TEST(OdbcMapping, OracleUsesTheDataSourceName) {
    ConnectionParams p = ConnectionParams::parse(QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=ORA1;User Id=u;Password=p}q;"));
    EXPECT_EQ(oracleOdbcString(p), QStringLiteral("DSN={ORA1};UID={u};PWD={p}}q};"));
}

TEST(ReportedConnectionString, LeavesOutThePassword) {
    QString s = reportedConnectionString(QStringLiteral("PROVIDER=SQLOLEDB;Server=s;Database =X;UId=a;Pwd=secreto;Extra=\"v;w\";"));
    EXPECT_FALSE(s.contains(QLatin1String("secreto")));
    EXPECT_TRUE(s.contains(QLatin1String("PROVIDER=SQLOLEDB")));
    EXPECT_EQ(ConnectionParams::parse(s).value({"Extra"}), QStringLiteral("v;w"));
    QString kept = QStringLiteral("Server=s;Pwd=x;Persist Security Info=True;");
    EXPECT_EQ(reportedConnectionString(kept), kept);
}

}  // namespace
