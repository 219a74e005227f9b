#include "platform/ado/tsql_columns.h"

#include "platform/ado/tsql_rewriter.h"

namespace ado::tsql {

namespace {

class ColumnList {
public:
    ColumnList(std::string_view s, const std::vector<Tok>& toks, Range r) : s_(s), toks_(toks), e_(r.e) {}

    size_t sig(size_t k) const {
        while (k < e_ && (toks_[k].type == T::Space || toks_[k].type == T::Comment)) ++k;
        return k;
    }
    bool word(size_t k, std::initializer_list<const char*> words) const { return k < e_ && oneOf(s_, toks_[k], words); }
    bool punct(size_t k, std::string_view p) const { return k < e_ && isPunct(s_, toks_[k], p); }
    bool name(size_t k) const { return k < e_ && (toks_[k].type == T::Word || toks_[k].type == T::Ident); }
    // After a (possibly qualified) name starting at k: the next significant token.
    size_t skipName(size_t k) const {
        while (name(k)) {
            size_t n = sig(k + 1);
            if (!punct(n, ".")) return n;
            k = sig(n + 1);
        }
        return k;
    }

    // Calls f(b, e) for each column definition or table constraint [b, e)
    // of the list that starts at k, up to its closing parenthesis or the
    // end, until f answers false.
    template <class F>
    void eachItem(size_t k, F f) const {
        for (;;) {
            k = sig(k);
            if (k >= e_ || punct(k, ")")) return;
            const size_t b = k;
            int depth = 0;
            for (; k < e_; ++k) {
                if (punct(k, "(")) ++depth;
                else if (punct(k, ")")) {
                    if (depth == 0) break;
                    --depth;
                } else if (punct(k, ",") && depth == 0) break;
            }
            if (!f(b, k) || k >= e_ || punct(k, ")")) return;
            ++k;
        }
    }

    // Where the list of column definitions of a CREATE TABLE or an
    // ALTER TABLE ... ADD starts; e_ for any other statement.
    size_t listStart(size_t b) const {
        size_t k = sig(b);
        if (word(k, {"ALTER"})) {
            k = sig(k + 1);
            if (!word(k, {"TABLE"})) return e_;
            k = skipName(sig(k + 1));
            return word(k, {"ADD"}) ? k + 1 : e_;
        }
        if (!word(k, {"CREATE"})) return e_;
        k = sig(k + 1);
        if (word(k, {"TEMP", "TEMPORARY"})) k = sig(k + 1);
        if (!word(k, {"TABLE"})) return e_;
        k = sig(k + 1);
        if (word(k, {"IF"})) k = sig(sig(sig(k + 1) + 1) + 1);  // IF NOT EXISTS
        k = skipName(k);
        return punct(k, "(") ? k + 1 : e_;  // not CREATE TABLE ... AS SELECT
    }

    // A column definition (not a table constraint, not a computed column)
    // that starts at k: the token right after its data type, written as
    // words and an optional "(n[, m])"; k itself when it has none.
    std::optional<size_t> typeEnd(size_t k) const {
        if (word(k, kConstraintWords) || !name(k)) return std::nullopt;
        size_t n = sig(k + 1);
        if (word(n, {"AS"})) return std::nullopt;
        size_t last = k;
        for (; name(n) && !word(n, kAfterType); n = sig(n + 1)) last = n;
        if (last != k && punct(n, "(")) last = close(n);
        return last == k ? k : last + 1;
    }

    bool isText(size_t b, size_t e) const {
        for (size_t k = b; k < e; ++k)
            if (name(k) && isCharType(text(s_, toks_[k]))) return true;
        return false;
    }
    bool names(size_t b, size_t e, const char* w) const {
        for (size_t k = b; k < e; ++k)
            if (word(k, {w})) return true;
        return false;
    }

private:
    static constexpr std::initializer_list<const char*> kConstraintWords = {
        "CONSTRAINT", "PRIMARY", "UNIQUE", "FOREIGN", "CHECK", "INDEX", "PERIOD"};
    static constexpr std::initializer_list<const char*> kAfterType = {
        "NULL", "NOT", "DEFAULT", "CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK", "REFERENCES", "IDENTITY", "COLLATE",
        "FOREIGN"};

    size_t close(size_t open) const {
        int depth = 0;
        for (size_t k = open; k < e_; ++k) {
            if (punct(k, "(")) ++depth;
            else if (punct(k, ")") && --depth == 0) return k;
        }
        return e_;
    }

    std::string_view s_;
    const std::vector<Tok>& toks_;
    size_t e_;
};

}  // namespace

std::optional<std::string> untypedColumn(std::string_view s, const std::vector<Tok>& toks, Range r) {
    const ColumnList c(s, toks, r);
    std::optional<std::string> near;
    c.eachItem(c.listStart(r.b), [&](size_t b, size_t) {
        const std::optional<size_t> end = c.typeEnd(b);
        if (end != b) return true;
        // Nothing, or a constraint, after the name: the type is missing.
        const size_t n = c.sig(b + 1);
        near = std::string(text(s, toks[n < r.e && !c.punct(n, ",") && !c.punct(n, ")") ? n : b]));
        return false;
    });
    return near;
}

std::vector<size_t> uncollatedTextColumns(std::string_view s, const std::vector<Tok>& toks, Range r) {
    const ColumnList c(s, toks, r);
    std::vector<size_t> at;
    c.eachItem(c.listStart(r.b), [&](size_t b, size_t e) {
        const std::optional<size_t> end = c.typeEnd(b);
        if (end && *end != b && c.isText(b + 1, *end) && !c.names(*end, e, "COLLATE")) at.push_back(*end);
        return true;
    });
    return at;
}

}  // namespace ado::tsql
