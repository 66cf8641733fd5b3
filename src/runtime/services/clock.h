#pragma once

#include <QDate>
#include <QString>
#include <QTime>

namespace runtime {

// Today's date and the time of day.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual QDate date() const { return QDate::currentDate(); }
  virtual QTime time() const { return QTime::currentTime(); }
};

// The text form of a time as the program writes it: "hh:mm:ss".
QString timeText(QTime time);

// True when the text reads as a date, as a Portuguese user writes dates
// (day-month-year with "-" or "/", or year-month-day); an empty text is no
// date.
bool IsDate(const QString& text);

}  // namespace runtime
