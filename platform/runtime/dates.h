// Date serials: a date is the number of days since 1899-12-30, its fraction
// the time of day. Dates before that day have a negative whole part while
// the fraction still counts forward from midnight (-1.25 is 1899-12-29 06:00).
#pragma once

#include "platform/runtime/variant.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace rt {

Date DateSerialFrom(const QDate& date);
Date DateSerialFrom(const QDateTime& dateTime);
// The local date and time of a serial, to the nearest millisecond.
QDateTime ToQDateTime(Date date);
QDate ToQDate(Date date);

// DateSerial(year, month, day) as the language builds it: years 0-29 mean
// 2000-2029 and 30-99 mean 1930-1999; months and days out of their range roll
// over (month 13 is January of the next year, day 0 the last day of the
// month before). A year outside 100-9999 after that raises error 5.
Date DateSerial(int year, int month, int day);
// The fraction of a day for the given time; values roll over likewise.
Date TimeSerial(int hours, int minutes, int seconds);

// Reads a date and/or time written in the session's regional short date
// order: day, month and year separated by "/", "-" or "."; a year of one or
// two digits is read as above; a date of two parts takes the current year;
// a first part of four digits is read year-first (2026-12-14). A time
// h:mm[:ss] with an optional "a.m."/"p.m." (or AM/PM) may follow after a
// blank, or stand alone. Sets *ok to false for any other text or a date that
// does not exist.
Date ParseDate(const QString& text, bool* ok = nullptr);
bool IsDate(const QString& text);

}  // namespace rt
