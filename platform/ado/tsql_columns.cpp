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

    // Column definitions and table constraints separated by commas at the
    // level of k, up to a closing parenthesis or the end.
    std::optional<std::string> items(size_t k) const {
        for (;;) {
            k = sig(k);
            if (k >= e_ || punct(k, ")")) return std::nullopt;
            if (std::optional<std::string> near = item(k)) return near;
            // On to the comma that ends this item.
            int depth = 0;
            for (; k < e_; ++k) {
                if (punct(k, "(")) ++depth;
                else if (punct(k, ")")) {
                    if (depth == 0) return std::nullopt;
                    --depth;
                } else if (punct(k, ",") && depth == 0) break;
            }
            if (k >= e_) return std::nullopt;
            ++k;
        }
    }

private:
    std::optional<std::string> item(size_t k) const {
        if (word(k, {"CONSTRAINT", "PRIMARY", "UNIQUE", "FOREIGN", "CHECK", "INDEX", "PERIOD"})) return std::nullopt;
        if (!name(k)) return std::nullopt;
        const size_t n = sig(k + 1);
        if (n >= e_ || punct(n, ",") || punct(n, ")")) return std::string(text(s_, toks_[k]));
        if (word(n, {"AS"})) return std::nullopt;  // computed column
        if (toks_[n].type == T::Punct || toks_[n].type == T::String || toks_[n].type == T::Number ||
            word(n, {"NULL", "NOT", "DEFAULT", "CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK", "REFERENCES", "IDENTITY",
                     "COLLATE", "FOREIGN"}))
            return std::string(text(s_, toks_[n]));
        return std::nullopt;
    }

    std::string_view s_;
    const std::vector<Tok>& toks_;
    size_t e_;
};

}  // namespace

std::optional<std::string> untypedColumn(std::string_view s, const std::vector<Tok>& toks, Range r) {
    ColumnList c(s, toks, r);
    size_t k = c.sig(r.b);
    if (c.word(k, {"ALTER"})) {
        k = c.sig(k + 1);
        if (!c.word(k, {"TABLE"})) return std::nullopt;
        k = c.skipName(c.sig(k + 1));
        if (!c.word(k, {"ADD"})) return std::nullopt;
        return c.items(k + 1);
    }
    if (c.word(k, {"CREATE"})) {
        k = c.sig(k + 1);
        if (c.word(k, {"TEMP", "TEMPORARY"})) k = c.sig(k + 1);
        if (!c.word(k, {"TABLE"})) return std::nullopt;
        k = c.sig(k + 1);
        if (c.word(k, {"IF"})) k = c.sig(c.sig(c.sig(k + 1) + 1) + 1);  // IF NOT EXISTS
        k = c.skipName(k);
        if (!c.punct(k, "(")) return std::nullopt;  // CREATE TABLE ... AS SELECT
        return c.items(k + 1);
    }
    return std::nullopt;
}

}  // namespace ado::tsql
