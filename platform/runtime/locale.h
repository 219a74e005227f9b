// The session's regional settings: how numbers and dates are written and read
// back. The program formats amounts and dates the way the workstation's
// regional settings say; here those settings are one value the session sets
// once (the default is the usual Spanish form: decimal comma, "." grouping,
// day/month/year dates).
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace rt {

struct Locale {
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandsSeparator = QLatin1Char('.');
    QChar dateSeparator = QLatin1Char('/');
    QChar timeSeparator = QLatin1Char(':');
    // Patterns in the syntax of Format (d, m, y, h, n, s; "/" and ":" stand
    // for the separators above).
    QString shortDatePattern = QStringLiteral("dd/mm/yyyy");
    QString longDatePattern = QStringLiteral("dddd, d \"de\" mmmm \"de\" yyyy");
    QString longTimePattern = QStringLiteral("hh:nn:ss");
    QString shortTimePattern = QStringLiteral("hh:nn");
    QString currencySymbol = QStringLiteral("$");
    int currencyDigits = 2;  // decimals of money amounts
    int numberDigits = 2;    // default decimals of FormatNumber
    QString amDesignator = QStringLiteral("a.m.");
    QString pmDesignator = QStringLiteral("p.m.");
    QStringList monthNames;     // 12 full names, January first
    QStringList monthAbbrevs;   // 12 short names
    QStringList dayNames;       // 7 full names, Sunday first
    QStringList dayAbbrevs;     // 7 short names, Sunday first

    Locale();
    // Order of day (D), month (M) and year (Y) in the short date pattern,
    // e.g. "DMY".
    QString shortDateOrder() const;
};

// The settings in force for the session.
const Locale& locale();
void setLocale(const Locale& l);

// Puts settings in force for the lifetime of the guard (tests).
class ScopedLocale {
public:
    explicit ScopedLocale(const Locale& l) : saved_(locale()) { setLocale(l); }
    ~ScopedLocale() { setLocale(saved_); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    Locale saved_;
};

}  // namespace rt
