/*
 * Checks the date conversions of the book library: text to date, value to display text, and Access
 * serial number to date. The parsing and serial tests are table driven: gtest hands each row to
 * the test body as its parameter, and the row says whether a result is due and which one. Both
 * bodies compare has_value() first, so a refused input ends the test before a result is read. The
 * formatting test loops over its own rows inside one test.
 */
#include "book/dates.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct DateCase {
  const char* name;
  const char* text;
  bool valid;
  QDate date;
  QTime time;
  bool hasTime;
};
// gtest finds this overload by argument lookup and prints the case name in its reports instead of
// the raw bytes of the struct.
void PrintTo(const DateCase& c, std::ostream* os) { *os << c.name; }

// The day comes before the month unless the year leads: 05/06/07 is 5 June 2007. Two-digit years
// split between 29 and 30, so 29 gives 2029 and 30 gives 1930. A text without a time expects
// midnight with hasTime false.
const DateCase kDateCases[] = {
    {"day_month_year_dashes", "12-03-2024", true, QDate(2024, 3, 12), QTime(0, 0), false},
    {"single_digit_day_month", "1-2-2024", true, QDate(2024, 2, 1), QTime(0, 0), false},
    {"slashes_two_digit_year_20xx", "05/06/07", true, QDate(2007, 6, 5), QTime(0, 0), false},
    {"two_digit_year_29_is_2029", "01-01-29", true, QDate(2029, 1, 1), QTime(0, 0), false},
    {"two_digit_year_30_is_1930", "01-01-30", true, QDate(1930, 1, 1), QTime(0, 0), false},
    {"two_digit_year_99_is_1999", "31/12/99", true, QDate(1999, 12, 31), QTime(0, 0), false},
    {"iso_year_first", "2024-03-12", true, QDate(2024, 3, 12), QTime(0, 0), false},
    {"with_time_minutes", "12-03-2024 10:15", true, QDate(2024, 3, 12), QTime(10, 15), true},
    {"with_time_seconds", "12/03/2024 23:59:58", true, QDate(2024, 3, 12), QTime(23, 59, 58), true},
    {"iso_with_time", "2024-03-12 08:00:01", true, QDate(2024, 3, 12), QTime(8, 0, 1), true},
    {"surrounding_blanks", "  12-03-2024  ", true, QDate(2024, 3, 12), QTime(0, 0), false},
    {"leap_day", "29-02-2024", true, QDate(2024, 2, 29), QTime(0, 0), false},
    {"no_leap_day_2023", "29-02-2023", false, {}, {}, false},
    {"february_31", "31-02-2024", false, {}, {}, false},
    {"month_13", "12-13-2024", false, {}, {}, false},
    {"mixed_separators", "12-03/2024", false, {}, {}, false},
    {"three_digit_year", "12-03-202", false, {}, {}, false},
    {"hour_24", "12-03-2024 24:00", false, {}, {}, false},
    {"word", "abc", false, {}, {}, false},
    {"empty", "", false, {}, {}, false},
    {"blanks", "   ", false, {}, {}, false},
    {"number_only", "12", false, {}, {}, false},
    {"trailing_garbage", "12-03-2024x", false, {}, {}, false},
};

class ParseDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(ParseDateTest, ReadsOrRefuses) {
  const DateCase& c = GetParam();
  const std::optional<book::ParsedDate> parsed = book::parseDate(QString::fromUtf8(c.text));
  // Has to be an ASSERT: on a mismatch it leaves the test before an empty optional could be
  // dereferenced below.
  ASSERT_EQ(parsed.has_value(), c.valid) << c.text;
  if (!c.valid) return;
  EXPECT_EQ(parsed->date, c.date);
  EXPECT_EQ(parsed->time, c.time);
  EXPECT_EQ(parsed->hasTime, c.hasTime);
}

// The row name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Dates, ParseDateTest, ::testing::ValuesIn(kDateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FormatDate, ShowsDayMonthYearAndTimeWhenThereIsOne) {
  struct Row {
    const char* name;
    QVariant value;
    const char* expected;
  };
  // A date-time at 00:00:00 gives the same text as a plain date, so midnight is shown as no time
  // at all. Text that is no date comes back unchanged.
  const Row rows[] = {
      {"null", QVariant(), ""},
      {"date", QDate(2024, 3, 9), "09-03-2024"},
      {"date_time", QDateTime(QDate(2024, 3, 9), QTime(7, 5, 3)), "09-03-2024 07:05:03"},
      {"midnight_is_date_only", QDateTime(QDate(2024, 3, 9), QTime(0, 0)), "09-03-2024"},
      {"stored_iso_text", QString("2024-03-09"), "09-03-2024"},
      {"stored_iso_text_with_time", QString("2024-03-09 10:11:12"), "09-03-2024 10:11:12"},
      {"text_that_is_no_date_as_is", QString("amanhã"), "amanhã"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(book::formatDate(row.value).toStdString(), std::string(row.expected)) << row.name;
  }
}

}  // namespace

namespace {

struct SerialCase {
  const char* name;
  double days;
  bool valid;
  QDateTime expected;
};
void PrintTo(const SerialCase& c, std::ostream* os) { *os << c.name; }

// Expected values are built in UTC, where no daylight saving change can shift them; utc(1899, 12,
// 30, 12) is noon.
QDateTime utc(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0) {
  return QDateTime(QDate(y, m, d), QTime(hh, mm, ss), Qt::UTC);
}

// Serial dates as Access keeps them: days since 1899-12-30, the time of day
// as the fraction (counted forwards from midnight on days before 1899-12-30).
const SerialCase kSerialCases[] = {
    {"day_zero", 0.0, true, utc(1899, 12, 30)},
    {"noon_of_day_zero", 0.5, true, utc(1899, 12, 30, 12)},
    {"before_day_zero_time_counts_forwards", -1.25, true, utc(1899, 12, 29, 6)},
    {"first_of_1900", 2.0, true, utc(1900, 1, 1)},
    {"with_seconds", 36694.8586111111, true, utc(2000, 6, 17, 20, 36, 24)},
    {"libmdb_limit_passed", 1000001.0, true, utc(4637, 11, 27)},
    {"last_day_access_allows", 2958465.0, true, utc(9999, 12, 31)},
    {"last_second_access_allows", 2958465.0 + 86399.0 / 86400.0, true, utc(9999, 12, 31, 23, 59, 59)},
    {"first_day_access_allows", -657434.0, true, utc(100, 1, 1)},
    {"last_second_of_the_first_day", -657434.0 - 86399.0 / 86400.0, true, utc(100, 1, 1, 23, 59, 59)},
    {"half_second_rounds_to_next_day", 1.0 - 0.4 / 86400.0, true, utc(1899, 12, 31)},
    {"day_after_the_last", 2958466.0, false, {}},
    {"day_before_the_first", -657435.0, false, {}},
    {"rounds_past_the_last", 2958466.0 - 0.4 / 86400.0, false, {}},
    {"huge", 1e300, false, {}},
    {"not_a_number", std::nan(""), false, {}},
    {"infinite", -std::numeric_limits<double>::infinity(), false, {}},
};

class DateFromSerialTest : public ::testing::TestWithParam<SerialCase> {};

// Day and fraction are read apart: -1.25 is one day before 1899-12-30 and a quarter day forwards,
// 06:00 on the 29th. Rounding to whole seconds counts for the limits too: 0.4 seconds short of
// 2958466 rounds up to that day, one past the last, and is refused.
TEST_P(DateFromSerialTest, GivesTheDateAccessMeans) {
  const SerialCase& c = GetParam();
  const std::optional<QDateTime> date = book::dateFromSerial(c.days);
  ASSERT_EQ(date.has_value(), c.valid);
  if (!c.valid) return;
  EXPECT_EQ(*date, c.expected) << date->toString(Qt::ISODate).toStdString();
  // QDateTime equality compares moments, so a local time for the same moment would pass the check
  // above; this one pins the UTC spec.
  EXPECT_EQ(date->timeSpec(), Qt::UTC);
}

INSTANTIATE_TEST_SUITE_P(Serials, DateFromSerialTest, ::testing::ValuesIn(kSerialCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
