#pragma once

#include "platform/ado/tsql_lexer.h"

namespace ado::tsql {

struct Range { size_t b, e; };  // token indexes, end exclusive

// Statement ranges of toks[b, e): see tsql_split.cpp.
std::vector<Range> splitStatements(std::string_view s, const std::vector<Tok>& toks, size_t b, size_t e);

}  // namespace ado::tsql
