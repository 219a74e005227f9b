// Translations kept for engines that run the same statements over and over,
// found by the shape of the text.
//
// The shape of a batch is its text with the literals the translation lifts
// into parameters taken out (only their kind stays: text, whole number or
// other number): every
// literal that follows a comparison operator and, in a batch that starts
// with INSERT, UPDATE or DELETE, the items of a VALUES list, with only the
// texts and whole numbers a write lifts. Two batches of one shape translate
// to the same statements and differ only in the parameter values, which a
// hit reads from the new text. A shape is kept only when its translation
// lifted exactly the literals taken out of the key; any other batch (a
// guarded IF EXISTS query, a query after a write, a skipped part) is
// translated each time.
//
// The map is emptied when it is full, and by clear() when what the
// translation depends on (the schema, the current database) changes.
#pragma once

#include "platform/ado/sqlserver_to_sqlite.h"
#include "platform/ado/tsql_lexer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ado::tsql {

// Shared with the dialect rewrite: whether t is a comparison operator, and
// the parameter that the compared literal t of a query becomes (read as a
// date when `date`).
bool isComparison(std::string_view s, const Tok& t);
// Whether a write lifts the literal t: a quoted text or a whole number that
// fits a 64-bit integer as written (other numbers stay in the text).
bool liftedInWrite(std::string_view s, const Tok& t);
// Whether t is INSERT, UPDATE or DELETE.
bool isWriteWord(std::string_view s, const Tok& t);
Param literalParam(std::string_view s, const Tok& t, bool date);

// A batch ready to run: its statements, and the values of the lifted
// literals of this text when it was found by its shape.
struct Translation {
    std::shared_ptr<const Batch> batch;
    std::vector<Param> params;  // statement after statement; empty: the statements' own

    // The parameters of the statement `index` of batch->statements, given
    // that `before` parameters belong to the statements before it.
    const Param* paramsOf(std::size_t index, std::size_t before) const {
        return params.empty() ? batch->statements[index].params.data() : params.data() + before;
    }
};

class TranslationCache {
public:
    explicit TranslationCache(std::size_t shapeLimit = 256) : limit_(shapeLimit) {}

    // The same as tsql::translate(text, options). The options must stay the
    // same between calls (or the cache be cleared when they change). The
    // answer stays valid until the next call of translate(); clear() keeps
    // it too.
    const Translation& translate(std::string_view text, const Options& options);
    // Forgets every shape.
    void clear() { shapes_.clear(); }

private:
    Translation current_;  // the last answer; keeps its buffers, so a hit allocates little
    Translation unkept_;  // the answer for a text that is not kept
    std::unordered_map<std::string, std::shared_ptr<const Batch>> shapes_;
    std::string key_;                // buffer of the shape being looked up
    std::vector<Tok> literals_;      // buffer of its compared literals
    std::size_t limit_;
};

}  // namespace ado::tsql
