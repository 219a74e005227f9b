// Text compares as on the server (letter case and trailing blanks ignored)
// on the embedded engine: a value list selects what the run of single
// comparisons with the same values selects, and text columns made through
// the layer compare like the schema's own.
#include "ado_test_support.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace ado;

namespace {

class Collation : public ::testing::Test {
protected:
    void SetUp() override {
        // "Externa" is made by another program, its text column without a
        // collation; "Codigos" is made through the layer, its "tc" declaring
        // none either; the view's "recortado" is an expression, of no column.
        server.execDirect(QStringLiteral("Main"),
                          "CREATE TABLE Externa (id int PRIMARY KEY, tc varchar(6), n int);"
                          "INSERT INTO Externa VALUES (1, 'FC', 1), (2, 'rm  ', 2), (3, 'ND', 3), (4, NULL, NULL);"
                          "CREATE VIEW V_Externa AS SELECT id, RTRIM(tc) AS recortado FROM Externa;");
        server.open(conn, QStringLiteral("Main"), false);
        adotest::exec(conn, QStringLiteral("CREATE TABLE Codigos (id int PRIMARY KEY, tc varchar(6));"
                                           "INSERT INTO Codigos SELECT id, tc FROM Externa"));
    }

    // The ids a condition selects, in order, as "1,2".
    std::string ids(const QString& table, const QString& where) {
        Recordset rs;
        rs.Open(QStringLiteral("SELECT id FROM %1 WHERE %2 ORDER BY id").arg(table, where), conn);
        QStringList r;
        for (; !rs.EOF(); rs.MoveNext()) r << rs[QStringLiteral("id")].Value().toString();
        return r.join(QLatin1Char(',')).toStdString();
    }

    adotest::Server server;
    Connection conn;
};

struct ListCase {
    const char* name;
    const char* table;
    const char* column;
    QStringList values;  // as written in SQL
    const char* equal;     // what "= a OR = b" selects
    const char* distinct;  // what "<> a AND <> b" selects
};

class ValueList : public Collation, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ValueList, SelectsWhatItsRunOfComparisonsSelects) {
    const ListCase& c = GetParam();
    const QString col = QString::fromUtf8(c.column);
    const QString table = QString::fromUtf8(c.table);
    QStringList eq, ne;
    for (const QString& v : c.values) {
        eq << col + QStringLiteral(" = ") + v;
        ne << col + QStringLiteral(" <> ") + v;
    }
    const QString list = QLatin1Char('(') + c.values.join(QStringLiteral(", ")) + QLatin1Char(')');
    EXPECT_EQ(ids(table, eq.join(QStringLiteral(" OR "))), c.equal);
    EXPECT_EQ(ids(table, col + QStringLiteral(" IN ") + list), c.equal);
    EXPECT_EQ(ids(table, ne.join(QStringLiteral(" AND "))), c.distinct);
    EXPECT_EQ(ids(table, col + QStringLiteral(" NOT IN ") + list), c.distinct);
}

const ListCase kLists[] = {
    {"column_without_collation", "Externa", "tc", {"'fc'", "'RM'"}, "1,2", "3"},
    {"column_made_through_the_layer", "Codigos", "tc", {"'fc'", "'RM'"}, "1,2", "3"},
    {"view_expression_column", "V_Externa", "recortado", {"'fc'", "'RM  '"}, "1,2", "3"},
    {"qualified_column", "Externa e", "e.tc", {"'nd'", "'x'", "'Fc '"}, "1,3", "2"},
    {"one_item", "V_Externa", "recortado", {"'nd'"}, "3", "1,2"},
    {"null_item", "V_Externa", "recortado", {"'fc'", "NULL"}, "1", ""},
    {"whole_numbers", "Externa", "n", {"1", "3"}, "1,3", "2"},
    {"numbers_written_as_texts", "Externa", "n", {"'1'", "'3'"}, "1,3", "2"},
};

INSTANTIATE_TEST_SUITE_P(Forms, ValueList, ::testing::ValuesIn(kLists), [](const auto& info) { return std::string(info.param.name); });

struct ColumnCase {
    const char* name;
    const char* make;       // statements that make table N with a column c
    int distinct;           // COUNT(DISTINCT c) over 'Ab' and 'aB  '
};

class MadeColumn : public Collation, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(MadeColumn, ComparesAsTheSchemasTextColumns) {
    adotest::exec(conn, QString::fromUtf8(GetParam().make));
    adotest::exec(conn, QStringLiteral("INSERT INTO N (c) VALUES ('Ab'); INSERT INTO N (c) VALUES ('aB  ')"));
    const long long distinct = GetParam().distinct;
    EXPECT_EQ(adotest::scalar(conn, QStringLiteral("SELECT COUNT(DISTINCT c) FROM N")).toInt64(), distinct);
    // Compared with another column: no literal carries the collation here.
    EXPECT_EQ(adotest::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM N a JOIN N b ON a.c = b.c")).toInt64(), distinct == 1 ? 4 : 2);
}

const ColumnCase kColumns[] = {
    {"create_varchar", "CREATE TABLE N (id int, c varchar(10) NOT NULL)", 1},
    {"create_text_last", "CREATE TABLE IF NOT EXISTS [N] (id int PRIMARY KEY, c text)", 1},
    {"create_char", "CREATE TABLE dbo.N (c char(10) NULL DEFAULT 'x')", 1},
    {"alter_add", "CREATE TABLE N (id int); ALTER TABLE N ADD c nvarchar(10)", 1},
    {"own_collation_kept", "CREATE TABLE N (c varchar(10) COLLATE BINARY)", 2},
};

INSTANTIATE_TEST_SUITE_P(Statements, MadeColumn, ::testing::ValuesIn(kColumns), [](const auto& info) { return std::string(info.param.name); });

}  // namespace
