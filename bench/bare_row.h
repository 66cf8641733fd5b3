#pragma once

#include <sqlite3.h>

#include <array>
#include <string>

namespace bench {

// The reference for the recordset: one bare prepared statement that
// returns a whole page row, whose columns are copied out as plain bytes.
// Columns: rowid, then the ten fields of a page in stored order (the
// picture and the body from the tables that keep them apart).
class BareRow {
 public:
  static constexpr const char* kColumns =
      "rowid, NPag, Capitulo, SubCapitulo, DataEntrada, DataModifica, ValorObra, NotasAutor, "
      "(SELECT Imagem FROM GeralImagem WHERE GeralImagem.id = Geral.rowid), "
      "(SELECT Pagina FROM GeralPagina WHERE GeralPagina.id = Geral.rowid), Marca";
  // The picture and the body are read by the correlated lookups above, so
  // that the clauses after FROM Geral can name its columns alone.

  // Requires: db has the book's collation registered. Exits the process
  // with a message when sql does not prepare (a benchmark that cannot run).
  BareRow(sqlite3* db, const std::string& sql);
  ~BareRow();
  BareRow(const BareRow&) = delete;
  BareRow& operator=(const BareRow&) = delete;

  sqlite3_stmt* statement() const { return m_stmt; }
  // Runs the statement with the bindings already set; copies the first
  // row. Returns false when there is none. Resets the statement.
  bool fetch();
  // Runs a statement that returns no row (an update) or one number.
  long long run();

  long long id() const { return m_id; }
  const std::string& column(int i) const { return m_columns[size_t(i)]; }

 private:
  sqlite3* m_db;
  sqlite3_stmt* m_stmt = nullptr;
  long long m_id = 0;
  std::array<std::string, 11> m_columns;
};

}  // namespace bench
