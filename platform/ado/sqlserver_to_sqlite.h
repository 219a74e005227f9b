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
//   - quoted literals that read as dates ('yyyy-mm-dd[ hh:mm:ss]',
//     'd/m/yyyy[ h:mm[:ss]]', {ts '...'}, {d '...'}) become the stored form
//     'yyyy-mm-dd hh:mm:ss';
//   - a literal right after a comparison operator is compared with the
//     collation SSCI (letter case and trailing blanks ignored);
//   - '+' becomes '||' when an operand next to it is text: a quoted literal,
//     a call of a text function (LTRIM, RTRIM, UPPER, SUBSTRING, CONVERT to a
//     character type ...), or a column that the isTextColumn callback
//     reports as declared with a character type in a table of the statement;
//   - BEGIN TRAN[SACTION], COMMIT / ROLLBACK [TRAN[SACTION]] become statement
//     kinds the engine runs with its transaction count; SET ..., PRINT and
//     comments are dropped; TRUNCATE TABLE becomes DELETE FROM;
//   - IF [NOT] EXISTS (query) statement | BEGIN ... END becomes a guarded
//     statement list.
// With parameterize set, literals after a comparison operator in a query are
// lifted into parameters, so that queries differing only in their values
// share one prepared statement.
#pragma once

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
};

enum class Kind { Sql, Begin, Commit, Rollback, NoOp, Use, IfExists, Unsupported };

struct Statement {
    Kind kind = Kind::Sql;
    std::string sql;  // SQLite text; the query of an IfExists; the database of a Use; the reason of Unsupported
    std::vector<Param> params;
    bool isQuery = false;  // SELECT / WITH / VALUES / PRAGMA
    bool isDdl = false;    // CREATE / ALTER / DROP
    bool negate = false;   // IfExists: IF NOT EXISTS
    std::vector<Statement> body;
};

struct Options {
    std::string currentDatabase;
    bool parameterize = false;
    std::function<bool(const std::vector<std::string>& tables, std::string_view column)> isTextColumn;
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
