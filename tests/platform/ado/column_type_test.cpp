// A column definition without a data type is a syntax error, as on SQL
// Server: the statement does nothing. Computed columns and table
// constraints need no type.
#include "ado_test_support.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace ado;

namespace {

struct DdlCase {
    const char* name;
    const char* sql;
    const char* near;  // nullptr: the statement runs
    friend void PrintTo(const DdlCase& c, std::ostream* os) { *os << c.name; }
};

const DdlCase kDdl[] = {
    {"add_not_null", "ALTER TABLE dbo.T ADD X  Not Null ", "Not"},
    {"add_null", "ALTER TABLE T ADD X Null", "Null"},
    {"add_with_default", "ALTER TABLE T ADD X CONSTRAINT DF_T_X DEFAULT (0)", "CONSTRAINT"},
    {"add_bare", "ALTER TABLE [T] ADD X", "X"},
    {"add_second_untyped", "ALTER TABLE T ADD X int NULL, Y", "Y"},
    {"create_untyped", "CREATE TABLE N (a int, b, c varchar(3))", "b"},
    {"create_untyped_not_null", "CREATE TABLE N (a int NOT NULL, b NOT NULL)", "NOT"},
    {"add_typed", "ALTER TABLE dbo.T ADD X int Not Null  CONSTRAINT DF_T_X DEFAULT (0)", nullptr},
    {"add_bracketed_type", "ALTER TABLE T ADD [X] [varchar](10) NULL", nullptr},
    {"add_computed", "ALTER TABLE T ADD Doble AS (a * 2)", nullptr},
    {"create_with_constraints", "CREATE TABLE N (a int, b decimal(10, 2) DEFAULT 0, CONSTRAINT PK_N PRIMARY KEY (a), CHECK (b >= 0))", nullptr},
    {"create_computed", "CREATE TABLE N (a int, c AS (a + 1))", nullptr},
};

class ColumnType : public ::testing::TestWithParam<DdlCase> {
protected:
    void SetUp() override {
        server.open(conn, QStringLiteral("Main"));
        adotest::exec(conn, QStringLiteral("CREATE TABLE T (a int); INSERT INTO T VALUES (1)"));
    }
    QString columns() {
        QStringList names;
        Recordset rs = conn.OpenSchema(adSchemaColumns, {Variant(), Variant(), Variant(QStringLiteral("T"))});
        for (; !rs.EOF(); rs.MoveNext()) names << rs[QStringLiteral("COLUMN_NAME")].Value().toString();
        return names.join(QLatin1Char(','));
    }
    adotest::Server server;
    Connection conn;
};

TEST_P(ColumnType, RefusedWithoutATypeLikeSqlServer) {
    const DdlCase& c = GetParam();
    if (!c.near) {
        adotest::exec(conn, QString::fromLatin1(c.sql));
        return;
    }
    const AdoError e = adotest::raised([&] { conn.Execute(QString::fromLatin1(c.sql)); });
    EXPECT_EQ(e.Number, DB_E_ERRORSINCOMMAND);
    EXPECT_EQ(e.NativeError, nativeSyntax);
    EXPECT_EQ(e.SQLState, QStringLiteral("42000"));
    EXPECT_EQ(e.Description, QStringLiteral("Incorrect syntax near '%1'.").arg(QLatin1String(c.near)));
    // Nothing changed: no column added, no table made, inserts still work.
    EXPECT_EQ(columns(), QStringLiteral("a"));
    EXPECT_EQ(adotest::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'N'")).toInt64(), 0);
    adotest::exec(conn, QStringLiteral("INSERT INTO T (a) VALUES (2)"));
}

INSTANTIATE_TEST_SUITE_P(Ddl, ColumnType, ::testing::ValuesIn(kDdl),
                         [](const ::testing::TestParamInfo<DdlCase>& i) { return std::string(i.param.name); });

// Inside a guard, the refusal is the same; the statements around it run.
TEST(ColumnTypeBatch, GuardedAndBatchedStatementsAreRefusedAlone) {
    adotest::Server server;
    Connection conn;
    server.open(conn, QStringLiteral("Main"));
    adotest::exec(conn, QStringLiteral("CREATE TABLE T (a int)"));
    const AdoError e = adotest::raised([&] {
        conn.Execute(QStringLiteral("IF NOT EXISTS (SELECT * FROM T) ALTER TABLE T ADD Sin Not Null\r\nINSERT INTO T VALUES (5)"));
    });
    EXPECT_EQ(e.NativeError, nativeSyntax);
    EXPECT_EQ(adotest::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM T")).toInt64(), 1);
    EXPECT_EQ(adotest::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('T')")).toInt64(), 1);
}

}  // namespace
