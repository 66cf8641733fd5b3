#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace book {

// A prepared SQLite statement owned by this object (finalized in the
// destructor). Statements are prepared once and reused: step() runs it,
// reset() makes it ready for the next run and clears its bindings.
//
// Values cross the boundary as QVariant: null, qlonglong, double, QString,
// QByteArray. QDate and QDateTime are bound as ISO text ("yyyy-MM-dd",
// "yyyy-MM-dd hh:mm:ss") as the book stores dates.
class Statement {
 public:
  // Throws book::Error (through sqliteError) when sql doesn't prepare.
  Statement(sqlite3* db, const QString& sql, const QString& path = {});
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void bind(int index, const QVariant& value);  // index counts from 1
  // Runs one step: true when a row is ready, false when done. Throws
  // book::Error mapped from the SQLite error; the statement is reset then.
  bool step();
  void reset();
  QVariant column(int index) const;  // index counts from 0
  qint64 columnInt(int index) const;

  sqlite3_stmt* handle() const { return m_stmt; }
  const QString& sql() const { return m_sql; }

 private:
  sqlite3* m_db;
  sqlite3_stmt* m_stmt = nullptr;
  QString m_sql;
  QString m_path;
};

// Binds value at index of a raw statement, as Statement::bind does.
void bindValue(sqlite3_stmt* stmt, int index, const QVariant& value);

// Throws the book::Error that tells the reader what the SQLite result code
// rc of db means: kLocked when the book is busy, kReadOnly, kDiskIo for a
// full disk or an input/output failure, kNotABook for a damaged file,
// kDuplicateKey for a repeated page number. path names the book.
[[noreturn]] void throwSqliteError(sqlite3* db, int rc, const QString& path);

}  // namespace book
