// Number conversions of the language runtime: Val, the whole-number
// conversions (which round halves to the even neighbour), rounding, and the
// reading of numbers written in the session's regional form.
#pragma once

#include "platform/runtime/variant.h"

#include <QString>
#include <cstdint>

namespace rt {

// The number at the start of a text, as the language's Val reads it: blanks
// (spaces, tabs, line feeds) are skipped anywhere; an optional sign; digits
// with "." as the only decimal point; an optional exponent written E or D;
// "&H" (hexadecimal) and "&O" (octal) prefixes, whose values of up to 16 and
// 32 bits read as signed whole numbers (Val("&HFFFF") = -1). Reading stops at
// the first other character; a text without a leading number gives 0.
// A hexadecimal or octal value wider than 32 bits, or a number beyond the
// double range, raises error 6.
double Val(const QString& text);

// Rounds to `digits` decimals (0 to 22), an exact half going to the even
// neighbour. A value whose 15-significant-digit form is an exact half counts
// as one (2.675 to 2 decimals gives 2.68). Negative digits raise error 5.
double RoundHalfEven(double value, int digits = 0);

// Whole-number conversions: half to even; out of range raises error 6.
std::int16_t CInt(double value);
std::int32_t CLng(double value);
std::int16_t CInt(const Variant& value);
std::int32_t CLng(const Variant& value);

// CDbl of a value: text is read in the session's regional form
// (ParseLocaleNumber); a text that is not a number raises error 13, Null
// raises error 94; Empty is 0, True is -1, a date is its serial.
double CDbl(const Variant& value);

// Reads a whole text as a number in the session's regional form and returns
// it in plain form ("-1234.5", "1.5E+20"), or an empty text when the text is
// not a number. Rules: blanks around the text are ignored; one optional "+"
// or "-" in front; digits with at most one regional decimal separator;
// regional thousands separators only in valid positions (groups of three
// digits, before any decimal separator); when the regional decimal separator
// is not "." and the text has no regional decimal separator, a single "."
// that is not a valid thousands separator is read as a decimal point
// (so "1234.5" reads as 1234.5 while "1.500" reads as 1500 under a
// decimal-comma setting); an optional exponent E[+|-]digits at the end.
QString ParseLocaleNumber(const QString& text);
bool IsNumeric(const QString& text);

}  // namespace rt
