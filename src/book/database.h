#pragma once

#include <QString>

#include <memory>

struct sqlite3;

namespace book {

// One open connection to a book file. The format is told by the file's own
// signature: a SQLite book is opened shared and read-write with a rollback
// journal, so that the book is one file at rest and a stored change is in
// that file when the write returns; a Jet (Access) book is read into memory
// and opened read-only.
class Database {
 public:
  // Why a book can't be written.
  enum class ReadOnlyCause {
    None,    // it can
    Asked,   // opened with Access::ReadOnly
    Jet,     // a book kept in the Jet format
    File,    // the process may not write the file
    Folder,  // its folder or medium is read-only: no journal can be made
  };

  // Opens the book at path (the program passes the relative name
  // "eBook.bkd"). Never creates a file and never writes to a file that is
  // not a book. Reads only what is cheap to check (the header against the
  // file's size, the schema); damage further in is met, and reported, when
  // the part that holds it is read.
  // Throws book::Error with a Portuguese description when the file is
  // missing, empty, not a book, damaged or locked.
  //
  // access ReadOnly opens a SQLite book without writing to it at all; writes
  // then fail with kReadOnly. A file the process may not write, or one in a
  // folder where no journal can be made, is opened so as well, and a book an
  // earlier version left in WAL mode is read there without any file made
  // beside it. A writable book left in WAL mode goes back to a rollback
  // journal; one that another program holds open in WAL mode stays so and
  // is checkpointed after every write of this connection.
  enum class Access { Shared, ReadOnly };
  static std::shared_ptr<Database> open(const QString& path, Access access = Access::Shared);

  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // True for a Jet book and for a file the process may not write.
  bool readOnly() const;
  ReadOnlyCause readOnlyCause() const;
  // The description of a refused write on a read-only book: names its cause.
  QString readOnlyMessage() const;
  // The connection. Owned by this object.
  sqlite3* handle() const;
  const QString& path() const;

  // Runs after each write of this connection has committed: a book held in
  // WAL mode is checkpointed, so the change is in the book file itself.
  // Never throws; a checkpoint that can't finish leaves the change in the
  // WAL file, from where every connection still reads it.
  void afterWrite();

  // How long a statement waits for another connection's lock before it
  // fails with kLocked (default kDefaultBusyTimeoutMs).
  void setBusyTimeout(int milliseconds);
  static constexpr int kDefaultBusyTimeoutMs = 5000;

 private:
  Database(sqlite3* db, QString path, ReadOnlyCause cause);
  sqlite3* m_db;
  QString m_path;
  ReadOnlyCause m_cause;
  bool m_wal = false;
};

}  // namespace book
