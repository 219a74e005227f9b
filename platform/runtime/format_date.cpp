// Date and time patterns of Format.
#include "platform/runtime/dates.h"
#include "platform/runtime/format_internal.h"
#include "platform/runtime/locale.h"

#include <QDate>
#include <QList>
#include <cmath>

namespace rt::fmt {

namespace {

enum class D { Literal, Day, Month, Year, Hour, Minute, Second, Quarter, Weekday, Week, General, LongTime, AmPm };
struct Token {
    D kind;
    int count = 0;
    QString text;  // literal text, or the AM/PM form as written
};

bool startsWithCI(const QString& s, int i, const char* what) {
    return s.mid(i, int(qstrlen(what))).compare(QLatin1String(what), Qt::CaseInsensitive) == 0;
}

QList<Token> tokenize(const QString& p) {
    const Locale& loc = locale();
    QList<Token> toks;
    for (int i = 0; i < p.size();) {
        QChar c = p[i];
        QChar l = c.toLower();
        auto run = [&](QChar ch) {
            int n = 0;
            while (i + n < p.size() && p[i + n].toLower() == ch) ++n;
            return n;
        };
        if (c == QLatin1Char('"')) {
            int j = p.indexOf(QLatin1Char('"'), i + 1);
            if (j < 0) j = p.size();
            toks.append({D::Literal, 0, p.mid(i + 1, j - i - 1)});
            i = j + 1;
        } else if (c == QLatin1Char('\\') && i + 1 < p.size()) {
            toks.append({D::Literal, 0, QString(p[i + 1])});
            i += 2;
        } else if (startsWithCI(p, i, "AM/PM") || startsWithCI(p, i, "A/P") || startsWithCI(p, i, "AMPM")) {
            int n = startsWithCI(p, i, "AM/PM") ? 5 : startsWithCI(p, i, "AMPM") ? 4 : 3;
            toks.append({D::AmPm, n, p.mid(i, n)});
            i += n;
        } else if (c == QLatin1Char('/')) {
            toks.append({D::Literal, 0, QString(loc.dateSeparator)});
            ++i;
        } else if (c == QLatin1Char(':')) {
            toks.append({D::Literal, 0, QString(loc.timeSeparator)});
            ++i;
        } else if (l == QLatin1Char('d') || l == QLatin1Char('m') || l == QLatin1Char('y') || l == QLatin1Char('h') ||
                   l == QLatin1Char('n') || l == QLatin1Char('s') || l == QLatin1Char('q') || l == QLatin1Char('w') ||
                   l == QLatin1Char('c') || l == QLatin1Char('t')) {
            int n = run(l);
            D kind = l == QLatin1Char('d') ? D::Day : l == QLatin1Char('m') ? D::Month : l == QLatin1Char('y') ? D::Year
                   : l == QLatin1Char('h') ? D::Hour : l == QLatin1Char('n') ? D::Minute : l == QLatin1Char('s') ? D::Second
                   : l == QLatin1Char('q') ? D::Quarter : l == QLatin1Char('w') ? D::Week : l == QLatin1Char('c') ? D::General
                   : D::LongTime;
            if (kind == D::Week && n == 1) kind = D::Weekday;
            if (kind == D::LongTime && n < 5) {
                toks.append({D::Literal, 0, p.mid(i, n)});
            } else {
                toks.append({kind, n, {}});
            }
            i += n;
        } else {
            toks.append({D::Literal, 0, QString(c)});
            ++i;
        }
    }
    // m or mm after h or hh means minutes.
    D prev = D::Literal;
    for (Token& t : toks) {
        if (t.kind == D::Literal) continue;
        if (t.kind == D::Month && t.count <= 2 && prev == D::Hour) t.kind = D::Minute;
        prev = t.kind;
    }
    return toks;
}

QString two(int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); }

}  // namespace

bool isDatePattern(const QString& pattern) {
    bool quoted = false;
    bool dateLetter = false;
    for (int i = 0; i < pattern.size(); ++i) {
        QChar c = pattern[i];
        if (c == QLatin1Char('"')) { quoted = !quoted; continue; }
        if (quoted) continue;
        if (c == QLatin1Char('\\')) { ++i; continue; }
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) return false;
        QChar l = c.toLower();
        if (QStringLiteral("dmyhnsqwc").contains(l)) dateLetter = true;
        if (startsWithCI(pattern, i, "ttttt")) dateLetter = true;
    }
    return dateLetter;
}

QString formatDatePattern(double serial, const QString& pattern) {
    const Locale& loc = locale();
    QDateTime dt = ToQDateTime(Date{serial});
    // To the nearest second, as the language shows times.
    qint64 ms = dt.time().msecsSinceStartOfDay();
    if (ms % 1000 >= 500) dt = dt.addMSecs(1000 - ms % 1000);
    else dt = dt.addMSecs(-(ms % 1000));
    const QDate d = dt.date();
    const QTime t = dt.time();
    const QList<Token> toks = tokenize(pattern);
    bool twelve = false;
    for (const Token& tk : toks)
        if (tk.kind == D::AmPm) twelve = true;

    QString out;
    for (const Token& tk : toks) {
        switch (tk.kind) {
        case D::Literal: out += tk.text; break;
        case D::Day:
            if (tk.count == 1) out += QString::number(d.day());
            else if (tk.count == 2) out += two(d.day());
            else if (tk.count == 3) out += loc.dayAbbrevs.value(d.dayOfWeek() % 7);
            else if (tk.count == 4) out += loc.dayNames.value(d.dayOfWeek() % 7);
            else if (tk.count == 5) out += formatDatePattern(std::trunc(serial), loc.shortDatePattern);
            else out += formatDatePattern(std::trunc(serial), loc.longDatePattern);
            break;
        case D::Month:
            if (tk.count == 1) out += QString::number(d.month());
            else if (tk.count == 2) out += two(d.month());
            else if (tk.count == 3) out += loc.monthAbbrevs.value(d.month() - 1);
            else out += loc.monthNames.value(d.month() - 1);
            break;
        case D::Year:
            if (tk.count == 1) out += QString::number(d.dayOfYear());
            else if (tk.count == 2) out += two(d.year() % 100);
            else out += QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
            break;
        case D::Hour: {
            int h = t.hour();
            if (twelve) h = h % 12 == 0 ? 12 : h % 12;
            out += tk.count == 1 ? QString::number(h) : two(h);
            break;
        }
        case D::Minute: out += tk.count == 1 ? QString::number(t.minute()) : two(t.minute()); break;
        case D::Second: out += tk.count == 1 ? QString::number(t.second()) : two(t.second()); break;
        case D::Quarter: out += QString::number((d.month() - 1) / 3 + 1); break;
        case D::Weekday: out += QString::number(d.dayOfWeek() % 7 + 1); break;
        case D::Week: out += QString::number(d.weekNumber()); break;
        case D::General: out += generalDate(serial); break;
        case D::LongTime: out += formatDatePattern(serial - std::trunc(serial), loc.longTimePattern); break;
        case D::AmPm: {
            bool pm = t.hour() >= 12;
            if (tk.count == 4) {
                out += pm ? loc.pmDesignator : loc.amDesignator;
            } else {
                // The case of each letter as written: "AM/PM", "am/pm", "A/P", "a/p".
                QString form = tk.count == 5 ? (pm ? tk.text.mid(3, 2) : tk.text.left(2))
                                             : (pm ? tk.text.mid(2, 1) : tk.text.left(1));
                out += form;
            }
            break;
        }
        }
    }
    return out;
}

namespace {

// The usual short date "dd/mm/yyyy" and long time "hh:nn:ss" written digit
// by digit, with the same rounding as formatDatePattern: every date a list
// shows goes through CStr, and walking the patterns costs far more than the
// value. False (nothing written) for other patterns and years beyond 1..9999.
bool usualDateTime(double serial, bool withDate, bool withTime, const Locale& loc, QString& out) {
    if (loc.shortDatePattern != QLatin1String("dd/mm/yyyy") || loc.longTimePattern != QLatin1String("hh:nn:ss"))
        return false;
    const double whole = std::trunc(serial);
    qint64 ms = std::llround(std::fabs(serial - whole) * 86400000.0);
    qint64 days = qint64(whole);
    // To the nearest second, as the language shows times.
    qint64 secs = (ms + 500) / 1000;
    if (secs >= 86400) {
        ++days;
        secs -= 86400;
    }
    int year = 0, month = 0, day = 0;
    QDate(1899, 12, 30).addDays(days).getDate(&year, &month, &day);
    if (withDate && (year < 1 || year > 9999)) return false;
    char16_t buf[19];
    int n = 0;
    auto digits = [&](int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10) buf[n + i] = char16_t(u'0' + value % 10);
        n += width;
    };
    if (withDate) {
        digits(day, 2);
        buf[n++] = loc.dateSeparator.unicode();
        digits(month, 2);
        buf[n++] = loc.dateSeparator.unicode();
        digits(year, 4);
    }
    if (withTime) {
        if (withDate) buf[n++] = u' ';
        digits(int(secs / 3600), 2);
        buf[n++] = loc.timeSeparator.unicode();
        digits(int(secs / 60 % 60), 2);
        buf[n++] = loc.timeSeparator.unicode();
        digits(int(secs % 60), 2);
    }
    out = QString(reinterpret_cast<const QChar*>(buf), n);
    return true;
}

}  // namespace

QString generalDate(double serial) {
    const Locale& loc = locale();
    const double whole = std::trunc(serial);
    const bool hasTime = std::fabs(serial - whole) * 86400.0 >= 0.5;
    QString usual;
    if (usualDateTime(serial, whole != 0.0 || !hasTime, hasTime, loc, usual)) return usual;
    if (whole == 0.0 && hasTime) return formatDatePattern(serial, loc.longTimePattern);
    QString s = formatDatePattern(serial, loc.shortDatePattern);
    if (hasTime) s += QLatin1Char(' ') + formatDatePattern(serial, loc.longTimePattern);
    return s;
}

}  // namespace rt::fmt
