// Arithmetic on Currency values (4-decimal fixed point). Results that need
// more than four decimals are rounded half to even; results beyond the
// Currency range (about +/-922 337 203 685 477.5807) raise error 6.
#pragma once

#include "platform/runtime/variant.h"

#include <QString>

namespace rt {

// Reads a plain decimal text ("-1234.56789", "12", ".5"; "." decimal point,
// no grouping, blanks around ignored) exactly, without going through a
// double. Extra decimals are rounded half to even. Sets *ok (when given) to
// false and returns 0 for any other text; raises error 6 when out of range.
Currency CurrencyFromText(const QString& text, bool* ok = nullptr);
// Reads a number written in the session's regional form (ParseLocaleNumber).
Currency CurrencyFromLocaleText(const QString& text, bool* ok = nullptr);
// From a double, half to even; error 6 when out of range.
Currency CurrencyFromDouble(double value);

Currency CurrencyAdd(Currency a, Currency b);
Currency CurrencySub(Currency a, Currency b);
Currency CurrencyMul(Currency a, Currency b);
Currency CurrencyMul(Currency a, double factor);

// Plain text: "." decimal point (or `decimalSeparator`), trailing zeros of the
// decimals dropped, no grouping: 1234.5 -> "1234.5", 3 -> "3".
QString CurrencyToText(Currency value, QChar decimalSeparator = QLatin1Char('.'));

}  // namespace rt
