// Splitting a batch into statements. SQL Server needs no separator between
// statements; the system's scripts put one statement per line (or per CR).
// A statement therefore ends at ';', at a line holding only GO, and at a
// line break followed by a word that can only start a new statement.
#include "platform/ado/tsql_split.h"

namespace ado::tsql {

namespace {
bool isStarter(std::string_view s, const Tok& t) {
    static const char* words[] = {"SELECT", "INSERT", "UPDATE", "DELETE", "CREATE", "DROP", "ALTER", "BEGIN",
                                  "COMMIT", "ROLLBACK", "SET", "IF", "DECLARE", "EXEC", "EXECUTE", "TRUNCATE",
                                  "PRINT", "GRANT", "USE", "SAVE"};
    if (t.type != T::Word) return false;
    for (const char* w : words)
        if (isWord(s, t, w)) return true;
    return false;
}

// Words after which a statement keyword continues the statement.
bool continues(std::string_view s, const Tok& t) {
    static const char* words[] = {"ON", "OF", "OR", "BEFORE", "AFTER", "FOR", "INSTEAD", "UNION", "ALL", "EXCEPT",
                                  "INTERSECT", "AS", "THEN", "ELSE", "INTO", "EXISTS", "NOT", "AND", "IN"};
    if (t.type != T::Word) return false;
    for (const char* w : words)
        if (isWord(s, t, w)) return true;
    return false;
}
}  // namespace

std::vector<Range> splitStatements(std::string_view s, const std::vector<Tok>& toks, size_t b, size_t e) {
    std::vector<Range> out;
    size_t start = b;
    int depth = 0, block = 0;
    long first = -1, second = -1, prev = -1;  // significant tokens of the current statement
    bool trigger = false, hasValues = false;
    int ifState = 0;  // 1: IF seen, 2: its condition closed, 3: in its body

    auto finish = [&](size_t end, size_t next) {
        if (first >= 0) out.push_back({start, end});
        start = next;
        depth = block = 0;
        first = second = prev = -1;
        trigger = hasValues = false;
        ifState = 0;
    };

    for (size_t k = b; k < e; ++k) {
        const Tok& t = toks[k];
        if (t.type == T::Space || t.type == T::Comment) continue;
        bool lineStart = k == b || ((toks[k - 1].type == T::Space || toks[k - 1].type == T::Comment) && toks[k - 1].newline) ||
                         (k >= b + 2 && toks[k - 1].type == T::Comment && toks[k - 2].newline);

        // GO on a line of its own (optionally with a count).
        if (isWord(s, t, "GO") && lineStart) {
            size_t j = k + 1;
            if (j < e && toks[j].type == T::Space && !toks[j].newline) ++j;
            if (j < e && toks[j].type == T::Number) ++j;
            if (j >= e || (toks[j].type == T::Space && toks[j].newline) || toks[j].type == T::Comment ||
                isPunct(s, toks[j], ";")) {
                finish(k, j);
                k = j - 1;
                continue;
            }
        }
        if (isPunct(s, t, ";") && depth == 0 && block == 0) {
            finish(k, k + 1);
            continue;
        }
        if (first >= 0 && lineStart && depth == 0 && block == 0 && isStarter(s, t) && ifState != 2 && !trigger &&
            !(prev >= 0 && continues(s, toks[size_t(prev)]) && !isWord(s, toks[size_t(first)], "SET"))) {
            const Tok& f = toks[size_t(first)];
            bool split = true;
            if (isWord(s, t, "SELECT"))
                split = !(isWord(s, f, "CREATE") || isWord(s, f, "WITH") || (isWord(s, f, "INSERT") && !hasValues));
            else if (isWord(s, t, "SET"))
                split = !isWord(s, f, "UPDATE");
            if (split) finish(k, k);
        }

        // Bookkeeping for the token.
        if (first < 0) {
            first = long(k);
            if (isWord(s, t, "IF")) ifState = 1;
        } else if (second < 0) {
            second = long(k);
        }
        if (isWord(s, t, "TRIGGER") && isWord(s, toks[size_t(first)], "CREATE")) trigger = true;
        if (isWord(s, t, "VALUES")) hasValues = true;
        if (isPunct(s, t, "(")) ++depth;
        if (isPunct(s, t, ")")) {
            if (depth > 0) --depth;
            if (depth == 0 && ifState == 1) ifState = 2;
        } else if (ifState == 2) {
            ifState = 3;
            if (isWord(s, t, "BEGIN")) {
                size_t j = k + 1;
                while (j < e && (toks[j].type == T::Space || toks[j].type == T::Comment)) ++j;
                if (!(j < e && (isWord(s, toks[j], "TRAN") || isWord(s, toks[j], "TRANSACTION")))) ++block;
            }
        } else if (block > 0 || trigger) {
            if (isWord(s, t, "BEGIN") || (block > 0 && isWord(s, t, "CASE"))) ++block;
            if (isWord(s, t, "END") && block > 0) --block;
        }
        prev = long(k);
    }
    finish(e, e);
    return out;
}

}  // namespace ado::tsql
