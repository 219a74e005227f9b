#include "json/json_decimal.h"
#include "json_dump.h"

#include <QLocale>
#include <gtest/gtest.h>

using json::Decimal;
using Status = Decimal::ParseStatus;

struct DecimalCase {
    const char* text;
    Status status;
    const char* shown;  // toString when Ok
};

void PrintTo(const DecimalCase& c, std::ostream* os) { *os << (*c.text ? c.text : "(empty)"); }

class DecimalParse : public testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalParse, ReadsAndWritesExactly) {
    const DecimalCase& c = GetParam();
    Decimal d;
    ASSERT_EQ(Decimal::parse(QString::fromLatin1(c.text), d), c.status) << c.text;
    if (c.status == Status::Ok) {
        EXPECT_EQ(d.toString(), QString::fromLatin1(c.shown)) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, DecimalParse, testing::Values(
    DecimalCase{"0", Status::Ok, "0"},
    DecimalCase{"-0", Status::Ok, "0"},
    DecimalCase{"12", Status::Ok, "12"},
    DecimalCase{"+7", Status::Ok, "7"},
    DecimalCase{"-65.613616999999977", Status::Ok, "-65.613616999999977"},
    DecimalCase{"1.50", Status::Ok, "1.5"},
    DecimalCase{".5", Status::Ok, "0.5"},
    DecimalCase{"1.", Status::Ok, "1"},
    DecimalCase{"0.000", Status::Ok, "0"},
    DecimalCase{"1e3", Status::Ok, "1000"},
    DecimalCase{"1E+2", Status::Ok, "100"},
    DecimalCase{"25e-3", Status::Ok, "0.025"},
    DecimalCase{"1E22", Status::Ok, "10000000000000000000000"},
    DecimalCase{"0e99999999999", Status::Ok, "0"},
    DecimalCase{"", Status::Mismatch, ""},
    DecimalCase{"-", Status::Mismatch, ""},
    DecimalCase{".", Status::Mismatch, ""},
    DecimalCase{"1-2", Status::Mismatch, ""},
    DecimalCase{"1.2.3", Status::Mismatch, ""},
    DecimalCase{"1e", Status::Mismatch, ""},
    DecimalCase{"e5", Status::Mismatch, ""},
    DecimalCase{"--1", Status::Mismatch, ""}));

INSTANTIATE_TEST_SUITE_P(Limits, DecimalParse, testing::Values(
    // 2^96 - 1 is the largest magnitude; one more overflows.
    DecimalCase{"79228162514264337593543950335", Status::Ok, "79228162514264337593543950335"},
    DecimalCase{"-79228162514264337593543950335", Status::Ok, "-79228162514264337593543950335"},
    DecimalCase{"79228162514264337593543950336", Status::Overflow, ""},
    DecimalCase{"7.9228162514264337593543950335e28", Status::Ok, "79228162514264337593543950335"},
    DecimalCase{"7.9228162514264337593543950336e28", Status::Overflow, ""},
    DecimalCase{"123e65", Status::Overflow, ""},
    DecimalCase{"1e999999999999", Status::Overflow, ""},
    DecimalCase{"100000000000000000000000000000000000000000", Status::Overflow, ""},
    // 28 decimals at most; further digits round half to even.
    DecimalCase{"0.0000000000000000000000000001", Status::Ok, "0.0000000000000000000000000001"},
    DecimalCase{"0.00000000000000000000000000001", Status::Ok, "0"},
    DecimalCase{"0.00000000000000000000000000005", Status::Ok, "0"},
    DecimalCase{"0.000000000000000000000000000051", Status::Ok, "0.0000000000000000000000000001"},
    DecimalCase{"0.00000000000000000000000000015", Status::Ok, "0.0000000000000000000000000002"},
    DecimalCase{"1e-400", Status::Ok, "0"},
    // 29 significant digits fit only while the integer stays below 2^96.
    DecimalCase{"7.92281625142643375935439503354", Status::Ok, "7.9228162514264337593543950335"},
    DecimalCase{"7.92281625142643375935439503355", Status::Ok, "7.922816251426433759354395034"},
    DecimalCase{"79228162514264337593543950335.4", Status::Ok, "79228162514264337593543950335"},
    DecimalCase{"79228162514264337593543950335.5", Status::Overflow, ""},
    DecimalCase{"1.23456789012345678901234567890123456789012345", Status::Ok, "1.2345678901234567890123456789"},
    DecimalCase{"123456789012345678901234567890123456789012e-20", Status::Ok, "1234567890123456789012.3456789"}));

TEST(Decimal, EqualityIgnoresScaleAndSignOfZero) {
    Decimal a, b, z1, z2;
    ASSERT_EQ(Decimal::parse(u"1.50", a), Status::Ok);
    ASSERT_EQ(Decimal::parse(u"1.5", b), Status::Ok);
    ASSERT_EQ(Decimal::parse(u"-0.0", z1), Status::Ok);
    ASSERT_EQ(Decimal::parse(u"0", z2), Status::Ok);
    EXPECT_EQ(a, b);
    EXPECT_EQ(z1, z2);
    EXPECT_FALSE(a == Decimal(2));
}

TEST(Decimal, TextUsesPointWhateverTheLocale) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Decimal d;
    EXPECT_EQ(Decimal::parse(u"1234.5", d), Status::Ok);
    EXPECT_EQ(d.toString(), QStringLiteral("1234.5"));
    EXPECT_EQ(Decimal::parse(u"1,5", d), Status::Mismatch);
    EXPECT_DOUBLE_EQ(Decimal(-3).toDouble(), -3.0);
    QLocale::setDefault(saved);
}
