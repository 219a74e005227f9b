// Numbers as the reader reads them: the characters "+-0123456789.eE" from
// the position on, converted to an exact decimal.
#pragma once

#include "json/json_value.h"

#include <QtGlobal>

namespace json::JSON {

// The number at p in s (n characters); p is left past its characters. Empty
// when the text ends while the number is collected. Characters that do not
// convert raise rt::RuntimeError 13, a number out of range 6.
Value readNumber(const char16_t* s, qsizetype n, qsizetype& p);

}  // namespace json::JSON
