#include "platform/runtime/dates.h"
#include "platform/runtime/err.h"
#include "platform/runtime/format.h"
#include "platform/runtime/locale.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

rt::Variant when(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return rt::Variant(rt::DateSerialFrom(QDateTime(QDate(y, mo, d), QTime(h, mi, s))));
}

struct FormatCase {
    rt::Variant value;
    const char* pattern;
    const char* expected;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.value.toString().toStdString() << " / " << c.pattern; }

class FormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTest, DecimalCommaSetting) {
    EXPECT_EQ(rt::Format(GetParam().value, QString::fromUtf8(GetParam().pattern)), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Numbers, FormatTest, ::testing::Values(
    FormatCase{1234.5, "#,##0.00", "1.234,50"},
    FormatCase{-1234.5, "#,##0.00", "-1.234,50"},
    FormatCase{1234.5, "0.00", "1234,50"},
    FormatCase{1234567.891, "###,###,###,###0.00", "1.234.567,89"},
    FormatCase{0.5, "###,###,###,###0.00", "0,50"},
    FormatCase{1234, "############0.", "1234,"},
    FormatCase{42, "00000000", "00000042"},
    FormatCase{-42, "00000000", "-00000042"},
    FormatCase{123456789, "0000", "123456789"},
    FormatCase{0.5, "#####.00", ",50"},
    FormatCase{5, "#####00", "05"},
    FormatCase{123, "#####00", "123"},
    FormatCase{1.5, "###0.00  ", "1,50  "},
    FormatCase{12.5, "#######0.00", "12,50"},
    FormatCase{2.5, "0", "3"},
    FormatCase{0.125, "0.00", "0,13"},
    FormatCase{2.675, "0.00", "2,68"},
    FormatCase{9.996, "0.00", "10,00"},
    FormatCase{0.0096, "0.00", "0,01"},
    FormatCase{-0.001, "0.00", "0,00"},
    FormatCase{0, "#", ""},
    FormatCase{0, "0", "0"},
    FormatCase{0.25, "0%", "25%"},
    FormatCase{1234567, "#,##0,", "1.235"},
    FormatCase{-5, "0;(0)", "(5)"},
    FormatCase{0, "0;(0);\"cero\"", "cero"},
    FormatCase{1.5, "0.0#", "1,5"},
    FormatCase{1, "0.##", "1,"},
    FormatCase{7, "\"Nro \"000", "Nro 007"},
    FormatCase{7, "\\#0", "#7"},
    FormatCase{1234.5, "Standard", "1.234,50"},
    FormatCase{1234.5, "Fixed", "1234,50"},
    FormatCase{0.125, "Percent", "12,50%"},
    FormatCase{1234.5, "Currency", "$ 1.234,50"},
    FormatCase{rt::Currency{12345000}, "#,##0.00", "1.234,50"},
    FormatCase{"1234,5", "0.00", "1234,50"},
    FormatCase{"abc", "0.00", "abc"},
    FormatCase{rt::Variant::null(), "0.00", ""},
    FormatCase{rt::Variant(), "0.00", "0,00"},
    FormatCase{1234.5, "", "1234,5"}));

INSTANTIATE_TEST_SUITE_P(Dates, FormatTest, ::testing::Values(
    FormatCase{when(2026, 12, 14, 9, 5, 3), "dd/mm/yyyy", "14/12/2026"},
    FormatCase{when(2026, 12, 14, 9, 5, 3), "mm-dd-yyyy", "12-14-2026"},
    FormatCase{when(2026, 12, 14, 9, 5, 3), "hh:nn:ss", "09:05:03"},
    FormatCase{when(2026, 12, 14, 9, 5, 3), "hh:mm", "09:05"},
    FormatCase{when(2026, 12, 14, 9, 5, 3), "dd/mm/yy hh:mm", "14/12/26 09:05"},
    FormatCase{when(2026, 12, 14, 19, 42, 5), "dd/mm/yyyy hh:mm:ss", "14/12/2026 19:42:05"},
    FormatCase{when(2026, 2, 4), "yyyy-MM-dd", "2026-02-04"},
    FormatCase{when(2026, 2, 4), "d/m/yy", "4/2/26"},
    FormatCase{when(2026, 12, 14, 21, 5), "hh:mm AM/PM", "09:05 PM"},
    FormatCase{when(2026, 12, 14, 0, 5), "h:nn am/pm", "12:05 am"},
    FormatCase{when(2026, 12, 14), "dddd d \"de\" mmmm", "lunes 14 de diciembre"},
    FormatCase{when(2026, 12, 14), "ddd dd-mmm", "lun 14-dic"},
    FormatCase{when(2026, 12, 14), "Short Date", "14/12/2026"},
    FormatCase{when(2026, 12, 14, 9, 5, 3), "General Date", "14/12/2026 09:05:03"},
    FormatCase{when(2026, 12, 14, 9, 5, 3), "Short Time", "09:05"},
    FormatCase{when(2026, 12, 14, 23, 59, 59), "dd/mm/yyyy hh:nn:ss", "14/12/2026 23:59:59"},
    FormatCase{rt::Variant(46370.5), "dd/mm/yyyy hh:nn", "14/12/2026 12:00"},
    FormatCase{"14/12/2026", "yyyy-mm-dd", "2026-12-14"},
    FormatCase{"no es fecha", "dd/mm/yyyy", "no es fecha"},
    FormatCase{when(1899, 12, 29, 6, 0), "dd/mm/yyyy hh:nn", "29/12/1899 06:00"}));

TEST(Format, FollowsTheSessionSettings) {
    rt::Locale l;
    l.decimalSeparator = QLatin1Char('.');
    l.thousandsSeparator = QLatin1Char(',');
    l.dateSeparator = QLatin1Char('-');
    l.shortDatePattern = QStringLiteral("mm/dd/yyyy");
    rt::ScopedLocale guard(l);
    EXPECT_EQ(rt::Format(1234.5, QStringLiteral("#,##0.00")), QStringLiteral("1,234.50"));
    EXPECT_EQ(rt::Format(when(2026, 12, 14), QStringLiteral("dd/mm/yyyy")), QStringLiteral("14-12-2026"));
    EXPECT_EQ(rt::CStr(when(2026, 12, 14)), QStringLiteral("12-14-2026"));
    EXPECT_EQ(rt::CStr(1234.5), QStringLiteral("1234.5"));
}

TEST(CStr, RegionalForms) {
    EXPECT_EQ(rt::CStr(1234.5), QStringLiteral("1234,5"));
    EXPECT_EQ(rt::CStr(1e20), QStringLiteral("1E+20"));
    EXPECT_EQ(rt::CStr(0.1 + 0.2), QStringLiteral("0,3"));
    EXPECT_EQ(rt::CStr(-7), QStringLiteral("-7"));
    EXPECT_EQ(rt::CStr(rt::Currency{125000}), QStringLiteral("12,5"));
    EXPECT_EQ(rt::CStr(when(2026, 12, 14, 9, 5, 3)), QStringLiteral("14/12/2026 09:05:03"));
    EXPECT_EQ(rt::CStr(when(2026, 12, 14)), QStringLiteral("14/12/2026"));
    EXPECT_EQ(rt::CStr(rt::Date{0.5}), QStringLiteral("12:00:00"));
    EXPECT_EQ(rt::CStr(rt::Variant()), QString());
    EXPECT_THROW(rt::CStr(rt::Variant::null()), rt::RuntimeError);
}

// CStr writes the usual date and time form directly; it must give exactly
// what the patterns give, a time that rounds up to the next day included.
TEST(CStr, UsualDateFormIsThePatternsForm) {
    const double serials[] = {45726.0,          45726.5,        45726.999994,  45726.9999999, 45726.0000057,
                              -1.25,            -45726.75,      0.0,           0.25,          0.99999999,
                              2958465.99998,    1.0 / 86400.0,  45726.604166666664};
    rt::Locale puntos;
    puntos.dateSeparator = QLatin1Char('.');
    puntos.timeSeparator = QLatin1Char('.');
    for (const rt::Locale& l : {rt::Locale(), puntos}) {
        rt::ScopedLocale guard(l);
        for (double s : serials) {
            const rt::Variant v{rt::Date{s}};
            const double entera = std::trunc(s);
            const bool hora = std::fabs(s - entera) * 86400.0 >= 0.5;
            QString esperado;
            if (entera != 0.0 || !hora) esperado = rt::Format(v, QStringLiteral("dd/mm/yyyy"));
            if (hora) esperado += (esperado.isEmpty() ? QString() : QStringLiteral(" ")) + rt::Format(v, QStringLiteral("hh:nn:ss"));
            EXPECT_EQ(rt::CStr(v), esperado) << s;
        }
    }
}

TEST(FormatNumber, RegionalDefaults) {
    EXPECT_EQ(rt::FormatNumber(1234.567), QStringLiteral("1.234,57"));
    EXPECT_EQ(rt::FormatNumber(-1234.5, 0), QStringLiteral("-1.235"));
    EXPECT_EQ(rt::FormatNumber(0.5, 2, false), QStringLiteral(",50"));
    EXPECT_EQ(rt::FormatNumber(-1234.5, 2, true, true), QStringLiteral("(1.234,50)"));
    EXPECT_EQ(rt::FormatNumber(1234.5, 1, true, false, false), QStringLiteral("1234,5"));
}

}  // namespace
