// The rewrite of one statement of the dialect, shared by the translation
// (sqlserver_to_sqlite.cpp: names, functions, TOP, operators) and the
// reading of its literals (tsql_literals.cpp: which literals are dates).
#pragma once

#include "platform/ado/sqlserver_to_sqlite.h"
#include "platform/ado/tsql_lexer.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace ado::tsql {

bool oneOf(std::string_view s, const Tok& t, std::initializer_list<const char*> words);
bool isKeyword(std::string_view s, const Tok& t);
// Functions whose result is text; the name upper case as Paren::func holds it.
bool isTextFunction(std::string_view name);
// Functions that read their arguments as dates.
bool isDateFunction(std::string_view name);
void appendQuoted(std::string& out, std::string_view v);
// The stored form of a text that reads as a date; the text itself otherwise.
std::string normalizeDate(const std::string& v);
// The blob literal X'...' of a 0x... binary literal.
std::string blobLiteral(std::string_view s, const Tok& t);
bool isCharType(std::string_view type);
bool isDateType(std::string_view type);
// Functions whose result is a date-time.
bool isDateValued(std::string_view name);

// The collation that compares text as the server's default does (letter
// case and trailing blanks ignored), as a clause to write after an operand.
inline constexpr std::string_view kCollate = " COLLATE SSCI";

class Rewriter {
public:
    Rewriter(std::string_view s, const std::vector<Tok>& toks, const Options& opt, std::vector<std::string>& dbs)
        : s_(s), toks_(toks), opt_(opt), dbs_(dbs) {}

    // Tokens before which the collation clause is written: the ends of the
    // text types of the columns a CREATE or ALTER TABLE defines. Ascending.
    void collateBefore(std::vector<size_t> tokens) { collateAt_ = std::move(tokens); }

    Statement run(size_t b, size_t e);

private:
    // An open parenthesis: the function it calls (upper case; "VALUES",
    // "IN", "CONVERT:DATE" ...), its token and the commas met in it so far.
    struct Paren {
        std::string func;
        size_t open = 0;
        int items = 0;
    };
    // What the other side of a literal is.
    enum class Side { NotDate, Date, Unknown };

    size_t nextSig(size_t k) const {
        while (k < e_ && (toks_[k].type == T::Space || toks_[k].type == T::Comment)) ++k;
        return k;
    }
    long prevSig(size_t k) const {
        while (k > b_) {
            --k;
            if (toks_[k].type != T::Space && toks_[k].type != T::Comment) return long(k);
        }
        return -1;
    }
    bool punctAt(size_t k, std::string_view p) const { return k < e_ && isPunct(s_, toks_[k], p); }
    bool wordAt(long k, std::string_view w) const { return k >= 0 && size_t(k) < e_ && isWord(s_, toks_[size_t(k)], w); }
    size_t matching(size_t open) const {
        int d = 0;
        for (size_t k = open; k < e_; ++k) {
            if (isPunct(s_, toks_[k], "(")) ++d;
            if (isPunct(s_, toks_[k], ")") && --d == 0) return k;
        }
        return e_;
    }
    void openParen(std::string func, size_t open) {
        parens_.push_back(Paren{std::move(func), open, 0});
        ++depth_;
    }
    void closeLimitsAt(int depth) {
        while (!limits_.empty() && limits_.back().first == depth) {
            out_ += " LIMIT ";
            out_ += limits_.back().second;
            limits_.pop_back();
        }
    }
    size_t word(size_t k);
    size_t punct(size_t k);
    bool operandIsText(long k, bool before);
    const std::vector<std::string>& tables();

    // tsql_literals.cpp
    void literal(size_t k);
    bool valuesItem(size_t k) const;
    bool meetsDate(size_t k);
    Side side(long k, bool before);
    Side columnSide(const Tok& t);
    static Side sideOf(ColumnType type);
    long beforeOperator(long op) const;
    Side insertTarget(int position);
    void collateList(size_t k);

    std::string_view s_;
    const std::vector<Tok>& toks_;
    const Options& opt_;
    std::vector<std::string>& dbs_;
    size_t b_ = 0, e_ = 0;
    bool isQuery_ = false;
    bool isInsert_ = false;
    bool isWrite_ = false;  // INSERT, UPDATE or DELETE
    std::string out_;
    std::vector<Param> params_;
    int depth_ = 0;
    std::vector<Paren> parens_;
    std::vector<std::pair<int, std::string>> limits_;  // pending LIMIT per depth
    std::string lastClosed_;                        // function of the parenthesis closed last
    std::vector<std::pair<size_t, size_t>> jumps_;  // token ranges to skip
    int fnBraces_ = 0;
    int selectItem_ = -1;                           // item of a top-level SELECT list; -1 outside one
    bool tablesDone_ = false;
    std::vector<std::string> tables_;
    bool insertDone_ = false;
    std::string insertTable_;
    std::vector<std::string> insertColumns_;
    std::vector<size_t> collateAt_;
};

}  // namespace ado::tsql
