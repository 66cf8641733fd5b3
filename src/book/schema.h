#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace book {

enum class FieldType { Integer, Text, Memo, Date, Binary };

struct FieldDef {
  QString name;
  FieldType type;
  int maxLength = 0;  // characters; 0 = no limit of its own
  // Kept in a table of its own, one row per row of its table keyed by the
  // row's id, so that a change of another field never rewrites it (a note
  // stored on a page with a large body writes the note only).
  bool apart = false;
};

// How a book file keeps its tables.
enum class Layout {
  // Every field in its table's own row, as books made by earlier versions
  // (and a Jet book held in memory) keep them.
  WholeRows,
  // The fields marked apart in tables of their own (apartTable): the
  // layout of every book made now.
  LongFieldsApart,
};

// The table that holds field of table in the LongFieldsApart layout: the
// two names joined ("GeralPagina"), with columns id (the row's id) and the
// field.
QString apartTable(const QString& table, const QString& field);

struct IndexDef {
  QString name;
  QString field;
  bool unique = false;
  bool caseInsensitive = false;  // text keys compare without regard to letter case
};

// The four tables of a book and their fields, in stored column order.
// Requires: table is one of tableNames(); otherwise returns an empty list.
const QList<FieldDef>& fieldsOf(const QString& table);

// "Geral", "Ficha", "Resumo", "Prefacio".
const QStringList& tableNames();

// The indexes of the page table Geral: Num, CAP, SubCAP, Ponteiro.
const QList<IndexDef>& pageIndexes();

// Creates a new, empty book at path with the four tables and the page
// indexes, in the LongFieldsApart layout. Used by the sample-book tool and by tests; the reader itself never
// creates or restructures a book. Throws book::Error when the file exists or
// can't be written.
void createBook(const QString& path);

}  // namespace book

struct sqlite3;

namespace book {
// Creates the four tables and the page indexes on an open, empty SQLite
// connection, in layout: createBook makes LongFieldsApart; a Jet book is
// held in memory in WholeRows, where no row is ever rewritten.
void createSchema(sqlite3* db, Layout layout = Layout::WholeRows);
// Registers the case-insensitive text collation that the page indexes use
// (named kFoldedCollation; texts compare with Unicode case folding, so
// "CAPÍTULO UM" equals "Capítulo um"). Every connection to a book must call
// it before touching Geral. A connection without it (the sqlite3 shell) can
// still read every table, but can't insert or delete pages, change
// Capitulo or SubCapitulo, or run an integrity check.
void registerCollations(sqlite3* db);
inline constexpr const char* kFoldedCollation = "BOOKCI";
}  // namespace book
