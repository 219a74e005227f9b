/*
 * Checks fixed-point amounts kept as a 64-bit count of ten-thousandths, so 12.5 is held as 125000.
 * A table drives the text parser, and the remaining tests cover overflow, sums and products, and
 * formatting back to text. Two kinds of failure are kept apart: text that is not a number clears
 * the ok flag, while a value outside the range raises errOverflow.
 */
#include "platform/runtime/currency.h"
#include "platform/runtime/err.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    const char* text;
    long long scaled;
    bool ok;
};

class CurrencyFromTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(CurrencyFromTextTest, ReadsExactlyAndRoundsExtraDecimalsHalfToEven) {
    bool ok = false;
    rt::Currency c = rt::CurrencyFromText(QString::fromUtf8(GetParam().text), &ok);
    EXPECT_EQ(ok, GetParam().ok) << GetParam().text;
    EXPECT_EQ(c.scaled, GetParam().scaled) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Table, CurrencyFromTextTest, ::testing::Values(
    TextCase{"12", 120000, true}, TextCase{"-1234.5", -12345000, true}, TextCase{".5", 5000, true},
    TextCase{" 0.0001 ", 1, true}, TextCase{"1.23455", 12346, true}, TextCase{"1.23445", 12344, true},
    TextCase{"1.234450001", 12345, true}, TextCase{"-0.00005", 0, true},
    TextCase{"922337203685477.5807", INT64_MAX, true}, TextCase{"abc", 0, false}, TextCase{"1,5", 0, false},
    TextCase{"", 0, false}, TextCase{".", 0, false}));

TEST(Currency, OutOfRangeIsOverflow) {
    // Gives 0 when f throws nothing, written 0L because both returns of the lambda must have the
    // same type as Number.
    auto code = [](auto f) {
        try { f(); } catch (const rt::RuntimeError& e) { return e.Number; }
        return 0L;
    };
    EXPECT_EQ(code([] { rt::CurrencyFromText(QStringLiteral("922337203685477.5808")); }), rt::errOverflow);
    EXPECT_EQ(code([] { rt::CurrencyAdd(rt::Currency{INT64_MAX}, rt::Currency{1}); }), rt::errOverflow);
    EXPECT_EQ(code([] { rt::CurrencyMul(rt::Currency{INT64_MAX}, rt::Currency{20000}); }), rt::errOverflow);
    EXPECT_EQ(code([] { rt::CurrencyFromDouble(1e300); }), rt::errOverflow);
}

TEST(Currency, ArithmeticRoundsHalfToEven) {
    // 1.5 * 0.0001 = 0.00015 -> 0.0002 (2 is even); 2.5 * 0.0001 = 0.00025 -> 0.0002
    EXPECT_EQ(rt::CurrencyMul(rt::Currency{15000}, rt::Currency{1}).scaled, 2);
    EXPECT_EQ(rt::CurrencyMul(rt::Currency{25000}, rt::Currency{1}).scaled, 2);
    EXPECT_EQ(rt::CurrencyMul(rt::Currency{-25000}, rt::Currency{1}).scaled, -2);
    EXPECT_EQ(rt::CurrencyMul(rt::Currency{1234500}, rt::Currency{30000}).scaled, 3703500);  // 123.45 * 3
    EXPECT_EQ(rt::CurrencyAdd(rt::Currency{1}, rt::Currency{2}).scaled, 3);  // no binary drift
    EXPECT_EQ(rt::CurrencySub(rt::Currency{1}, rt::Currency{2}).scaled, -1);
    EXPECT_EQ(rt::CurrencyFromDouble(0.00005).scaled, 0);
    EXPECT_EQ(rt::CurrencyFromDouble(0.00015).scaled, 2);
}

TEST(Currency, TextForms) {
    EXPECT_EQ(rt::CurrencyToText(rt::Currency{125000}), QStringLiteral("12.5"));
    EXPECT_EQ(rt::CurrencyToText(rt::Currency{-1}), QStringLiteral("-0.0001"));
    EXPECT_EQ(rt::CurrencyToText(rt::Currency{30000}, QLatin1Char(',')), QStringLiteral("3"));
    // No positive 64-bit integer matches INT64_MIN, so flipping the sign before formatting would
    // overflow.
    EXPECT_EQ(rt::CurrencyToText(rt::Currency{INT64_MIN}), QStringLiteral("-922337203685477.5808"));
    EXPECT_EQ(rt::CurrencyFromLocaleText(QStringLiteral("1.234,5")).scaled, 12345000);
    // Starts true so that false can only come from the call.
    bool ok = true;
    rt::CurrencyFromLocaleText(QStringLiteral("x"), &ok);
    EXPECT_FALSE(ok);
}

}  // namespace
