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

// The text form in which dates are shown in the page boxes: "dd-MM-yyyy",
// with " hh:mm:ss" when the value carries a time. Null gives "".
QString formatDate(const QVariant& value);

}  // namespace book
