// Translation of the SQL Server dialect the system writes into SQLite's.
//
// One tokenising pass per batch splits it into statements (at ';', at a line
// holding GO, and at a line break followed by a word that starts a statement)
// and one pass per statement rewrites it:
//   - table hints (WITH (NOLOCK), (NOLOCK) ...) are dropped;
//   - TOP n / TOP (n) becomes LIMIT n at the end of its SELECT (also inside a
//     subquery); TOP ... PERCENT is dropped;
//   - ISNULL( -> IFNULL(, LEFT( / RIGHT( -> SS_LEFT( / SS_RIGHT(,
//     CURRENT_TIMESTAMP -> GETDATE(), @@IDENTITY / SCOPE_IDENTITY() ->
//     last_insert_rowid(), @@ROWCOUNT -> changes(); GETDATE, LEN, CHARINDEX,
//     SUBSTRING, FN_SOLO_FECHA, YEAR, MONTH, DAY are functions of the engine;
//   - CONVERT(type, x[, style]) and CAST(x AS <date type>) become
//     SS_CONVERT('type', x[, style]); DATEADD/DATEDIFF/DATEPART take their
//     date part as a text;
//   - "dbo." is dropped; db.dbo.t and db..t become db.t (the database is
//     reported so the engine can attach it), the current database's name
//     is dropped; [bracketed] and "quoted" names stay as they are;
//   - a quoted literal that reads as a date ('yyyy-mm-dd[ hh:mm:ss]',
//     'd/m/yyyy[ h:mm[:ss]]') becomes the stored form 'yyyy-mm-dd hh:mm:ss'
//     where it meets a date-time value: compared with a date-time column or
//     a date function (=, <>, <, >, BETWEEN, IN), written into a date-time
//     column (INSERT ... VALUES / SELECT, UPDATE ... SET), or an argument of
//     a date function; the same where the other side's type is not known
//     (an expression, a column of no table of the statement). Next to a
//     text or number column, or anywhere else, it stays as written.
//     {ts '...'} and {d '...'} are always dates;
//   - a binary literal 0x... becomes the blob literal X'...' with the same
//     bytes (an odd count of digits takes a leading 0; 0x alone is empty);
//   - a literal right after a comparison operator is compared with the
//     collation SSCI (letter case and trailing blanks ignored); so is a list
//     x [NOT] IN (...) with a quoted text among its items, written
//     x COLLATE SSCI IN (...) since SQLite compares a list with its left
//     operand's collation (unless x names a collation of its own);
//   - a column of a character type that a CREATE TABLE or ALTER TABLE ... ADD
//     defines without a collation takes COLLATE SSCI, as the schema's text
//     columns declare it;
//   - '+' becomes '||' when an operand next to it is text: a quoted literal,
//     a call of a text function (LTRIM, RTRIM, UPPER, SUBSTRING, CONVERT to a
//     character type ...), or a column that the columnType callback reports
//     as declared with a character type in a table of the statement;
//   - BEGIN TRAN[SACTION], COMMIT / ROLLBACK [TRAN[SACTION]] become statement
//     kinds the engine runs with its transaction count; SET ..., PRINT and
//     comments are dropped; TRUNCATE TABLE becomes DELETE FROM;
//   - IF [NOT] EXISTS (query) statement | BEGIN ... END becomes a guarded
//     statement list;
//   - a CREATE TABLE or ALTER TABLE ... ADD with a column that has no data
//     type (and is not computed) is a syntax error, as on SQL Server.
// With parameterize set, literals after a comparison operator in a query are
// lifted into parameters, and so are, in INSERT, UPDATE and DELETE, the
// quoted texts and whole numbers after a comparison operator and those that
// are whole items of an INSERT's VALUES list, so that statements differing
// only in their values share one prepared statement. A write keeps its
// other numbers (decimals, exponents, long digit runs) in the text, where the
// engine reads them exactly as before.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ado::tsql {

struct Param {
    enum class Kind { Integer, Real, Text } kind = Kind::Text;
    long long integer = 0;
    double real = 0.0;
    std::string text;
    bool date = false;  // a text compared with a date-time value: read as a date when it is one
    std::uint32_t at = 0;  // where its literal starts in the batch text
};

enum class Kind { Sql, Begin, Commit, Rollback, NoOp, Use, IfExists, Unsupported, SyntaxError };

struct Statement {
    Kind kind = Kind::Sql;
    // SQLite text; the query of an IfExists; the database of a Use; the
    // reason of Unsupported; the text near a SyntaxError
    std::string sql;
    std::vector<Param> params;
    bool isQuery = false;  // SELECT / WITH / VALUES / PRAGMA
    bool isDdl = false;    // CREATE / ALTER / DROP
    bool negate = false;   // IfExists: IF NOT EXISTS
    std::vector<Statement> body;
};

// The declared type of a column, as far as the translation needs it.
enum class ColumnType { Unknown, Text, Date, Other };

struct Options {
    std::string currentDatabase;
    bool parameterize = false;
    // The type of a column of one of the tables of a statement (Unknown when
    // none of them has it).
    std::function<ColumnType(const std::vector<std::string>& tables, std::string_view column)> columnType;
    // The columns of a table in their order (for INSERT without a column list).
    std::function<std::vector<std::string>(const std::string& table)> tableColumns;
};

struct Batch {
    std::vector<Statement> statements;
    std::vector<std::string> databases;  // other databases named (db.dbo.table)
};

Batch translate(std::string_view text, const Options& options = {});

// The statements of a batch as written, for engines that run the dialect
// natively but report errors per statement.
std::vector<std::string> splitBatch(std::string_view text);

// Text of a single translated statement (literals inline); for tests and
// messages. Transaction statements come back as BEGIN / COMMIT / ROLLBACK.
std::string translateOne(std::string_view text, const Options& options = {});

}  // namespace ado::tsql
