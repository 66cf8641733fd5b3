/*
 * Creates a book in a temporary folder and reads and writes its rows with plain SQL, each access
 * over a Connection of its own. A field lives either in a column of the main table or in a side
 * table under the same id; inOwnRow asks the schema which, and addRow and valueById route by the
 * answer. The other add helpers end in addRow, and value goes through ids to valueById. A
 * book::Error is turned into a test failure.
 */
#include "support/temp_book.h"

#include "book/error.h"
#include "book/schema.h"
#include "book/statement.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// A short-lived connection to the book with the book's collation.
class Connection {
 public:
  explicit Connection(const QString& path) {
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
      // SQLite normally hands back a handle even when opening fails, so the message is read before
      // closing it. Nulling m_db lets callers test db() and keeps the destructor from closing the
      // handle twice.
      ADD_FAILURE() << "can't open " << path.toStdString() << ": " << sqlite3_errmsg(m_db);
      sqlite3_close_v2(m_db);
      m_db = nullptr;
      return;
    }
    // Collations belong to a connection, not to the file, so each new one must register them
    // before running SQL that needs them.
    book::registerCollations(m_db);
    sqlite3_busy_timeout(m_db, 5000);
  }
  ~Connection() { sqlite3_close_v2(m_db); }
  sqlite3* db() const { return m_db; }

 private:
  sqlite3* m_db = nullptr;
};

}  // namespace

// m_dir is declared before m_path, so the folder exists when the path is built from it.
TempBook::TempBook() : m_path(m_dir.path() + QStringLiteral("/eBook.bkd")) {
  if (!m_dir.isValid()) {
    ADD_FAILURE() << "no temporary folder";
    return;
  }
  try {
    book::createBook(m_path);
  } catch (const book::Error& e) {
    ADD_FAILURE() << "createBook: " << e.what();
  }
}

QString TempBook::dir() const { return m_dir.path(); }
QString TempBook::path() const { return m_path; }

namespace {

// True when table keeps field in its own row (a book of the older layout,
// or a field never kept apart).
bool inOwnRow(sqlite3* db, const QString& table, const QString& field) {
  book::Statement info(db,
                       QStringLiteral("SELECT 1 FROM pragma_table_info(?1) WHERE lower(name) = lower(?2)"));
  info.bind(1, table);
  info.bind(2, field);
  return info.step();
}

}  // namespace

qint64 TempBook::addRow(const QString& table, const QVariantMap& fields) {
  Connection c(m_path);
  if (!c.db()) return 0;
  QStringList names, marks;
  QVariantList values;
  QVariantMap apart;
  try {
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
      if (!inOwnRow(c.db(), table, it.key())) {
        apart.insert(it.key(), it.value());
        continue;
      }
      names << it.key();
      values << it.value();
      // The count is taken after the name is added, so two fields give "?1, ?2", matching bind(i +
      // 1) below.
      marks << QStringLiteral("?%1").arg(names.size());
    }
  } catch (const book::Error& e) {
    ADD_FAILURE() << "addRow(" << table.toStdString() << "): " << e.what();
    return 0;
  }
  // SQLite accepts no empty column list, so a row with no fields of its own needs DEFAULT VALUES.
  const QString sql =
      names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                      : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
  qint64 id = 0;
  try {
    // One transaction covers the main row and its side rows, so a failed insert leaves none of
    // them behind.
    sqlite3_exec(c.db(), "BEGIN", nullptr, nullptr, nullptr);
    book::Statement s(c.db(), sql, m_path);
    for (int i = 0; i < values.size(); ++i) s.bind(i + 1, values[i]);
    s.step();
    // Read before the side inserts, which can change the connection's last row id.
    id = sqlite3_last_insert_rowid(c.db());
    // Fields the book keeps in tables of their own.
    for (auto it = apart.cbegin(); it != apart.cend(); ++it) {
      book::Statement side(c.db(),
                           QStringLiteral("INSERT INTO %1 (id, %2) VALUES (?1, ?2)")
                               .arg(book::apartTable(table, it.key()), it.key()),
                           m_path);
      side.bind(1, id);
      side.bind(2, it.value());
      side.step();
    }
    sqlite3_exec(c.db(), "COMMIT", nullptr, nullptr, nullptr);
  } catch (const book::Error& e) {
    // The SQLite message is read before ROLLBACK, which would replace it.
    ADD_FAILURE() << "addRow(" << table.toStdString() << "): " << e.what() << " / " << sqlite3_errmsg(c.db());
    sqlite3_exec(c.db(), "ROLLBACK", nullptr, nullptr, nullptr);
    return 0;
  }
  return id;
}

qint64 TempBook::addPage(const PageRow& p) {
  QVariantMap fields;
  // Null fields stay out of the map, so addRow names no column and adds no side row for them.
  const auto put = [&fields](const char* name, const QVariant& v) {
    if (!v.isNull()) fields.insert(QLatin1String(name), v);
  };
  put("NPag", p.NPag);
  put("Capitulo", p.Capitulo);
  put("SubCapitulo", p.SubCapitulo);
  put("DataEntrada", p.DataEntrada);
  put("DataModifica", p.DataModifica);
  put("ValorObra", p.ValorObra);
  put("NotasAutor", p.NotasAutor);
  put("Imagem", p.Imagem);
  put("Pagina", p.Pagina);
  put("Marca", p.Marca);
  return addRow(QStringLiteral("Geral"), fields);
}

qint64 TempBook::addCard(const QString& title, const QString& author, const QString& project,
                         const QString& editor, const QString& rights) {
  return addRow(QStringLiteral("Ficha"), {{QStringLiteral("TOriginal"), title},
                                          {QStringLiteral("Autor"), author},
                                          {QStringLiteral("Capa"), project},
                                          {QStringLiteral("Ilustracapa"), editor},
                                          {QStringLiteral("Copyrigth"), rights}});
}

qint64 TempBook::addSummary(const QString& summary) {
  return addRow(QStringLiteral("Resumo"), {{QStringLiteral("Sumario"), summary}});
}

qint64 TempBook::addEpilogue(const QString& epilogue) {
  return addRow(QStringLiteral("Prefacio"), {{QStringLiteral("Epilogo"), epilogue}});
}

QVariant TempBook::valueById(const QString& table, qint64 id, const QString& field) const {
  Connection c(m_path);
  if (!c.db()) return {};
  try {
    if (!inOwnRow(c.db(), table, field)) {
      // A field kept apart: no row there is no value.
      book::Statement side(
          c.db(),
          QStringLiteral("SELECT %1 FROM %2 WHERE id = ?1").arg(field, book::apartTable(table, field)),
          m_path);
      side.bind(1, id);
      if (side.step()) return side.column(0);
      // A missing side row can mean no value or no such record; only the second is a failure, so
      // the main table is checked.
      book::Statement row(c.db(), QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ?1").arg(table), m_path);
      row.bind(1, id);
      if (!row.step()) ADD_FAILURE() << "no row " << id << " in " << table.toStdString();
      return {};
    }
    book::Statement s(c.db(), QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?1").arg(field, table), m_path);
    s.bind(1, id);
    if (s.step()) return s.column(0);
    ADD_FAILURE() << "no row " << id << " in " << table.toStdString();
  } catch (const book::Error& e) {
    ADD_FAILURE() << "valueById: " << e.what();
  }
  return {};
}

QVariant TempBook::value(const QString& table, int position, const QString& field) const {
  // Row ids may have gaps: with ids 2, 5 and 9, position 1 reads the row with id 5.
  const QList<qint64> all = ids(table);
  if (position < 0 || position >= all.size()) {
    ADD_FAILURE() << "no row at position " << position << " in " << table.toStdString();
    return {};
  }
  return valueById(table, all[position], field);
}

int TempBook::rowCount(const QString& table) const { return int(ids(table).size()); }

QList<qint64> TempBook::ids(const QString& table) const {
  QList<qint64> result;
  Connection c(m_path);
  if (!c.db()) return result;
  try {
    book::Statement s(c.db(), QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(table), m_path);
    while (s.step()) result << s.columnInt(0);
  } catch (const book::Error& e) {
    ADD_FAILURE() << "ids: " << e.what();
  }
  return result;
}

void TempBook::exec(const QString& sql) const {
  Connection c(m_path);
  if (!c.db()) return;
  char* error = nullptr;
  if (sqlite3_exec(c.db(), sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK)
    ADD_FAILURE() << "exec: " << (error ? error : "?");
  // SQLite allocates the message, so it must be released with sqlite3_free, which accepts null.
  sqlite3_free(error);
}
