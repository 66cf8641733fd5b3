/*
 * Wraps one prepared SQLite statement and copies what it returns into strings the object owns.
 * Callers bind through statement(), then fetch() or run() steps once and resets, so the same
 * statement can be bound and stepped again.
 */
#include "bare_row.h"

#include <cstdio>
#include <cstdlib>

namespace bench {

BareRow::BareRow(sqlite3* db, const std::string& sql) : m_db(db) {
  if (sqlite3_prepare_v3(db, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr) !=
      SQLITE_OK) {
    std::fprintf(stderr, "cannot prepare %s: %s\n", sql.c_str(), sqlite3_errmsg(db));
    std::exit(1);
  }
}

BareRow::~BareRow() { sqlite3_finalize(m_stmt); }

bool BareRow::fetch() {
  const int rc = sqlite3_step(m_stmt);
  const bool row = rc == SQLITE_ROW;
  if (row) {
    // The id comes from column 0, which the loop below also stores as text in m_columns[0].
    m_id = sqlite3_column_int64(m_stmt, 0);
    const int n = sqlite3_column_count(m_stmt);
    for (int i = 0; i < n && i < int(m_columns.size()); ++i) {
      const int type = sqlite3_column_type(m_stmt, i);
      if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
        // Take the pointer before asking for the byte count: sqlite3_column_text may convert the
        // value, and the count must describe the converted bytes.
        const void* data = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(m_stmt, i))
                                               : sqlite3_column_blob(m_stmt, i);
        m_columns[size_t(i)].assign(static_cast<const char*>(data), size_t(sqlite3_column_bytes(m_stmt, i)));
      } else if (type == SQLITE_INTEGER) {
        m_columns[size_t(i)] = std::to_string(sqlite3_column_int64(m_stmt, i));
      } else {
        // NULL and floating-point values both end up as an empty string.
        m_columns[size_t(i)].clear();
      }
    }
  } else if (rc != SQLITE_DONE) {
    std::fprintf(stderr, "statement failed: %s\n", sqlite3_errmsg(m_db));
    std::exit(1);
  }
  // Only after the copies: a reset invalidates the column pointers. It keeps the bindings.
  sqlite3_reset(m_stmt);
  return row;
}

long long BareRow::run() {
  const int rc = sqlite3_step(m_stmt);
  long long value = 0;
  if (rc == SQLITE_ROW) {
    value = sqlite3_column_int64(m_stmt, 0);
  } else if (rc != SQLITE_DONE) {
    std::fprintf(stderr, "statement failed: %s\n", sqlite3_errmsg(m_db));
    std::exit(1);
  }
  sqlite3_reset(m_stmt);
  return value;
}

}  // namespace bench
