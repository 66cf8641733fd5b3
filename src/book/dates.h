#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace book {

// Reads a date as a Portuguese user writes it: day-month-year with "-" or
// "/" (two- or four-digit year), or year-month-day; an optional time
// "hh:mm[:ss]" may follow. An empty or blank text is no date.
// A date with no time gives a QDateTime with time 00:00 and hasTime false.
struct ParsedDate {
  QDate date;
  QTime time;
  bool hasTime = false;
};
std::optional<ParsedDate> parseDate(const QString& text);

// The date and time that a date value of an Access (Jet) book stands for:
// whole days since 1899-12-30 and the time of day as the fraction, which for
// days before that counts forwards from that day's midnight (-1.25 is
// 1899-12-29 06:00). Rounded to the second. Any date Access allows, from
// 100-01-01 to 9999-12-31, comes back in UTC; a value outside that range (or
// not a number) gives no date.
std::optional<QDateTime> dateFromSerial(double days);

// The text form in which dates are shown in the page boxes: "dd-MM-yyyy",
// with " hh:mm:ss" when the value carries a time. Null gives "".
QString formatDate(const QVariant& value);

}  // namespace book
