#include "json/json_decimal.h"

#include <algorithm>

namespace json {

using u128 = unsigned __int128;

const u128 Decimal::kMax = (u128(1) << 96) - 1;

namespace {

// Divides by 10^n (n >= 0) rounding half to even; sticky says that non-zero
// digits lie below all of v's digits, so an exact half counts as more.
u128 divRound(u128 v, int n, bool sticky) {
    if (n == 0) return v;
    if (n > 38) return 0;  // v < 10^38: below half of one unit
    u128 p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    const u128 q = v / p, r = v % p, half = p / 2;
    if (r > half || (r == half && (sticky || (q & 1)))) return q + 1;
    return q;
}

}  // namespace

Decimal::Decimal(std::int64_t v) {
    negative_ = v < 0;
    lo_ = negative_ ? 0 - std::uint64_t(v) : std::uint64_t(v);
}

Decimal::ParseStatus Decimal::parse(const QChar* s, qsizetype n, Decimal& out) {
    qsizetype i = 0;
    bool negative = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';

    // The common form first: up to 19 digits, no exponent, fits 64 bits.
    {
        std::uint64_t m = 0;
        int count = 0, decimals = 0;
        qsizetype k = i;
        for (; k < n && s[k] >= u'0' && s[k] <= u'9'; ++k, ++count) m = m * 10 + (s[k].unicode() - u'0');
        if (k < n && s[k] == u'.') {
            for (++k; k < n && s[k] >= u'0' && s[k] <= u'9'; ++k, ++count, ++decimals)
                m = m * 10 + (s[k].unicode() - u'0');
        }
        if (k == n && count > 0 && count <= 19) {
            out = fromParts(m, m == 0 ? 0 : decimals, negative);
            return ParseStatus::Ok;
        }
    }

    // Up to 38 significant digits are kept exactly (they fit 128 bits);
    // the rest only count towards the exponent and the rounding.
    constexpr int kKeep = 38;
    u128 mantissa = 0;
    int kept = 0;
    bool sticky = false;          // a non-zero digit was dropped
    int firstDropped = -1;        // the first digit dropped, for rounding
    std::int64_t exponent = 0;    // value = mantissa * 10^exponent
    int digits = 0;

    auto digit = [&](unsigned d, bool fraction) {
        ++digits;
        if (mantissa == 0 && d == 0) {
            if (fraction) --exponent;
            return;
        }
        if (kept < kKeep) {
            mantissa = mantissa * 10 + d;
            ++kept;
            if (fraction) --exponent;
        } else {
            if (firstDropped < 0) firstDropped = int(d);
            else if (d != 0) sticky = true;
            if (!fraction) ++exponent;
        }
    };

    while (i < n && s[i] >= u'0' && s[i] <= u'9') digit(s[i++].unicode() - u'0', false);
    if (i < n && s[i] == u'.') {
        ++i;
        while (i < n && s[i] >= u'0' && s[i] <= u'9') digit(s[i++].unicode() - u'0', true);
    }
    if (digits == 0) return ParseStatus::Mismatch;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (s[i] == u'+' || s[i] == u'-')) expNegative = s[i++] == u'-';
        if (i >= n || s[i] < u'0' || s[i] > u'9') return ParseStatus::Mismatch;
        std::int64_t e = 0;
        while (i < n && s[i] >= u'0' && s[i] <= u'9') {
            if (e < 1000000000) e = e * 10 + (s[i].unicode() - u'0');
            ++i;
        }
        exponent += expNegative ? -e : e;
    }
    if (i != n) return ParseStatus::Mismatch;

    if (mantissa == 0) {
        out = fromParts(0, 0, negative);
        return ParseStatus::Ok;
    }
    const bool dropped = firstDropped >= 0;
    const bool stickyAll = sticky || firstDropped > 0;

    if (exponent >= 0) {
        // Dropped digits here are integer digits: 39 or more of them.
        if (dropped) return ParseStatus::Overflow;
        for (std::int64_t k = 0; k < exponent; ++k) {
            if (mantissa > kMax / 10) return ParseStatus::Overflow;
            mantissa *= 10;
        }
        if (mantissa > kMax) return ParseStatus::Overflow;
        out = fromParts(mantissa, 0, negative);
        return ParseStatus::Ok;
    }

    // Drop decimals past the largest scale, and more while the integer does
    // not fit 96 bits; round once, from the digits as read.
    const std::int64_t decimals = -exponent;
    std::int64_t drop = std::max<std::int64_t>(0, decimals - kMaxScale);
    u128 v = drop > 38 ? 0 : divRound(mantissa, int(drop), stickyAll);
    while (v > kMax && drop < decimals) {
        ++drop;
        v = divRound(mantissa, int(drop), stickyAll);
    }
    if (v > kMax) return ParseStatus::Overflow;
    if (drop == 0 && dropped) {
        // Only digits beyond the kept 38 were dropped: round on them.
        if (firstDropped > 5 || (firstDropped == 5 && (sticky || (v & 1)))) ++v;
        if (v > kMax) return ParseStatus::Overflow;
    }
    const int scale = v == 0 ? 0 : int(decimals - drop);
    out = fromParts(v, scale, negative);
    return ParseStatus::Ok;
}

QString Decimal::toString() const {
    u128 v = integer();
    if (v == 0) return QStringLiteral("0");
    int sc = scale_;
    while (sc > 0 && v % 10 == 0) {  // no trailing zeros after the point
        v /= 10;
        --sc;
    }
    char16_t buf[64];
    int pos = 64;
    int written = 0;
    while (v != 0 || written <= sc) {
        if (written == sc && sc > 0) buf[--pos] = u'.';
        buf[--pos] = char16_t(u'0' + unsigned(v % 10));
        v /= 10;
        ++written;
    }
    if (negative_) buf[--pos] = u'-';
    return QString(reinterpret_cast<const QChar*>(buf + pos), 64 - pos);
}

double Decimal::toDouble() const {
    return toString().toDouble();
}

bool operator==(const Decimal& a, const Decimal& b) {
    if (a.isZero() && b.isZero()) return true;
    if (a.isNegative() != b.isNegative()) return false;
    u128 x = a.integer(), y = b.integer();
    int sa = a.scale(), sb = b.scale();
    // Bring both to the smaller scale when the larger one has trailing zeros.
    while (sa > sb && x % 10 == 0) { x /= 10; --sa; }
    while (sb > sa && y % 10 == 0) { y /= 10; --sb; }
    return sa == sb && x == y;
}

}  // namespace json
