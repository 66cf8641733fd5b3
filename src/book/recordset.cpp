/*
 * Keeps one current row of a book table and moves, seeks and edits through SQLite. A move runs a
 * query that yields the id of the target row; land() then loads that row's stored values, sets the
 * position and drops an edit in progress. An edit starts with addNew() or edit(), collects
 * converted values in a buffer through setField(), and ends in update(), which writes only the
 * fields that were set, in one transaction. Prepared statements are shared by all these steps, and
 * an observer, when set, is told around the moves.
 */
#include "book/recordset.h"

#include "book/database.h"
#include "book/dates.h"
#include "book/error.h"
#include "book/messages.h"
#include "book/statement.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QVector>

#include <sqlite3.h>

#include <functional>
#include <limits>
#include <optional>

namespace book {

namespace {

// Starting points for a search with no row to start from: after(kMinId) gives the lowest id,
// before(kMaxId) the highest.
constexpr qint64 kMinId = std::numeric_limits<qint64>::min();
constexpr qint64 kMaxId = std::numeric_limits<qint64>::max();

[[noreturn]] void fail(int number, const QString& description) { throw Error(number, description); }

// Runs body on s and makes s ready for its next run afterwards, whether
// body returns or throws.
template <typename Body>
auto resetAfter(Statement& s, Body&& body) -> decltype(body()) {
  // The destructor runs after the result has been built, so body reads its columns while the
  // statement still stands on the row. A SELECT left without a reset would keep its read
  // transaction open.
  struct Reset {
    Statement& s;
    ~Reset() { s.reset(); }
  } reset{s};
  return body();
}

// Gives ten characters for a date alone and nineteen with a time; toShown() tells the two forms
// apart by that length. An invalid time means that there is none.
QString storedDate(const QDate& date, const QTime& time) {
  // Midnight is a date without a time of day, as the reader writes dates.
  if (!time.isValid() || time == QTime(0, 0)) return date.toString(QStringLiteral("yyyy-MM-dd"));
  return QDateTime(date, time).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

}  // namespace

// id and row change together, and only when a row has been loaded. After a move that found nothing
// they still describe the earlier row, so pos has to be looked at before they are taken as
// current.
struct Recordset::Impl {
  // Where the recordset stands. Row: a row is current. BeforeFirst and
  // AfterLast: a step went past an end. Empty: a move found no rows.
  // Deleted: the current row was deleted; moves go on from its place.
  // NoMatch: a seek found nothing.
  enum class Pos { Row, BeforeFirst, AfterLast, Empty, Deleted, NoMatch };

  std::shared_ptr<Database> db;
  // Borrowed from db, which must stay held as long as this is used.
  sqlite3* handle = nullptr;
  QString table;
  // Points at the schema's own list. home, row, buffer and changed use the same positions, so
  // field i is entry i in each of them.
  const QList<FieldDef>* fields = nullptr;
  QHash<QString, int> fieldByName;  // case-folded name -> column
  QString selectRowSql;
  // Where each field is kept: its table, or the table of its own that holds
  // it apart (the book's layout is read when the recordset opens).
  QStringList home;
  QString joined;  // the table with the tables of its fields kept apart

  // Null means stored order, by rowid, and keyColumn is then -1. The two must be changed together,
  // since currentKey() and seekKey() rely on keyColumn.
  const IndexDef* index = nullptr;
  int keyColumn = -1;

  // Owned here, keyed by the SQL text. Values are bound and not written into the text, so a
  // repeated query finds its statement again.
  QHash<QString, Statement*> statements;

  Pos pos = Pos::Empty;
  qint64 id = 0;
  QVector<QVariant> row;  // stored values of the current (or just deleted) row
  bool noMatch = false;

  EditMode mode = EditMode::None;
  // Holds values in stored form, not as the caller gave them; empty while mode is None.
  QVector<QVariant> buffer;
  QVector<bool> changed;

  // 0 stands for nothing written yet, and setBookmark() refuses it.
  Bookmark lastModified = 0;
  MoveObserver* observer = nullptr;

  // The state of the book for which count holds; -1 forces a new count. Mutable because
  // recordCount() is const.
  mutable qint64 countVersion = -1;
  mutable qint64 countChanges = -1;
  mutable int count = 0;

  // This body runs before the members are destroyed, so the statements are deleted while db still
  // holds the connection.
  ~Impl() { qDeleteAll(statements); }

  Statement& statement(const QString& sql) {
    // The reference points into the hash, so the new statement is stored in place. If its
    // constructor throws, the entry stays null and the next call tries again.
    Statement*& s = statements[sql];
    if (!s) s = new Statement(handle, sql, db->path());
    return *s;
  }

  // Runs sql with binds; the first column of its first row as an id.
  std::optional<qint64> queryId(const QString& sql, const QVariantList& binds) {
    Statement& s = statement(sql);
    for (int i = 0; i < binds.size(); ++i) s.bind(i + 1, binds[i]);
    // The result is optional because no integer could stand for "no row": a rowid may be negative
    // or zero.
    return resetAfter(s, [&s]() -> std::optional<qint64> {
      if (s.step()) return s.columnInt(0);
      return std::nullopt;
    });
  }

  // Runs sql with binds for its effect.
  void run(const QString& sql, const QVariantList& binds = {}) {
    Statement& s = statement(sql);
    for (int i = 0; i < binds.size(); ++i) s.bind(i + 1, binds[i]);
    // One step is enough, as statements such as INSERT, UPDATE, DELETE, BEGIN and COMMIT do their
    // whole work in it.
    resetAfter(s, [&s] { s.step(); });
  }

  bool loadRow(qint64 rowId, QVector<QVariant>& out) {
    Statement& s = statement(selectRowSql);
    s.bind(1, rowId);
    return resetAfter(s, [&] {
      // A row that is gone gives false and leaves out untouched.
      if (!s.step()) return false;
      out.resize(fields->size());
      for (int i = 0; i < fields->size(); ++i) out[i] = s.column(i);
      return true;
    });
  }

  bool exists(qint64 rowId) {
    return queryId(QStringLiteral("SELECT rowid FROM %1 WHERE rowid = ?1").arg(table), {rowId}).has_value();
  }

  bool isApart(int i) const { return home[i] != table; }
  // The table name in front is needed because the query may join several tables.
  QString column(int i) const { return home[i] + QLatin1Char('.') + (*fields)[i].name; }

  void write(EditMode how, UpdateCheck check);

  int fieldIndex(const QString& name) const {
    // The names were folded the same way when the constructor filled the hash, so letter case
    // plays no part.
    const auto it = fieldByName.constFind(name.toCaseFolded());
    if (it == fieldByName.constEnd()) fail(err::kNoSuchField, msg::noSuchField(name));
    return *it;
  }

  // --- order -------------------------------------------------------------

  QString sel() const { return QStringLiteral("SELECT rowid FROM %1 WHERE ").arg(table); }
  QString key() const {
    // The same expression serves in WHERE and ORDER BY. If one of them lacked the collation, rows
    // would be compared by one rule and sorted by another, and moves could skip or repeat keys
    // that differ only in case.
    return index->caseInsensitive
               ? QStringLiteral("%1 COLLATE %2").arg(index->field, QLatin1String(kFoldedCollation))
               : index->field;
  }
  // Every row with a key. For the case-insensitive text keys "IS NOT NULL"
  // would not be an index range; any text is >= ''.
  QString hasKey() const {
    return index->caseInsensitive ? key() + QStringLiteral(" >= ''")
                                  : index->field + QStringLiteral(" IS NOT NULL");
  }
  // rowid settles the order of equal keys, so every row has one definite place from which next()
  // and previous() can step.
  QString up() const { return QStringLiteral(" ORDER BY %1, rowid LIMIT 1").arg(key()); }
  QString down() const { return QStringLiteral(" ORDER BY %1 DESC, rowid DESC LIMIT 1").arg(key()); }
  static QString upById() { return QStringLiteral(" ORDER BY rowid LIMIT 1"); }
  static QString downById() { return QStringLiteral(" ORDER BY rowid DESC LIMIT 1"); }

  std::optional<qint64> after(qint64 rowId) {
    return queryId(sel() + QStringLiteral("rowid > ?1") + upById(), {rowId});
  }
  std::optional<qint64> before(qint64 rowId) {
    return queryId(sel() + QStringLiteral("rowid < ?1") + downById(), {rowId});
  }

  // In index order the rows without a key come first, by id, and the keyed rows follow. last(),
  // next() and previous() must keep to the same order.
  std::optional<qint64> first() {
    if (!index) return after(kMinId);
    if (auto r = queryId(sel() + index->field + QStringLiteral(" IS NULL") + upById(), {})) return r;
    return queryId(sel() + hasKey() + up(), {});
  }

  std::optional<qint64> last() {
    if (!index) return before(kMaxId);
    if (auto r = queryId(sel() + hasKey() + down(), {})) return r;
    return queryId(sel() + index->field + QStringLiteral(" IS NULL") + downById(), {});
  }

  // The row after / before (k, rowId) in the current order; rowId need not
  // exist any more.
  std::optional<qint64> next(qint64 rowId, const QVariant& k) {
    // Take rows (no key, id 4), (5, id 2), (5, id 7), (8, id 1). From id 4 no further empty key is
    // found, so the lowest key gives id 2; the equal-key query then gives id 7, and the
    // greater-key query gives id 1.
    if (!index) return after(rowId);
    // A comparison with NULL is never true in SQL, so rows without a key need queries of their
    // own.
    if (k.isNull()) {
      if (auto r =
              queryId(sel() + index->field + QStringLiteral(" IS NULL AND rowid > ?1") + upById(), {rowId}))
        return r;
      return queryId(sel() + hasKey() + up(), {});
    }
    if (auto r = queryId(sel() + key() + QStringLiteral(" = ?1 AND rowid > ?2") + upById(), {k, rowId}))
      return r;
    return queryId(sel() + key() + QStringLiteral(" > ?1") + up(), {k});
  }

  std::optional<qint64> previous(qint64 rowId, const QVariant& k) {
    if (!index) return before(rowId);
    // Rows without a key open the order, so when this finds nothing there is nothing further back
    // to try.
    if (k.isNull())
      return queryId(sel() + index->field + QStringLiteral(" IS NULL AND rowid < ?1") + downById(), {rowId});
    if (auto r = queryId(sel() + key() + QStringLiteral(" = ?1 AND rowid < ?2") + downById(), {k, rowId}))
      return r;
    if (auto r = queryId(sel() + key() + QStringLiteral(" < ?1") + down(), {k})) return r;
    return queryId(sel() + index->field + QStringLiteral(" IS NULL") + downById(), {});
  }

  QVariant currentKey() const {
    // After a deletion row still holds the old key, which lets the next step go on from there. The
    // size check covers a recordset that has never loaded a row.
    return keyColumn >= 0 && keyColumn < row.size() ? row[keyColumn] : QVariant();
  }

  // --- state -------------------------------------------------------------

  void beforeMove() {
    // Callers do this before land() loads a row, so a change the observer stores at this point
    // shows in the values loaded.
    if (observer) observer->beforeMove();
  }
  void afterMove() {
    if (observer) observer->afterMove();
  }

  void endEdit() {
    mode = EditMode::None;
    buffer.clear();
    changed.clear();
  }

  // Makes target current, or leaves the recordset at none.
  void land(std::optional<qint64> target, Pos none) {
    // Values set but not yet saved are dropped here, whether or not the target exists.
    endEdit();
    noMatch = false;
    // Loaded into a separate vector first: if the row vanished after its id was found, row and id
    // keep their earlier values and the position becomes none.
    QVector<QVariant> values;
    if (target && loadRow(*target, values)) {
      pos = Pos::Row;
      id = *target;
      row = std::move(values);
    } else {
      pos = none;
    }
  }

  // --- conversions -------------------------------------------------------

  QVariant toStored(const FieldDef& field, const QVariant& value) const;
  QVariant toShown(const FieldDef& field, const QVariant& stored) const;
  QVariant seekKey(const QVariant& key) const;
};

// Converts a caller's value to the form the book stores, or throws. Null and empty text become
// null for every field type, so an empty string clears a number or a date too.
QVariant Recordset::Impl::toStored(const FieldDef& field, const QVariant& value) const {
  if (value.isNull()) return QVariant();
  const bool isText = value.typeId() == QMetaType::QString;
  if (isText && value.toString().isEmpty()) return QVariant();
  switch (field.type) {
    case FieldType::Integer: {
      qlonglong n = 0;
      bool ok = false;
      switch (value.typeId()) {
        case QMetaType::QString:
          n = value.toString().trimmed().toLongLong(&ok);
          break;
        case QMetaType::Double:
        case QMetaType::Float: {
          const double d = value.toDouble();
          // Keeps qRound64 within bounds and turns NaN away, as NaN fails both comparisons.
          // 2147483647.6 passes here, rounds to 2147483648 and is then refused by the range check
          // below.
          ok = d > -2147483649.0 && d < 2147483648.0;
          if (ok) n = qRound64(d);
          break;
        }
        case QMetaType::Bool:
          n = value.toBool() ? -1 : 0;  // True is -1 as the reader's forms count it
          ok = true;
          break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
          n = value.toLongLong(&ok);
          // An unsigned value above the signed maximum would wrap: 18446744073709551615 would
          // become -1 and pass the range check.
          if (value.typeId() == QMetaType::ULongLong && value.toULongLong() > quint64(kMaxId)) ok = false;
          break;
        default:
          break;
      }
      // Integers are held to 32 bits although SQLite could keep more. Types not listed above
      // arrive with ok still false and end here too.
      if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        fail(err::kConversion, msg::conversion());
      return QVariant(n);
    }
    case FieldType::Date: {
      switch (value.typeId()) {
        case QMetaType::QDate:
          if (!value.toDate().isValid()) fail(err::kConversion, msg::conversion());
          return storedDate(value.toDate(), QTime());
        case QMetaType::QDateTime: {
          const QDateTime dt = value.toDateTime();
          if (!dt.isValid()) fail(err::kConversion, msg::conversion());
          return storedDate(dt.date(), dt.time());
        }
        case QMetaType::QString: {
          // Typed text goes through parseDate, so what is stored has one fixed form however the
          // user wrote it.
          const std::optional<ParsedDate> parsed = parseDate(value.toString());
          if (!parsed) fail(err::kConversion, msg::conversion());
          return storedDate(parsed->date, parsed->hasTime ? parsed->time : QTime());
        }
        default:
          fail(err::kConversion, msg::conversion());
      }
    }
    case FieldType::Binary: {
      // Only bytes are taken; text other than the empty string handled above is refused, not
      // encoded.
      if (value.typeId() != QMetaType::QByteArray) fail(err::kConversion, msg::conversion());
      const QByteArray bytes = value.toByteArray();
      if (bytes.isEmpty()) return QVariant();
      return bytes;
    }
    case FieldType::Text:
    case FieldType::Memo:
      break;
  }
  QString text;
  // A date put into a text field is written as formatDate gives it, not in the form that date
  // fields store.
  if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime) {
    text = formatDate(value);
  } else if (value.typeId() == QMetaType::QByteArray || !value.canConvert<QString>()) {
    fail(err::kConversion, msg::conversion());
  } else {
    text = value.toString();
  }
  if (text.isEmpty()) return QVariant();
  // A maxLength of 0 sets no limit. The length counts UTF-16 units, so a character outside the
  // basic plane counts as two.
  if (field.maxLength > 0 && text.size() > field.maxLength)
    fail(err::kFieldTooSmall, msg::fieldTooSmall(field.name));
  return text;
}

// The way back from toStored(). A stored value that can't be read as its field's type is returned
// as it is, so that odd data can still be shown.
QVariant Recordset::Impl::toShown(const FieldDef& field, const QVariant& stored) const {
  if (stored.isNull()) return QVariant();
  switch (field.type) {
    case FieldType::Date: {
      if (stored.typeId() != QMetaType::QString) return stored;
      const QString text = stored.toString();
      // Ten characters is the form without a time of day. A text of that length that is no real
      // date, such as 2001-02-30, goes on to parseDate below.
      if (text.size() == 10) {
        const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        if (date.isValid()) return date;
      } else {
        const QDateTime dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        if (dt.isValid()) return dt;
      }
      // Not in the stored form: read it as a user would have typed it.
      if (const std::optional<ParsedDate> parsed = parseDate(text)) {
        if (parsed->hasTime) return QDateTime(parsed->date, parsed->time);
        return parsed->date;
      }
      return stored;
    }
    case FieldType::Text:
    case FieldType::Memo:
      // SQLite can keep a number in a text column; it is handed out as text.
      if (stored.typeId() != QMetaType::QString && stored.typeId() != QMetaType::QByteArray)
        return stored.toString();
      return stored;
    case FieldType::Integer:
    case FieldType::Binary:
      return stored;
  }
  return stored;
}

// Prepares a key for comparison with the indexed column, so an index must be selected. A null or
// empty QVariant comes back null, which seek() treats as no match.
QVariant Recordset::Impl::seekKey(const QVariant& key) const {
  if (key.isNull()) return QVariant();
  const FieldDef& field = (*fields)[keyColumn];
  if (field.type == FieldType::Integer) {
    switch (key.typeId()) {
      case QMetaType::QString: {
        bool ok = false;
        const qlonglong n = key.toString().trimmed().toLongLong(&ok);
        if (!ok) fail(err::kCriteriaMismatch, msg::criteriaMismatch());
        return n;
      }
      case QMetaType::Double:
      case QMetaType::Float:
        // Not rounded, unlike a value to be stored: 12.5 with ">=" finds 13, and with "=" it finds
        // no whole number.
        return key.toDouble();
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::LongLong:
      case QMetaType::Short:
      case QMetaType::UShort:
      case QMetaType::Long:
        return key.toLongLong();
      case QMetaType::Bool:
        // True is -1 here as in toStored(), so a key matches what setField() stored.
        return qlonglong(key.toBool() ? -1 : 0);
      default:
        fail(err::kCriteriaMismatch, msg::criteriaMismatch());
    }
  }
  if (key.typeId() == QMetaType::QByteArray || !key.canConvert<QString>())
    fail(err::kCriteriaMismatch, msg::criteriaMismatch());
  return key.toString();
}

// ---------------------------------------------------------------------------

Recordset::Recordset(std::shared_ptr<Database> db, const QString& table) : d(std::make_unique<Impl>()) {
  d->db = std::move(db);
  // Read through d->db, because the parameter is empty after the move.
  d->handle = d->db->handle();
  d->table = table;
  d->fields = &fieldsOf(table);
  if (d->fields->isEmpty()) fail(err::kNoSuchTable, msg::noSuchTable(table));

  // The file's own table must carry every field of the book's schema.
  // A field kept apart is in the table's own row in a book of the older
  // layout, which is read and written as it stands.
  const auto columnsOf = [this](const QString& name) {
    QStringList names;
    Statement info(d->handle, QStringLiteral("SELECT name FROM pragma_table_info(?1)"), d->db->path());
    info.bind(1, name);
    while (info.step()) names << info.column(0).toString().toCaseFolded();
    return names;
  };
  const QStringList present = columnsOf(table);
  if (present.isEmpty()) fail(err::kNoSuchTable, msg::noSuchTable(table));
  QStringList columns;
  d->joined = table;
  for (int i = 0; i < d->fields->size(); ++i) {
    const FieldDef& field = (*d->fields)[i];
    QString home = table;
    if (!present.contains(field.name.toCaseFolded())) {
      home = apartTable(table, field.name);
      // A field missing from the table's own row is accepted only when the schema marks it as
      // apart and its separate table really has the column.
      if (!field.apart || !columnsOf(home).contains(field.name.toCaseFolded()))
        fail(err::kNoSuchField, msg::noSuchField(field.name));
      // With a LEFT JOIN a row that has no entry in the separate table still loads, with null for
      // that field; an inner join would make it vanish.
      d->joined += QStringLiteral(" LEFT JOIN %1 ON %1.id = %2.rowid").arg(home, table);
    }
    // Must come before column(i) below, which reads home[i].
    d->home << home;
    d->fieldByName.insert(field.name.toCaseFolded(), i);
    columns << d->column(i);
  }
  // The columns are listed in schema order, so loadRow() can take result column i as field i.
  d->selectRowSql = QStringLiteral("SELECT %1 FROM %2 WHERE %3.rowid = ?1")
                        .arg(columns.join(QStringLiteral(", ")), d->joined, table);
  // Starts on the first row in stored order. An empty table is no error here, whereas moveFirst()
  // would throw.
  d->land(d->first(), Impl::Pos::Empty);
}

Recordset::~Recordset() = default;

const QString& Recordset::table() const { return d->table; }
std::shared_ptr<Database> Recordset::database() const { return d->db; }
bool Recordset::readOnly() const { return d->db->readOnly(); }

QString Recordset::index() const { return d->index ? d->index->name : QString(); }

// Changes only the order, not the current row: the next step goes on from that row in the new
// order. An empty name goes back to stored order, and an unknown one throws with the former index
// still selected.
void Recordset::setIndex(const QString& name) {
  if (name.isEmpty()) {
    d->index = nullptr;
    d->keyColumn = -1;
    return;
  }
  if (d->table.compare(QLatin1String("Geral"), Qt::CaseInsensitive) == 0) {
    for (const IndexDef& index : pageIndexes()) {
      if (index.name.compare(name, Qt::CaseInsensitive) == 0) {
        d->index = &index;
        d->keyColumn = d->fieldIndex(index.field);
        return;
      }
    }
  }
  fail(err::kNoSuchIndex, msg::noSuchIndex(name));
}

void Recordset::seek(const QString& comparison, const QVariant& key) {
  if (!d->index) fail(err::kNoIndexSelected, msg::noIndexSelected());
  // "=" lands on the first equal key in index order: equal keys come in
  // stored order.
  QString sql;
  if (comparison == QLatin1String("=")) {
    sql = d->sel() + d->key() + QStringLiteral(" = ?1") + Impl::upById();
  } else if (comparison == QLatin1String(">=")) {
    sql = d->sel() + d->key() + QStringLiteral(" >= ?1") + d->up();
  } else if (comparison == QLatin1String(">")) {
    sql = d->sel() + d->key() + QStringLiteral(" > ?1") + d->up();
  } else if (comparison == QLatin1String("<=")) {
    // Of several equal keys the last is taken, and ">=" takes the first. With keys 3, 5, 5, 8,
    // "<=" 6 lands on the second 5 and ">=" 4 on the first.
    sql = d->sel() + d->key() + QStringLiteral(" <= ?1") + d->down();
  } else if (comparison == QLatin1String("<")) {
    sql = d->sel() + d->key() + QStringLiteral(" < ?1") + d->down();
  } else {
    fail(err::kCriteriaMismatch, msg::badComparison(comparison));
  }
  // Converted before the observer is told, so a key or comparison that is refused leaves the
  // position and a running edit as they were.
  const QVariant k = d->seekKey(key);
  d->beforeMove();
  std::optional<qint64> target;
  if (!k.isNull()) target = d->queryId(sql, {k});
  d->land(target, Impl::Pos::NoMatch);
  // Has to follow land(), which clears the flag.
  d->noMatch = d->pos != Impl::Pos::Row;
  d->afterMove();
}

bool Recordset::noMatch() const { return d->noMatch; }

// Both ends are reported for Empty. After a failed seek or a deletion neither is, so a loop that
// tests only eof() must check hasCurrent() as well.
bool Recordset::bof() const { return d->pos == Impl::Pos::BeforeFirst || d->pos == Impl::Pos::Empty; }
bool Recordset::eof() const { return d->pos == Impl::Pos::AfterLast || d->pos == Impl::Pos::Empty; }
bool Recordset::hasCurrent() const { return d->pos == Impl::Pos::Row; }

void Recordset::moveFirst() {
  d->beforeMove();
  d->land(d->first(), Impl::Pos::Empty);
  d->afterMove();
  // Thrown last, when the position is already Empty and the observer knows of it.
  if (d->pos != Impl::Pos::Row) fail(err::kNoCurrentRecord, msg::noCurrentRecord());
}

void Recordset::moveLast() {
  d->beforeMove();
  d->land(d->last(), Impl::Pos::Empty);
  d->afterMove();
  if (d->pos != Impl::Pos::Row) fail(err::kNoCurrentRecord, msg::noCurrentRecord());
}

void Recordset::moveNext() {
  using Pos = Impl::Pos;
  // Deleted is let through, since id and key still mark the place. The step past the last row
  // succeeds and gives AfterLast; only the one after that throws.
  if (d->pos == Pos::AfterLast || d->pos == Pos::Empty || d->pos == Pos::NoMatch)
    fail(err::kNoCurrentRecord, msg::noCurrentRecord());
  d->beforeMove();
  if (d->pos == Pos::BeforeFirst) {
    d->land(d->first(), Pos::Empty);
  } else {
    d->land(d->next(d->id, d->currentKey()), Pos::AfterLast);
  }
  d->afterMove();
}

void Recordset::movePrevious() {
  using Pos = Impl::Pos;
  if (d->pos == Pos::BeforeFirst || d->pos == Pos::Empty || d->pos == Pos::NoMatch)
    fail(err::kNoCurrentRecord, msg::noCurrentRecord());
  d->beforeMove();
  // AfterLast has no key of its own, so stepping back asks for the last row afresh instead of
  // using the remembered id.
  if (d->pos == Pos::AfterLast) {
    d->land(d->last(), Pos::Empty);
  } else {
    d->land(d->previous(d->id, d->currentKey()), Pos::BeforeFirst);
  }
  d->afterMove();
}

int Recordset::recordCount() const {
  // Counting is a walk over the smallest index; it is done again only when
  // this connection or another one has changed the book since.
  const qint64 dataVersion = d->queryId(QStringLiteral("PRAGMA data_version"), {}).value_or(-1);
  // Both numbers are needed: data_version changes when another connection commits, while
  // total_changes counts only the changes made by this one.
  const qint64 changes = sqlite3_total_changes64(d->handle);
  if (dataVersion != d->countVersion || changes != d->countChanges || dataVersion < 0) {
    d->count = int(d->queryId(QStringLiteral("SELECT count(*) FROM %1").arg(d->table), {}).value_or(0));
    d->countVersion = dataVersion;
    d->countChanges = changes;
  }
  return d->count;
}

QVariant Recordset::field(const QString& name) const {
  const int i = d->fieldIndex(name);
  const FieldDef& def = (*d->fields)[i];
  // While an edit runs, the buffer is read, so values just set are visible before update(), and a
  // new row can be read without a current one.
  if (d->mode != EditMode::None) return d->toShown(def, d->buffer[i]);
  if (d->pos != Impl::Pos::Row) fail(err::kNoCurrentRecord, msg::noCurrentRecord());
  return d->toShown(def, d->row[i]);
}

void Recordset::setField(const QString& name, const QVariant& value) {
  const int i = d->fieldIndex(name);
  if (d->mode == EditMode::None) fail(err::kUpdateWithoutEdit, msg::updateWithoutEdit());
  // A value that is refused throws here, before the field is marked, so the buffer and the mark
  // stay as they were. Setting the same value again still marks the field.
  d->buffer[i] = d->toStored((*d->fields)[i], value);
  d->changed[i] = true;
}

void Recordset::addNew() {
  if (readOnly()) fail(err::kReadOnly, d->db->readOnlyMessage());
  d->beforeMove();
  // pos, id and row are left alone, so cancelling brings the earlier row back into view without a
  // new query.
  d->mode = EditMode::AddNew;
  d->buffer = QVector<QVariant>(d->fields->size());
  d->changed = QVector<bool>(d->fields->size(), false);
  d->afterMove();
}

void Recordset::edit() {
  if (d->pos != Impl::Pos::Row) fail(err::kNoCurrentRecord, msg::noCurrentRecord());
  if (readOnly()) fail(err::kReadOnly, d->db->readOnlyMessage());
  // Asks the book itself, because another program may have deleted the row since it was loaded.
  if (!d->exists(d->id)) fail(err::kNoCurrentRecord, msg::rowDeleted());
  // The buffer starts from the row as shown; update() writes only the
  // fields set since, once it has checked that they still hold what was
  // shown.
  d->mode = EditMode::Edit;
  d->buffer = d->row;
  d->changed = QVector<bool>(d->fields->size(), false);
}

namespace {

// One write of several statements: rolled back unless committed.
class Transaction {
 public:
  using Run = std::function<void(const QString&)>;
  // If BEGIN throws, the object was never built, so its destructor sends no ROLLBACK.
  explicit Transaction(Run run) : m_run(std::move(run)) {
    // The write lock is taken first, so that the row checked is the row
    // written.
    m_run(QStringLiteral("BEGIN IMMEDIATE"));
  }
  ~Transaction() {
    if (m_open) {
      // An exception must not leave a destructor, least of all while another is unwinding; the
      // error that caused the rollback is the one that goes on.
      try {
        m_run(QStringLiteral("ROLLBACK"));
      } catch (const Error&) {
      }
    }
  }
  void commit() {
    m_run(QStringLiteral("COMMIT"));
    // Reached only after a successful COMMIT; one that fails, for instance on a locked file, is
    // rolled back.
    m_open = false;
  }

 private:
  Run m_run;
  bool m_open = true;
};

}  // namespace

// Stores the marked fields of buffer. Everything is checked and written in one transaction, and
// the members change only after the commit, so a failure leaves the shown row and the buffer
// intact.
void Recordset::Impl::write(EditMode how, UpdateCheck check) {
  QList<int> own;    // changed fields kept in the table's row
  QList<int> apart;  // changed fields kept in tables of their own
  for (int i = 0; i < fields->size(); ++i) {
    if (!changed[i]) continue;
    (isApart(i) ? apart : own) << i;
  }
  // An edit that set nothing takes no lock. A new row goes on even when nothing was set, and is
  // then inserted with the table's defaults.
  if (how == EditMode::Edit && own.isEmpty() && apart.isEmpty()) return;

  Transaction transaction([this](const QString& sql) { run(sql); });
  qint64 rowId = id;
  if (how == EditMode::AddNew) {
    QStringList names, marks;
    QVariantList values;
    for (int i : own) {
      names << (*fields)[i].name;
      // The name was added just before, so the numbering starts at ?1.
      marks << QStringLiteral("?%1").arg(names.size());
      values << buffer[i];
    }
    run(names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
        values);
    // Read before the inserts for the fields kept apart, as those would replace the last rowid.
    rowId = sqlite3_last_insert_rowid(handle);
  } else {
    // The row must still hold, in every field about to be written, what
    // was shown: a value another program stored since is not written over.
    if (check == UpdateCheck::AsShown) {
      QStringList same;
      QVariantList binds = {rowId};
      for (int i : own + apart) {
        binds << row[i];
        // IS holds for two nulls where = would not, so a field that was empty and still is counts
        // as unchanged. ?1 is the row id, so the first field compared is ?2.
        same << QStringLiteral("%1 IS ?%2").arg(column(i)).arg(binds.size());
      }
      const QString sql = QStringLiteral("SELECT %1.rowid FROM %2 WHERE %1.rowid = ?1 AND %3")
                              .arg(table, joined, same.join(QStringLiteral(" AND ")));
      if (!queryId(sql, binds)) {
        // One query can't tell a deleted row from a changed one; this second look picks the right
        // error.
        if (!exists(rowId)) fail(err::kNoCurrentRecord, msg::rowDeleted());
        fail(err::kChangedElsewhere, msg::changedElsewhere());
      }
    }
    if (!own.isEmpty()) {
      QStringList sets;
      QVariantList values;
      for (int i : own) {
        values << buffer[i];
        sets << QStringLiteral("%1 = ?%2").arg((*fields)[i].name).arg(values.size());
      }
      // The id takes the last marker: with two fields set they are ?1 and ?2, and the row is ?3.
      values << rowId;
      run(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
              .arg(table, sets.join(QStringLiteral(", ")))
              .arg(values.size()),
          values);
      if (sqlite3_changes(handle) == 0) fail(err::kNoCurrentRecord, msg::rowDeleted());
    } else if (!exists(rowId)) {
      // With no UPDATE to report a missing row, it is looked for here; otherwise the values kept
      // apart would be stored under an id without a row.
      fail(err::kNoCurrentRecord, msg::rowDeleted());
    }
  }
  for (int i : apart) {
    // A new row needs no entry for an empty field, as the LEFT JOIN reads null anyway. In an edit
    // the null is written, to replace the value stored before.
    if (how == EditMode::AddNew && buffer[i].isNull()) continue;
    run(QStringLiteral("INSERT OR REPLACE INTO %1 (id, %2) VALUES (?1, ?2)").arg(home[i], (*fields)[i].name),
        {rowId, buffer[i]});
  }
  transaction.commit();
  db->afterWrite();

  // For a new row this is the way to reach it: the position doesn't move there, but lastModified()
  // can be passed to setBookmark().
  lastModified = rowId;
  if (how == EditMode::Edit) {
    // What the row holds now is what the controls show.
    for (int i : own + apart) row[i] = buffer[i];
  }
}

void Recordset::update(UpdateCheck check) {
  if (d->mode == EditMode::None) fail(err::kUpdateWithoutEdit, msg::updateWithoutEdit());
  if (readOnly()) fail(err::kReadOnly, d->db->readOnlyMessage());
  // If this throws, endEdit() below is not reached, so the edit stays open and update() can be
  // called again or cancelled.
  d->write(d->mode, check);
  // write() returns early when no field was set; the edited row counts as last modified even then.
  if (d->mode == EditMode::Edit) d->lastModified = d->id;
  d->endEdit();
}

void Recordset::cancelUpdate() { d->endEdit(); }

void Recordset::deleteCurrent() {
  if (d->pos != Impl::Pos::Row) fail(err::kNoCurrentRecord, msg::noCurrentRecord());
  if (readOnly()) fail(err::kReadOnly, d->db->readOnlyMessage());
  {
    // In a book that keeps fields apart, the book's own trigger deletes
    // them with the row; in the same transaction either way.
    Transaction transaction([this](const QString& sql) { d->run(sql); });
    // A row that is already gone deletes nothing and raises no error.
    d->run(QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(d->table), {d->id});
    transaction.commit();
  }
  d->db->afterWrite();
  d->endEdit();
  // The deleted row's id and key stay as the place from which the next
  // step goes on.
  d->pos = Impl::Pos::Deleted;
  d->afterMove();
}

Recordset::EditMode Recordset::editMode() const { return d->mode; }

Bookmark Recordset::bookmark() const {
  if (d->pos != Impl::Pos::Row) fail(err::kNoCurrentRecord, msg::noCurrentRecord());
  return d->id;
}

void Recordset::setBookmark(Bookmark b) {
  // Checked before the observer is told, so a stale bookmark leaves the recordset where it stands.
  // The check at the end covers a row deleted in between.
  if (b == 0 || !d->exists(b)) fail(err::kNoCurrentRecord, msg::rowDeleted());
  d->beforeMove();
  d->land(b, Impl::Pos::Empty);
  d->afterMove();
  if (d->pos != Impl::Pos::Row) fail(err::kNoCurrentRecord, msg::rowDeleted());
}

Bookmark Recordset::lastModified() const { return d->lastModified; }

// Goes back to stored order and the first row and forces a new count. An empty table leaves the
// position Empty without an error.
void Recordset::requery() {
  d->beforeMove();
  d->index = nullptr;
  d->keyColumn = -1;
  d->countVersion = -1;
  d->land(d->first(), Impl::Pos::Empty);
  d->afterMove();
}

// The observer is not owned: it has to outlive the recordset or be replaced by null first.
void Recordset::setObserver(MoveObserver* observer) { d->observer = observer; }

}  // namespace book
