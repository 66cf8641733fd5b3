#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace book::jet {

// One Jet 3 or Jet 4 (Access) database file, opened read-only through libmdb.
//
// Before libmdb sees the file, its header page, page size, catalog
// definition and the definitions of the tables that are read are checked,
// so that a damaged file ends in a book::Error rather than in libmdb.
//
// Values handed out per column type:
//   no value (and empty text, which the engine can't tell apart) -> null QVariant
//   Yes/No -> bool; Byte, Integer, Long -> qlonglong; Currency, Single,
//   Double, Decimal -> double; Date/Time -> QDateTime in UTC (any date
//   from 100-01-01 to 9999-12-31; a stored value outside that range gives
//   no value); Text, Memo -> QString of any length;
//   Binary, OLE Object -> QByteArray (raw bytes, an OLE wrapper included).
// Jet 3 text is converted from the code page named in the file's header
// (libmdb's MDB_JET3_CHARSET, when set, overrides it).
//
// Not thread-safe; one object per thread.
class JetFile {
 public:
  // Opens path read-only; never writes to it.
  // Throws book::Error: kCannotOpen when the file can't be read, kNotABook
  // when it is not a Jet 3/4 database or its header or catalog is damaged.
  explicit JetFile(const QString& path);
  ~JetFile();
  JetFile(const JetFile&) = delete;
  JetFile& operator=(const JetFile&) = delete;

  const QString& path() const;
  // 3 or 4.
  int version() const;

  // The user tables, in catalog order.
  QStringList tableNames() const;
  // True when a user table of that name exists (letter case ignored).
  bool hasTable(const QString& table) const;

  // The columns of table in column order, names as stored.
  // Throws kNoSuchTable, or kNotABook when the table's definition is damaged.
  QStringList columnNames(const QString& table) const;

  // Calls row once for every row of table in stored order, with the values
  // of columns (matched by name, letter case ignored) in the order given.
  // Throws kNoSuchTable, kNoSuchField (naming table and field), or kNotABook
  // when the table is damaged: its definition, a row table of one of its
  // pages, a long value (a chain that loops, a row that is not a long value,
  // a length the stored bytes don't match), or rows missing against the
  // count its definition keeps. The damage may be found after some rows
  // were handed out. Exceptions thrown by row pass through and stop the
  // reading.
  using RowFunction = std::function<void(const QVariantList&)>;
  void readRows(const QString& table, const QStringList& columns, const RowFunction& row) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace book::jet
