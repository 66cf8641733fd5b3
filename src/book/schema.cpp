/*
 * Describes the four tables of a book as static lists and turns those lists into the SQL that
 * creates a new book. Field, table and index lists feed one script, which runs inside a savepoint
 * so that a schema is created whole or not at all. Creating a book file wraps this: refuse an
 * existing path, open, build the schema, close, and delete the file if the build fails. The
 * folding collation has to be registered on the connection before the script runs, because two of
 * the indexes name it.
 */
#include "book/schema.h"

#include "book/error.h"
#include "book/messages.h"
#include "book/statement.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace book {

// An unknown table name gives an empty list, not an error, and the comparison is case-sensitive.
// The lists are static, so the returned references stay valid after the call.
const QList<FieldDef>& fieldsOf(const QString& table) {
  static const QList<FieldDef> geral = {
      {"NPag", FieldType::Integer},         {"Capitulo", FieldType::Text},
      {"SubCapitulo", FieldType::Text},     {"DataEntrada", FieldType::Date},
      {"DataModifica", FieldType::Date},    {"ValorObra", FieldType::Text},
      {"NotasAutor", FieldType::Memo},      {"Imagem", FieldType::Binary, 0, true},
      {"Pagina", FieldType::Memo, 0, true}, {"Marca", FieldType::Text, 1},
  };
  static const QList<FieldDef> ficha = {
      {"TOriginal", FieldType::Text},   {"Autor", FieldType::Text},     {"Capa", FieldType::Text},
      {"Ilustracapa", FieldType::Text}, {"Copyrigth", FieldType::Text},
  };
  static const QList<FieldDef> resumo = {{"Sumario", FieldType::Memo}};
  static const QList<FieldDef> prefacio = {{"Epilogo", FieldType::Memo}};
  static const QList<FieldDef> none;
  if (table == QLatin1String("Geral")) return geral;
  if (table == QLatin1String("Ficha")) return ficha;
  if (table == QLatin1String("Resumo")) return resumo;
  if (table == QLatin1String("Prefacio")) return prefacio;
  return none;
}

const QStringList& tableNames() {
  static const QStringList names = {"Geral", "Ficha", "Resumo", "Prefacio"};
  return names;
}

// Num is the unique one, so a repeated NPag is refused, though SQLite still accepts several rows
// with no NPag. CAP and SubCAP compare through the folding collation.
const QList<IndexDef>& pageIndexes() {
  static const QList<IndexDef> indexes = {
      {"Num", "NPag", true, false},
      {"CAP", "Capitulo", false, true},
      {"SubCAP", "SubCapitulo", false, true},
      {"Ponteiro", "Marca", false, false},
  };
  return indexes;
}

namespace {

const char* columnType(FieldType type) {
  switch (type) {
    case FieldType::Integer:
      return "INTEGER";
    case FieldType::Binary:
      return "BLOB";
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::Date:  // ISO text: 'yyyy-MM-dd' or 'yyyy-MM-dd hh:mm:ss'
      break;
  }
  return "TEXT";
}

// Runs every statement in sql and stops at the first that fails. SQLite's message text is freed
// unused, since the error is built from the connection's extended code.
void exec(sqlite3* db, const QString& sql, const QString& path) {
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
  sqlite3_free(error);
  if (rc != SQLITE_OK) throwSqliteError(db, sqlite3_extended_errcode(db), path);
}

// Case-insensitive order of texts with Unicode case folding, so that
// "CAPÍTULO UM" and "Capítulo um" are equal keys.
int compareFolded(void*, int length1, const void* text1, int length2, const void* text2) {
  // SQLite passes lengths in bytes and doesn't promise a terminating zero, so both lengths must be
  // given.
  const QString a = QString::fromUtf8(static_cast<const char*>(text1), length1);
  const QString b = QString::fromUtf8(static_cast<const char*>(text2), length2);
  const int c = a.compare(b, Qt::CaseInsensitive);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

QString schemaSql(Layout layout) {
  QStringList statements;
  for (const QString& table : tableNames()) {
    // The id column is the row's identity and stored order; AUTOINCREMENT
    // keeps a deleted last row's id from being given again.
    QStringList columns = {QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT")};
    QStringList apart;
    for (const FieldDef& field : fieldsOf(table)) {
      const QString column = QStringLiteral("%1 %2").arg(field.name, QLatin1String(columnType(field.type)));
      // For Geral with long fields apart, this yields GeralImagem and GeralPagina, each keyed by
      // the id of the owning row. In the other layout both stay columns of Geral and no trigger is
      // made.
      if (field.apart && layout == Layout::LongFieldsApart) {
        statements << QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY, %2)")
                          .arg(apartTable(table, field.name), column);
        apart << QStringLiteral("DELETE FROM %1 WHERE id = OLD.id;").arg(apartTable(table, field.name));
      } else {
        columns << column;
      }
    }
    statements << QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns.join(QStringLiteral(", ")));
    // A row deleted by any program takes its long fields with it.
    if (!apart.isEmpty())
      statements << QStringLiteral("CREATE TRIGGER %1Apaga AFTER DELETE ON %1 BEGIN %2 END")
                        .arg(table, apart.join(QLatin1Char(' ')));
  }
  // Indexes come after the table loop because Geral must already exist. CAP, for example, becomes
  // CREATE INDEX CAP ON Geral (Capitulo COLLATE ...).
  for (const IndexDef& index : pageIndexes()) {
    statements << QStringLiteral("CREATE %1INDEX %2 ON Geral (%3%4)")
                      .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), index.name, index.field,
                           index.caseInsensitive
                               ? QStringLiteral(" COLLATE %1").arg(QLatin1String(kFoldedCollation))
                               : QString());
  }
  return statements.join(QStringLiteral(";\n")) + QStringLiteral(";\n");
}

}  // namespace

// A collation belongs to one connection and isn't stored in the file, so each connection that uses
// these indexes must register it again.
void registerCollations(sqlite3* db) {
  const int rc =
      sqlite3_create_collation_v2(db, kFoldedCollation, SQLITE_UTF8, nullptr, &compareFolded, nullptr);
  if (rc != SQLITE_OK) throwSqliteError(db, rc, QString());
}

QString apartTable(const QString& table, const QString& field) { return table + field; }

void createSchema(sqlite3* db, Layout layout) {
  registerCollations(db);
  // A savepoint, unlike BEGIN, also works when the caller already has a transaction open.
  exec(db, QStringLiteral("SAVEPOINT create_schema"), QString());
  try {
    exec(db, schemaSql(layout), QString());
  } catch (...) {
    // ROLLBACK TO undoes the work but leaves the savepoint open, hence the RELEASE. The result is
    // ignored so that the original error is the one rethrown.
    sqlite3_exec(db, "ROLLBACK TO create_schema; RELEASE create_schema", nullptr, nullptr, nullptr);
    throw;
  }
  exec(db, QStringLiteral("RELEASE create_schema"), QString());
}

void createBook(const QString& path) {
  // exists() follows links and is false for a dangling one, so links are tested separately.
  if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
    throw Error(err::kCannotOpen, msg::fileExists(path));
  sqlite3* db = nullptr;
  const QByteArray name = QFile::encodeName(path);
  int rc = sqlite3_open_v2(name.constData(), &db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open can still hand back a connection that must be closed; closing null does
    // nothing.
    sqlite3_close_v2(db);
    throw Error(err::kCannotOpen, msg::cannotOpen(path));
  }
  try {
    createSchema(db, Layout::LongFieldsApart);
  } catch (...) {
    // Closed before removal, since Windows won't delete a file that SQLite still holds open.
    sqlite3_close_v2(db);
    QFile::remove(path);
    throw;
  }
  rc = sqlite3_close_v2(db);
  if (rc != SQLITE_OK) throw Error(err::kDiskIo, msg::diskIo(path));
}

}  // namespace book
