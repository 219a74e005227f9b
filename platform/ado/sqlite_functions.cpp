/*
 * Gives one SQLite connection the collation and the scalar functions that translated SQL Server
 * statements call, under names SQLite lacks or in place of its own. registerExtensions hands the
 * callbacks to the engine, which then runs them while it evaluates a statement. Text arguments are
 * decoded to QString and answers go back as UTF-8. Dates are read into datetext::Parts, worked on
 * as fields or as a serial day number, and returned as canonical text or an integer. The callbacks
 * keep nothing between calls; a constant stored at registration lets one body serve several names.
 * In the functions defined here a NULL argument gives NULL.
 */
#include "platform/ado/sqlite_functions.h"

#include "platform/ado/datetext.h"

#include <QDateTime>
#include <QString>
#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <string>

namespace ado::sqlite {

namespace {

// A number arrives as the text SQLite writes for it, and NULL as an empty string. Callers
// therefore test for NULL first, or it would pass for ''.
QString textArg(sqlite3_value* v) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

// SQLITE_TRANSIENT makes the engine copy the bytes during the call, which it must, since the array
// dies when this returns.
void resultText(sqlite3_context* ctx, const QString& s) {
    QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

void resultText(sqlite3_context* ctx, const std::string& s) { sqlite3_result_text(ctx, s.data(), int(s.size()), SQLITE_TRANSIENT); }

bool anyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
    return false;
}

// ---- collation: letter case and trailing blanks ignored -------------------
int compareSsci(void*, int la, const void* pa, int lb, const void* pb) {
    // SQLite keeps an index in the order of its collation, so a change to this ordering would
    // break lookups in indexes already built with it.
    const auto* a = static_cast<const unsigned char*>(pa);
    const auto* b = static_cast<const unsigned char*>(pb);
    while (la > 0 && a[la - 1] == ' ') --la;
    while (lb > 0 && b[lb - 1] == ' ') --lb;
    int n = la < lb ? la : lb;
    for (int i = 0; i < n; ++i) {
        unsigned char ca = a[i], cb = b[i];
        // At the first byte pair with a non-ASCII byte, both whole trimmed texts are decoded and
        // compared by Qt, because one byte is only part of such a letter. Everything before that
        // pair was already equal but for case. "Ñu" and "ñU" come out equal this way.
        if ((ca | cb) & 0x80) {
            int r = QString::fromUtf8(reinterpret_cast<const char*>(a), la)
                        .compare(QString::fromUtf8(reinterpret_cast<const char*>(b), lb), Qt::CaseInsensitive);
            return r < 0 ? -1 : (r > 0 ? 1 : 0);
        }
        if (ca >= 'A' && ca <= 'Z') ca = static_cast<unsigned char>(ca + 32);
        if (cb >= 'A' && cb <= 'Z') cb = static_cast<unsigned char>(cb + 32);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    // One text is a prefix of the other, so the shorter sorts first: "ab" before "abc". "abc  "
    // and "abc" are equal, their blanks having been dropped above.
    return la == lb ? 0 : (la < lb ? -1 : 1);
}

// ---- LIKE with SQL Server patterns (% _ [set] [^set] [a-z]), case ignored --
bool likeMatch(const QChar* p, const QChar* pe, const QChar* s, const QChar* se, QChar esc) {
    // Pattern and value advance together; each branch consumes from them or settles the answer.
    while (p < pe) {
        QChar c = *p;
        // Tested before the wildcards, so that an escaped one is compared literally: with escape
        // '!', "50!%" matches only "50%". An escape that ends the pattern has nothing to protect
        // and is treated like other characters.
        if (c == esc && !esc.isNull() && p + 1 < pe) {
            if (s >= se || s->toCaseFolded() != p[1].toCaseFolded()) return false;
            p += 2;
            ++s;
            continue;
        }
        if (c == QLatin1Char('%')) {
            while (p < pe && *p == QLatin1Char('%')) ++p;
            if (p == pe) return true;
            // Tries the rest of the pattern at each remaining position. For "%ab" on "aab",
            // position 0 fails at the second character and position 1 matches. Recursion goes one
            // level deeper per run of '%', as the run was collapsed first.
            for (const QChar* t = s; t <= se; ++t)
                if (likeMatch(p, pe, t, se, esc)) return true;
            return false;
        }
        // Must come after the '%' case, which may match nothing: "abc%" accepts "abc" with the
        // value already used up.
        if (s >= se) return false;
        if (c == QLatin1Char('_')) {
            ++p;
            ++s;
            continue;
        }
        if (c == QLatin1Char('[')) {
            const QChar* q = p + 1;
            bool negate = q < pe && *q == QLatin1Char('^');
            if (negate) ++q;
            const QChar* close = q;
            while (close < pe && *close != QLatin1Char(']')) ++close;
            // Without a closing bracket the '[' is no set and falls through to the plain
            // comparison below.
            if (close < pe) {
                QChar ch = s->toCaseFolded();
                bool hit = false;
                for (const QChar* r = q; r < close; ++r) {
                    // A '-' makes a range only with a character on both sides inside the set. In
                    // "[a-]" the bound r + 2 reaches the bracket, so 'a' and '-' are both plain
                    // members.
                    if (r + 2 < close && r[1] == QLatin1Char('-')) {
                        hit = hit || (ch >= r[0].toCaseFolded() && ch <= r[2].toCaseFolded());
                        r += 2;
                    } else {
                        hit = hit || ch == r->toCaseFolded();
                    }
                }
                // Fails when a plain set was missed (false, false) or a negated one was hit (true,
                // true).
                if (hit == negate) return false;
                p = close + 1;
                ++s;
                continue;
            }
        }
        if (c.toCaseFolded() != s->toCaseFolded()) return false;
        ++p;
        ++s;
    }
    // The pattern is used up, so the value must be too: "ab" does not match "abc".
    return s == se;
}

// SQLite turns "value LIKE pattern" into like(pattern, value), so the pattern is the first
// argument.
void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    QString pattern = textArg(argv[0]), value = textArg(argv[1]);
    // Stays null when no ESCAPE is given, which likeMatch takes as having no escape character.
    QChar esc;
    if (argc == 3) {
        QString e = textArg(argv[2]);
        if (e.size() != 1) return sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
        esc = e[0];
    }
    sqlite3_result_int(ctx, likeMatch(pattern.constData(), pattern.constData() + pattern.size(), value.constData(),
                                      value.constData() + value.size(), esc));
}

// ---- text functions -----------------------------------------------------
void fnLen(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const auto* t = sqlite3_value_text(argv[0]);
    int n = sqlite3_value_bytes(argv[0]);
    while (n > 0 && t[n - 1] == ' ') --n;
    // Counts characters, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx). "año  " is 6
    // bytes, 4 once the blanks are dropped, and 3 characters.
    long chars = 0;
    for (int i = 0; i < n; ++i) chars += (t[i] & 0xC0) != 0x80;
    sqlite3_result_int64(ctx, chars);
}

void fnCharindex(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    QString needle = textArg(argv[0]), hay = textArg(argv[1]);
    // SQL positions start at 1 and Qt's at 0. A start of 3 becomes 2, and zero or a negative start
    // searches from the beginning.
    qsizetype from = argc > 2 ? qMax<qsizetype>(0, sqlite3_value_int64(argv[2]) - 1) : 0;
    if (needle.isEmpty()) return sqlite3_result_int(ctx, 0);
    // The + 1 restores the SQL position and also turns Qt's -1 for not found into 0.
    sqlite3_result_int64(ctx, hay.indexOf(needle, from, Qt::CaseInsensitive) + 1);
}

// Replaces SQLite's own upper, which changes only ASCII letters; Qt also turns 'ñ' into 'Ñ'.
void fnUpper(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    resultText(ctx, textArg(argv[0]).toUpper());
}

void fnLower(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    resultText(ctx, textArg(argv[0]).toLower());
}

void fnLeftRight(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    QString s = textArg(argv[0]);
    // Qt returns the whole string for a negative length, so it is raised to 0 to give an empty
    // one.
    qsizetype n = qMax<qsizetype>(0, sqlite3_value_int64(argv[1]));
    bool left = sqlite3_user_data(ctx) != nullptr;
    resultText(ctx, left ? s.left(n) : s.right(n));
}

void fnReplicate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    resultText(ctx, textArg(argv[0]).repeated(qMax<qsizetype>(0, sqlite3_value_int64(argv[1]))));
}

void fnSpace(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    // Clamped before the cast, since -1 as a size_t would be an enormous length.
    resultText(ctx, std::string(size_t(qMax<sqlite3_int64>(0, sqlite3_value_int64(argv[0]))), ' '));
}

// ---- dates --------------------------------------------------------------
// A date argument: stored text, or a number of days since 1900-01-01.
bool dateArg(sqlite3_value* v, datetext::Parts& p) {
    // Returns false for NULL, a blob or text that does not parse, and the callers turn that into
    // NULL rather than an error.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    // Serial 2 is 1900-01-01, hence the + 2: the number 0 gives that day, and 1.5 gives noon of
    // 1900-01-02.
    case SQLITE_FLOAT: p = datetext::fromSerial(sqlite3_value_double(v) + 2.0); return true;
    case SQLITE_TEXT: {
        std::string_view s(reinterpret_cast<const char*>(sqlite3_value_text(v)), size_t(sqlite3_value_bytes(v)));
        return datetext::parseAny(s, p);
    }
    default: return false;
    }
}

void fnGetdate(sqlite3_context* ctx, int, sqlite3_value**) {
    QDateTime now = QDateTime::currentDateTime();
    datetext::Parts p{now.date().year(), now.date().month(), now.date().day(), now.time().hour(), now.time().minute(),
                      now.time().second(), now.time().msec()};
    resultText(ctx, datetext::canonical(p));
}

void fnSoloFecha(sqlite3_context* ctx, int, sqlite3_value** argv) {
    datetext::Parts p;
    if (!dateArg(argv[0], p)) return sqlite3_result_null(ctx);
    p.hour = p.minute = p.second = p.msec = 0;
    resultText(ctx, datetext::canonical(p));
}

void fnDatePart(sqlite3_context* ctx, int, sqlite3_value** argv) {
    datetext::Parts p;
    if (!dateArg(argv[0], p)) return sqlite3_result_null(ctx);
    // The number stored at registration picks the field: 0 the year, 1 the month, otherwise the
    // day.
    auto which = reinterpret_cast<std::intptr_t>(sqlite3_user_data(ctx));
    sqlite3_result_int(ctx, which == 0 ? p.year : which == 1 ? p.month : p.day);
}

// Bad stands for a name unitOf does not know; the callers report it as an SQL error.
enum class Unit { Year, Quarter, Month, DayOfYear, Day, Week, WeekDay, Hour, Minute, Second, Millisecond, Bad };

// Letter case and outer blanks are ignored. Short forms are easily confused: "m" is month while
// "n" and "mi" are minute, and "y" is day of year, not year.
Unit unitOf(sqlite3_value* v) {
    QString u = textArg(v).trimmed().toLower();
    if (u == "year" || u == "yy" || u == "yyyy") return Unit::Year;
    if (u == "quarter" || u == "qq" || u == "q") return Unit::Quarter;
    if (u == "month" || u == "mm" || u == "m") return Unit::Month;
    if (u == "dayofyear" || u == "dy" || u == "y") return Unit::DayOfYear;
    if (u == "day" || u == "dd" || u == "d") return Unit::Day;
    if (u == "week" || u == "wk" || u == "ww") return Unit::Week;
    if (u == "weekday" || u == "dw" || u == "w") return Unit::WeekDay;
    if (u == "hour" || u == "hh") return Unit::Hour;
    if (u == "minute" || u == "mi" || u == "n") return Unit::Minute;
    if (u == "second" || u == "ss" || u == "s") return Unit::Second;
    if (u == "millisecond" || u == "ms") return Unit::Millisecond;
    return Unit::Bad;
}

void fnDateAdd(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    datetext::Parts p;
    if (anyNull(argc, argv) || !dateArg(argv[2], p)) return sqlite3_result_null(ctx);
    long long n = sqlite3_value_int64(argv[1]);
    Unit u = unitOf(argv[0]);
    if (u == Unit::Year || u == Unit::Quarter || u == Unit::Month) {
        // Months are counted from year 0 so that carrying into the year is plain division. 2024-01
        // less one month is 24288 - 1 = 24287, which gives year 2023 and remainder 11, December.
        long long months = p.year * 12LL + (p.month - 1) + n * (u == Unit::Year ? 12 : u == Unit::Quarter ? 3 : 1);
        p.year = int(months / 12);
        // The day may not exist in the new month, so it is lowered until the date is valid:
        // 2024-01-31 plus one month ends on 2024-02-29. The limit of 28 ends the loop even if the
        // date is invalid for another reason.
        p.month = int(months % 12) + 1;
        while (!datetext::valid(p) && p.day > 28) --p.day;
        return resultText(ctx, datetext::canonical(p));
    }
    // Other units become a fraction or multiple of a day added to the serial: 36 hours are 1.5
    // days. Day, day of year and weekday all add whole days.
    double perUnit = u == Unit::Hour ? 1.0 / 24 : u == Unit::Minute ? 1.0 / 1440 : u == Unit::Second ? 1.0 / 86400
                   : u == Unit::Millisecond ? 1.0 / 86400000 : u == Unit::Week ? 7.0 : 1.0;
    // Needed before the sum, because an unknown unit has been given one day in perUnit.
    if (u == Unit::Bad) return sqlite3_result_error(ctx, "DATEADD: unknown date part", -1);
    resultText(ctx, datetext::canonical(datetext::fromSerial(datetext::toSerial(p) + double(n) * perUnit)));
}

// Boundaries crossed between two dates, as SQL Server counts them.
void fnDateDiff(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    datetext::Parts a, b;
    if (anyNull(argc, argv) || !dateArg(argv[1], a) || !dateArg(argv[2], b)) return sqlite3_result_null(ctx);
    Unit u = unitOf(argv[0]);
    // Drops the time, so days are counted by midnights passed: 23:59 to 00:01 the next day is 1.
    auto days = [](const datetext::Parts& p) { return std::floor(datetext::toSerial(datetext::Parts{p.year, p.month, p.day})); };
    long long r = 0;
    switch (u) {
    case Unit::Year: r = b.year - a.year; break;
    case Unit::Quarter: r = (b.year * 4 + (b.month - 1) / 3) - (a.year * 4 + (a.month - 1) / 3); break;
    case Unit::Month: r = (b.year * 12 + b.month) - (a.year * 12 + a.month); break;
    case Unit::Day:
    case Unit::DayOfYear:
    case Unit::WeekDay: r = static_cast<long long>(days(b) - days(a)); break;
    case Unit::Week: r = static_cast<long long>(std::floor((days(b) + 1) / 7) - std::floor((days(a) + 1) / 7)); break;
    case Unit::Hour: r = static_cast<long long>((days(b) - days(a)) * 24 + b.hour - a.hour); break;
    // Builds on the hour count, ignoring seconds. From 23:59 to 00:01 the next day is (24 + 0 -
    // 23) * 60 + 1 - 59 = 2.
    case Unit::Minute: r = static_cast<long long>(((days(b) - days(a)) * 24 + b.hour - a.hour) * 60 + b.minute - a.minute); break;
    case Unit::Second:
    case Unit::Millisecond:
        r = static_cast<long long>(std::llround((datetext::toSerial(b) - datetext::toSerial(a)) * 86400.0 * (u == Unit::Second ? 1 : 1000)));
        break;
    case Unit::Bad: return sqlite3_result_error(ctx, "DATEDIFF: unknown date part", -1);
    }
    sqlite3_result_int64(ctx, r);
}

void fnDatePartNamed(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    datetext::Parts p;
    if (anyNull(argc, argv) || !dateArg(argv[1], p)) return sqlite3_result_null(ctx);
    switch (unitOf(argv[0])) {
    case Unit::Year: return sqlite3_result_int(ctx, p.year);
    case Unit::Quarter: return sqlite3_result_int(ctx, (p.month - 1) / 3 + 1);
    case Unit::Month: return sqlite3_result_int(ctx, p.month);
    case Unit::Day: return sqlite3_result_int(ctx, p.day);
    case Unit::Hour: return sqlite3_result_int(ctx, p.hour);
    case Unit::Minute: return sqlite3_result_int(ctx, p.minute);
    case Unit::Second: return sqlite3_result_int(ctx, p.second);
    case Unit::Millisecond: return sqlite3_result_int(ctx, p.msec);
    case Unit::WeekDay: {  // Sunday = 1
        // Serial 2, Monday 1900-01-01, gives (2 + 6) % 7 + 1 = 2. The second modulo is for serials
        // below -6, where C++ leaves a negative remainder.
        long serial = long(std::floor(datetext::toSerial(p)));
        return sqlite3_result_int(ctx, int(((serial + 6) % 7 + 7) % 7) + 1);
    }
    case Unit::DayOfYear: {
        // Days since January 1 of the same year, both at midnight; February 1 is 31 days on, so
        // day 32.
        double d = datetext::toSerial(datetext::Parts{p.year, p.month, p.day}) - datetext::toSerial(datetext::Parts{p.year, 1, 1});
        return sqlite3_result_int(ctx, int(d) + 1);
    }
    default: return sqlite3_result_error(ctx, "DATEPART: unknown date part", -1);
    }
}

}  // namespace

void convertFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv);  // sqlite_convert.cpp

// Functions and collations belong to a connection, not to its file, so every new handle needs this
// call before its statements use them.
int registerExtensions(sqlite3* db) {
    // Promises the same answer for the same arguments, which lets SQLite reuse a result. getdate
    // is registered without it, because its answer changes with the clock.
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    int rc = sqlite3_create_collation(db, kCollation, SQLITE_UTF8, nullptr, compareSsci);
    struct Fn { const char* name; int args; int flags; void (*f)(sqlite3_context*, int, sqlite3_value**); void* data; };
    // SQLite tells functions apart by name and argument count, so an optional argument takes a
    // second row. The data column must agree with what the callback reads from it: non-null means
    // left in fnLeftRight, and 0 to 2 choose the field in fnDatePart.
    const Fn fns[] = {
        {"like", 2, det, fnLike, nullptr},
        {"like", 3, det, fnLike, nullptr},
        {"len", 1, det, fnLen, nullptr},
        {"charindex", 2, det, fnCharindex, nullptr},
        {"charindex", 3, det, fnCharindex, nullptr},
        {"upper", 1, det, fnUpper, nullptr},
        {"lower", 1, det, fnLower, nullptr},
        {"ss_left", 2, det, fnLeftRight, reinterpret_cast<void*>(1)},
        {"ss_right", 2, det, fnLeftRight, nullptr},
        {"replicate", 2, det, fnReplicate, nullptr},
        {"space", 1, det, fnSpace, nullptr},
        {"getdate", 0, SQLITE_UTF8, fnGetdate, nullptr},
        {"fn_solo_fecha", 1, det, fnSoloFecha, nullptr},
        {"year", 1, det, fnDatePart, reinterpret_cast<void*>(0)},
        {"month", 1, det, fnDatePart, reinterpret_cast<void*>(1)},
        {"day", 1, det, fnDatePart, reinterpret_cast<void*>(2)},
        {"dateadd", 3, det, fnDateAdd, nullptr},
        {"datediff", 3, det, fnDateDiff, nullptr},
        {"datepart", 2, det, fnDatePartNamed, nullptr},
        {"ss_convert", 2, det, convertFunction, nullptr},
        {"ss_convert", 3, det, convertFunction, nullptr},
    };
    for (const Fn& f : fns) {
        // Stops at the first failure, the collation's included, so that its code is the one
        // returned; what was registered before it stays in place.
        if (rc != SQLITE_OK) break;
        // No destructor is passed, as the data are small integers held in a pointer and own
        // nothing.
        rc = sqlite3_create_function_v2(db, f.name, f.args, f.flags, f.data, f.f, nullptr, nullptr, nullptr);
    }
    return rc;
}

}  // namespace ado::sqlite
