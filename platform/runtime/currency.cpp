/*
 * Does Currency arithmetic on the scaled 64-bit integer, where 1 unit is 0.0001. Text, sums and
 * products of two Currency values are worked out in 128 bits and narrowed by one range check, so
 * nothing overflows before it is tested. Doubles, numbers with an exponent and products with a
 * double factor go through CurrencyFromDouble, which has its own range test.
 */
#include "platform/runtime/currency.h"

#include "platform/runtime/err.h"
#include "platform/runtime/numbers.h"

#include <cmath>

namespace rt {

namespace {

using i128 = __int128;

Currency checked(i128 v) {
    if (v > i128(INT64_MAX) || v < i128(INT64_MIN)) Raise(errOverflow);
    return Currency{std::int64_t(v)};
}

// n / d rounded half to even (d > 0).
i128 divHalfEven(i128 n, i128 d) {
    // Flooring leaves r between 0 and d - 1, so one tie test serves both signs: -25000 / 10000
    // gives q = -3 and r = 5000, a tie with q odd, and ends at -2.
    i128 q = n / d, r = n % d;
    if (r < 0) { r += d; q -= 1; }  // floor division
    i128 twice = r * 2;
    if (twice > d || (twice == d && (q % 2 != 0))) q += 1;
    return q;
}

}  // namespace

Currency CurrencyFromText(const QString& text, bool* ok) {
    if (ok) *ok = false;
    QString s = text.trimmed();
    bool neg = false;
    if (!s.isEmpty() && (s[0] == QLatin1Char('-') || s[0] == QLatin1Char('+'))) {
        neg = s[0] == QLatin1Char('-');
        s = s.mid(1);
    }
    int p = s.indexOf(QLatin1Char('.'));
    QString ip = p < 0 ? s : s.left(p), fp = p < 0 ? QString() : s.mid(p + 1);
    if (ip.isEmpty() && fp.isEmpty()) return Currency{};
    // Only ASCII digits pass, because the loops below turn each character into its value by
    // subtracting '0'.
    for (const QString* part : {&ip, &fp})
        for (QChar c : *part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return Currency{};
    // Whole part: strip leading zeros; too many digits is out of range.
    while (ip.size() > 1 && ip[0] == QLatin1Char('0')) ip.remove(0, 1);
    // The largest whole part has 15 digits. This limit only keeps v well within 128 bits; the
    // exact range is tested at the end by checked.
    if (ip.size() > 16) Raise(errOverflow);
    i128 v = 0;
    for (QChar c : ip) v = v * 10 + (c.unicode() - '0');
    // Fraction: 4 digits kept, the rest decides the rounding.
    QString kept = fp.left(4).leftJustified(4, QLatin1Char('0'));
    for (QChar c : kept) v = v * 10 + (c.unicode() - '0');
    if (fp.size() > 4) {
        QString rest = fp.mid(4);
        int first = rest[0].unicode() - '0';
        bool beyond = false;
        for (int i = 1; i < rest.size(); ++i)
            if (rest[i] != QLatin1Char('0')) beyond = true;
        // A tie goes to the even last digit: 1.00005 has v = 10000 and stays, 1.00015 has v =
        // 10001 and becomes 10002. The sign is applied afterwards, so negative amounts round the
        // same way.
        if (first > 5 || (first == 5 && (beyond || v % 2 != 0))) v += 1;
    }
    if (neg) v = -v;
    Currency c = checked(v);
    if (ok) *ok = true;
    return c;
}

Currency CurrencyFromLocaleText(const QString& text, bool* ok) {
    if (ok) *ok = false;
    QString plain = ParseLocaleNumber(text);
    if (plain.isEmpty()) return Currency{};
    // CurrencyFromText refuses an exponent, so such a number takes the way through a double.
    if (plain.contains(QLatin1Char('E'))) {
        Currency c = CurrencyFromDouble(plain.toDouble());
        if (ok) *ok = true;
        return c;
    }
    return CurrencyFromText(plain, ok);
}

Currency CurrencyFromDouble(double value) {
    if (!std::isfinite(value)) Raise(errOverflow);
    double scaled = RoundHalfEven(value, 4) * 10000.0;
    // The upper literal is stored as 2^63, one more than fits, hence >=; the lower bound is
    // exactly -2^63, which does fit, hence <.
    if (scaled >= 9223372036854775807.0 || scaled < -9223372036854775808.0) Raise(errOverflow);
    return Currency{std::int64_t(std::llround(scaled))};
}

Currency CurrencyAdd(Currency a, Currency b) { return checked(i128(a.scaled) + i128(b.scaled)); }
Currency CurrencySub(Currency a, Currency b) { return checked(i128(a.scaled) - i128(b.scaled)); }

Currency CurrencyMul(Currency a, Currency b) {
    // The product of two scaled values carries 8 decimals; dividing by 10000 brings it back to 4:
    // 1.5 * 2.5 is 15000 * 25000 / 10000 = 37500, or 3.75.
    return checked(divHalfEven(i128(a.scaled) * i128(b.scaled), 10000));
}

Currency CurrencyMul(Currency a, double factor) { return CurrencyFromDouble(a.toDouble() * factor); }

QString CurrencyToText(Currency value, QChar decimalSeparator) {
    bool neg = value.scaled < 0;
    // Negated as unsigned, since the lowest 64-bit value has no positive counterpart in the signed
    // type.
    unsigned long long a = neg ? 0ULL - static_cast<unsigned long long>(value.scaled)
                               : static_cast<unsigned long long>(value.scaled);
    QString s = QString::number(a / 10000);
    unsigned long long frac = a % 10000;
    if (frac) {
        // The zeros on the left must be put back before those on the right go: 10050 leaves 50,
        // padded to "0050", cut to "005", giving "1.005".
        QString f = QString::number(frac).rightJustified(4, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0'))) f.chop(1);
        s += decimalSeparator + f;
    }
    return neg ? QLatin1Char('-') + s : s;
}

}  // namespace rt
