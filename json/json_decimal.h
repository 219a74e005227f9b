// The exact decimal number of JSON values: a 96-bit unsigned integer, a sign
// and a power-of-ten scale of 0 to 28 (value = integer / 10^scale).
// Text forms always use "." as the decimal point, whatever the locale.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

namespace json {

class Decimal {
public:
    enum class ParseStatus { Ok, Mismatch, Overflow };
    static constexpr int kMaxScale = 28;

    Decimal() = default;
    Decimal(std::int64_t v);
    // integer is the 96-bit magnitude; bits above 96 must be zero.
    static Decimal fromParts(unsigned __int128 integer, int scale, bool negative) {
        Decimal d;
        d.lo_ = std::uint64_t(integer);
        d.hi_ = std::uint32_t(integer >> 64);
        d.scale_ = std::uint8_t(scale);
        d.negative_ = negative;
        return d;
    }

    // Reads [+|-]digits[.digits][(e|E)[+|-]digits] (a side of the point may be
    // empty, not both). Digits past 96 bits of precision are rounded half to
    // even; a magnitude past the 96-bit range is an overflow, a value too
    // small for 28 decimals becomes 0.
    static ParseStatus parse(const QChar* text, qsizetype length, Decimal& out);
    static ParseStatus parse(QStringView text, Decimal& out) { return parse(text.data(), text.size(), out); }

    // Plain digits, "." before the decimals, no trailing zeros after the
    // point, no exponent; zero is "0".
    QString toString() const;
    double toDouble() const;

    unsigned __int128 integer() const { return (unsigned __int128)hi_ << 64 | lo_; }
    int scale() const { return scale_; }
    bool isNegative() const { return negative_ && !isZero(); }
    bool isZero() const { return lo_ == 0 && hi_ == 0; }

    // Equal values compare equal whatever their scale (1.50 == 1.5).
    friend bool operator==(const Decimal& a, const Decimal& b);

    static const unsigned __int128 kMax;  // 2^96 - 1

    // The two words that hold a decimal inside a JSON value, and back: the
    // low 64 bits of the integer; its high 32 bits, the scale above them and
    // the sign above the scale (the word's top 16 bits stay 0).
    void pack(std::uint64_t& low, std::uint64_t& high) const noexcept {
        low = lo_;
        high = std::uint64_t(hi_) | std::uint64_t(scale_) << 32 | std::uint64_t(negative_ ? 1 : 0) << 40;
    }
    static Decimal unpack(std::uint64_t low, std::uint64_t high) noexcept {
        Decimal d;
        d.lo_ = low;
        d.hi_ = std::uint32_t(high);
        d.scale_ = std::uint8_t(high >> 32);
        d.negative_ = ((high >> 40) & 1) != 0;
        return d;
    }

private:
    std::uint64_t lo_ = 0;
    std::uint32_t hi_ = 0;
    std::uint8_t scale_ = 0;
    bool negative_ = false;
};

}  // namespace json
