#include "json/json_numbers.h"

#include "platform/runtime/err.h"

#include <cstdint>
#include <cstring>

namespace json::JSON {

namespace {

// Characters a number is collected from: "+-0123456789.eE".
constexpr bool isNumberChar(char16_t c) {
    return (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E';
}

// The value of four decimal digits, when the four characters are digits.
inline bool fourDigits(const char16_t* s, std::uint32_t& value) {
    std::uint64_t w;
    std::memcpy(&w, s, 8);
    // Each 16-bit lane below 0x40, at least 0x30, and below 0x3A.
    if ((w & 0xFFC0FFC0FFC0FFC0ull) != 0 || (w & 0x0030003000300030ull) != 0x0030003000300030ull ||
        ((w + 0x0006000600060006ull) & 0x0040004000400040ull) != 0)
        return false;
    const std::uint64_t d = w - 0x0030003000300030ull;  // the digits, the first in the lowest lane
    const std::uint64_t pairs = d * 10 + (d >> 16);     // lanes 0 and 2: first and second pair
    value = std::uint32_t((pairs & 0xFFFF) * 100 + ((pairs >> 32) & 0xFFFF));
    return true;
}

}  // namespace

Value readNumber(const char16_t* s, qsizetype n, qsizetype& p) {
    const qsizetype start = p;
    {
        // The common form at once: [-]digits[.digits] with at most 19
        // digits, followed by a character that ends the number.
        qsizetype i = p;
        bool negative = false;
        if (i < n && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
        std::uint64_t m = 0;
        int count = 0, decimals = 0;
        // Digits four at a time, then one by one. More than 19 digits leave
        // this path, so m may wrap meanwhile.
        auto digits = [&](int& counted) {
            std::uint32_t four;
            while (i + 4 <= n && fourDigits(s + i, four)) {
                m = m * 10000 + four;
                i += 4;
                counted += 4;
            }
            for (; i < n && unsigned(s[i] - u'0') < 10; ++i, ++counted) m = m * 10 + unsigned(s[i] - u'0');
        };
        digits(count);
        if (i < n && s[i] == u'.') {
            ++i;
            digits(decimals);
            count += decimals;
        }
        if (i < n && count > 0 && count <= 19 && !isNumberChar(s[i])) {
            p = i;
            return Decimal::fromParts(m, m == 0 ? 0 : decimals, negative);
        }
    }
    while (p < n && isNumberChar(s[p])) ++p;
    if (p >= n) return Value();
    Decimal d;
    switch (Decimal::parse(reinterpret_cast<const QChar*>(s + start), p - start, d)) {
    case Decimal::ParseStatus::Ok: return d;
    case Decimal::ParseStatus::Mismatch: throw rt::RuntimeError(rt::errTypeMismatch, QStringLiteral("Type mismatch"));
    case Decimal::ParseStatus::Overflow: break;
    }
    throw rt::RuntimeError(rt::errOverflow, QStringLiteral("Overflow"));
}

}  // namespace json::JSON
