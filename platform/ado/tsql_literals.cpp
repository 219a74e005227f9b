// Literals of a statement: which quoted texts are dates (and take the stored
// form 'yyyy-mm-dd hh:mm:ss'), which become parameters, and binary literals.
// A text is read as a date only where it meets a date-time value, as SQL
// Server converts it: compared with a date-time column or a date function,
// written into a date-time column, or given to a date function. Next to a
// text or number column it keeps the text as written. Where the other side
// cannot be told (an expression, a column of no table of the statement) it
// is read as a date. A text compared with = or <> or listed after IN takes
// the collation of the server's default, as it compares on the server.
#include "platform/ado/datetext.h"
#include "platform/ado/tsql_cache.h"
#include "platform/ado/tsql_rewriter.h"

#include <charconv>

namespace ado::tsql {

bool isComparison(std::string_view s, const Tok& t) {
    if (t.type != T::Punct) return false;
    std::string_view p = text(s, t);
    return p == "=" || p == "<>" || p == "!=" || p == "<" || p == ">" || p == "<=" || p == ">=";
}

bool liftedInWrite(std::string_view s, const Tok& t) {
    if (t.type == T::String) return true;
    if (t.type != T::Number || isBinaryLiteral(s, t)) return false;
    const std::string_view v = text(s, t);
    return v.find_first_of(".eE") == std::string_view::npos && v.size() < 19;
}

bool isWriteWord(std::string_view s, const Tok& t) {
    return isWord(s, t, "INSERT") || isWord(s, t, "UPDATE") || isWord(s, t, "DELETE");
}

std::string normalizeDate(const std::string& v) {
    datetext::Parts p;
    if (datetext::parseIso(v, p) || datetext::parseDayMonthYear(v, p)) return datetext::canonical(p);
    return v;
}

std::string blobLiteral(std::string_view s, const Tok& t) {
    std::string_view hex = text(s, t).substr(2);
    std::string out;
    out.reserve(hex.size() + 4);
    out += "X'";
    if (hex.size() % 2) out += '0';
    out += hex;
    out += '\'';
    return out;
}

Param literalParam(std::string_view s, const Tok& t, bool date) {
    Param prm;
    if (t.type == T::Number) {
        std::string_view v = text(s, t);
        if (v.find_first_of(".eE") == std::string_view::npos && v.size() < 19) {
            prm.kind = Param::Kind::Integer;
            std::from_chars(v.data(), v.data() + v.size(), prm.integer);
        } else {
            prm.kind = Param::Kind::Real;
            std::from_chars(v.data(), v.data() + v.size(), prm.real);  // "." whatever the process locale
        }
        return prm;
    }
    prm.date = date;
    prm.text = date ? normalizeDate(stringValue(s, t)) : stringValue(s, t);
    return prm;
}

void Rewriter::literal(size_t k) {
    const Tok& t = toks_[k];
    if (isBinaryLiteral(s_, t)) {
        out_ += blobLiteral(s_, t);
        return;
    }
    const long p = prevSig(k);
    const bool compared = p >= 0 && isComparison(s_, toks_[size_t(p)]);
    const bool lifted = opt_.parameterize &&
                        (isQuery_ ? compared : isWrite_ && (compared || valuesItem(k)) && liftedInWrite(s_, t));
    const bool date = t.type == T::String && meetsDate(k);
    if (lifted) {
        params_.push_back(literalParam(s_, t, date));
        params_.back().at = t.b;
        out_ += '?';
    } else if (t.type == T::Number) {
        out_ += text(s_, t);
    } else {
        const std::string v = stringValue(s_, t);
        appendQuoted(out_, date ? normalizeDate(v) : v);
    }
    if (compared && t.type != T::Number) out_ += kCollate;
}

// At the word k, IN or the NOT of NOT IN: a list of values with a quoted text
// among them compares with the collation of its left operand, which SQLite
// takes for a list of more than one item whatever its items declare. That
// operand takes the collation here, so that the list selects what the run of
// = (or <>) with the same texts selects. A left operand that names its own
// collation keeps it; a subquery keeps the collations of its columns; a list
// without texts is left as written, so numbers compare as numbers.
void Rewriter::collateList(size_t k) {
    const bool negated = isWord(s_, toks_[k], "NOT");
    const long left = prevSig(k);
    if (left < 0 || (!negated && wordAt(left, "NOT"))) return;
    if (wordAt(prevSig(size_t(left)), "COLLATE")) return;
    const size_t open = nextSig((negated ? nextSig(k + 1) : k) + 1);
    if (!punctAt(open, "(")) return;
    const size_t first = nextSig(open + 1);
    if (wordAt(long(first), "SELECT") || wordAt(long(first), "WITH")) return;
    const size_t close = matching(open);
    bool text = false;
    for (size_t j = first; j < close && !text; ++j) text = toks_[j].type == T::String;
    if (!text) return;
    if (out_.empty() || (out_.back() != ' ' && out_.back() != '\n' && out_.back() != '\t')) out_ += ' ';
    out_ += kCollate.substr(1);
    out_ += ' ';
}

// Whether the quoted literal at k meets a date-time value.
bool Rewriter::meetsDate(size_t k) {
    const long p = prevSig(k);
    const size_t n = nextSig(k + 1);
    // Compared: the operand on the other side of the operator.
    if (p >= 0 && isComparison(s_, toks_[size_t(p)])) return side(prevSig(size_t(p)), true) != Side::NotDate;
    if (n < e_ && isComparison(s_, toks_[n])) return side(long(nextSig(n + 1)), false) != Side::NotDate;
    // x [NOT] BETWEEN 'a' AND 'b'
    if (wordAt(p, "BETWEEN")) return side(beforeOperator(p), true) != Side::NotDate;
    if (wordAt(p, "AND")) {
        const long q = prevSig(size_t(p));
        if (q >= 0 && (toks_[size_t(q)].type == T::String || toks_[size_t(q)].type == T::Number) && wordAt(prevSig(size_t(q)), "BETWEEN"))
            return side(beforeOperator(prevSig(size_t(q))), true) != Side::NotDate;
    }
    // A whole item of a list in parentheses: arguments, IN lists, VALUES.
    const bool item = p >= 0 && (punctAt(size_t(p), "(") || punctAt(size_t(p), ","));
    if (item && !parens_.empty() && (punctAt(n, ",") || punctAt(n, ")"))) {
        const Paren& par = parens_.back();
        if (isDateFunction(par.func)) return true;
        if (par.func == "ISNULL" || par.func == "IFNULL" || par.func == "COALESCE")
            return par.items > 0 && side(long(nextSig(par.open + 1)), false) == Side::Date;
        if (par.func == "IN") return side(beforeOperator(prevSig(par.open)), true) != Side::NotDate;
        const long beforeOpen = prevSig(par.open);
        const bool tuple = par.func == "VALUES" || (par.func.empty() && beforeOpen >= 0 && punctAt(size_t(beforeOpen), ","));
        if (isInsert_ && depth_ == 1 && tuple) return insertTarget(par.items) != Side::NotDate;
        return false;
    }
    // An item of the SELECT list of INSERT ... SELECT.
    if (isInsert_ && depth_ == 0 && selectItem_ >= 0 && p >= 0 &&
        (punctAt(size_t(p), ",") || oneOf(s_, toks_[size_t(p)], {"SELECT", "DISTINCT"})) &&
        (n >= e_ || punctAt(n, ",") || oneOf(s_, toks_[n], {"FROM", "WHERE", "UNION", "AS"})))
        return insertTarget(selectItem_) != Side::NotDate;
    return false;
}

// Whether the literal at k is a whole item of an INSERT's VALUES list.
bool Rewriter::valuesItem(size_t k) const {
    if (!isInsert_ || depth_ != 1 || parens_.empty()) return false;
    const long p = prevSig(k);
    const size_t n = nextSig(k + 1);
    if (p < 0 || !(punctAt(size_t(p), "(") || punctAt(size_t(p), ",")) || !(punctAt(n, ",") || punctAt(n, ")"))) return false;
    const Paren& par = parens_.back();
    const long beforeOpen = prevSig(par.open);
    return par.func == "VALUES" || (par.func.empty() && beforeOpen >= 0 && punctAt(size_t(beforeOpen), ","));
}

// The operand before an operator word (BETWEEN, IN), past a NOT.
long Rewriter::beforeOperator(long op) const {
    long q = op >= 0 ? prevSig(size_t(op)) : -1;
    if (wordAt(q, "NOT")) q = prevSig(size_t(q));
    return q;
}

// What the operand ending at k (before) or starting at k (after) is.
Rewriter::Side Rewriter::side(long k, bool before) {
    if (k < 0 || size_t(k) >= e_) return Side::Unknown;
    const Tok& t = toks_[size_t(k)];
    if (t.type == T::String || t.type == T::Number) return Side::NotDate;
    if (t.type == T::Punct) {
        if (before && isPunct(s_, t, ")")) {
            if (isDateValued(lastClosed_)) return Side::Date;
            if (isTextFunction(lastClosed_) || isDateFunction(lastClosed_)) return Side::NotDate;  // text, or a number of a date
        }
        return Side::Unknown;
    }
    if (t.type == T::Word) {
        if (isWord(s_, t, "CURRENT_TIMESTAMP")) return Side::Date;
        const size_t open = nextSig(size_t(k) + 1);
        if (!before && punctAt(open, "(")) {
            const std::string f = upper(text(s_, t));
            if (f == "CONVERT") {
                const size_t type = nextSig(open + 1);
                if (type >= e_) return Side::Unknown;
                return isDateType(text(s_, toks_[type])) ? Side::Date : isCharType(text(s_, toks_[type])) ? Side::NotDate : Side::Unknown;
            }
            if (isDateValued(f)) return Side::Date;
            if (isTextFunction(f) || isDateFunction(f)) return Side::NotDate;
            return Side::Unknown;
        }
        if (isKeyword(s_, t) || text(s_, t)[0] == '@') return Side::Unknown;
    }
    size_t col = size_t(k);
    if (!before)
        while (punctAt(col + 1, ".") && col + 2 < e_ && (toks_[col + 2].type == T::Word || toks_[col + 2].type == T::Ident)) col += 2;
    return columnSide(toks_[col]);
}

Rewriter::Side Rewriter::sideOf(ColumnType type) {
    switch (type) {
    case ColumnType::Date: return Side::Date;
    case ColumnType::Unknown: return Side::Unknown;
    default: return Side::NotDate;
    }
}

Rewriter::Side Rewriter::columnSide(const Tok& t) {
    return opt_.columnType ? sideOf(opt_.columnType(tables(), identName(s_, t))) : Side::Unknown;
}

// The column of an INSERT that the value at `position` is written into.
Rewriter::Side Rewriter::insertTarget(int position) {
    if (!insertDone_) {
        insertDone_ = true;
        size_t j = nextSig(nextSig(b_) + 1);  // after INSERT
        if (wordAt(long(j), "INTO")) j = nextSig(j + 1);
        while (j < e_ && (toks_[j].type == T::Word || toks_[j].type == T::Ident)) {
            insertTable_ = identName(s_, toks_[j]);
            if (!punctAt(j + 1, ".")) break;
            j += punctAt(j + 2, ".") ? 3 : 2;  // db..table
        }
        const size_t open = nextSig(j + 1);
        if (punctAt(open, "(")) {
            for (size_t x = open + 1, close = matching(open); x < close; ++x)
                if (toks_[x].type == T::Word || toks_[x].type == T::Ident) insertColumns_.push_back(identName(s_, toks_[x]));
        } else if (opt_.tableColumns && !insertTable_.empty()) {
            insertColumns_ = opt_.tableColumns(insertTable_);
        }
    }
    if (insertTable_.empty() || position < 0 || size_t(position) >= insertColumns_.size() || !opt_.columnType) return Side::Unknown;
    return sideOf(opt_.columnType({insertTable_}, insertColumns_[size_t(position)]));
}

}  // namespace ado::tsql
