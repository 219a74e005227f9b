// The dialect rules as text: each case is the SQL the system writes and the
// SQLite text it must become (blanks collapsed before comparing).
#include "platform/ado/sqlserver_to_sqlite.h"

#include <gtest/gtest.h>

#include <regex>

using namespace ado::tsql;

namespace {

// Makes texts comparable when they differ only in the amount of blank space, as happens where a
// hint or a comment is cut out. Blanks are reduced, not removed: one blank against none is still a
// difference, which is why the cast_date rule expects "x )" with its blank. Runs inside quoted
// literals shrink too, so a change in their width would not show here.
std::string collapse(std::string s) {
    // Tabs and line ends become spaces in this step, so the two trimming loops need to look for '
    // ' only. "SELECT a \n" becomes "SELECT a " and then "SELECT a".
    s = std::regex_replace(s, std::regex("\\s+"), " ");
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    return s;
}

// Parameters are not asked for here, so the rules see their literals in the SQL text; the test of
// lifted literals turns them on in its own copy. The current database is "Main", and the own_db
// rule drops the prefix "main", so the name has to match in any letter case.
Options options() {
    Options o;
    o.currentDatabase = "Main";
    // Columns "nombre" and "codigo" are text in every table, "f" and
    // "ingreso" date-time, "id" and "n" numbers; others are of no table.
    o.columnType = [](const std::vector<std::string>&, std::string_view c) {
        // These comparisons are exact, letter case included, and ignore the table. A name spelled
        // differently falls through to Unknown, which is a different answer from Other: a
        // date-like literal is rewritten beside the unknown x.g but kept beside the number column
        // n.
        if (c == "nombre" || c == "codigo") return ColumnType::Text;
        if (c == "f" || c == "Ingreso") return ColumnType::Date;
        if (c == "id" || c == "n") return ColumnType::Other;
        return ColumnType::Unknown;
    };
    // Gives the column order for an INSERT that names no columns. In insert_table_order the second
    // value falls on codigo and stays '1/2/25 8:30', while the third falls on f and becomes
    // '2025-02-01 08:30:00'.
    o.tableColumns = [](const std::string&) { return std::vector<std::string>{"id", "codigo", "f"}; };
    return o;
}

// One rewrite: the text given and the text expected. The name becomes part of the test's name, so
// it must be unique in the table and hold only letters, digits and underscores, as GoogleTest
// requires.
struct RuleCase {
    const char* name;
    const char* in;
    const char* out;
};

// An empty fixture that only carries the case; the translation has no state to prepare.
class TranslatorRule : public ::testing::TestWithParam<RuleCase> {};

// Both sides are collapsed, so the expected text may be written on one line. The input is part of
// the message, since the name alone does not show what was translated.
TEST_P(TranslatorRule, RewritesToSqlite) {
    EXPECT_EQ(collapse(translateOne(GetParam().in, options())), collapse(GetParam().out)) << GetParam().in;
}

// Dates are read day first, and the years 25 and 26 as 2025 and 2026: '14/12/26 09:05' becomes
// '2026-12-14 09:05:00', and a missing time becomes 00:00:00. The column decides whether a literal
// is a date at all, so '10/12/2026' stays as written beside codigo. COLLATE SSCI follows a literal
// on the right of a comparison, but precedes IN, where it belongs to the left operand. BETWEEN
// gets none, nor does a literal on the left of a comparison. A plus becomes || only when a side is
// known to be text: a + 1 and kg + kgd stay sums.
const RuleCase kRules[] = {
    {"hint", "SELECT * FROM T with(nolock) WHERE id = 5", "SELECT * FROM T WHERE id = 5"},
    {"hint_spaced", "SELECT * FROM T WITH (NOLOCK, INDEX(ix)) WHERE id = 5", "SELECT * FROM T WHERE id = 5"},
    {"hint_bare", "SELECT * FROM T (NOLOCK) WHERE a = 1", "SELECT * FROM T WHERE a = 1"},
    {"cte_kept", "WITH x AS (SELECT 1 AS a) SELECT a FROM x", "WITH x AS (SELECT 1 AS a) SELECT a FROM x"},
    {"top", "SELECT TOP 1  * FROM T with(nolock)  WHERE a = 1 ORDER BY b", "SELECT * FROM T WHERE a = 1 ORDER BY b LIMIT 1"},
    {"top_parens", "SELECT TOP (10) a FROM T", "SELECT a FROM T LIMIT 10"},
    {"top_distinct", "SELECT DISTINCT TOP 3 a FROM T", "SELECT DISTINCT a FROM T LIMIT 3"},
    {"top_percent", "SELECT TOP 100 PERCENT a FROM T ORDER BY a", "SELECT a FROM T ORDER BY a"},
    {"top_subquery", "SELECT a, (SELECT TOP 1 b FROM U WHERE U.x < T.x ORDER BY b DESC) AS r FROM T",
     "SELECT a, (SELECT b FROM U WHERE U.x < T.x ORDER BY b DESC LIMIT 1) AS r FROM T"},
    {"top_zero", "SELECT TOP 0 * FROM AUX", "SELECT * FROM AUX LIMIT 0"},
    {"isnull", "SELECT ISNULL(c.nroRemito,IdComprobante) AS n FROM T c", "SELECT IFNULL(c.nroRemito,IdComprobante) AS n FROM T c"},
    {"current_timestamp", "SELECT CURRENT_TIMESTAMP", "SELECT GETDATE()"},
    {"getdate_kept", "select  getDate() as fecha", "select getDate() as fecha"},
    {"dbo", "SELECT * FROM dbo.V_TA_FAMILIAS b", "SELECT * FROM V_TA_FAMILIAS b"},
    {"dbo_bracketed", "SELECT * FROM [dbo].[Lista de precios]", "SELECT * FROM [Lista de precios]"},
    {"dbo_function", "SELECT DBO.FN_SOLO_FECHA(x) FROM T", "SELECT FN_SOLO_FECHA(x) FROM T"},
    {"other_db", "SELECT * FROM QS_ESTADISTICAS.dbo.Stats", "SELECT * FROM QS_ESTADISTICAS.Stats"},
    {"other_db_dots", "SELECT * FROM QS_ESTADISTICAS..Stats", "SELECT * FROM QS_ESTADISTICAS.Stats"},
    {"own_db", "SELECT * FROM main.dbo.T", "SELECT * FROM T"},
    {"alias_column", "SELECT a.b FROM T a", "SELECT a.b FROM T a"},
    {"concat_literal", "SELECT 'Total: ' + x FROM T", "SELECT 'Total: ' || x FROM T"},
    {"concat_text_column", "SELECT nombre + codigo FROM T", "SELECT nombre || codigo FROM T"},
    {"concat_qualified", "SELECT t.nombre + t.codigo FROM T t", "SELECT t.nombre || t.codigo FROM T t"},
    {"concat_function", "SELECT LTRIM(a) + RTRIM(b) FROM T", "SELECT LTRIM(a) || RTRIM(b) FROM T"},
    {"concat_convert", "SELECT CONVERT(varchar(10), n) + x FROM T", "SELECT SS_CONVERT('varchar(10)', n) || x FROM T"},
    {"numeric_plus", "SELECT a + 1, kg + kgd FROM T", "SELECT a + 1, kg + kgd FROM T"},
    {"date_dmy", "SELECT * FROM T WHERE f = '14/12/2026'", "SELECT * FROM T WHERE f = '2026-12-14 00:00:00' COLLATE SSCI"},
    {"date_dmy_time", "INSERT INTO C (Ingreso) VALUES ('14/12/26 09:05')", "INSERT INTO C (Ingreso) VALUES ('2026-12-14 09:05:00')"},
    {"date_iso", "SELECT * FROM T WHERE f >= '2026-12-14'", "SELECT * FROM T WHERE f >= '2026-12-14 00:00:00' COLLATE SSCI"},
    {"date_odbc", "SELECT * FROM T WHERE f < {ts '2024-01-02 03:04:05'}", "SELECT * FROM T WHERE f < '2024-01-02 03:04:05'"},
    {"not_a_date", "SELECT * FROM T WHERE c = '1.1.01'", "SELECT * FROM T WHERE c = '1.1.01' COLLATE SSCI"},
    {"literal_kept", "SELECT 'TOP 5 with(nolock) dbo.x + y' AS t", "SELECT 'TOP 5 with(nolock) dbo.x + y' AS t"},
    {"quote_doubled", "SELECT * FROM T WHERE n ='O''Brien'", "SELECT * FROM T WHERE n ='O''Brien' COLLATE SSCI"},
    {"unicode_prefix", "SELECT N'año' AS t", "SELECT 'año' AS t"},
    {"convert_style", "SELECT CONVERT(varchar(10), f, 103) FROM T", "SELECT SS_CONVERT('varchar(10)', f, 103) FROM T"},
    {"convert_datetime", "SELECT CONVERT(datetime, '14/12/2026', 103)", "SELECT SS_CONVERT('datetime', '2026-12-14 00:00:00', 103)"},
    {"cast_date", "SELECT CAST(x AS datetime) FROM T", "SELECT SS_CONVERT('datetime',x ) FROM T"},
    {"cast_int_kept", "SELECT CAST(x AS int) FROM T", "SELECT CAST(x AS int) FROM T"},
    {"identity", "SELECT @@IDENTITY AS ID FROM AUX_MV_CPTE", "SELECT last_insert_rowid() AS ID FROM AUX_MV_CPTE"},
    {"scope_identity", "SELECT SCOPE_IDENTITY()", "SELECT last_insert_rowid()"},
    {"left_right", "SELECT LEFT(a, 2), RIGHT(a,1) FROM T LEFT JOIN U ON 1 = 1", "SELECT SS_LEFT(a, 2), SS_RIGHT(a,1) FROM T LEFT JOIN U ON 1 = 1"},
    {"dateadd", "SELECT DATEADD(day, 1, f), DATEDIFF(dd, f, GETDATE()) FROM T",
     "SELECT DATEADD('day', 1, f), DATEDIFF('dd', f, GETDATE()) FROM T"},
    {"comment", "SELECT a -- note\nFROM T /* x */", "SELECT a FROM T"},
    {"truncate", "TRUNCATE TABLE AUX", "DELETE FROM AUX"},
    {"begin_tran", "BEGIN TRANSACTION", "BEGIN"},
    {"commit_tran", "COMMIT TRANSACTION", "COMMIT"},
    {"rollback_tran", "ROLLBACK TRAN", "ROLLBACK"},
    {"begin_tran_short", "begin tran", "BEGIN"},
    {"commit_tran_short", "COMMIT TRAN", "COMMIT"},
    {"set_dropped", "SET NOCOUNT ON", ""},
    // binary literals: the same bytes as a blob
    {"binary", "INSERT INTO T (img) VALUES (0x0A1b)", "INSERT INTO T (img) VALUES (X'0A1b')"},
    {"binary_odd_digits", "INSERT INTO T (img) VALUES (0xABC)", "INSERT INTO T (img) VALUES (X'0ABC')"},
    {"binary_empty", "UPDATE T SET img = 0x WHERE id = 1", "UPDATE T SET img = X'' WHERE id = 1"},
    {"binary_long", "SELECT 0x0102030405060708090A0B0C0D0E0F10", "SELECT X'0102030405060708090A0B0C0D0E0F10'"},
    {"binary_compared", "SELECT * FROM T WHERE img = 0xFF", "SELECT * FROM T WHERE img = X'FF'"},
    {"binary_in_text_kept", "SELECT '0x41' AS t", "SELECT '0x41' AS t"},
    // the same literal against a text column and a date-time column
    {"insert_text_and_date", "INSERT INTO T (codigo, f) VALUES ('10/12/2026', '10/12/2026')",
     "INSERT INTO T (codigo, f) VALUES ('10/12/2026', '2026-12-10 00:00:00')"},
    {"insert_rows", "INSERT INTO T (f, codigo) VALUES ('1/2/25 8:30', '1/2/25 8:30'), ('2025-02-01', '2025-02-01')",
     "INSERT INTO T (f, codigo) VALUES ('2025-02-01 08:30:00', '1/2/25 8:30'), ('2025-02-01 00:00:00', '2025-02-01')"},
    {"insert_table_order", "INSERT INTO T VALUES (1, '1/2/25 8:30', '1/2/25 8:30')",
     "INSERT INTO T VALUES (1, '1/2/25 8:30', '2025-02-01 08:30:00')"},
    {"insert_select", "INSERT INTO T (codigo, f) SELECT '10/12/2026', '10/12/2026' FROM U",
     "INSERT INTO T (codigo, f) SELECT '10/12/2026', '2026-12-10 00:00:00' FROM U"},
    {"update_set", "UPDATE T SET codigo = '10/12/2026', f = '10/12/2026' WHERE id = 1",
     "UPDATE T SET codigo = '10/12/2026' COLLATE SSCI, f = '2026-12-10 00:00:00' COLLATE SSCI WHERE id = 1"},
    {"where_text_and_date", "SELECT * FROM T WHERE codigo = '10/12/2026' OR t.f = '10/12/2026'",
     "SELECT * FROM T WHERE codigo = '10/12/2026' COLLATE SSCI OR t.f = '2026-12-10 00:00:00' COLLATE SSCI"},
    {"join_text_and_date", "SELECT * FROM T a JOIN U b ON b.codigo = '10/12/2026' AND '10/12/2026' <= a.f",
     "SELECT * FROM T a JOIN U b ON b.codigo = '10/12/2026' COLLATE SSCI AND '2026-12-10 00:00:00' <= a.f"},
    {"between", "SELECT * FROM T WHERE f NOT BETWEEN '1/2/25' AND '28/2/25' AND codigo BETWEEN '1/2/25' AND '28/2/25'",
     "SELECT * FROM T WHERE f NOT BETWEEN '2025-02-01 00:00:00' AND '2025-02-28 00:00:00' AND codigo BETWEEN '1/2/25' AND '28/2/25'"},
    {"in_list", "SELECT * FROM T WHERE f IN ('1/2/25', '2/2/25') OR codigo IN ('1/2/25')",
     "SELECT * FROM T WHERE f COLLATE SSCI IN ('2025-02-01 00:00:00', '2025-02-02 00:00:00') OR codigo COLLATE SSCI IN ('1/2/25')"},
    {"not_in_list", "SELECT * FROM T WHERE RTRIM(a)NOT IN('x', 'y') AND id IN (1, 2) AND a IN (SELECT 'x')",
     "SELECT * FROM T WHERE RTRIM(a) COLLATE SSCI NOT IN('x', 'y') AND id IN (1, 2) AND a IN (SELECT 'x')"},
    {"in_list_own_collation", "SELECT * FROM T WHERE a COLLATE BINARY IN ('x', 'y')",
     "SELECT * FROM T WHERE a COLLATE BINARY IN ('x', 'y')"},
    {"create_text_columns", "CREATE TABLE X (id int, texto int, a varchar(10) NOT NULL, b char varying (5), c decimal(9, 2), d text)",
     "CREATE TABLE X (id int, texto int, a varchar(10) COLLATE SSCI NOT NULL, b char varying (5) COLLATE SSCI, c decimal(9, 2), d text COLLATE SSCI)"},
    {"alter_add_text_column", "ALTER TABLE dbo.X ADD [e] nvarchar(20) DEFAULT 'x', f varchar(2) COLLATE BINARY",
     "ALTER TABLE X ADD [e] nvarchar(20) COLLATE SSCI DEFAULT 'x', f varchar(2) COLLATE BINARY"},
    {"date_function_arguments", "SELECT DATEADD(day, 1, '10/12/2026'), YEAR('10/12/2026'), ISNULL(f, '1/1/1900'), ISNULL(codigo, '1/1/1900') FROM T",
     "SELECT DATEADD('day', 1, '2026-12-10 00:00:00'), YEAR('2026-12-10 00:00:00'), IFNULL(f, '1900-01-01 00:00:00'), IFNULL(codigo, '1/1/1900') FROM T"},
    {"date_function_compared", "SELECT * FROM T WHERE GETDATE() > '1/1/2020' AND LTRIM(codigo) = '1/1/2020'",
     "SELECT * FROM T WHERE GETDATE() > '2020-01-01 00:00:00' COLLATE SSCI AND LTRIM(codigo) = '1/1/2020' COLLATE SSCI"},
    {"number_column_kept", "SELECT * FROM T WHERE n = '1/1/2020'", "SELECT * FROM T WHERE n = '1/1/2020' COLLATE SSCI"},
    {"unknown_side_as_date", "SELECT * FROM (SELECT f AS g FROM T) x WHERE x.g = '1/1/2020'",
     "SELECT * FROM (SELECT f AS g FROM T) x WHERE x.g = '2020-01-01 00:00:00' COLLATE SSCI"},
    {"alone_kept", "SELECT '10/12/2026' AS x, 'a' + '10/12/2026'", "SELECT '10/12/2026' AS x, 'a' || '10/12/2026'"},
};

// Names each test after its rule instead of its position, so inserting a rule does not rename the
// ones after it.
INSTANTIATE_TEST_SUITE_P(Rules, TranslatorRule, ::testing::ValuesIn(kRules),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- splitting batches ------------------------------------------------------

struct SplitCase {
    const char* name;
    // Line ends are part of the case: \r, \n and \r\n all appear, because statements may be
    // separated by nothing else.
    const char* in;
    // The top-level statements expected, in order. What an IF guards is not listed: if_block holds
    // a DELETE and an INSERT, yet expects a single IfExists.
    std::vector<Kind> kinds;
};

// Kept apart from the rewriting rules because it judges how many statements come out and of which
// kind, not their SQL.
class BatchSplit : public ::testing::TestWithParam<SplitCase> {};

// Reduces the batch to its kinds and compares whole vectors, so a statement missing, added or out
// of order fails as surely as one of the wrong kind. The text of the statements is not looked at
// here.
TEST_P(BatchSplit, FindsTheStatements) {
    Batch b = translate(GetParam().in, options());
    std::vector<Kind> kinds;
    // Bodies are not visited, which is why guarded statements do not appear in the result.
    for (const Statement& s : b.statements) kinds.push_back(s.kind);
    EXPECT_EQ(kinds, GetParam().kinds) << GetParam().in;
}

// A new line alone does not end a statement: SET after UPDATE T, SELECT after INSERT INTO, and
// SELECT after UNION continue the one before. An IF without BEGIN takes just one statement, so in
// if_guard the second INSERT stands on its own. Semicolons inside quotes or inside a trigger's
// BEGIN and END do not split. GO separates and yields nothing, while SET NOCOUNT ON stays in the
// list as NoOp. EXEC comes back as Unsupported, so translating it does not throw.
const SplitCase kSplits[] = {
    {"semicolons", "INSERT INTO T VALUES (1); INSERT INTO T VALUES (2);", {Kind::Sql, Kind::Sql}},
    {"quoted_semicolon", "SELECT ';' AS x; SELECT 2", {Kind::Sql, Kind::Sql}},
    {"script_lines_cr", "BEGIN TRANSACTION \r\r\rINSERT INTO T VALUES (1)\rUPDATE T SET a = 2\r", {Kind::Begin, Kind::Sql, Kind::Sql}},
    {"go_lines", "CREATE TABLE X (a int)\r\nGO\r\nINSERT INTO X VALUES (1)\r\nGO", {Kind::Sql, Kind::Sql}},
    {"update_set_lines", "UPDATE T\nSET a = 1\nWHERE b = 2", {Kind::Sql}},
    {"insert_select_lines", "INSERT INTO T (a)\nSELECT a FROM U\nWHERE a IN\n(SELECT a FROM V)", {Kind::Sql}},
    {"union_lines", "SELECT a FROM T\nUNION\nSELECT a FROM U", {Kind::Sql}},
    {"if_guard", "IF NOT EXISTS (SELECT 1 FROM T)\nINSERT INTO T VALUES (1)\nINSERT INTO T VALUES (2)", {Kind::IfExists, Kind::Sql}},
    {"if_block", "IF EXISTS (SELECT 1 FROM T)\nBEGIN\nDELETE FROM T\nINSERT INTO T VALUES (1)\nEND", {Kind::IfExists}},
    {"nocount", "SET NOCOUNT ON\nSELECT 1", {Kind::NoOp, Kind::Sql}},
    {"trigger", "CREATE TRIGGER tr AFTER INSERT ON T\nBEGIN\nUPDATE U SET n = n + 1;\nEND;", {Kind::Sql}},
    {"exec", "EXEC sp_who", {Kind::Unsupported}},
};

// The same naming as for the rules; the prefix and the fixture keep the two sets of names apart.
INSTANTIATE_TEST_SUITE_P(Batches, BatchSplit, ::testing::ValuesIn(kSplits),
                         [](const auto& info) { return std::string(info.param.name); });

// Stats and stats count as one database, listed with its first spelling, and both the dbo form and
// the two-dot form are recognised. Main is the current database, so it is left out.
TEST(Translator, ReportsOtherDatabasesOnce) {
    Batch b = translate("SELECT * FROM Stats.dbo.A, stats..B, Main.dbo.C", options());
    EXPECT_EQ(b.databases, std::vector<std::string>{"Stats"});
}

// Checks the SQL text and the list of values together, because the values are matched to the
// question marks by position: one of them lifted or skipped on one side only would shift all that
// follow.
TEST(Translator, LiftsComparedLiteralsOfQueriesIntoParameters) {
    Options o = options();
    // The shared options leave literals in the text, so lifting has to be asked for.
    o.parameterize = true;
    Batch a = translate("SELECT * FROM T with(nolock) WHERE id = 123 AND c = 'x'", o);
    Batch b = translate("SELECT * FROM T with(nolock) WHERE id = 77 AND c = 'y'", o);
    // Stops the test before the indexing below, which would read past the end if nothing came out.
    ASSERT_EQ(a.statements.size(), 1u);
    EXPECT_EQ(a.statements[0].sql, b.statements[0].sql);  // one prepared statement serves both
    ASSERT_EQ(a.statements[0].params.size(), 2u);
    // Values keep their order in the text: 123 is the first question mark and 'x' the second. A
    // whole number is held in integer and a text in text.
    EXPECT_EQ(a.statements[0].params[0].integer, 123);
    EXPECT_EQ(a.statements[0].params[1].text, "x");
    // Writes lift their texts and whole numbers, compared or whole VALUES
    // items; other numbers and everything inside expressions stay as written.
    Batch w = translate("UPDATE T SET a = 5, b = 1.5 WHERE id = 1", o);
    // Of the three numbers, 5 and 1 are lifted and 1.5 stays, so there are two parameters and the
    // id is the second one, at index 1.
    EXPECT_EQ(collapse(w.statements[0].sql), "UPDATE T SET a = ?, b = 1.5 WHERE id = ?");
    ASSERT_EQ(w.statements[0].params.size(), 2u);
    EXPECT_EQ(w.statements[0].params[1].integer, 1);
    Batch i = translate("INSERT INTO T (id, c, f, x) VALUES (7, 'o''k', '10/03/2025', 2.5), (-1, 'a' + 'b', 12345678901234567890, N'z')", o);
    // In the first row only 2.5 stays. In the second, -1 stays because it carries a sign, 'a' +
    // 'b' because it is an expression, and 12345678901234567890 because it does not fit a signed
    // 64-bit integer; only N'z' is lifted, without its prefix. That makes three values from the
    // first row and one from the second.
    EXPECT_EQ(collapse(i.statements[0].sql), "INSERT INTO T (id, c, f, x) VALUES (?, ?, ?, 2.5), (-1, 'a' || 'b', 12345678901234567890, ?)");
    ASSERT_EQ(i.statements[0].params.size(), 4u);
    EXPECT_EQ(i.statements[0].params[0].integer, 7);
    // The doubled quote is undone, since a bound value is not parsed again as SQL: 'o''k' is
    // stored as o'k.
    EXPECT_EQ(i.statements[0].params[1].text, "o'k");
    EXPECT_EQ(i.statements[0].params[2].text, "2025-03-10 00:00:00");  // written into a date-time column
    EXPECT_EQ(i.statements[0].params[3].text, "z");
}

// An IF becomes one statement in three parts: the query to run, whether its answer is reversed,
// and the statements it guards. The CREATE TABLE therefore must not show up as a second top-level
// statement, where it would run regardless of the guard.
TEST(Translator, IfGuardKeepsItsQueryAndBody) {
    Batch b = translate("IF NOT EXISTS (SELECT * FROM T WHERE a = 'x') CREATE TABLE X (a int)", options());
    ASSERT_EQ(b.statements.size(), 1u);
    const Statement& s = b.statements[0];
    // The NOT is held in this flag alone; the SQL checked next is the bare SELECT, without IF, NOT
    // EXISTS or the outer parentheses.
    EXPECT_TRUE(s.negate);
    // The guard's query goes through the same rules as any other, hence the collation after 'x'.
    EXPECT_EQ(collapse(s.sql), "SELECT * FROM T WHERE a = 'x' COLLATE SSCI");
    // Checked before body[0] is read; a guard without its statement would otherwise be indexed
    // past its end.
    ASSERT_EQ(s.body.size(), 1u);
    EXPECT_EQ(collapse(s.body[0].sql), "CREATE TABLE X (a int)");
}

// Uses the same cuts without the rewriting: TOP and the nolock hint come back untouched, and no
// options are needed. The lone \r separates the two statements and belongs to neither, while the
// semicolon inside 'x;y' does not cut. The results are compared without collapsing blanks, so the
// texts must match character by character.
TEST(Translator, SplitBatchKeepsStatementsAsWritten) {
    EXPECT_EQ(splitBatch("SELECT TOP 1 a FROM T with(nolock)\rUPDATE T SET a = 'x;y'"),
              (std::vector<std::string>{"SELECT TOP 1 a FROM T with(nolock)", "UPDATE T SET a = 'x;y'"}));
}

}  // namespace
