#include "platform/ado/datetext.h"

#include <cmath>
#include <cstdio>

namespace ado::datetext {

namespace {
bool digits(std::string_view s, size_t at, size_t n, int& out) {
    if (at + n > s.size()) return false;
    int v = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    out = v;
    return true;
}

// 1 or 2 digits at pos; advances pos.
bool shortNumber(std::string_view s, size_t& pos, int& out) {
    size_t start = pos;
    int v = 0;
    while (pos < s.size() && pos - start < 2 && s[pos] >= '0' && s[pos] <= '9') v = v * 10 + (s[pos++] - '0');
    out = v;
    return pos > start;
}

bool timePart(std::string_view s, size_t pos, Parts& p, bool allowAmPm) {
    if (pos == s.size()) return true;
    if (s[pos] != ' ' && s[pos] != 'T') return false;
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == 'T')) ++pos;
    if (!shortNumber(s, pos, p.hour) || pos >= s.size() || s[pos] != ':') return false;
    ++pos;
    if (!digits(s, pos, 2, p.minute)) return false;
    pos += 2;
    if (pos < s.size() && s[pos] == ':') {
        if (!digits(s, pos + 1, 2, p.second)) return false;
        pos += 3;
        if (pos < s.size() && s[pos] == '.') {
            ++pos;
            int ms = 0, n = 0;
            while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
                if (n < 3) { ms = ms * 10 + (s[pos] - '0'); ++n; }
                ++pos;
            }
            if (n == 0) return false;
            while (n < 3) { ms *= 10; ++n; }
            p.msec = ms;
        }
    }
    if (allowAmPm) {
        size_t q = pos;
        while (q < s.size() && s[q] == ' ') ++q;
        if (q + 2 == s.size() && (s[q + 1] == 'M' || s[q + 1] == 'm')) {
            char c = char(s[q] | 0x20);
            if (c != 'a' && c != 'p') return false;
            if (p.hour < 1 || p.hour > 12) return false;
            if (c == 'a' && p.hour == 12) p.hour = 0;
            if (c == 'p' && p.hour != 12) p.hour += 12;
            pos = s.size();
        }
    }
    return pos == s.size() && p.hour < 24 && p.minute < 60 && p.second < 60;
}

long daysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(long z, int& y, int& m, int& d) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yoe + era * 400 + (m <= 2));
}

const long kEpoch = daysFromCivil(1899, 12, 30);
}  // namespace

bool valid(const Parts& p) {
    static const int mdays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (p.year < 1 || p.year > 9999 || p.month < 1 || p.month > 12 || p.day < 1) return false;
    if (p.day > mdays[p.month - 1]) return false;
    bool leap = (p.year % 4 == 0 && p.year % 100 != 0) || p.year % 400 == 0;
    return !(p.month == 2 && p.day == 29 && !leap);
}

bool parseIso(std::string_view s, Parts& p) {
    Parts r;
    if (s.size() < 10 || s[4] != '-' || s[7] != '-') return false;
    if (!digits(s, 0, 4, r.year) || !digits(s, 5, 2, r.month) || !digits(s, 8, 2, r.day)) return false;
    if (!timePart(s, 10, r, false) || !valid(r)) return false;
    p = r;
    return true;
}

bool parseDayMonthYear(std::string_view s, Parts& p) {
    Parts r;
    size_t pos = 0;
    if (!shortNumber(s, pos, r.day) || pos >= s.size() || s[pos] != '/') return false;
    ++pos;
    if (!shortNumber(s, pos, r.month) || pos >= s.size() || s[pos] != '/') return false;
    ++pos;
    size_t start = pos;
    int y = 0;
    while (pos < s.size() && pos - start < 4 && s[pos] >= '0' && s[pos] <= '9') y = y * 10 + (s[pos++] - '0');
    if (pos - start == 2)
        y += y < 50 ? 2000 : 1900;
    else if (pos - start != 4)
        return false;
    r.year = y;
    if (!timePart(s, pos, r, true) || !valid(r)) return false;
    p = r;
    return true;
}

bool parseCompact(std::string_view s, Parts& p) {
    Parts r;
    if (s.size() < 8 || !digits(s, 0, 4, r.year) || !digits(s, 4, 2, r.month) || !digits(s, 6, 2, r.day)) return false;
    if (!timePart(s, 8, r, false) || !valid(r)) return false;
    p = r;
    return true;
}

bool parseAny(std::string_view s, Parts& p) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return parseIso(s, p) || parseDayMonthYear(s, p) || parseCompact(s, p);
}

std::string canonical(const Parts& p) {
    char buf[40];
    if (p.msec)
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", p.year, p.month, p.day, p.hour, p.minute, p.second, p.msec);
    else
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute, p.second);
    return buf;
}

double toSerial(const Parts& p) {
    double days = double(daysFromCivil(p.year, p.month, p.day) - kEpoch);
    double frac = (p.hour * 3600.0 + p.minute * 60.0 + p.second + p.msec / 1000.0) / 86400.0;
    return days >= 0 ? days + frac : days - frac;  // negative serials carry the time as a positive fraction
}

Parts fromSerial(double serial) {
    Parts p;
    double whole = std::trunc(serial);
    double frac = std::fabs(serial - whole);
    long ms = std::lround(frac * 86400000.0);
    if (ms >= 86400000) { ms -= 86400000; whole += serial >= 0 ? 1 : -1; }
    civilFromDays(long(whole) + kEpoch, p.year, p.month, p.day);
    p.hour = int(ms / 3600000);
    p.minute = int(ms / 60000 % 60);
    p.second = int(ms / 1000 % 60);
    p.msec = int(ms % 1000);
    return p;
}

}  // namespace ado::datetext
