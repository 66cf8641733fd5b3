#pragma once

#include <QString>

#include <memory>

struct sqlite3;

namespace book {

// One open connection to a book file. The format is told by the file's own
// signature: a SQLite book is opened shared and read-write in WAL mode; a
// Jet (Access) book is read into memory and opened read-only.
class Database {
 public:
  // Opens the book at path (the program passes the relative name
  // "eBook.bkd"). Never creates a file and never writes to a file that is
  // not a book.
  // Throws book::Error with a Portuguese description when the file is
  // missing, empty, not a book, damaged or locked.
  //
  // access ReadOnly opens a SQLite book without writing to it at all (the
  // file is not switched to WAL); writes then fail with kReadOnly. A file
  // the process may not write is opened so as well.
  enum class Access { Shared, ReadOnly };
  static std::shared_ptr<Database> open(const QString& path, Access access = Access::Shared);

  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // True for a Jet book and for a file the process may not write.
  bool readOnly() const;
  // The connection. Owned by this object.
  sqlite3* handle() const;
  const QString& path() const;

  // How long a statement waits for another connection's lock before it
  // fails with kLocked (default kDefaultBusyTimeoutMs).
  void setBusyTimeout(int milliseconds);
  static constexpr int kDefaultBusyTimeoutMs = 5000;

 private:
  Database(sqlite3* db, QString path, bool readOnly);
  sqlite3* m_db;
  QString m_path;
  bool m_readOnly;
};

}  // namespace book
