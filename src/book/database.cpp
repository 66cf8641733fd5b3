#include "book/database.h"

#include "book/error.h"
#include "book/jet_reader.h"
#include "book/messages.h"
#include "book/schema.h"
#include "book/statement.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>
#include <unistd.h>

namespace book {

namespace {

const QByteArray kSqliteSignature("SQLite format 3\0", 16);

quint32 bigEndian(const QByteArray& bytes, int offset, int width) {
  quint32 value = 0;
  for (int i = 0; i < width; ++i) value = (value << 8) | quint8(bytes[offset + i]);
  return value;
}

// A SQLite header whose own page count says the file should be longer than
// it is belongs to a truncated copy.
bool headerLooksDamaged(const QByteArray& head, qint64 fileSize) {
  if (head.size() < 100) return true;
  quint32 pageSize = bigEndian(head, 16, 2);
  if (pageSize == 1) pageSize = 65536;
  if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return true;
  if (fileSize % pageSize != 0) return true;
  const quint32 changeCounter = bigEndian(head, 24, 4);
  const quint32 pages = bigEndian(head, 28, 4);
  const quint32 validFor = bigEndian(head, 92, 4);
  return validFor == changeCounter && pages > 0 && fileSize < qint64(pages) * pageSize;
}

// Books up to this size are read whole (structure only) when they open.
// A larger book opens at once; damage in it is met, and reported, when the
// page that holds it is read.
constexpr qint64 kFullCheckLimit = 256LL * 1024 * 1024;

// Reads the whole file once (structure only) before anything is written to
// it, so that a damaged book is refused untouched.
void checkIntegrity(sqlite3* db, const QString& path) {
  if (QFileInfo(path).size() <= kFullCheckLimit) {
    Statement check(db, QStringLiteral("PRAGMA quick_check"), path);
    bool ok = false;
    if (check.step()) ok = check.column(0).toString() == QLatin1String("ok");
    if (!ok) throw Error(err::kNotABook, msg::damaged(path));
  }
  Statement tables(db,
                   QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                                  "('Geral', 'Ficha', 'Resumo', 'Prefacio')"),
                   path);
  tables.step();
  if (tables.columnInt(0) == 0) throw Error(err::kNotABook, msg::notABook(path));
}

// True when the file holds the four tables with every field the program
// names. Only such a book is switched to WAL: a file lacking part of the
// book keeps every byte (the recordset that needs the part says what is
// missing).
bool hasWholeSchema(sqlite3* db, const QString& path) {
  for (const QString& table : tableNames()) {
    Statement columns(db, QStringLiteral("SELECT name FROM pragma_table_info(?1)"), path);
    columns.bind(1, table);
    QStringList present;
    while (columns.step()) present << columns.column(0).toString().toLower();
    for (const FieldDef& field : fieldsOf(table))
      if (!present.contains(field.name.toLower())) return false;
  }
  return true;
}

}  // namespace

Database::Database(sqlite3* db, QString path, bool readOnly)
    : m_db(db), m_path(std::move(path)), m_readOnly(readOnly) {}

Database::~Database() { sqlite3_close_v2(m_db); }

bool Database::readOnly() const { return m_readOnly; }
sqlite3* Database::handle() const { return m_db; }
const QString& Database::path() const { return m_path; }

void Database::setBusyTimeout(int milliseconds) { sqlite3_busy_timeout(m_db, milliseconds); }

std::shared_ptr<Database> Database::open(const QString& path, Access access) {
  const QFileInfo info(path);
  if (!info.exists()) throw Error(err::kCannotOpen, msg::fileNotFound(path));
  if (!info.isFile()) throw Error(err::kCannotOpen, msg::cannotOpen(path));

  QByteArray head;
  qint64 size = 0;
  {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw Error(err::kCannotOpen, msg::cannotOpen(path));
    head = file.read(100);
    size = file.size();
  }

  if (jet::hasJetSignature(head)) {
    // A Jet book is read whole into memory and served read-only.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
      sqlite3_close_v2(db);
      throw Error(err::kCannotOpen, msg::cannotOpen(path));
    }
    try {
      createSchema(db);
      jet::loadInto(path, db);
      sqlite3_exec(db, "PRAGMA query_only = 1", nullptr, nullptr, nullptr);
    } catch (...) {
      sqlite3_close_v2(db);
      throw;
    }
    return std::shared_ptr<Database>(new Database(db, path, true));
  }

  if (!head.startsWith(kSqliteSignature)) throw Error(err::kNotABook, msg::notABook(path));
  if (headerLooksDamaged(head, size)) throw Error(err::kNotABook, msg::damaged(path));

  const QByteArray name = QFile::encodeName(path);
  bool readOnly = access == Access::ReadOnly || ::access(name.constData(), W_OK) != 0;
  sqlite3* db = nullptr;
  int rc = SQLITE_CANTOPEN;
  if (!readOnly) {
    rc = sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_EXRESCODE, nullptr);
    if (rc != SQLITE_OK) {
      sqlite3_close_v2(db);
      db = nullptr;
      readOnly = true;
    }
  }
  if (readOnly) {
    rc = sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_EXRESCODE, nullptr);
    if (rc != SQLITE_OK) {
      sqlite3_close_v2(db);
      throw Error(err::kCannotOpen, msg::cannotOpen(path));
    }
  }

  try {
    registerCollations(db);
    sqlite3_busy_timeout(db, kDefaultBusyTimeoutMs);
    checkIntegrity(db, path);
    if (!readOnly && hasWholeSchema(db, path)) {
      // Readers and the one writer of the shared book don't block each
      // other in WAL mode. Where WAL isn't possible the book keeps its mode.
      // A connection of another program that holds the book open in its
      // old mode keeps it there; the book still opens.
      try {
        Statement wal(db, QStringLiteral("PRAGMA journal_mode = WAL"), path);
        wal.step();
      } catch (const Error&) {
      }
    }
    if (sqlite3_db_readonly(db, "main") == 1) readOnly = true;
  } catch (...) {
    sqlite3_close_v2(db);
    throw;
  }
  return std::shared_ptr<Database>(new Database(db, path, readOnly));
}

}  // namespace book
