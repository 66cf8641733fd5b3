/*
 * Copies a Jet book into an SQLite connection inside one transaction. loadInto first makes sure
 * the tables are there, then prepares one INSERT per table whose markers follow the schema's field
 * order. JetFile::readRows hands over each row in that same order, bindValue converts the values
 * by field type, and the statement is run and reset for the next row. An Error thrown along the
 * way unwinds through Transaction, so db is not left with half a book.
 */
#include "book/jet_reader.h"

#include "book/error.h"
#include "book/jet_file.h"
#include "book/messages.h"
#include "book/schema.h"

#include <QDateTime>

#include <sqlite3.h>

#include <cmath>

namespace book::jet {

namespace {

[[noreturn]] void sqliteFailure(sqlite3* db) {
  throw Error(err::kDiskIo, QStringLiteral("Não foi possível copiar o livro para a memória: %1")
                                .arg(QString::fromUtf8(sqlite3_errmsg(db))));
}

// Rolls back unless committed.
class Transaction {
 public:
  // The connection must not be inside a transaction already: SQLite refuses a nested BEGIN, which
  // ends in sqliteFailure.
  explicit Transaction(sqlite3* db) : m_db(db) {
    if (sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) sqliteFailure(m_db);
  }
  ~Transaction() {
    // This may run while an exception unwinds, so the result of ROLLBACK is ignored rather than
    // thrown.
    if (!m_committed) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  void commit() {
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) sqliteFailure(m_db);
    // Set only once COMMIT has succeeded; a failed commit is still rolled back by the destructor.
    m_committed = true;
  }

 private:
  sqlite3* m_db;
  bool m_committed = false;
};

class Statement {
 public:
  Statement(sqlite3* db, const QByteArray& sql) : m_db(db) {
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &m_stmt, nullptr) != SQLITE_OK)
      sqliteFailure(db);
  }
  ~Statement() { sqlite3_finalize(m_stmt); }
  sqlite3_stmt* get() const { return m_stmt; }
  // Returns false when the row breaks a constraint of the schema (a page
  // number given twice).
  bool run() {
    const int rc = sqlite3_step(m_stmt);
    // The outcome is already in rc, so the statement can be made ready for the next row whatever
    // happened, with no value carried over from this one.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    if (rc == SQLITE_CONSTRAINT) return false;
    if (rc != SQLITE_DONE) sqliteFailure(m_db);
    return true;
  }

 private:
  sqlite3* m_db;
  sqlite3_stmt* m_stmt = nullptr;
};

// A time of midnight is dropped: 3 May 2001 at 00:00 gives "2001-05-03", at 14:30 it gives
// "2001-05-03 14:30:00".
QString dateText(const QDateTime& dt) {
  return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("yyyy-MM-dd"))
                                  : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void bindText(sqlite3_stmt* s, int at, const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  // utf8 dies when this function returns, so SQLite is told to take its own copy.
  sqlite3_bind_text(s, at, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Binds value in the form the book's schema keeps for a field of type.
void bindValue(sqlite3_stmt* s, int at, FieldType type, const QVariant& value) {
  if (value.isNull()) {
    sqlite3_bind_null(s, at);
    return;
  }
  const int id = value.typeId();
  switch (type) {
    case FieldType::Integer:
      if (id == QMetaType::Double) {
        const double d = value.toDouble();
        // Whole numbers become integers (12.0 is bound as 12) while 12.5 stays a double. The limit
        // of 9.0e18 keeps the cast inside qint64, which ends near 9.22e18.
        if (d == std::floor(d) && std::fabs(d) < 9.0e18)
          sqlite3_bind_int64(s, at, qint64(d));
        else
          sqlite3_bind_double(s, at, d);
      } else if (id == QMetaType::LongLong || id == QMetaType::Bool) {
        sqlite3_bind_int64(s, at, value.toLongLong());
      } else {
        // Text such as " 42 " is bound as the number 42; text that doesn't parse is bound
        // unchanged.
        bool ok = false;
        const qlonglong v = value.toString().trimmed().toLongLong(&ok);
        if (ok)
          sqlite3_bind_int64(s, at, v);
        else
          bindText(s, at, value.toString());
      }
      return;
    case FieldType::Date:
      if (id == QMetaType::QDateTime)
        bindText(s, at, dateText(value.toDateTime()));
      else
        bindText(s, at, value.toString());
      return;
    case FieldType::Binary: {
      const QByteArray bytes = id == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
      sqlite3_bind_blob(s, at, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
      return;
    }
    case FieldType::Text:
    case FieldType::Memo:
      if (id == QMetaType::QDateTime)
        bindText(s, at, dateText(value.toDateTime()));
      else if (id == QMetaType::QByteArray)
        bindText(s, at, QString::fromUtf8(value.toByteArray()));
      else
        bindText(s, at, value.toString());
      return;
  }
}

}  // namespace

bool hasJetSignature(const QByteArray& head) {
  // 19 is the offset 4 plus the 15 characters compared; a shorter head gives false.
  return head.size() >= 19 && head.mid(4, 15) == QByteArrayLiteral("Standard Jet DB");
}

void loadInto(const QString& path, sqlite3* db) {
  const JetFile file(path);

  // A file with none of the tables is not a book at all; one that lacks only some gets a different
  // error number, naming the first one missing.
  int present = 0;
  for (const QString& table : tableNames()) present += file.hasTable(table) ? 1 : 0;
  if (present == 0)
    throw Error(
        err::kNotABook,
        QStringLiteral("O ficheiro '%1' não é um livro: não tem as tabelas Geral, Ficha, Resumo e Prefacio.")
            .arg(path));
  for (const QString& table : tableNames())
    if (!file.hasTable(table))
      throw Error(err::kNoSuchTable, QStringLiteral("O livro '%1' não tem a tabela '%2'.").arg(path, table));

  Transaction transaction(db);
  for (const QString& table : tableNames()) {
    const QList<FieldDef>& fields = fieldsOf(table);
    QStringList names;
    QStringList quoted;
    QStringList marks;
    for (const FieldDef& f : fields) {
      names << f.name;
      quoted << QLatin1Char('"') + f.name + QLatin1Char('"');
      marks << QStringLiteral("?");
    }
    Statement insert(db, QStringLiteral("INSERT INTO '%1' (%2) VALUES (%3)")
                             .arg(table, quoted.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))
                             .toUtf8());
    file.readRows(table, names, [&](const QVariantList& values) {
      // names, marks and fields run in parallel, so values[i] belongs to marker i + 1, as SQLite
      // counts markers from 1.
      for (int i = 0; i < fields.size(); ++i) bindValue(insert.get(), i + 1, fields[i].type, values[i]);
      // A Jet book's own unique index keeps page numbers apart; rows that
      // repeat one come from a damaged file.
      if (!insert.run()) throw Error(err::kNotABook, msg::jetTableDamaged(path, table));
    });
  }
  transaction.commit();
}

}  // namespace book::jet
