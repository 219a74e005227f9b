// Helpers shared by the Format implementation files.
#pragma once

#include <QString>

namespace rt::fmt {

// |value| written with exactly `decimals` decimals ("1234.50"), rounded half
// away from zero on the value's 15-significant-digit decimal form.
QString fixedDigits(double absValue, int decimals);
// A number pattern applied to a value (sections and all).
QString formatNumberPattern(double value, const QString& pattern);
// A date pattern applied to a date serial.
QString formatDatePattern(double serial, const QString& pattern);
// True when the pattern asks for a date or time rather than a number.
bool isDatePattern(const QString& pattern);
// CStr of a double.
QString generalNumber(double value);
// CStr of a date serial.
QString generalDate(double serial);

}  // namespace rt::fmt
