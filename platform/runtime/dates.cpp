/*
 * Converts between date serials, Qt dates and text, and builds serials from parts. Whole days are
 * counted from kEpoch, and the time of day is added to that count or, before the epoch, subtracted
 * from it. Conversions to Qt pass through a small per-thread cache, because building a local
 * date-time is costly. Parsing tries the text as a time alone first, then as a date with an
 * optional time after the first blank.
 */
#include "platform/runtime/dates.h"

#include "platform/runtime/err.h"
#include "platform/runtime/locale.h"

#include <QRegularExpression>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace rt {

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;

int windowYear(int y) { return y < 30 ? 2000 + y : y < 100 ? 1900 + y : y; }
}  // namespace

Date DateSerialFrom(const QDate& date) { return Date{double(kEpoch.daysTo(date))}; }

Date DateSerialFrom(const QDateTime& dateTime) {
    double days = double(kEpoch.daysTo(dateTime.date()));
    double frac = dateTime.time().msecsSinceStartOfDay() / kMsPerDay;
    // The fraction moves away from zero, so 06:00 on the day before the epoch is -1 - 0.25 =
    // -1.25; adding it would give -0.75, which reads as a time on the epoch day.
    return Date{days < 0 ? days - frac : days + frac};
}

namespace {

QDateTime buildLocal(Date date) {
    double whole = std::trunc(date.serial);
    qint64 ms = std::llround(std::fabs(date.serial - whole) * kMsPerDay);
    QDate d = kEpoch.addDays(qint64(whole));
    // Rounding can reach a full day: a fraction of 0.999999999999 gives 86400000 ms, which is no
    // valid time of day, so it becomes midnight of the next day.
    if (ms >= qint64(kMsPerDay)) {
        d = d.addDays(1);
        ms -= qint64(kMsPerDay);
    }
    return QDateTime(d, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

// A local date-time asks the C library for the time zone on every build,
// which looks at the zone file each time. The dates a run converts over and
// over (the few days of a file's records) are kept, per thread, for at most
// a second, and forgotten at once when TZ changes: a change of the zone is
// seen as soon as before, give or take that second.
class LocalDates {
public:
    QDateTime get(Date date) {
        refresh();
        std::uint64_t bits = 0;
        std::memcpy(&bits, &date.serial, sizeof bits);
        // The shift leaves 6 bits, 0 to 63, so it must change along with kEntries. Two serials
        // that share a slot simply replace each other, as the full bits are compared below.
        Entry& e = entries_[(bits * 0x9E3779B97F4A7C15ull) >> 58];  // 64 slots by the high bits of the product
        if (e.generation != generation_ || e.bits != bits) {
            e.value = buildLocal(date);
            e.bits = bits;
            e.generation = generation_;
        }
        return e.value;
    }

private:
    static constexpr std::size_t kEntries = 64;  // as the slot formula above picks
    struct Entry {
        std::uint64_t bits = 0;
        // Starts at 0 while generation_ starts at 1, so an unused slot is not taken for serial
        // 0.0, whose bits are also all zero.
        std::uint64_t generation = 0;
        QDateTime value;
    };
    void refresh() {
        const auto now = std::chrono::steady_clock::now();
        const char* tz = std::getenv("TZ");
        // An unset TZ and an empty one are told apart, since the C library treats them
        // differently: the system's zone for the first, UTC for the second.
        const bool sameZone = (tz == nullptr) == !hasTz_ && (!tz || tz_ == tz);
        if (sameZone && now - since_ < std::chrono::seconds(1)) return;
        // Raising the generation makes all the entries stale at once, without clearing them.
        ++generation_;
        // Marks the last renewal, not the last use, so a date asked for constantly is still
        // rebuilt after a second.
        since_ = now;
        hasTz_ = tz != nullptr;
        tz_ = tz ? tz : "";
    }
    Entry entries_[kEntries];
    std::uint64_t generation_ = 1;
    std::chrono::steady_clock::time_point since_{};
    bool hasTz_ = false;
    std::string tz_;
};

}  // namespace

QDateTime ToQDateTime(Date date) {
    // One cache for each thread, so it needs no lock.
    thread_local LocalDates dates;
    return dates.get(date);
}

QDate ToQDate(Date date) { return ToQDateTime(date).date(); }

Date DateSerial(int year, int month, int day) {
    long long y = (year >= 0 && year < 100) ? windowYear(year) : year;
    // Counts months from year 0 with January as 0, so a month out of range carries into the year:
    // 2024 with month 0 gives 24287, which is year 2023 and m2 = 12, December.
    long long total = y * 12 + (month - 1);
    long long y2 = total >= 0 ? total / 12 : -((-total + 11) / 12);
    int m2 = int(total - y2 * 12) + 1;
    if (y2 < 100 || y2 > 9999) Raise(errInvalidCall);
    QDate first(int(y2), m2, 1);
    QDate d = first.addDays(qint64(day) - 1);
    // Tested again because the day can leave the range by itself: day 32 of December 9999 falls in
    // year 10000.
    if (d.year() < 100 || d.year() > 9999) Raise(errInvalidCall);
    return DateSerialFrom(d);
}

Date TimeSerial(int hours, int minutes, int seconds) {
    // Computed in double, so large arguments do not overflow an int; 25 hours gives about 1.0417,
    // a whole day and one hour.
    double secs = double(hours) * 3600.0 + double(minutes) * 60.0 + double(seconds);
    return Date{secs / 86400.0};
}

namespace {

bool parseTime(const QString& text, double* fraction) {
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*(a\\.?\\s*m\\.?|p\\.?\\s*m\\.?)?$"),
        QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch()) return false;
    int h = m.captured(1).toInt(), mi = m.captured(2).toInt(), s = m.captured(3).toInt();
    QString ampm = m.captured(4).toLower();
    if (!ampm.isEmpty()) {
        if (h < 1 || h > 12) return false;
        bool pm = ampm.startsWith(QLatin1Char('p'));
        // On the 12-hour clock 12 stands for 0: 12 a.m. becomes 0 and 12 p.m. becomes 12.
        h = h % 12 + (pm ? 12 : 0);
    }
    if (h > 23 || mi > 59 || s > 59) return false;
    *fraction = (h * 3600 + mi * 60 + s) / 86400.0;
    return true;
}

bool parseDatePart(const QString& text, QDate* out) {
    static const QRegularExpression sep(QStringLiteral("[/.\\-]"));
    const QStringList parts = text.split(sep);
    if (parts.size() < 2 || parts.size() > 3) return false;
    for (const QString& p : parts) {
        if (p.isEmpty() || p.size() > 4) return false;
        for (QChar c : p)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    }
    int d = 0, m = 0, y = 0;
    if (parts.size() == 3 && parts[0].size() == 4) {
        y = parts[0].toInt(); m = parts[1].toInt(); d = parts[2].toInt();
    } else {
        const QString order = locale().shortDateOrder();
        QString ord = order;
        // Without the year the order lines up with the two parts: DMY becomes DM, so in "5/3" the
        // first is the day.
        if (parts.size() == 2) ord.remove(QLatin1Char('Y'));
        for (int i = 0; i < parts.size(); ++i) {
            int v = parts[i].toInt();
            if (ord[i] == QLatin1Char('D')) d = v;
            else if (ord[i] == QLatin1Char('M')) m = v;
            else y = parts[i].size() <= 2 ? windowYear(v) : v;
        }
        if (parts.size() == 2) y = QDate::currentDate().year();
    }
    QDate date(y, m, d);
    // QDate accepts years below 100, which a four-digit part such as "0050" can still give, as
    // only one or two digits go through windowYear.
    if (!date.isValid() || y < 100) return false;
    *out = date;
    return true;
}

}  // namespace

Date ParseDate(const QString& text, bool* ok) {
    if (ok) *ok = false;
    QString s = text.trimmed();
    if (s.isEmpty()) return Date{};
    double frac = 0.0;
    // Must come before the split at the blank: in "10:30 p.m." the blank belongs to the time, and
    // "10:30" would be refused as a date.
    if (parseTime(s, &frac)) {
        if (ok) *ok = true;
        return Date{frac};
    }
    int blank = s.indexOf(QLatin1Char(' '));
    QString datePart = blank < 0 ? s : s.left(blank);
    QString timePart = blank < 0 ? QString() : s.mid(blank + 1).trimmed();
    QDate d;
    if (!parseDatePart(datePart, &d)) return Date{};
    if (!timePart.isEmpty() && !parseTime(timePart, &frac)) return Date{};
    if (ok) *ok = true;
    double days = DateSerialFrom(d).serial;
    return Date{days < 0 ? days - frac : days + frac};
}

bool IsDate(const QString& text) {
    bool ok = false;
    ParseDate(text, &ok);
    return ok;
}

}  // namespace rt
