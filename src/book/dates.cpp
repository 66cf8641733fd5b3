#include "book/dates.h"

#include <QRegularExpression>

#include <cmath>

namespace book {

namespace {

int fullYear(const QString& digits) {
  const int year = digits.toInt();
  if (digits.size() != 2) return year;
  return year < 30 ? 2000 + year : 1900 + year;
}

}  // namespace

std::optional<ParsedDate> parseDate(const QString& text) {
  // Day first (d-m-yy, dd/mm/yyyy, d.m.yyyy) or year first (yyyy-mm-dd); the
  // two separators must match. A time "hh:mm[:ss]" may follow after blanks
  // (or a "T" in the ISO form).
  static const QRegularExpression dayFirst(QStringLiteral(
      R"(^\s*(\d{1,2})([-/.])(\d{1,2})\2(\d{4}|\d{2})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)"));
  static const QRegularExpression yearFirst(QStringLiteral(
      R"(^\s*(\d{4})([-/.])(\d{1,2})\2(\d{1,2})(?:(?:\s+|T)(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)"));

  int day = 0, month = 0, year = 0;
  QRegularExpressionMatch m = dayFirst.match(text);
  if (m.hasMatch()) {
    day = m.captured(1).toInt();
    month = m.captured(3).toInt();
    year = fullYear(m.captured(4));
  } else {
    m = yearFirst.match(text);
    if (!m.hasMatch()) return std::nullopt;
    year = m.captured(1).toInt();
    month = m.captured(3).toInt();
    day = m.captured(4).toInt();
  }
  ParsedDate result;
  result.date = QDate(year, month, day);
  if (!result.date.isValid()) return std::nullopt;
  result.time = QTime(0, 0);
  if (m.hasCaptured(5)) {
    const int seconds = m.hasCaptured(7) ? m.captured(7).toInt() : 0;
    result.time = QTime(m.captured(5).toInt(), m.captured(6).toInt(), seconds);
    if (!result.time.isValid()) return std::nullopt;
    result.hasTime = true;
  }
  return result;
}

std::optional<QDateTime> dateFromSerial(double days) {
  // The first and last days Access allows, as serials (the last one up to
  // its final second).
  constexpr double kFirst = -657434.0 - 86399.0 / 86400.0;
  constexpr double kLast = 2958465.0 + 86399.0 / 86400.0;
  if (!std::isfinite(days) || days < kFirst - 0.5 / 86400.0 || days > kLast + 0.5 / 86400.0)
    return std::nullopt;
  const double whole = std::trunc(days);
  qint64 seconds = std::llround(std::fabs(days - whole) * 86400.0);
  QDate date = QDate(1899, 12, 30).addDays(qint64(whole));
  if (seconds >= 86400) {  // rounded up to the next midnight
    date = date.addDays(1);
    seconds = 0;
  }
  if (date < QDate(100, 1, 1) || date > QDate(9999, 12, 31)) return std::nullopt;
  return QDateTime(date, QTime(0, 0).addSecs(int(seconds)), Qt::UTC);
}

QString formatDate(const QVariant& value) {
  if (value.isNull()) return QString();
  static const QString dateFormat = QStringLiteral("dd-MM-yyyy");
  switch (value.typeId()) {
    case QMetaType::QDate:
      return value.toDate().toString(dateFormat);
    case QMetaType::QDateTime: {
      const QDateTime dt = value.toDateTime();
      // Midnight is how a date without a time of day is kept.
      if (dt.time() == QTime(0, 0)) return dt.date().toString(dateFormat);
      return dt.toString(QStringLiteral("dd-MM-yyyy hh:mm:ss"));
    }
    case QMetaType::QString: {
      const QString text = value.toString();
      const std::optional<ParsedDate> parsed = parseDate(text);
      if (!parsed) return text;
      if (!parsed->hasTime || parsed->time == QTime(0, 0)) return parsed->date.toString(dateFormat);
      return QDateTime(parsed->date, parsed->time).toString(QStringLiteral("dd-MM-yyyy hh:mm:ss"));
    }
    default:
      return value.toString();
  }
}

}  // namespace book
