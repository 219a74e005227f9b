// What the reader steps over between tokens: spaces, tabs, line ends, "("
// and ")", and // and /* */ comments.
#pragma once

#include <QtGlobal>

namespace json::JSON {

// Only blanks, "(", ")", "/" and "*" are ever skipped: all lie at or below
// "/", and of those above "*" only "/" counts.
constexpr bool mayBeSkipped(char16_t c) { return c <= u'*' || c == u'/'; }

// The position in s (n characters) of the first character at or after p
// that is not skipped; n when the rest is all skipped.
qsizetype skipBlanks(const char16_t* s, qsizetype n, qsizetype p);

}  // namespace json::JSON
