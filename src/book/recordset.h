#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

#include "book/schema.h"

namespace book {

class Database;

// Row identity inside one table; 0 means no row.
using Bookmark = qint64;

// Told of every change of the current row, so that the data control can
// write back changed bound controls first and show the new row after.
class MoveObserver {
 public:
  virtual ~MoveObserver() = default;
  // Runs before the current row changes (any move, seek, bookmark, requery,
  // addNew). May throw book::Error: the move is then abandoned, the current
  // row stays, and the error goes to the caller of the move.
  virtual void beforeMove() = 0;
  // Runs after the current row changed (or the recordset lost its current
  // row: a failed seek, a step past either end, a delete).
  virtual void afterMove() = 0;
};

// A table-type recordset on one table of a book.
//
// Order: with no index selected, rows come in stored order (the order in
// which they were added). Once an index is selected, moves walk that index's
// key order (rows with no key value first; equal keys in stored order) until
// requery(). Each move costs one index probe, not a scan.
//
// Every failure throws book::Error with a Portuguese description.
class Recordset {
 public:
  enum class EditMode { None, Edit, AddNew };
  // What update() of an edited row checks first. AsShown: every field it
  // writes must still hold the value this recordset showed (read when the
  // row became current, or written by its own last update); a value another
  // connection stored since is refused with kChangedElsewhere. WriteOver:
  // the fields are written whatever they hold now.
  enum class UpdateCheck { AsShown, WriteOver };

  // Opens table of db; the first row in stored order is current.
  // Throws kNoSuchTable / kNoSuchField when the table or one of its fields
  // of the book's schema is missing.
  Recordset(std::shared_ptr<Database> db, const QString& table);
  ~Recordset();

  const QString& table() const;
  std::shared_ptr<Database> database() const;
  bool readOnly() const;

  // The selected index by name ("" = none). Throws kNoSuchIndex for a name
  // that is not an index of the table.
  QString index() const;
  void setIndex(const QString& name);

  // Seek with comparison "=" (also ">=", ">", "<=", "<") and one key value,
  // in the selected index. Found: that row is current, noMatch() false.
  // Not found: noMatch() true, no current row, BOF and EOF false; then
  // moveNext/movePrevious throw kNoCurrentRecord, moveFirst/moveLast work.
  // A Num key may be an integer or a text holding one (blanks around it are
  // ignored); a CAP or SubCAP key matches without regard to letter case
  // (accented capitals too) but is not trimmed. A refused key moves nothing
  // and tells the observer nothing.
  // Throws kNoIndexSelected with no index, kCriteriaMismatch when the key
  // doesn't convert to the key field's type (for Num: a text that isn't an
  // integer, the empty text included).
  void seek(const QString& comparison, const QVariant& key);
  bool noMatch() const;

  // BOF: before the first row (or empty table); EOF: past the last row (or
  // empty table). hasCurrent(): a row is current.
  bool bof() const;
  bool eof() const;
  bool hasCurrent() const;

  // Moves in the current order. moveFirst/moveLast throw kNoCurrentRecord on
  // an empty table. moveNext throws at EOF, movePrevious at BOF; a step past
  // either end leaves no current row and sets EOF or BOF; the step back
  // from there returns to the last (first) row. After deleteCurrent the
  // steps go on from the deleted row's place. A refused moveNext or
  // movePrevious tells the observer nothing; moveFirst/moveLast on an empty
  // table tell it, set BOF and EOF, then throw. Every move drops an open
  // edit buffer (the observer's beforeMove is the place to store it).
  void moveFirst();
  void moveLast();
  void moveNext();
  void movePrevious();

  // Exact number of rows in the table. Counted again only when this or
  // another connection changed the book since the last count.
  int recordCount() const;

  // Value of a field of the current row (of the edit buffer while editing).
  // Null QVariant for no value. Integer -> qlonglong, Text/Memo -> QString,
  // Date -> QDate or QDateTime, Binary -> QByteArray.
  // Throws kNoSuchField; kNoCurrentRecord with no current row and no edit.
  QVariant field(const QString& name) const;
  // Sets a field of the edit buffer. Requires edit() or addNew() first
  // (kUpdateWithoutEdit otherwise). Converts the value to the field's type:
  // an empty text gives no value; a text that doesn't convert throws
  // kConversion; a text longer than the field throws kFieldTooSmall.
  //   Integer: a whole number in 32 bits, also as text with blanks around
  //     it; a text of blanks only is kConversion.
  //   Date: QDate, QDateTime or a text that book::parseDate reads.
  //   Text/Memo: any text; Marca holds one character.
  //   Binary: QByteArray only.
  // A refused value leaves the buffer's field as it was.
  void setField(const QString& name, const QVariant& value);

  // addNew starts a new row in the edit buffer (observer told first;
  // kReadOnly on a read-only book). After its update() the row that was
  // current before addNew is current again (none if there was none) and
  // lastModified() is the new row; setBookmark(lastModified()) shows it.
  // Rows are added at the end of the stored order; a deleted row's id is
  // never given again.
  void addNew();
  // Opens the current row for change, from the values as shown;
  // kNoCurrentRecord without one (or when it was deleted); kReadOnly, with
  // the cause in its description, on a read-only book.
  void edit();
  // Writes the fields set since edit() or addNew() (only those: a field not
  // set is never written over what another connection stored), in one
  // transaction: kChangedElsewhere (see UpdateCheck), kDuplicateKey on a
  // repeated NPag, kReadOnly, kLocked, kDiskIo ... After a failed update
  // the stored row is as it was and the edit stays open.
  void update(UpdateCheck check = UpdateCheck::AsShown);
  void cancelUpdate();
  void
  deleteCurrent();  // removes the current row; no row is current until the next move (observer told after)
  EditMode editMode() const;

  Bookmark bookmark() const;      // the current row; throws kNoCurrentRecord without one
  void setBookmark(Bookmark b);   // makes that row current; throws kNoCurrentRecord when it's gone
  Bookmark lastModified() const;  // the row last added or changed through this recordset (0: none)

  // Closes and reopens on the same table: no index, first row current, no
  // edit, noMatch false. The observer is told before and after.
  void requery();

  void setObserver(MoveObserver* observer);

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace book
