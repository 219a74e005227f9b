// Text forms of values in the session's regional settings (locale.h): the
// language's Format, FormatNumber and CStr.
#pragma once

#include "platform/runtime/variant.h"

#include <QString>

namespace rt {

// Format(value, pattern).
// Number patterns: 0 (digit or zero), # (digit or nothing), "." (the
// regional decimal separator; a pattern's decimal point is always written,
// so Format(5, "0.") is "5,"), "," between digit placeholders (regional
// thousands grouping), "," right after the last whole-number placeholder
// (divides by 1000), % (times 100), up to three sections separated by ";"
// (positive; negative without its sign; zero), "\x" and "..." literals, any
// other character written as is. Digits beyond the placeholders are kept;
// rounding is half away from zero on the value's 15-digit decimal form;
// a negative value that rounds to zero is written without a minus sign.
// Date patterns: d dd ddd dddd ddddd (short date) dddddd (long date), m mm
// mmm mmmm (m and mm after h or hh are minutes), y (day of year) yy yyyy,
// h hh n nn s ss, ttttt (long time), c (general date), w ww q, AM/PM am/pm
// A/P a/p AMPM (12-hour clock), "/" and ":" (the regional separators).
// Named formats: General Number, Currency, Fixed, Standard, Percent,
// General Date, Long Date, Medium Date, Short Date, Long Time, Medium Time,
// Short Time. An empty pattern gives CStr's form.
// Text is read as a number (regional form) or a date where the pattern asks
// for one; a text that is neither comes back unchanged. Null gives "";
// Empty gives "" without a pattern and counts as 0 with one.
// Not supported: scientific patterns (E+00), text patterns (@ & < > !).
QString Format(const Variant& value, const QString& pattern = QString());

// FormatNumber(value, digits, leading digit, parentheses for negatives,
// grouping): digits -1 takes the regional number of decimals.
QString FormatNumber(double value, int digits = -1, bool includeLeadingDigit = true,
                     bool useParensForNegative = false, bool groupDigits = true);

// CStr: numbers with up to 15 significant digits and the regional decimal
// separator, no grouping ("1234,5", "1E+20"); Currency with its decimals
// ("12,5"); dates in the regional short date, followed by the long time when
// the value has a time of day (a time alone when the date part is 0);
// booleans "True"/"False"; Empty "". Null raises error 94.
QString CStr(const Variant& value);

}  // namespace rt
