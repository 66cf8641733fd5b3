/*
 * Runs prepared SQLite statements and carries their values to and from QVariant. A caller binds
 * the parameters, calls step() until it returns false, reads the columns while a row is ready, and
 * calls reset() before a run with new values. A failure in preparing or stepping ends in
 * throwSqliteError, which sorts the result code into a kind of book::Error with a message for the
 * reader. The connection is borrowed, so it must stay open as long as a Statement on it exists.
 */
#include "book/statement.h"

#include "book/error.h"
#include "book/messages.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>

#include <sqlite3.h>

namespace book {

Statement::Statement(sqlite3* db, const QString& sql, const QString& path)
    : m_db(db), m_sql(sql), m_path(path) {
  const QByteArray utf8 = sql.toUtf8();
  // Only the first statement in sql is compiled: with a null tail argument, text after it is
  // ignored. The persistent flag tells SQLite that the statement will be kept and reused.
  const int rc =
      sqlite3_prepare_v3(db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr);
  if (rc != SQLITE_OK) {
    // No destructor runs for an object whose constructor throws, so the clean-up is done before
    // the throw. Finalizing a null statement does nothing.
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    throwSqliteError(db, rc, path);
  }
}

Statement::~Statement() { sqlite3_finalize(m_stmt); }

void bindValue(sqlite3_stmt* stmt, int index, const QVariant& value) {
  // An empty QString is not a null variant: it reaches the default case and is stored as empty
  // text, not as NULL.
  if (value.isNull()) {
    sqlite3_bind_null(stmt, index);
    return;
  }
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
      sqlite3_bind_int64(stmt, index, value.toLongLong());
      return;
    case QMetaType::Bool:
      sqlite3_bind_int64(stmt, index, value.toBool() ? 1 : 0);
      return;
    case QMetaType::Double:
    case QMetaType::Float:
      sqlite3_bind_double(stmt, index, value.toDouble());
      return;
    case QMetaType::QByteArray: {
      const QByteArray bytes = value.toByteArray();
      // SQLITE_TRANSIENT makes SQLite copy the bytes during the call. The local array is gone when
      // this block ends, before the statement runs; the text cases below need the copy for the
      // same reason.
      sqlite3_bind_blob64(stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
      return;
    }
    case QMetaType::QDate: {
      // Year, month, day with leading zeros: compared as text, such values sort in date order.
      const QByteArray text = value.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
      sqlite3_bind_text64(stmt, index, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT,
                          SQLITE_UTF8);
      return;
    }
    case QMetaType::QDateTime: {
      const QByteArray text = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toUtf8();
      sqlite3_bind_text64(stmt, index, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT,
                          SQLITE_UTF8);
      return;
    }
    default: {
      const QByteArray text = value.toString().toUtf8();
      sqlite3_bind_text64(stmt, index, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT,
                          SQLITE_UTF8);
      return;
    }
  }
}

void Statement::bind(int index, const QVariant& value) { bindValue(m_stmt, index, value); }

bool Statement::step() {
  const int rc = sqlite3_step(m_stmt);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // The extended code is read before the reset, which would clear it.
  const int ext = sqlite3_extended_errcode(m_db);
  // Leaves the statement ready to run again even though the caller gets an exception; the bindings
  // stay until reset().
  sqlite3_reset(m_stmt);
  throwSqliteError(m_db, ext ? ext : rc, m_path);
}

void Statement::reset() {
  // sqlite3_reset keeps the bound values, so without the second call a parameter left unbound in
  // the next run would silently take its value from the last one.
  sqlite3_reset(m_stmt);
  sqlite3_clear_bindings(m_stmt);
}

QVariant Statement::column(int index) const {
  switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_INTEGER:
      return QVariant(qlonglong(sqlite3_column_int64(m_stmt, index)));
    case SQLITE_FLOAT:
      return QVariant(sqlite3_column_double(m_stmt, index));
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
      // The text is fetched before its length, so that the length is that of the UTF-8 form, in
      // bytes: "é" gives 2.
      return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, index)));
    }
    case SQLITE_BLOB: {
      const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, index));
      // The array copies the bytes, because SQLite's pointer is good only until the next step,
      // reset or finalize.
      return QVariant(QByteArray(data, sqlite3_column_bytes(m_stmt, index)));
    }
    default:
      return QVariant();
  }
}

// A NULL column reads as 0 here; column() tells the two apart.
qint64 Statement::columnInt(int index) const { return sqlite3_column_int64(m_stmt, index); }

void throwSqliteError(sqlite3* db, int rc, const QString& path) {
  const QString detail = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
  // The low byte of an extended code is its primary code: SQLITE_CONSTRAINT_UNIQUE is 2067, and
  // 2067 & 0xff gives 19, SQLITE_CONSTRAINT. The cases that need the finer reason compare the
  // whole rc.
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      throw Error(err::kLocked, msg::locked(path));
    case SQLITE_READONLY:
      if (rc == SQLITE_READONLY_DIRECTORY) throw Error(err::kReadOnly, msg::readOnlyFolder(path));
      throw Error(err::kReadOnly, msg::readOnly());
    case SQLITE_FULL:
      throw Error(err::kDiskIo, msg::diskFull(path));
    case SQLITE_IOERR:
      throw Error(err::kDiskIo, msg::diskIo(path));
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      throw Error(err::kNotABook, msg::damaged(path));
    case SQLITE_CANTOPEN:
      // A write that can't make its journal beside the book: the folder
      // refuses it, not the book.
      if (!path.isEmpty() && QFileInfo::exists(path) &&
          !QFileInfo(QFileInfo(path).absolutePath()).isWritable())
        throw Error(err::kReadOnly, msg::readOnlyFolder(path));
      throw Error(err::kCannotOpen, msg::cannotOpen(path));
    case SQLITE_CONSTRAINT:
      if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY) {
        // Of the book's indexes only Num refuses repeated keys.
        throw Error(err::kDuplicateKey, msg::duplicateKey(QStringLiteral("Num")));
      }
      // A rule kept in the book itself refused the change: its own words say why.
      if (rc == SQLITE_CONSTRAINT_TRIGGER) throw Error(err::kDiskIo, msg::engine(detail));
      // The other constraints, such as NOT NULL or CHECK, mean that a value doesn't suit its
      // field.
      throw Error(err::kConversion, msg::conversion());
    default:
      throw Error(err::kDiskIo, msg::engine(detail));
  }
}

}  // namespace book
