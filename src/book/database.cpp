#include "book/database.h"

#include "book/error.h"
#include "book/jet_reader.h"
#include "book/messages.h"
#include "book/schema.h"
#include "book/statement.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>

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

// The cheap part of the check at open: the schema is read (damage in it
// is met here) and names at least one table of a book. The rest of the
// file is read only where the reader goes.
void checkSchema(sqlite3* db, const QString& path) {
  const QStringList& bookTables = tableNames();
  QStringList names;
  {
    Statement all(db,
                  QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name IN "
                                 "('Geral', 'Ficha', 'Resumo', 'Prefacio', '%1', '%2')")
                      .arg(apartTable(QStringLiteral("Geral"), QStringLiteral("Imagem")),
                           apartTable(QStringLiteral("Geral"), QStringLiteral("Pagina"))),
                  path);
    while (all.step()) names << all.column(0).toString();
  }
  if (std::none_of(names.begin(), names.end(), [&](const QString& n) { return bookTables.contains(n); }))
    throw Error(err::kNotABook, msg::notABook(path));
  // The first row of each table: a few pages whatever the book's size,
  // each checked as it is read (cell_size_check).
  for (const QString& name : names) {
    Statement probe(db, QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid LIMIT 1").arg(name), path);
    probe.step();
  }
}

// Bytes 18 and 19 of the header hold 2 in a book left in WAL mode.
bool walHeader(const QByteArray& head) { return head.size() >= 20 && (head[18] == 2 || head[19] == 2); }

QString journalMode(sqlite3* db, const QString& path, const QString& pragma) {
  Statement mode(db, pragma, path);
  return mode.step() ? mode.column(0).toString().toLower() : QString();
}

sqlite3* openFile(const QString& path, bool readOnly, bool immutable) {
  const QByteArray name = QFile::encodeName(path);
  sqlite3* db = nullptr;
  int rc = SQLITE_CANTOPEN;
  if (immutable) {
    // Read as the file stands: no lock, no -shm or journal beside it.
    const QByteArray uri = "file:" + name.toPercentEncoding("/") + "?immutable=1";
    rc = sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_EXRESCODE,
                         nullptr);
  } else {
    rc = sqlite3_open_v2(name.constData(), &db,
                         (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_EXRESCODE,
                         nullptr);
  }
  if (rc != SQLITE_OK) {
    sqlite3_close_v2(db);
    return nullptr;
  }
  return db;
}

}  // namespace

Database::Database(sqlite3* db, QString path, ReadOnlyCause cause)
    : m_db(db), m_path(std::move(path)), m_cause(cause) {}

Database::~Database() { sqlite3_close_v2(m_db); }

bool Database::readOnly() const { return m_cause != ReadOnlyCause::None; }
Database::ReadOnlyCause Database::readOnlyCause() const { return m_cause; }
sqlite3* Database::handle() const { return m_db; }
const QString& Database::path() const { return m_path; }

QString Database::readOnlyMessage() const {
  switch (m_cause) {
    case ReadOnlyCause::Jet:
      return msg::readOnlyJet(m_path);
    case ReadOnlyCause::File:
      return msg::readOnlyFile(m_path);
    case ReadOnlyCause::Folder:
      return msg::readOnlyFolder(m_path);
    case ReadOnlyCause::None:
    case ReadOnlyCause::Asked:
      break;
  }
  return msg::readOnly();
}

void Database::setBusyTimeout(int milliseconds) { sqlite3_busy_timeout(m_db, milliseconds); }

void Database::afterWrite() {
  if (!m_wal) return;
  sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
}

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
      createSchema(db, Layout::WholeRows);
      jet::loadInto(path, db);
      sqlite3_exec(db, "PRAGMA query_only = 1", nullptr, nullptr, nullptr);
    } catch (...) {
      sqlite3_close_v2(db);
      throw;
    }
    return std::shared_ptr<Database>(new Database(db, path, ReadOnlyCause::Jet));
  }

  if (!head.startsWith(kSqliteSignature)) throw Error(err::kNotABook, msg::notABook(path));
  if (headerLooksDamaged(head, size)) throw Error(err::kNotABook, msg::damaged(path));

  // A write needs the file and, for its journal, the folder.
  ReadOnlyCause cause = ReadOnlyCause::None;
  if (access == Access::ReadOnly)
    cause = ReadOnlyCause::Asked;
  else if (!QFileInfo(info.absolutePath()).isWritable())
    cause = ReadOnlyCause::Folder;  // a read-only medium too: the folder is the cause
  else if (!info.isWritable())
    cause = ReadOnlyCause::File;

  sqlite3* db = nullptr;
  if (cause == ReadOnlyCause::None) {
    db = openFile(path, false, false);
    if (!db) cause = ReadOnlyCause::File;
  }
  if (cause != ReadOnlyCause::None) {
    // A book left in WAL mode would need a -shm file beside it even to be
    // read. With no -wal file there, everything is in the book itself.
    const bool wal = walHeader(head);
    const bool immutable = wal && !QFileInfo::exists(path + QStringLiteral("-wal"));
    db = openFile(path, true, immutable);
    if (!db) throw Error(err::kCannotOpen, msg::cannotOpen(path));
  }

  bool walKept = false;
  try {
    registerCollations(db);
    sqlite3_busy_timeout(db, kDefaultBusyTimeoutMs);
    // Every page is checked for sound cells as it is read, so damage is
    // reported where the reader meets it rather than shown as wrong rows.
    sqlite3_exec(db, "PRAGMA cell_size_check = ON", nullptr, nullptr, nullptr);
    checkSchema(db, path);
    if (cause == ReadOnlyCause::None && walHeader(head)) {
      // An earlier version left the book in WAL mode: it goes back to one
      // file. While another program holds it open in WAL mode it stays so,
      // and every write is checkpointed into the book.
      try {
        walKept =
            journalMode(db, path, QStringLiteral("PRAGMA journal_mode = DELETE")) == QLatin1String("wal");
      } catch (const Error&) {
        walKept = true;
      }
    }
    if (cause == ReadOnlyCause::None && sqlite3_db_readonly(db, "main") == 1) cause = ReadOnlyCause::File;
  } catch (...) {
    sqlite3_close_v2(db);
    throw;
  }
  auto opened = std::shared_ptr<Database>(new Database(db, path, cause));
  opened->m_wal = walKept;
  return opened;
}

}  // namespace book
