// Translations kept by the shape of their text, for engines that run the
// same statements over and over with other values.
//
// The shape of a batch is its text with every literal that follows a
// comparison operator taken out (only its kind, text or number, stays).
// With parameterize set those literals become parameters of a query, so two
// batches of one shape translate to the same statements and differ only in
// the parameter values, which a hit reads from the new text. A batch where
// some such literal did not become a parameter (a guarded IF EXISTS query, a
// skipped part) is translated anew every time.
#pragma once

#include "platform/ado/sqlserver_to_sqlite.h"
#include "platform/ado/tsql_lexer.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ado::tsql {

// Shared with the dialect rewrite: whether t is a comparison operator, and
// the parameter that the compared literal t of a query becomes.
bool isComparison(std::string_view s, const Tok& t);
Param literalParam(std::string_view s, const Tok& t);

class TranslationCache {
public:
    explicit TranslationCache(std::size_t limit = 256) : limit_(limit) {}

    // The same as tsql::translate(text, options). The options must stay the
    // same between calls (or the cache be cleared when they change).
    Batch translate(std::string_view text, const Options& options);
    void clear() { map_.clear(); }

private:
    std::unordered_map<std::string, Batch> map_;
    std::size_t limit_;
};

}  // namespace ado::tsql
