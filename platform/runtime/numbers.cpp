#include "platform/runtime/numbers.h"

#include "platform/runtime/err.h"
#include "platform/runtime/locale.h"

#include <cfloat>
#include <cmath>

namespace rt {

namespace {

bool isValBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'); }

double radixValue(const QString& digits, int radix) {
    // digits holds only valid digits of the radix
    std::uint64_t v = 0;
    for (QChar c : digits) {
        int d = c.isDigit() ? c.digitValue() : c.toUpper().unicode() - 'A' + 10;
        v = v * std::uint64_t(radix) + std::uint64_t(d);
        if (v > 0xFFFFFFFFULL) Raise(errOverflow);
    }
    if (v <= 0xFFFFULL) return double(std::int16_t(std::uint16_t(v)));
    return double(std::int32_t(std::uint32_t(v)));
}

}  // namespace

double Val(const QString& text) {
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (!isValBlank(c)) s += c;

    if (s.size() >= 2 && s[0] == QLatin1Char('&')) {
        QChar p = s[1].toUpper();
        int radix = p == QLatin1Char('H') ? 16 : p == QLatin1Char('O') ? 8 : 0;
        if (radix == 0) return 0.0;
        QString digits;
        for (int i = 2; i < s.size(); ++i) {
            QChar c = s[i].toUpper();
            bool ok = radix == 16 ? (c.isDigit() || (c >= QLatin1Char('A') && c <= QLatin1Char('F')))
                                  : (c >= QLatin1Char('0') && c <= QLatin1Char('7'));
            if (!ok) break;
            digits += c;
        }
        return radixValue(digits, radix);
    }

    QString num;
    int i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) num += s[i++];
    bool anyDigit = false;
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) { num += s[i++]; anyDigit = true; }
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        num += s[i++];
        while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) { num += s[i++]; anyDigit = true; }
    }
    if (!anyDigit) return 0.0;
    if (i < s.size()) {
        QChar e = s[i].toUpper();
        if (e == QLatin1Char('E') || e == QLatin1Char('D')) {
            int j = i + 1;
            QString exp = QStringLiteral("e");
            if (j < s.size() && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-'))) exp += s[j++];
            int start = j;
            while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128) exp += s[j++];
            if (j > start) num += exp;
        }
    }
    bool ok = false;
    double v = num.toDouble(&ok);
    if (!ok || !std::isfinite(v)) Raise(errOverflow);
    return v;
}

double RoundHalfEven(double value, int digits) {
    if (digits < 0 || digits > 22) Raise(errInvalidCall);
    if (!std::isfinite(value)) return value;
    double scale = std::pow(10.0, digits);
    double scaled = value * scale;
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0) return value;  // no fraction left
    double fl = std::floor(scaled);
    double frac = scaled - fl;
    // A value that is a half in its 15-digit decimal form counts as a half.
    double tol = std::fabs(scaled) * 8 * DBL_EPSILON;
    double r;
    if (std::fabs(frac - 0.5) <= tol)
        r = std::fmod(fl, 2.0) == 0.0 ? fl : fl + 1.0;
    else
        r = std::nearbyint(scaled);
    return r / scale;
}

std::int16_t CInt(double value) {
    if (std::isnan(value)) Raise(errOverflow);
    double r = RoundHalfEven(value, 0);
    if (r < -32768.0 || r > 32767.0) Raise(errOverflow);
    return std::int16_t(r);
}

std::int32_t CLng(double value) {
    if (std::isnan(value)) Raise(errOverflow);
    double r = RoundHalfEven(value, 0);
    if (r < -2147483648.0 || r > 2147483647.0) Raise(errOverflow);
    return std::int32_t(r);
}

double CDbl(const Variant& value) {
    switch (value.kind()) {
    case Variant::Kind::Null: Raise(errInvalidUseOfNull);
    case Variant::Kind::Text: {
        QString n = ParseLocaleNumber(value.toString());
        if (n.isEmpty()) Raise(errTypeMismatch);
        return n.toDouble();
    }
    default: return value.toDouble();
    }
}

std::int16_t CInt(const Variant& value) {
    if (value.kind() == Variant::Kind::Int) {
        std::int64_t v = value.toInt64();
        if (v < -32768 || v > 32767) Raise(errOverflow);
        return std::int16_t(v);
    }
    return CInt(CDbl(value));
}

std::int32_t CLng(const Variant& value) {
    if (value.kind() == Variant::Kind::Int) {
        std::int64_t v = value.toInt64();
        if (v < INT32_MIN || v > INT32_MAX) Raise(errOverflow);
        return std::int32_t(v);
    }
    return CLng(CDbl(value));
}

namespace {

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Splits `intPart` at `sep` and checks the grouping: first group 1-3 digits,
// every later group exactly 3. Returns the digits without separators, or ""
// when the grouping is not valid.
QString ungroup(const QString& intPart, QChar sep) {
    const QStringList groups = intPart.split(sep);
    if (groups.size() < 2) return QString();
    if (groups[0].isEmpty() || groups[0].size() > 3) return QString();
    for (int i = 1; i < groups.size(); ++i)
        if (groups[i].size() != 3) return QString();
    return groups.join(QString());
}

bool allDigits(const QString& s) {
    for (QChar c : s)
        if (!isAsciiDigit(c)) return false;
    return true;
}

}  // namespace

QString ParseLocaleNumber(const QString& text) {
    const Locale& loc = locale();
    QString s = text.trimmed();
    if (s.isEmpty()) return QString();
    QString sign;
    if (s[0] == QLatin1Char('+') || s[0] == QLatin1Char('-')) {
        if (s[0] == QLatin1Char('-')) sign = QStringLiteral("-");
        s = s.mid(1).trimmed();
    }
    // Exponent
    QString exponent;
    int e = s.indexOf(QLatin1Char('E'), 0, Qt::CaseInsensitive);
    if (e >= 0) {
        QString ex = s.mid(e + 1);
        s = s.left(e);
        QString esign;
        if (!ex.isEmpty() && (ex[0] == QLatin1Char('+') || ex[0] == QLatin1Char('-'))) {
            esign = ex[0];
            ex = ex.mid(1);
        }
        if (ex.isEmpty() || !allDigits(ex)) return QString();
        exponent = QStringLiteral("E") + esign + ex;
    }
    if (s.isEmpty()) return QString();

    QString intPart = s, fracPart;
    bool hasPoint = false;
    const QChar dec = loc.decimalSeparator, th = loc.thousandsSeparator;
    int d = s.indexOf(dec);
    if (d >= 0) {
        if (s.indexOf(dec, d + 1) >= 0) return QString();
        intPart = s.left(d);
        fracPart = s.mid(d + 1);
        hasPoint = true;
    }
    if (!allDigits(fracPart)) return QString();
    if (!allDigits(intPart)) {
        QString plain = th.isNull() ? QString() : ungroup(intPart, th);
        if (!plain.isEmpty() && allDigits(plain)) {
            intPart = plain;
        } else if (!hasPoint && dec != QLatin1Char('.') && intPart.count(QLatin1Char('.')) == 1) {
            int p = intPart.indexOf(QLatin1Char('.'));
            fracPart = intPart.mid(p + 1);
            intPart = intPart.left(p);
            hasPoint = true;
            if (!allDigits(intPart) || !allDigits(fracPart)) return QString();
        } else {
            return QString();
        }
    }
    if (intPart.isEmpty() && fracPart.isEmpty()) return QString();
    QString out = sign + (intPart.isEmpty() ? QStringLiteral("0") : intPart);
    if (!fracPart.isEmpty()) out += QLatin1Char('.') + fracPart;
    return out + exponent;
}

bool IsNumeric(const QString& text) { return !ParseLocaleNumber(text).isEmpty(); }

}  // namespace rt
