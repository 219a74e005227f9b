#include "platform/runtime/err.h"
#include "platform/runtime/locale.h"
#include "platform/runtime/numbers.h"
#include "tests/support/error_of.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using support::errorOf;

struct ValCase {
    const char* text;
    double expected;
};

class ValTest : public ::testing::TestWithParam<ValCase> {};

TEST_P(ValTest, ReadsTheLeadingNumber) {
    EXPECT_DOUBLE_EQ(rt::Val(QString::fromUtf8(GetParam().text)), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Table, ValTest, ::testing::Values(
    ValCase{"", 0}, ValCase{"abc", 0}, ValCase{"12abc", 12}, ValCase{"  1 2 3", 123},
    ValCase{"\t7\n8", 78}, ValCase{"1 . 5", 1.5}, ValCase{"-3.5", -3.5}, ValCase{" - 3", -3},
    ValCase{"+4", 4}, ValCase{"1,5", 1}, ValCase{"1.2.3", 1.2}, ValCase{".5", 0.5},
    ValCase{"1e3", 1000}, ValCase{"1D2", 100}, ValCase{"2.5E-1x", 0.25}, ValCase{"2E", 2},
    ValCase{"1e+", 1}, ValCase{"&HFF", 255}, ValCase{"&hFFFF", -1}, ValCase{"&H8000", -32768},
    ValCase{"&H10000", 65536}, ValCase{"&HFFFFFFFF", -1}, ValCase{"&O17", 15}, ValCase{"&O177777", -1},
    ValCase{"&Hxyz", 0}, ValCase{"&", 0}, ValCase{"\r5", 0}));

TEST(Val, OutOfRangeIsOverflow) {
    EXPECT_EQ(errorOf([] { rt::Val(QStringLiteral("&H100000000")); }), rt::errOverflow);
    EXPECT_EQ(errorOf([] { rt::Val(QStringLiteral("1e999")); }), rt::errOverflow);
}

struct RoundCase {
    double value;
    int expected;
};

class CIntTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(CIntTest, RoundsHalfToEven) {
    EXPECT_EQ(rt::CInt(GetParam().value), GetParam().expected) << GetParam().value;
    EXPECT_EQ(rt::CLng(GetParam().value), GetParam().expected) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(Table, CIntTest, ::testing::Values(
    RoundCase{2.5, 2}, RoundCase{3.5, 4}, RoundCase{-2.5, -2}, RoundCase{-3.5, -4}, RoundCase{0.5, 0},
    RoundCase{1.5, 2}, RoundCase{2.4999, 2}, RoundCase{2.5001, 3}, RoundCase{32767.4, 32767},
    RoundCase{-32768.5, -32768}));

TEST(CInt, OutOfRangeIsOverflow) {
    EXPECT_EQ(errorOf([] { rt::CInt(32767.5); }), rt::errOverflow);
    EXPECT_EQ(errorOf([] { rt::CInt(-32769.0); }), rt::errOverflow);
    EXPECT_EQ(errorOf([] { rt::CLng(2147483647.5); }), rt::errOverflow);
    EXPECT_EQ(errorOf([] { rt::CLng(std::nan("")); }), rt::errOverflow);
    EXPECT_EQ(rt::CLng(-2147483648.4), INT32_MIN);
}

TEST(CInt, VariantsReadTextInTheRegionalForm) {
    EXPECT_EQ(rt::CInt(rt::Variant("2,5")), 2);
    EXPECT_EQ(rt::CLng(rt::Variant("1.234,5")), 1234);
    EXPECT_EQ(rt::CLng(rt::Variant(70000)), 70000);
    EXPECT_EQ(errorOf([] { rt::CInt(rt::Variant(70000)); }), rt::errOverflow);
    EXPECT_EQ(errorOf([] { rt::CInt(rt::Variant("abc")); }), rt::errTypeMismatch);
    EXPECT_EQ(errorOf([] { rt::CLng(rt::Variant::null()); }), rt::errInvalidUseOfNull);
}

TEST(RoundHalfEven, DecimalHalvesGoToTheEvenDigit) {
    EXPECT_DOUBLE_EQ(rt::RoundHalfEven(2.675, 2), 2.68);  // binary value just below the half
    EXPECT_DOUBLE_EQ(rt::RoundHalfEven(2.665, 2), 2.66);
    EXPECT_DOUBLE_EQ(rt::RoundHalfEven(0.125, 2), 0.12);
    EXPECT_DOUBLE_EQ(rt::RoundHalfEven(-0.135, 2), -0.14);
    EXPECT_DOUBLE_EQ(rt::RoundHalfEven(12345.6789, 3), 12345.679);
    EXPECT_DOUBLE_EQ(rt::RoundHalfEven(1234.5), 1234);
    EXPECT_DOUBLE_EQ(rt::RoundHalfEven(1e20, 2), 1e20);
    EXPECT_EQ(errorOf([] { rt::RoundHalfEven(1.0, -1); }), rt::errInvalidCall);
}

struct LocaleNumberCase {
    const char* text;
    const char* plain;  // "" = not a number
};

class ParseLocaleNumberTest : public ::testing::TestWithParam<LocaleNumberCase> {};

TEST_P(ParseLocaleNumberTest, DecimalCommaSetting) {
    EXPECT_EQ(rt::ParseLocaleNumber(QString::fromUtf8(GetParam().text)), QString::fromUtf8(GetParam().plain))
        << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Table, ParseLocaleNumberTest, ::testing::Values(
    LocaleNumberCase{"1.234,5", "1234.5"}, LocaleNumberCase{"-1.234.567,89", "-1234567.89"},
    LocaleNumberCase{"1,5", "1.5"}, LocaleNumberCase{",5", "0.5"}, LocaleNumberCase{" 12 ", "12"},
    LocaleNumberCase{"+7", "7"}, LocaleNumberCase{"1.500", "1500"}, LocaleNumberCase{"1234.5", "1234.5"},
    LocaleNumberCase{"1.23", "1.23"}, LocaleNumberCase{"1E+20", "1E+20"}, LocaleNumberCase{"2,5e-3", "2.5E-3"},
    LocaleNumberCase{"1.2,5", ""}, LocaleNumberCase{"1,2,3", ""}, LocaleNumberCase{"12.34.56", ""},
    LocaleNumberCase{"abc", ""}, LocaleNumberCase{"", ""}, LocaleNumberCase{"-", ""}, LocaleNumberCase{"1 000", ""},
    LocaleNumberCase{"12abc", ""}, LocaleNumberCase{"1E", ""}));

TEST(ParseLocaleNumber, DecimalPointSetting) {
    rt::Locale l;
    l.decimalSeparator = QLatin1Char('.');
    l.thousandsSeparator = QLatin1Char(',');
    rt::ScopedLocale guard(l);
    EXPECT_EQ(rt::ParseLocaleNumber(QStringLiteral("1,234.5")), QStringLiteral("1234.5"));
    EXPECT_EQ(rt::ParseLocaleNumber(QStringLiteral("1.5")), QStringLiteral("1.5"));
    EXPECT_EQ(rt::ParseLocaleNumber(QStringLiteral("1,5")), QString());
    EXPECT_DOUBLE_EQ(rt::CDbl(rt::Variant("2,500.25")), 2500.25);
}

}  // namespace
