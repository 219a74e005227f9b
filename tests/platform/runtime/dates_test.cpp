/*
 * Checks dates held as a double whose whole part counts days from 30 December 1899 and whose
 * fraction is the time of day. Known values are converted between this serial and Qt's types, then
 * the tests go through time zone changes, the text of a value, building from parts and parsing.
 * The time zone test alters the TZ variable of the whole process and puts it back at its end.
 */
#include "platform/runtime/dates.h"
#include "platform/runtime/err.h"
#include "platform/runtime/locale.h"

#include <gtest/gtest.h>

namespace {

TEST(DateSerial, KnownDays) {
    EXPECT_EQ(rt::DateSerialFrom(QDate(1899, 12, 30)).serial, 0.0);
    EXPECT_EQ(rt::DateSerialFrom(QDate(1900, 1, 1)).serial, 2.0);
    EXPECT_EQ(rt::DateSerialFrom(QDate(1899, 12, 29)).serial, -1.0);
    EXPECT_EQ(rt::DateSerialFrom(QDate(2026, 12, 14)).serial, 46370.0);
    EXPECT_EQ(rt::ToQDate(rt::Date{2.0}), QDate(1900, 1, 1));
}

TEST(DateSerial, TimesAreTheFraction) {
    EXPECT_DOUBLE_EQ(rt::DateSerialFrom(QDateTime(QDate(1899, 12, 30), QTime(6, 0))).serial, 0.25);
    EXPECT_DOUBLE_EQ(rt::DateSerialFrom(QDateTime(QDate(2026, 12, 14), QTime(18, 0))).serial, 46370.75);
    // Before the epoch the fraction still counts forward from midnight.
    EXPECT_DOUBLE_EQ(rt::DateSerialFrom(QDateTime(QDate(1899, 12, 29), QTime(6, 0))).serial, -1.25);
    // The sign belongs to the day only: -1.25 is day -1 plus a quarter day forward, 06:00 on the
    // 29th, not 18:00 on the 28th as plain arithmetic would give.
    EXPECT_EQ(rt::ToQDateTime(rt::Date{-1.25}), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    EXPECT_EQ(rt::ToQDateTime(rt::Date{0.5}), QDateTime(QDate(1899, 12, 30), QTime(12, 0)));
}

// A millisecond is 1/86400000 of a day, which a double cannot hold exactly, so a conversion back
// that cut the fraction instead of rounding could land one millisecond early.
TEST(DateSerial, RoundTripsToTheMillisecond) {
    const QDateTime cases[] = {
        QDateTime(QDate(2026, 12, 14), QTime(9, 5, 3)),
        QDateTime(QDate(2000, 2, 29), QTime(23, 59, 59, 999)),
        QDateTime(QDate(1899, 12, 30), QTime(0, 0, 0, 1)),
        QDateTime(QDate(1850, 6, 1), QTime(13, 30)),
        QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)),
    };
    for (const QDateTime& dt : cases)
        EXPECT_EQ(rt::ToQDateTime(rt::DateSerialFrom(dt)), dt) << dt.toString(Qt::ISODateWithMs).toStdString();
}

// A date converted again right after the time zone changed is local time of
// the new zone, not a value kept from before the change.
TEST(DateSerial, LocalTimeFollowsAChangeOfTimeZone) {
    const QByteArray antes = qgetenv("TZ");
    // qgetenv gives an empty array both for an unset and for an empty variable, so this flag
    // decides between restoring and unsetting at the end.
    const bool habia = qEnvironmentVariableIsSet("TZ");
    const rt::Date d{46370.75};  // 2026-12-14 18:00
    qputenv("TZ", "UTC0");
    const qint64 utc = rt::ToQDateTime(d).toMSecsSinceEpoch();
    // Converting twice in one zone gives a kept result the chance to be reused before the zone
    // changes.
    EXPECT_EQ(rt::ToQDateTime(d).toMSecsSinceEpoch(), utc);
    qputenv("TZ", "ART3");
    // ART3 is three hours behind UTC, so 18:00 there is 21:00 UTC.
    EXPECT_EQ(rt::ToQDateTime(d).toMSecsSinceEpoch(), utc + 3 * 3600 * 1000);
    EXPECT_EQ(rt::ToQDateTime(d), QDateTime(QDate(2026, 12, 14), QTime(18, 0)));
    // 02:30 of the day summer time starts: an ordinary hour in one zone, in
    // the skipped hour of the other.
    const QDate dia(2026, 3, 8);
    const rt::Date salto = rt::DateSerialFrom(QDateTime(dia, QTime(2, 30)));
    qputenv("TZ", "UTC0");
    EXPECT_EQ(rt::ToQDateTime(salto).time(), QTime(2, 30));
    // Summer time starts here on the second Sunday of March, the 8th in 2026, when clocks go from
    // 02:00 to 03:00, so 02:30 does not exist. The expected values come from a QDateTime built
    // under the same zone, whatever Qt makes of that hour.
    qputenv("TZ", "EST5EDT,M3.2.0,M11.1.0");
    const QDateTime nuevo = QDateTime(dia, QTime(2, 30));
    EXPECT_EQ(rt::ToQDateTime(salto).isValid(), nuevo.isValid());
    EXPECT_EQ(rt::ToQDateTime(salto).time(), nuevo.time());
    EXPECT_EQ(rt::ToQDateTime(salto).isDaylightTime(), nuevo.isDaylightTime());
    if (habia) qputenv("TZ", antes);
    else qunsetenv("TZ");
}

// The text of a date value: "dd/MM/yyyy", and " HH:mm:ss" to the nearest
// second when there is a time; years outside four digits as printf writes them.
TEST(DateSerial, TextOfADateValue) {
    const struct {
        double serial;
        const char* texto;
    } casos[] = {
        {46370.0, "14/12/2026"},
        {46370.75, "14/12/2026 18:00:00"},
        {46370.0 + 1.0 / 86400.0 * 3661, "14/12/2026 01:01:01"},
        {46370.0 + 0.4 / 86400.0, "14/12/2026"},             // under half a second: no time
        {46370.0 + 86399.6 / 86400.0, "14/12/2026 00:00:00"},  // rounds up to the next midnight, same day shown
        {-1.25, "29/12/1899 06:00:00"},
        {-657434.0, "01/01/0100"},
        {2958465.0, "31/12/9999"},
        {-700000.0, "18/06/-018"},
    };
    for (const auto& c : casos) EXPECT_EQ(rt::Variant(rt::Date{c.serial}).toString(), QString::fromLatin1(c.texto)) << c.serial;
}

TEST(DateSerial, BuildsFromPartsWithRollOver) {
    // Month 13 is January of the next year, month 0 the December before, and day 0 the last day of
    // the previous month.
    EXPECT_EQ(rt::ToQDate(rt::DateSerial(2026, 13, 1)), QDate(2027, 1, 1));
    EXPECT_EQ(rt::ToQDate(rt::DateSerial(2026, 3, 0)), QDate(2026, 2, 28));
    EXPECT_EQ(rt::ToQDate(rt::DateSerial(2026, 0, 15)), QDate(2025, 12, 15));
    EXPECT_EQ(rt::ToQDate(rt::DateSerial(2026, -1, 1)), QDate(2025, 11, 1));
    EXPECT_EQ(rt::ToQDate(rt::DateSerial(26, 1, 1)), QDate(2026, 1, 1));
    EXPECT_EQ(rt::ToQDate(rt::DateSerial(99, 1, 1)), QDate(1999, 1, 1));
    EXPECT_THROW(rt::DateSerial(10000, 1, 1), rt::RuntimeError);
    EXPECT_DOUBLE_EQ(rt::TimeSerial(12, 0, 0).serial, 0.5);
    EXPECT_DOUBLE_EQ(rt::TimeSerial(0, 90, 0).serial, 1.5 / 24);
}

struct ParseCase {
    const char* text;
    QDateTime expected;  // invalid = not a date
};

class ParseDateTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseDateTest, RegionalDayMonthYear) {
    bool ok = false;
    rt::Date d = rt::ParseDate(QString::fromUtf8(GetParam().text), &ok);
    EXPECT_EQ(ok, GetParam().expected.isValid()) << GetParam().text;
    if (ok) {
        EXPECT_EQ(rt::ToQDateTime(d), GetParam().expected) << GetParam().text;
    }
}

// Day comes first, so 1-2-26 is 1 February, and 12/14/2026 fails for want of a fourteenth month
// instead of being read month first. A time alone falls on 30 December 1899, day zero.
INSTANTIATE_TEST_SUITE_P(Table, ParseDateTest, ::testing::Values(
    ParseCase{"14/12/2026", QDateTime(QDate(2026, 12, 14), QTime(0, 0))},
    ParseCase{"1-2-26", QDateTime(QDate(2026, 2, 1), QTime(0, 0))},
    ParseCase{"01.02.1975", QDateTime(QDate(1975, 2, 1), QTime(0, 0))},
    ParseCase{"2026-12-14", QDateTime(QDate(2026, 12, 14), QTime(0, 0))},
    ParseCase{"14/12/2026 09:05", QDateTime(QDate(2026, 12, 14), QTime(9, 5))},
    ParseCase{"14/12/2026 9:05:07 p.m.", QDateTime(QDate(2026, 12, 14), QTime(21, 5, 7))},
    ParseCase{"12:00 AM", QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
    ParseCase{"31/02/2026", QDateTime()}, ParseCase{"12/14/2026", QDateTime()},
    ParseCase{"14/12/2026 25:00", QDateTime()}, ParseCase{"abc", QDateTime()}, ParseCase{"", QDateTime()},
    ParseCase{"14/12/2026x", QDateTime()}));

TEST(ParseDate, FollowsTheRegionalOrder) {
    rt::Locale l;
    l.shortDatePattern = QStringLiteral("mm/dd/yyyy");
    // The guard needs a name: an unnamed object would be destroyed at the end of this line, before
    // the parsing below.
    rt::ScopedLocale guard(l);
    bool ok = false;
    EXPECT_EQ(rt::ToQDate(rt::ParseDate(QStringLiteral("12/14/2026"), &ok)), QDate(2026, 12, 14));
    EXPECT_TRUE(ok);
    EXPECT_FALSE(rt::IsDate(QStringLiteral("14/12/2026")));
}

}  // namespace
