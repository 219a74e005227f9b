// Prepared commands: a statement with "?" marks run with values gives what
// the text with the values written in gives, and on the embedded engine
// SQLite runs the very statement with the very values the text would bind.
#include "ado_test_support.h"

#include "tests/support/sqlite_trace.h"

#include <ostream>
#include <gtest/gtest.h>

using namespace ado;

namespace {

// Every row of a recordset, each cell as text ("<null>" for Null).
std::vector<QStringList> rowsOf(Recordset& rs) {
    std::vector<QStringList> rows;
    for (; rs.State() == adStateOpen && !rs.EOF(); rs.MoveNext()) {
        QStringList row;
        for (int i = 0; i < rs.Fields().Count(); ++i) {
            const Variant v = rs.Fields().Item(i).Value();
            row << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        rows.push_back(row);
    }
    return rows;
}

struct PreparedCase {
    const char* name;
    const char* text;
    std::vector<std::vector<Variant>> runs;  // the values of each run, in turn
    friend void PrintTo(const PreparedCase& c, std::ostream* os) { *os << c.name; }
};

class PreparedCommand : public ::testing::TestWithParam<PreparedCase> {
protected:
    void SetUp() override {
        server.open(conn, QStringLiteral("Main"));
        adotest::exec(conn, QStringLiteral(
            "CREATE TABLE A (id int, nombre varchar(20), fecha datetime);"
            "CREATE TABLE B (id int, lado varchar(2), nota varchar(20));"
            "INSERT INTO A VALUES (5, 'cinco', '2024-03-05 00:00:00');"
            "INSERT INTO A VALUES (-3, 'menos tres', NULL);"
            "INSERT INTO A VALUES (0, 'cero', '2024-03-06 10:00:00');"
            "INSERT INTO B VALUES (5, 'R', 'remito R');"
            "INSERT INTO B VALUES (5, 'r ', 'remito r');"
            "INSERT INTO B VALUES (5, '''', 'remito apostrofe');"
            "INSERT INTO B VALUES (0, '', 'remito en blanco');"));
    }
    adotest::Server server;
    Connection conn;
};

TEST_P(PreparedCommand, RunsTheStatementAndValuesOfItsTextWithTheValuesWrittenIn) {
    Command cmd(QString::fromUtf8(GetParam().text));
    support::SqliteTrace trace(conn);
    for (const std::vector<Variant>& values : GetParam().runs) {
        Recordset byText;
        byText.Open(cmd.textWith(values), conn, adOpenForwardOnly, adLockReadOnly);
        const std::vector<std::string> ranByText = trace.take();
        Recordset prepared;
        prepared.Open(cmd, values, conn, adOpenForwardOnly, adLockReadOnly);
        const std::vector<std::string> ranPrepared = trace.take();
        EXPECT_EQ(ranPrepared, ranByText) << cmd.textWith(values).toStdString();
        EXPECT_FALSE(ranPrepared.empty());
        const std::vector<QStringList> expected = rowsOf(byText);
        EXPECT_EQ(rowsOf(prepared), expected) << cmd.textWith(values).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreparedCommand,
    ::testing::Values(
        PreparedCase{"side_and_id",
                     "SELECT top 1000 a.id, a.nombre, b.nota FROM A a left outer join B b on a.id = b.id and b.lado = ?  "
                     "WHERE a.id = ?",
                     {{QStringLiteral("R"), 5L}, {QStringLiteral("'"), 5L}, {QStringLiteral("r"), 5L}, {QString(), 0L},
                      {QStringLiteral(" "), 0L}, {QStringLiteral("R"), -3L}, {QStringLiteral("R"), 1234567890123456789LL},
                      {QStringLiteral("R"), 5L}}},
        PreparedCase{"existence_test", "SELECT TOP 1  * FROM A with(nolock)  WHERE LTRIM(RTRIM(id)) =?",
                     {{QStringLiteral("5")}, {QStringLiteral("-3")}, {QStringLiteral("7")}, {QStringLiteral("5")}}},
        PreparedCase{"dates", "SELECT id FROM A WHERE fecha = ?",
                     {{QStringLiteral("2024-03-05")}, {QStringLiteral("06/03/2024 10:00")}, {QStringLiteral("no date")}}},
        // Values the translation keeps in the text: every run writes them in.
        PreparedCase{"not_compared", "SELECT ? AS v, id FROM A WHERE id IN (?, ?)",
                     {{QStringLiteral("x"), 5L, 0L}, {QStringLiteral("y'"), -3L, 7L}}}),
    [](const ::testing::TestParamInfo<PreparedCase>& i) { return std::string(i.param.name); });

TEST(Command, MarksStandOutsideLiteralsNamesAndComments) {
    Command cmd(QStringLiteral("SELECT '?' AS a, [b?], \"c?\" FROM T -- ?\r\nWHERE x = ? /* ? */ AND y=?"));
    EXPECT_EQ(cmd.parameterCount(), 2);
    EXPECT_EQ(cmd.textWith({QStringLiteral("it's"), -12L}),
              QStringLiteral("SELECT '?' AS a, [b?], \"c?\" FROM T -- ?\r\nWHERE x = 'it''s' /* ? */ AND y=-12"));

    const quint64 before = cmd.id();
    cmd.setCommandText(cmd.CommandText());
    EXPECT_NE(cmd.id(), before) << "engines must prepare a text set again anew";
}

TEST(Command, RefusesValuesOfTheWrongCountOrKind) {
    adotest::Server server;
    Connection conn;
    server.open(conn, QStringLiteral("Main"));
    Command cmd(QStringLiteral("SELECT 1 WHERE 1 = ?"));
    for (const std::vector<Variant>& values :
         {std::vector<Variant>{}, std::vector<Variant>{1L, 2L}, std::vector<Variant>{1.5}, std::vector<Variant>{Variant::null()}}) {
        Recordset rs;
        EXPECT_EQ(adotest::raised([&] { rs.Open(cmd, values, conn); }).Number, adErrInvalidArgument);
        EXPECT_EQ(rs.State(), adStateClosed);
    }
}

}  // namespace
