/*
 * Turns a batch of SQL Server text into SQLite statements. translate tokenises the text once, the
 * splitter cuts the tokens into ranges, and classify looks at the first significant word of a
 * range to pick its kind; what is no control statement goes through a Rewriter. Its run walks the
 * tokens from left to right, and word and punct append to out_ and return the index of the next
 * token to handle, so one call can swallow several. Open parentheses, pending limits and planned
 * jumps are shared state between these steps, so whoever writes or skips a parenthesis must keep
 * them in step.
 */
#include "platform/ado/sqlserver_to_sqlite.h"

#include "platform/ado/tsql_cache.h"
#include "platform/ado/tsql_columns.h"
#include "platform/ado/tsql_rewriter.h"
#include "platform/ado/tsql_split.h"

#include <algorithm>
#include <cstdlib>

namespace ado::tsql {

bool oneOf(std::string_view s, const Tok& t, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (isWord(s, t, w)) return true;
    return false;
}

// Tells syntax from names, so that a word after a table can be taken as its alias and a word
// beside '+' as a column. LEFT, RIGHT, INNER and WITH are not in the list, which is why tables()
// tests for them itself.
bool isKeyword(std::string_view s, const Tok& t) {
    return oneOf(s, t, {"SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "ON", "AS", "IN", "IS", "NULL", "LIKE", "BETWEEN",
                        "CASE", "WHEN", "THEN", "ELSE", "END", "ORDER", "GROUP", "BY", "HAVING", "JOIN", "DISTINCT",
                        "VALUES", "SET", "EXISTS", "ASC", "DESC", "UNION", "ALL"});
}

// Compared with the name kept for a parenthesis. CONVERT:TEXT is no SQL name but the label word()
// gives a CONVERT whose target is a character type, as the result type of CONVERT depends on its
// first argument.
bool isTextFunction(std::string_view name) {
    static const char* names[] = {"LTRIM", "RTRIM", "TRIM", "UPPER", "LOWER", "SUBSTRING", "SUBSTR", "LEFT", "RIGHT",
                                  "REPLACE", "REPLICATE", "SPACE", "STR", "CHAR", "NCHAR", "CONVERT:TEXT"};
    for (const char* n : names)
        if (equalsNoCase(name, n)) return true;
    return false;
}

// Functions that work on a date, whatever they return: DATEDIFF and YEAR are here although they
// give numbers.
bool isDateFunction(std::string_view name) {
    static const char* names[] = {"FN_SOLO_FECHA", "DATEADD", "DATEDIFF", "DATEPART", "DATENAME", "YEAR", "MONTH", "DAY", "CONVERT:DATE"};
    for (const char* n : names)
        if (equalsNoCase(name, n)) return true;
    return false;
}

// Functions whose result is itself a date. GETDATE is here and not in isDateFunction, as it takes
// no argument; DATEPART and DATENAME are left out because they return a number and a text.
bool isDateValued(std::string_view name) {
    static const char* names[] = {"GETDATE", "FN_SOLO_FECHA", "DATEADD", "CONVERT:DATE"};
    for (const char* n : names)
        if (equalsNoCase(name, n)) return true;
    return false;
}

// Doubles each quote inside the value, so O'Neil is written as 'O''Neil'.
void appendQuoted(std::string& out, std::string_view v) {
    out += '\'';
    for (char c : v) {
        out += c;
        if (c == '\'') out += '\'';
    }
    out += '\'';
}

// A substring test, so a type passes with its length attached and in its national form:
// VARCHAR(20), NCHAR(5) and NTEXT all match.
bool isCharType(std::string_view type) {
    std::string u = upper(type);
    return u.find("CHAR") != std::string::npos || u.find("TEXT") != std::string::npos;
}

// The prefix test lets DATE, DATETIME and DATETIME2(7) through; SMALLDATETIME does not start with
// DATE and needs its own comparison.
bool isDateType(std::string_view type) {
    std::string u = upper(type);
    return u.rfind("DATE", 0) == 0 || u == "SMALLDATETIME" || u == "TIME";
}

namespace {

bool isTableHint(std::string_view s, const Tok& t) {
    return oneOf(s, t, {"NOLOCK", "READUNCOMMITTED", "READCOMMITTED", "ROWLOCK", "UPDLOCK", "HOLDLOCK", "TABLOCK",
                        "TABLOCKX", "READPAST", "XLOCK", "PAGLOCK", "NOEXPAND", "SERIALIZABLE", "REPEATABLEREAD", "INDEX",
                        "NOWAIT", "FORCESEEK"});
}

}  // namespace

// The tables a statement names (after FROM, JOIN, UPDATE, INTO, and each of
// a comma-separated FROM list), without database or owner.
const std::vector<std::string>& Rewriter::tables() {
    // The flag, not an empty list, marks the work as done: a statement without tables would
    // otherwise be scanned again for each column looked up.
    if (tablesDone_) return tables_;
    tablesDone_ = true;
    for (size_t k = b_; k < e_; ++k) {
        if (!oneOf(s_, toks_[k], {"FROM", "JOIN", "UPDATE", "INTO"})) continue;
        // Only FROM is followed through commas. After UPDATE, INTO or JOIN a comma belongs to
        // something else, so one name is taken.
        const bool from = isWord(s_, toks_[k], "FROM");
        size_t j = nextSig(k + 1);
        for (;;) {
            std::string name;
            while (j < e_ && (toks_[j].type == T::Word || toks_[j].type == T::Ident)) {
                name = identName(s_, toks_[j]);
                // Each further part overwrites name, so the last one wins: db.dbo.t ends as t. The
                // dots are looked for without skipping blanks.
                if (!punctAt(j + 1, ".")) break;
                j += punctAt(j + 2, ".") ? 3 : 2;  // db..table
            }
            // FROM (SELECT ... has no name at this place; the outer loop reaches the inner FROM by
            // itself later.
            if (name.empty()) break;
            tables_.push_back(name);
            if (!from) break;
            // FROM a [AS] x [WITH (NOLOCK)], b ...: on to the next name after a comma.
            size_t q = nextSig(j + 1);
            if (wordAt(long(q), "AS")) q = nextSig(q + 1);
            if (q < e_ && (toks_[q].type == T::Word || toks_[q].type == T::Ident) && !isKeyword(s_, toks_[q]) &&
                !oneOf(s_, toks_[q], {"WITH", "LEFT", "RIGHT", "INNER", "OUTER", "CROSS", "FULL"}))
                q = nextSig(q + 1);
            if (wordAt(long(q), "WITH") && punctAt(nextSig(q + 1), "(")) q = nextSig(matching(nextSig(q + 1)) + 1);
            else if (punctAt(q, "(") && nextSig(q + 1) < e_ && isTableHint(s_, toks_[nextSig(q + 1)])) q = nextSig(matching(q) + 1);
            if (!punctAt(q, ",")) break;
            j = nextSig(q + 1);
        }
    }
    return tables_;
}

// Whether the operand before (k = token before '+') or after (k = token after) is text.
bool Rewriter::operandIsText(long k, bool before) {
    // k is signed because prevSig gives a negative index when nothing stands before the '+'.
    if (k < 0 || size_t(k) >= e_) return false;
    const Tok& t = toks_[size_t(k)];
    if (t.type == T::String) return true;
    // The name of the call is out of reach from its ")", so punct() leaves it in lastClosed_ when
    // it closes the parenthesis. In UPPER(a) + b that is UPPER, hence text.
    if (before && isPunct(s_, t, ")")) return isTextFunction(lastClosed_);
    if (t.type != T::Word && t.type != T::Ident) return false;
    size_t col = size_t(k);
    // Looking back, k is already the last part of a.b; looking forward it is the first, so the
    // dots are followed to reach the column name.
    if (!before) {
        size_t n = nextSig(col + 1);
        if (t.type == T::Word && punctAt(n, "(")) return isTextFunction(text(s_, t));
        while (punctAt(col + 1, ".") && col + 2 < e_ && (toks_[col + 2].type == T::Word || toks_[col + 2].type == T::Ident)) col += 2;
    }
    if (toks_[col].type == T::Word && (isKeyword(s_, toks_[col]) || text(s_, toks_[col])[0] == '@')) return false;
    // Without the callback only literals and known text functions count as text, and a '+' between
    // two columns stays an addition.
    if (!opt_.columnType) return false;
    return opt_.columnType(tables(), identName(s_, toks_[col])) == ColumnType::Text;
}

// Handles a word or a quoted name at k. Each branch writes its replacement and returns past what
// it consumed; what no branch takes is copied at the end. Qualifiers come first, then quoted names
// leave, so a column written [TOP] is not mistaken for the keyword.
size_t Rewriter::word(size_t k) {
    const Tok& t = toks_[k];
    size_t n = nextSig(k + 1);
    long p = prevSig(k);
    bool afterDot = p >= 0 && isPunct(s_, toks_[size_t(p)], ".");

    // The items of a top-level SELECT list (the values of INSERT ... SELECT).
    if (depth_ == 0 && t.type == T::Word) {
        // Counts from 0 while inside the list and is -1 outside it; the commas that move it on are
        // counted in punct().
        if (isWord(s_, t, "SELECT")) selectItem_ = 0;
        else if (oneOf(s_, t, {"FROM", "INTO", "WHERE"})) selectItem_ = -1;
    }

    // db.dbo.table and db..table
    if (!afterDot && punctAt(k + 1, ".") && k + 2 < e_) {
        bool dbo = (toks_[k + 2].type == T::Word || toks_[k + 2].type == T::Ident) && equalsNoCase(identName(s_, toks_[k + 2]), "dbo") &&
                   punctAt(k + 3, ".");
        bool dots = punctAt(k + 2, ".");
        if (dbo || dots) {
            std::string db = identName(s_, t);
            // In db.dbo.t the table is four tokens after the database name, in db..t three.
            size_t after = dbo ? k + 4 : k + 3;
            if (equalsNoCase(db, "dbo")) {  // dbo..x is not a database name
            } else if (!opt_.currentDatabase.empty() && equalsNoCase(db, opt_.currentDatabase)) {
                // Nothing has been written, so the current database's prefix vanishes and t stands
                // alone.
                return after;
            } else {
                // Compared without regard to case, so Ventas.dbo.a and VENTAS..b report one
                // database.
                if (std::find_if(dbs_.begin(), dbs_.end(), [&](const std::string& d) { return equalsNoCase(d, db); }) == dbs_.end())
                    dbs_.push_back(db);
                out_ += text(s_, t);
                out_ += '.';
                return after;
            }
        }
    }
    // Drops the owner and its dot. The name after it still sees the dot in the source, so afterDot
    // keeps it from being read as a qualifier in turn.
    if (!afterDot && equalsNoCase(identName(s_, t), "dbo") && punctAt(k + 1, ".")) return k + 2;
    if (t.type == T::Ident) {
        out_ += text(s_, t);
        return k + 1;
    }

    bool call = punctAt(n, "(");
    // Skips the hint with its parentheses. A common table expression has a name between WITH and
    // "(", so it is not caught here.
    if (isWord(s_, t, "WITH") && call && isTableHint(s_, toks_[nextSig(n + 1)])) return matching(n) + 1;
    // TOP counts as the keyword only straight after SELECT, DISTINCT or ALL; elsewhere it may be a
    // column.
    if (isWord(s_, t, "TOP") && p >= 0 && oneOf(s_, toks_[size_t(p)], {"SELECT", "DISTINCT", "ALL"})) {
        std::string count;
        size_t j = n;
        if (j < e_ && toks_[j].type == T::Number) {
            count = text(s_, toks_[j]);
            j = j + 1;
        } else if (punctAt(j, "(") && nextSig(j + 1) < e_ && toks_[nextSig(j + 1)].type == T::Number && punctAt(nextSig(nextSig(j + 1) + 1), ")")) {
            count = text(s_, toks_[nextSig(j + 1)]);
            j = nextSig(nextSig(j + 1) + 1) + 1;
        } else {
            // A count that is not a plain number, such as a variable, leaves TOP as written.
            out_ += text(s_, t);
            return k + 1;
        }
        size_t q = nextSig(j);
        bool percent = q < e_ && isWord(s_, toks_[q], "PERCENT");
        if (percent) j = q + 1;
        q = nextSig(j);
        if (q < e_ && isWord(s_, toks_[q], "WITH") && nextSig(q + 1) < e_ && isWord(s_, toks_[nextSig(q + 1)], "TIES")) j = nextSig(q + 1) + 1;
        // The count can't be written yet, since LIMIT belongs after the rest of the SELECT. It
        // waits with its depth until that parenthesis closes or the statement ends.
        if (!percent) limits_.emplace_back(depth_, count);
        return j;
    }
    if (call && isWord(s_, t, "ISNULL")) {
        out_ += "IFNULL";
        return k + 1;
    }
    // The "(" is required, or LEFT JOIN would be renamed too. The parenthesis is left to punct(),
    // which labels it from the source word, so the call is still known as LEFT and not SS_LEFT.
    if (call && (isWord(s_, t, "LEFT") || isWord(s_, t, "RIGHT"))) {
        out_ += isWord(s_, t, "LEFT") ? "SS_LEFT" : "SS_RIGHT";
        return k + 1;
    }
    if (call && isWord(s_, t, "CONVERT")) {
        // CONVERT(type[(n[,m])], value[, style]) -> SS_CONVERT('type', value[, style])
        size_t j = nextSig(n + 1);
        std::string type;
        while (j < e_ && !punctAt(j, ",") && !punctAt(j, ")")) {
            // A length or precision is copied whole, so the comma in DECIMAL(10,2) is not taken
            // for the one that ends the type.
            if (punctAt(j, "(")) {
                size_t m = matching(j);
                for (size_t x = j; x <= m && x < e_; ++x)
                    if (toks_[x].type != T::Space) type += text(s_, toks_[x]);
                j = nextSig(m + 1);
                continue;
            }
            if (toks_[j].type != T::Space && toks_[j].type != T::Comment) type += text(s_, toks_[j]);
            ++j;
        }
        if (!punctAt(j, ",")) {
            out_ += text(s_, t);
            return k + 1;
        }
        out_ += "SS_CONVERT('";
        out_ += type;
        out_ += "',";
        // This branch has consumed the "(" itself, so it must open the parenthesis by hand, or the
        // later ")" would pop someone else's entry. CONVERT(VARCHAR(10), d, 103) gives
        // SS_CONVERT('VARCHAR(10)', d, 103) and the label CONVERT:TEXT.
        openParen(isCharType(type) ? "CONVERT:TEXT" : isDateType(type) ? "CONVERT:DATE" : "CONVERT", n);
        return j + 1;
    }
    if (call && isWord(s_, t, "CAST")) {
        // CAST(x AS <date type>) -> SS_CONVERT('type', x); other types are SQLite's own.
        size_t m = matching(n);
        // Looks for the AS of this CAST at depth 0; the AS of a CAST nested in the operand lies at
        // depth 1 and is passed over.
        int d = 0;
        size_t as = e_;
        for (size_t x = n + 1; x < m; ++x) {
            if (punctAt(x, "(")) ++d;
            if (punctAt(x, ")")) --d;
            if (d == 0 && isWord(s_, toks_[x], "AS")) as = x;
        }
        if (as < m) {
            size_t ty = nextSig(as + 1);
            if (ty < m && isDateType(text(s_, toks_[ty]))) {
                out_ += "SS_CONVERT('";
                out_ += text(s_, toks_[ty]);
                out_ += "',";
                openParen("CONVERT:DATE", n);
                // The operand is still rewritten token by token. When run() arrives at AS it jumps
                // to the closing parenthesis, so CAST(a AS DATETIME) loses its tail and the ")" is
                // handled as usual.
                jumps_.emplace_back(as, m);
                return n + 1;
            }
        }
    }
    if (call && oneOf(s_, t, {"DATEADD", "DATEDIFF", "DATEPART", "DATENAME"})) {
        size_t part = nextSig(n + 1);
        // The date part is a bare word that SQLite would read as a column, so DATEADD(day, 1, d)
        // becomes DATEADD('day', 1, d).
        if (part < e_ && toks_[part].type == T::Word && punctAt(nextSig(part + 1), ",")) {
            out_ += text(s_, t);
            out_ += "('";
            out_ += text(s_, toks_[part]);
            out_ += "',";
            openParen(upper(text(s_, t)), n);
            return nextSig(part + 1) + 1;
        }
    }
    if (isWord(s_, t, "CURRENT_TIMESTAMP")) {
        out_ += "GETDATE()";
        return k + 1;
    }
    if (isWord(s_, t, "@@IDENTITY")) {
        out_ += "last_insert_rowid()";
        return k + 1;
    }
    if (isWord(s_, t, "@@ROWCOUNT")) {
        out_ += "changes()";
        return k + 1;
    }
    // Both parentheses are skipped as well, because the replacement brings its own pair.
    if (call && isWord(s_, t, "SCOPE_IDENTITY") && punctAt(nextSig(n + 1), ")")) {
        out_ += "last_insert_rowid()";
        return nextSig(n + 1) + 1;
    }
    // Accepted only with nothing before it, so the word is left alone inside a statement.
    if (isWord(s_, t, "TRUNCATE") && p < 0 && n < e_ && isWord(s_, toks_[n], "TABLE")) {
        out_ += "DELETE FROM";
        return n + 1;
    }
    // Must run before the word is written, because the collation goes with the operand to its
    // left: x COLLATE SSCI NOT IN (...).
    if (isWord(s_, t, "IN") || (isWord(s_, t, "NOT") && wordAt(long(n), "IN"))) collateList(k);
    out_ += text(s_, t);
    return k + 1;
}

// Handles one punctuation token and returns the index to go on from. The parenthesis stack kept
// here is what lets '+', commas and limits know where they stand.
size_t Rewriter::punct(size_t k) {
    const Tok& t = toks_[k];
    std::string_view v = text(s_, t);
    if (v == "(") {
        long p = prevSig(k);
        size_t hint = nextSig(k + 1);
        // A keyword before the parenthesis rules a hint out, so a condition such as WHERE (INDEX =
        // 1) is kept.
        if (p >= 0 && (toks_[size_t(p)].type == T::Word || toks_[size_t(p)].type == T::Ident) && !isKeyword(s_, toks_[size_t(p)]) &&
            hint < e_ && isTableHint(s_, toks_[hint]))
            return matching(k) + 1;  // FROM T (NOLOCK)
        // The label is the source word before the parenthesis in upper case, or empty for a plain
        // grouping or after a quoted name.
        openParen(p >= 0 && toks_[size_t(p)].type == T::Word ? upper(text(s_, toks_[size_t(p)])) : std::string(), k);
        out_ += '(';
        return k + 1;
    }
    if (v == ")") {
        // Has to come before depth_ drops and before the ")" is written, so that the limit lands
        // inside: (SELECT TOP 1 a FROM t) becomes (SELECT a FROM t LIMIT 1).
        closeLimitsAt(depth_);
        if (depth_ > 0) --depth_;
        if (!parens_.empty()) {
            lastClosed_ = std::move(parens_.back().func);
            parens_.pop_back();
        }
        out_ += ')';
        return k + 1;
    }
    if (v == ",") {
        // A comma belongs to the innermost open parenthesis, so the arguments of a call in a
        // SELECT list do not advance selectItem_.
        if (!parens_.empty()) ++parens_.back().items;
        else if (selectItem_ >= 0) ++selectItem_;
        out_ += ',';
        return k + 1;
    }
    if (v == "+") {
        // One text operand is enough: 'No. ' + code is a concatenation even if the type of code is
        // unknown.
        bool text = operandIsText(prevSig(k), true) || operandIsText(long(nextSig(k + 1)), false);
        out_ += text ? "||" : "+";
        return k + 1;
    }
    // ODBC escapes. A date literal is replaced as a whole by its normalised text; for {fn
    // UPPER(x)} only the braces and the word go, and the call inside is rewritten like any other.
    if (v == "{") {
        size_t w = nextSig(k + 1);
        if (w < e_ && oneOf(s_, toks_[w], {"TS", "D", "T"})) {
            size_t lit = nextSig(w + 1);
            size_t close = nextSig(lit + 1);
            if (lit < e_ && toks_[lit].type == T::String && punctAt(close, "}")) {
                appendQuoted(out_, normalizeDate(stringValue(s_, toks_[lit])));
                return close + 1;
            }
        }
        if (w < e_ && isWord(s_, toks_[w], "FN")) {
            ++fnBraces_;
            return w + 1;
        }
    }
    // Dropped only while an {fn is open; the counter lets such escapes nest.
    if (v == "}" && fnBraces_ > 0) {
        --fnBraces_;
        return k + 1;
    }
    out_ += v;
    return k + 1;
}

// Rewrites the tokens from b up to but not including e. Text and parameters are moved out at the
// end, and jumps and parentheses are not reset at the start, so each range gets a Rewriter of its
// own.
Statement Rewriter::run(size_t b, size_t e) {
    b_ = b;
    e_ = e;
    Statement st;
    if (e <= b) return st;
    size_t f = nextSig(b);
    isQuery_ = f < e && oneOf(s_, toks_[f], {"SELECT", "WITH", "VALUES", "PRAGMA"});
    st.isQuery = isQuery_;
    st.isDdl = f < e && oneOf(s_, toks_[f], {"CREATE", "ALTER", "DROP"});
    isInsert_ = f < e && isWord(s_, toks_[f], "INSERT");
    isWrite_ = f < e && isWriteWord(s_, toks_[f]);
    out_.reserve(size_t(toks_[e - 1].e - toks_[b].b) + 16);
    size_t nextCollate = 0;
    for (size_t k = b; k < e;) {
        auto jump = std::find_if(jumps_.begin(), jumps_.end(), [k](const auto& j) { return j.first == k; });
        if (jump != jumps_.end()) {
            k = jump->second;
            continue;
        }
        // Tests for at or before k rather than equality, since word() and punct() may have stepped
        // over the exact position. The cursor only moves forward, so the positions have to be in
        // ascending order.
        while (nextCollate < collateAt_.size() && collateAt_[nextCollate] <= k) {
            out_ += kCollate;
            ++nextCollate;
        }
        const Tok& t = toks_[k];
        switch (t.type) {
        case T::Space: out_ += text(s_, t); ++k; break;
        case T::Comment: out_ += ' '; ++k; break;
        case T::String:
        case T::Number: literal(k); ++k; break;
        case T::Word:
        case T::Ident: k = word(k); break;
        case T::Punct: k = punct(k); break;
        }
    }
    if (nextCollate < collateAt_.size()) out_ += kCollate;  // a column last in the statement
    while (!limits_.empty()) closeLimitsAt(limits_.back().first);
    // By now the loop above has written the limits of the outermost SELECT, which has no ")" to
    // trigger them.
    st.sql = std::move(out_);
    st.params = std::move(params_);
    return st;
}

namespace {

// Declared ahead because it and classifyAll call each other: the body of an IF is again a list of
// statements.
void classify(std::string_view s, const std::vector<Tok>& toks, Range r, const Options& opt, Batch& batch,
              std::vector<Statement>& out);

// Results go to `out`, which is the batch's own list at the top and st.body inside an IF; database
// names go to the one batch in both cases.
void classifyAll(std::string_view s, const std::vector<Tok>& toks, size_t b, size_t e, const Options& opt, Batch& batch,
                 std::vector<Statement>& out) {
    for (Range r : splitStatements(s, toks, b, e)) classify(s, toks, r, opt, batch, out);
}

void classify(std::string_view s, const std::vector<Tok>& toks, Range r, const Options& opt, Batch& batch,
              std::vector<Statement>& out) {
    auto sig = [&](size_t k) {
        while (k < r.e && (toks[k].type == T::Space || toks[k].type == T::Comment)) ++k;
        return k;
    };
    size_t f = sig(r.b);
    // A range of blanks and comments adds no statement.
    if (f >= r.e) return;
    const Tok& w = toks[f];
    size_t n = sig(f + 1);
    bool tranWord = n < r.e && oneOf(s, toks[n], {"TRAN", "TRANSACTION", "WORK"});
    Statement st;
    // BEGIN opens a transaction only when it stands alone or is followed by one of these words,
    // which keeps a BEGIN ... END block apart from it.
    if (isWord(s, w, "BEGIN") && (n >= r.e || tranWord || oneOf(s, toks[n], {"DEFERRED", "IMMEDIATE", "EXCLUSIVE"}))) {
        st.kind = Kind::Begin;
    } else if (isWord(s, w, "COMMIT") || isWord(s, w, "END") ) {
        st.kind = Kind::Commit;
    } else if (isWord(s, w, "ROLLBACK")) {
        st.kind = Kind::Rollback;
    } else if (isWord(s, w, "SET") && !(n < r.e && text(s, toks[n]).substr(0, 1) == "@")) {
        // Session settings such as SET NOCOUNT ON end here. SET @x = ... does not, and goes on to
        // the rewriter.
        st.kind = Kind::NoOp;
    } else if (isWord(s, w, "PRINT")) {
        st.kind = Kind::NoOp;
    } else if (isWord(s, w, "USE") && n < r.e) {
        st.kind = Kind::Use;
        st.sql = identName(s, toks[n]);
    } else if (isWord(s, w, "IF")) {
        size_t x = n;
        if (x < r.e && isWord(s, toks[x], "NOT")) {
            st.negate = true;
            x = sig(x + 1);
        }
        size_t open = x < r.e && isWord(s, toks[x], "EXISTS") ? sig(x + 1) : r.e;
        if (open >= r.e || !isPunct(s, toks[open], "(")) {
            st.kind = Kind::Unsupported;
            st.sql = "IF without EXISTS";
        } else {
            // Finds the parenthesis that closes the one after EXISTS, past those nested in the
            // query.
            int d = 0;
            size_t close = open;
            for (; close < r.e; ++close) {
                if (isPunct(s, toks[close], "(")) ++d;
                if (isPunct(s, toks[close], ")") && --d == 0) break;
            }
            st.kind = Kind::IfExists;
            Options inner = opt;
            // Only the text of the guard query is kept, not its parameters, so a lifted literal
            // would lose its value. The body is translated with the same setting.
            inner.parameterize = false;
            Rewriter rw(s, toks, inner, batch.databases);
            st.sql = rw.run(open + 1, close).sql;
            size_t bodyB = sig(close + 1), bodyE = r.e;
            if (bodyB < r.e && isWord(s, toks[bodyB], "BEGIN")) {
                size_t last = bodyE;
                while (last > bodyB && (toks[last - 1].type == T::Space || toks[last - 1].type == T::Comment)) --last;
                // The block is unwrapped only if END is the last word. Both words are left out of
                // the range, as an END on its own would be classified as a commit.
                if (last > bodyB && isWord(s, toks[last - 1], "END")) {
                    bodyB = bodyB + 1;
                    bodyE = last - 1;
                }
            }
            classifyAll(s, toks, bodyB, bodyE, inner, batch, st.body);
        }
    } else if (oneOf(s, w, {"DECLARE", "EXEC", "EXECUTE"})) {
        st.kind = Kind::Unsupported;
        st.sql = upper(text(s, w));
    } else if (std::optional<std::string> near = oneOf(s, w, {"CREATE", "ALTER"}) ? untypedColumn(s, toks, r) : std::nullopt) {
        st.kind = Kind::SyntaxError;
        st.sql = std::move(*near);
    } else {
        Rewriter rw(s, toks, opt, batch.databases);
        // Given to the rewriter before run(), which inserts the collations as it passes those
        // positions.
        if (oneOf(s, w, {"CREATE", "ALTER"})) rw.collateBefore(uncollatedTextColumns(s, toks, r));
        st = rw.run(r.b, r.e);
    }
    out.push_back(std::move(st));
}

}  // namespace

Batch translate(std::string_view text, const Options& options) {
    Batch batch;
    std::vector<Tok> toks = tokenize(text);
    classifyAll(text, toks, 0, toks.size(), options, batch, batch.statements);
    return batch;
}

// Uses the same splitter as translate but copies the source text. Only blanks are trimmed, so a
// piece holding just a comment is kept here while classify drops it; the two lists need not match
// by index.
std::vector<std::string> splitBatch(std::string_view text) {
    std::vector<Tok> toks = tokenize(text);
    std::vector<std::string> out;
    for (Range r : splitStatements(text, toks, 0, toks.size())) {
        size_t b = r.b, e = r.e;
        while (b < e && toks[b].type == T::Space) ++b;
        while (e > b && toks[e - 1].type == T::Space) --e;
        if (b < e) out.emplace_back(text.substr(toks[b].b, toks[e - 1].e - toks[b].b));
    }
    return out;
}

// Joins the statements with "; ". An IfExists contributes its guard query without the body, and a
// NoOp adds no text.
std::string translateOne(std::string_view text, const Options& options) {
    Batch b = translate(text, options);
    std::string out;
    for (const Statement& st : b.statements) {
        if (!out.empty()) out += "; ";
        switch (st.kind) {
        case Kind::Begin: out += "BEGIN"; break;
        case Kind::Commit: out += "COMMIT"; break;
        case Kind::Rollback: out += "ROLLBACK"; break;
        case Kind::NoOp: break;
        default: out += st.sql; break;
        }
    }
    return out;
}

}  // namespace ado::tsql
