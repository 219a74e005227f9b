// Date texts as the embedded engine stores them ("yyyy-mm-dd hh:mm:ss", with
// ".fff" when there are milliseconds) and as the system's SQL writes them
// (ISO, or day/month/year as the workstation's regional settings give it).
#pragma once

#include <string>
#include <string_view>

namespace ado::datetext {

struct Parts {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0, msec = 0;
};

// "yyyy-mm-dd[( |T)hh:mm[:ss[.fff]]]".
bool parseIso(std::string_view s, Parts& p);
// "d/m/yyyy" or "d/m/yy" (two-digit years below 50 are 20yy), optionally
// followed by " h:mm[:ss]" and " AM"/" PM".
bool parseDayMonthYear(std::string_view s, Parts& p);
// "yyyymmdd" (style 112).
bool parseCompact(std::string_view s, Parts& p);
// Any of the above, ISO first.
bool parseAny(std::string_view s, Parts& p);

std::string canonical(const Parts& p);
double toSerial(const Parts& p);  // days since 1899-12-30, fraction = time
Parts fromSerial(double serial);
bool valid(const Parts& p);

}  // namespace ado::datetext
