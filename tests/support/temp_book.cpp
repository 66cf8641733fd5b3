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
      ADD_FAILURE() << "can't open " << path.toStdString() << ": " << sqlite3_errmsg(m_db);
      sqlite3_close_v2(m_db);
      m_db = nullptr;
      return;
    }
    book::registerCollations(m_db);
    sqlite3_busy_timeout(m_db, 5000);
  }
  ~Connection() { sqlite3_close_v2(m_db); }
  sqlite3* db() const { return m_db; }

 private:
  sqlite3* m_db = nullptr;
};

}  // namespace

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

qint64 TempBook::addRow(const QString& table, const QVariantMap& fields) {
  Connection c(m_path);
  if (!c.db()) return 0;
  QStringList names, marks;
  for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
    names << it.key();
    marks << QStringLiteral("?%1").arg(names.size());
  }
  const QString sql =
      names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                      : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
  try {
    book::Statement s(c.db(), sql, m_path);
    int i = 1;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) s.bind(i++, it.value());
    s.step();
  } catch (const book::Error& e) {
    ADD_FAILURE() << "addRow(" << table.toStdString() << "): " << e.what() << " / " << sqlite3_errmsg(c.db());
    return 0;
  }
  return sqlite3_last_insert_rowid(c.db());
}

qint64 TempBook::addPage(const PageRow& p) {
  QVariantMap fields;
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
  sqlite3_free(error);
}
