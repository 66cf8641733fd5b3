#pragma once

// Helpers of the Jet reader tests: mdbtools' own mdb-export as an
// independent reader of fixtures, and an in-memory book to load into.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QProcess>
#include <QStringList>
#include <QVariant>

#include <sqlite3.h>

#include "book/schema.h"
#include "support/jet_writer.h"
#include "support/printers.h"

namespace jet_support {

// The rows of table as mdb-export prints them: tab-separated, no quotes,
// binary as upper-case hex, "NULL" for no value (and for empty text).
inline QList<QStringList> mdbExport(const QString& path, const QString& table, QString* errors = nullptr) {
  QProcess p;
  p.start(QStringLiteral("mdb-export"),
          {"-H", "-Q", "-d", "\t", "-0", "NULL", "-b", "hex", "-T", "%Y-%m-%d %H:%M:%S", path, table});
  if (!p.waitForFinished(-1) || p.exitCode() != 0) {
    ADD_FAILURE() << "mdb-export failed on " << table.toStdString() << ": "
                  << p.readAllStandardError().toStdString();
    return {};
  }
  if (errors) *errors = QString::fromUtf8(p.readAllStandardError());
  QList<QStringList> rows;
  const QString out = QString::fromUtf8(p.readAllStandardOutput());
  for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    rows << line.split(QLatin1Char('\t'));
  return rows;
}

// What mdb-export prints for value in a column of type.
inline QString exportedText(const QVariant& value, testing_support::JetType type) {
  using testing_support::JetType;
  if (value.isNull()) return QStringLiteral("NULL");
  switch (type) {
    case JetType::Ole:
    case JetType::Binary:
      return QString::fromLatin1(value.toByteArray().toHex().toUpper());
    case JetType::DateTime: {
      const QDateTime dt = value.typeId() == QMetaType::QDate
                               ? QDateTime(value.toDate(), QTime(0, 0), Qt::UTC)
                               : value.toDateTime();
      return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case JetType::Boolean:
      return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
      return value.toString();
  }
}

// Checks a fixture with mdb-export before any code of ours reads it.
inline void expectExportedAsWritten(const QString& path, const testing_support::JetTable& table) {
  QString errors;
  const QList<QStringList> rows = mdbExport(path, table.name, &errors);
  EXPECT_EQ(errors, QString()) << table.name.toStdString();
  ASSERT_EQ(rows.size(), table.rows.size()) << table.name.toStdString();
  for (int r = 0; r < rows.size(); ++r) {
    ASSERT_EQ(rows[r].size(), table.columns.size());
    for (int c = 0; c < table.columns.size(); ++c)
      EXPECT_EQ(rows[r][c], exportedText(table.rows[r][c], table.columns[c].type))
          << table.name.toStdString() << " row " << r << " column " << table.columns[c].name.toStdString();
  }
}

// An in-memory SQLite connection holding the book schema.
class MemoryBook {
 public:
  MemoryBook() {
    sqlite3_open(":memory:", &m_db);
    book::createSchema(m_db);
  }
  ~MemoryBook() { sqlite3_close(m_db); }
  MemoryBook(const MemoryBook&) = delete;
  MemoryBook& operator=(const MemoryBook&) = delete;
  sqlite3* handle() const { return m_db; }

  // Rows of table in stored order; Integer -> qlonglong, Text -> QString,
  // Blob -> QByteArray, NULL -> null QVariant.
  QList<QVariantList> rows(const QString& table) const {
    QStringList names;
    for (const book::FieldDef& f : book::fieldsOf(table)) names << f.name;
    const QByteArray sql =
        QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(names.join(','), table).toUtf8();
    sqlite3_stmt* s = nullptr;
    QList<QVariantList> out;
    if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &s, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sqlite3_errmsg(m_db);
      return out;
    }
    while (sqlite3_step(s) == SQLITE_ROW) {
      QVariantList row;
      for (int i = 0; i < names.size(); ++i) {
        switch (sqlite3_column_type(s, i)) {
          case SQLITE_NULL:
            row << QVariant();
            break;
          case SQLITE_INTEGER:
            row << QVariant(qlonglong(sqlite3_column_int64(s, i)));
            break;
          case SQLITE_FLOAT:
            row << QVariant(sqlite3_column_double(s, i));
            break;
          case SQLITE_BLOB:
            row << QVariant(
                QByteArray(static_cast<const char*>(sqlite3_column_blob(s, i)), sqlite3_column_bytes(s, i)));
            break;
          default:
            row << QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)),
                                              sqlite3_column_bytes(s, i)));
        }
      }
      out << row;
    }
    sqlite3_finalize(s);
    return out;
  }

 private:
  sqlite3* m_db = nullptr;
};

// The value the in-memory book should hold for a fixture value.
inline QVariant storedForm(const QVariant& v, testing_support::JetType type) {
  using testing_support::JetType;
  if (v.isNull()) return {};
  switch (type) {
    case JetType::Integer:
    case JetType::Long:
    case JetType::Byte:
      return QVariant(v.toLongLong());
    case JetType::DateTime: {
      const QDateTime dt =
          v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0), Qt::UTC) : v.toDateTime();
      return dt.time() == QTime(0, 0) ? dt.toString("yyyy-MM-dd") : dt.toString("yyyy-MM-dd HH:mm:ss");
    }
    case JetType::Ole:
    case JetType::Binary:
      return QVariant(v.toByteArray());
    default:
      return QVariant(v.toString());
  }
}

// Expects db to hold every row of table, in its order, as the reader
// stores the fixture's values.
inline void expectLoadedAsWritten(const MemoryBook& db, const testing_support::JetTable& table) {
  const QList<QVariantList> rows = db.rows(table.name);
  ASSERT_EQ(rows.size(), table.rows.size()) << table.name.toStdString();
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < table.columns.size(); ++c)
      EXPECT_EQ(rows[r][c], storedForm(table.rows[r][c], table.columns[c].type))
          << table.name.toStdString() << " row " << r << " " << table.columns[c].name.toStdString();
}

}  // namespace jet_support
