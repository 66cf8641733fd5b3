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

#include <limits>
#include <optional>

namespace book {

namespace {

constexpr qint64 kMinId = std::numeric_limits<qint64>::min();
constexpr qint64 kMaxId = std::numeric_limits<qint64>::max();

[[noreturn]] void fail(int number, const QString& description) { throw Error(number, description); }

QString storedDate(const QDate& date, const QTime& time) {
  // Midnight is a date without a time of day, as the reader writes dates.
  if (!time.isValid() || time == QTime(0, 0)) return date.toString(QStringLiteral("yyyy-MM-dd"));
  return QDateTime(date, time).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

}  // namespace

struct Recordset::Impl {
  // Where the recordset stands. Row: a row is current. BeforeFirst and
  // AfterLast: a step went past an end. Empty: a move found no rows.
  // Deleted: the current row was deleted; moves go on from its place.
  // NoMatch: a seek found nothing.
  enum class Pos { Row, BeforeFirst, AfterLast, Empty, Deleted, NoMatch };

  std::shared_ptr<Database> db;
  sqlite3* handle = nullptr;
  QString table;
  const QList<FieldDef>* fields = nullptr;
  QHash<QString, int> fieldByName;  // case-folded name -> column
  QString selectRowSql;

  const IndexDef* index = nullptr;
  int keyColumn = -1;

  QHash<QString, Statement*> statements;

  Pos pos = Pos::Empty;
  qint64 id = 0;
  QVector<QVariant> row;  // stored values of the current (or just deleted) row
  bool noMatch = false;

  EditMode mode = EditMode::None;
  QVector<QVariant> buffer;
  QVector<bool> changed;

  Bookmark lastModified = 0;
  MoveObserver* observer = nullptr;

  mutable qint64 countVersion = -1;
  mutable qint64 countChanges = -1;
  mutable int count = 0;

  ~Impl() { qDeleteAll(statements); }

  Statement& statement(const QString& sql) {
    Statement*& s = statements[sql];
    if (!s) s = new Statement(handle, sql, db->path());
    return *s;
  }

  // Runs sql with binds; the first column of its first row as an id.
  std::optional<qint64> queryId(const QString& sql, const QVariantList& binds) {
    Statement& s = statement(sql);
    for (int i = 0; i < binds.size(); ++i) s.bind(i + 1, binds[i]);
    std::optional<qint64> result;
    try {
      if (s.step()) result = s.columnInt(0);
    } catch (...) {
      s.reset();
      throw;
    }
    s.reset();
    return result;
  }

  bool loadRow(qint64 rowId, QVector<QVariant>& out) {
    Statement& s = statement(selectRowSql);
    s.bind(1, rowId);
    bool found = false;
    try {
      found = s.step();
      if (found) {
        out.resize(fields->size());
        for (int i = 0; i < fields->size(); ++i) out[i] = s.column(i);
      }
    } catch (...) {
      s.reset();
      throw;
    }
    s.reset();
    return found;
  }

  int fieldIndex(const QString& name) const {
    const auto it = fieldByName.constFind(name.toCaseFolded());
    if (it == fieldByName.constEnd()) fail(err::kNoSuchField, msg::noSuchField(name));
    return *it;
  }

  // --- order -------------------------------------------------------------

  QString sel() const { return QStringLiteral("SELECT rowid FROM %1 WHERE ").arg(table); }
  QString key() const {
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
    if (!index) return after(rowId);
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
    if (k.isNull())
      return queryId(sel() + index->field + QStringLiteral(" IS NULL AND rowid < ?1") + downById(), {rowId});
    if (auto r = queryId(sel() + key() + QStringLiteral(" = ?1 AND rowid < ?2") + downById(), {k, rowId}))
      return r;
    if (auto r = queryId(sel() + key() + QStringLiteral(" < ?1") + down(), {k})) return r;
    return queryId(sel() + index->field + QStringLiteral(" IS NULL") + downById(), {});
  }

  QVariant currentKey() const {
    return keyColumn >= 0 && keyColumn < row.size() ? row[keyColumn] : QVariant();
  }

  // --- state -------------------------------------------------------------

  void beforeMove() {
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
    endEdit();
    noMatch = false;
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
          if (value.typeId() == QMetaType::ULongLong && value.toULongLong() > quint64(kMaxId)) ok = false;
          break;
        default:
          break;
      }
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
          const std::optional<ParsedDate> parsed = parseDate(value.toString());
          if (!parsed) fail(err::kConversion, msg::conversion());
          return storedDate(parsed->date, parsed->hasTime ? parsed->time : QTime());
        }
        default:
          fail(err::kConversion, msg::conversion());
      }
    }
    case FieldType::Binary: {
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
  if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime) {
    text = formatDate(value);
  } else if (value.typeId() == QMetaType::QByteArray || !value.canConvert<QString>()) {
    fail(err::kConversion, msg::conversion());
  } else {
    text = value.toString();
  }
  if (text.isEmpty()) return QVariant();
  if (field.maxLength > 0 && text.size() > field.maxLength)
    fail(err::kFieldTooSmall, msg::fieldTooSmall(field.name));
  return text;
}

QVariant Recordset::Impl::toShown(const FieldDef& field, const QVariant& stored) const {
  if (stored.isNull()) return QVariant();
  switch (field.type) {
    case FieldType::Date: {
      if (stored.typeId() != QMetaType::QString) return stored;
      const QString text = stored.toString();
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
      if (stored.typeId() != QMetaType::QString && stored.typeId() != QMetaType::QByteArray)
        return stored.toString();
      return stored;
    case FieldType::Integer:
    case FieldType::Binary:
      return stored;
  }
  return stored;
}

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
        return key.toDouble();
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::LongLong:
      case QMetaType::Short:
      case QMetaType::UShort:
      case QMetaType::Long:
        return key.toLongLong();
      case QMetaType::Bool:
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
  d->handle = d->db->handle();
  d->table = table;
  d->fields = &fieldsOf(table);
  if (d->fields->isEmpty()) fail(err::kNoSuchTable, msg::noSuchTable(table));

  // The file's own table must carry every field of the book's schema.
  QStringList present;
  {
    Statement info(d->handle, QStringLiteral("SELECT name FROM pragma_table_info(?1)"), d->db->path());
    info.bind(1, table);
    while (info.step()) present << info.column(0).toString().toCaseFolded();
  }
  if (present.isEmpty()) fail(err::kNoSuchTable, msg::noSuchTable(table));
  QStringList columns;
  for (int i = 0; i < d->fields->size(); ++i) {
    const QString& name = (*d->fields)[i].name;
    if (!present.contains(name.toCaseFolded())) fail(err::kNoSuchField, msg::noSuchField(name));
    d->fieldByName.insert(name.toCaseFolded(), i);
    columns << name;
  }
  d->selectRowSql =
      QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?1").arg(columns.join(QStringLiteral(", ")), table);
  d->land(d->first(), Impl::Pos::Empty);
}

Recordset::~Recordset() = default;

const QString& Recordset::table() const { return d->table; }
std::shared_ptr<Database> Recordset::database() const { return d->db; }
bool Recordset::readOnly() const { return d->db->readOnly(); }

QString Recordset::index() const { return d->index ? d->index->name : QString(); }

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
    sql = d->sel() + d->key() + QStringLiteral(" <= ?1") + d->down();
  } else if (comparison == QLatin1String("<")) {
    sql = d->sel() + d->key() + QStringLiteral(" < ?1") + d->down();
  } else {
    fail(err::kCriteriaMismatch, msg::badComparison(comparison));
  }
  const QVariant k = d->seekKey(key);
  d->beforeMove();
  std::optional<qint64> target;
  if (!k.isNull()) target = d->queryId(sql, {k});
  d->land(target, Impl::Pos::NoMatch);
  d->noMatch = d->pos != Impl::Pos::Row;
  d->afterMove();
}

bool Recordset::noMatch() const { return d->noMatch; }

bool Recordset::bof() const { return d->pos == Impl::Pos::BeforeFirst || d->pos == Impl::Pos::Empty; }
bool Recordset::eof() const { return d->pos == Impl::Pos::AfterLast || d->pos == Impl::Pos::Empty; }
bool Recordset::hasCurrent() const { return d->pos == Impl::Pos::Row; }

void Recordset::moveFirst() {
  d->beforeMove();
  d->land(d->first(), Impl::Pos::Empty);
  d->afterMove();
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
  Statement& version = d->statement(QStringLiteral("PRAGMA data_version"));
  qint64 dataVersion = -1;
  try {
    if (version.step()) dataVersion = version.columnInt(0);
  } catch (...) {
    version.reset();
    throw;
  }
  version.reset();
  const qint64 changes = sqlite3_total_changes64(d->handle);
  if (dataVersion != d->countVersion || changes != d->countChanges || dataVersion < 0) {
    Statement& count = d->statement(QStringLiteral("SELECT count(*) FROM %1").arg(d->table));
    qint64 n = 0;
    try {
      if (count.step()) n = count.columnInt(0);
    } catch (...) {
      count.reset();
      throw;
    }
    count.reset();
    d->count = int(n);
    d->countVersion = dataVersion;
    d->countChanges = changes;
  }
  return d->count;
}

QVariant Recordset::field(const QString& name) const {
  const int i = d->fieldIndex(name);
  const FieldDef& def = (*d->fields)[i];
  if (d->mode != EditMode::None) return d->toShown(def, d->buffer[i]);
  if (d->pos != Impl::Pos::Row) fail(err::kNoCurrentRecord, msg::noCurrentRecord());
  return d->toShown(def, d->row[i]);
}

void Recordset::setField(const QString& name, const QVariant& value) {
  const int i = d->fieldIndex(name);
  if (d->mode == EditMode::None) fail(err::kUpdateWithoutEdit, msg::updateWithoutEdit());
  d->buffer[i] = d->toStored((*d->fields)[i], value);
  d->changed[i] = true;
}

void Recordset::addNew() {
  if (readOnly()) fail(err::kReadOnly, msg::readOnly());
  d->beforeMove();
  d->mode = EditMode::AddNew;
  d->buffer = QVector<QVariant>(d->fields->size());
  d->changed = QVector<bool>(d->fields->size(), false);
  d->afterMove();
}

void Recordset::edit() {
  if (d->pos != Impl::Pos::Row) fail(err::kNoCurrentRecord, msg::noCurrentRecord());
  if (readOnly()) fail(err::kReadOnly, msg::readOnly());
  // The row is read again: another connection may have changed it.
  QVector<QVariant> values;
  if (!d->loadRow(d->id, values)) fail(err::kNoCurrentRecord, msg::rowDeleted());
  d->row = values;
  d->mode = EditMode::Edit;
  d->buffer = std::move(values);
  d->changed = QVector<bool>(d->fields->size(), false);
}

void Recordset::update() {
  if (d->mode == EditMode::None) fail(err::kUpdateWithoutEdit, msg::updateWithoutEdit());
  if (readOnly()) fail(err::kReadOnly, msg::readOnly());
  QStringList names;
  QVariantList values;
  for (int i = 0; i < d->fields->size(); ++i) {
    if (!d->changed[i]) continue;
    names << (*d->fields)[i].name;
    values << d->buffer[i];
  }

  if (d->mode == EditMode::AddNew) {
    QString sql;
    if (names.isEmpty()) {
      sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(d->table);
    } else {
      QStringList marks;
      for (int i = 0; i < names.size(); ++i) marks << QStringLiteral("?%1").arg(i + 1);
      sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(d->table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    }
    Statement& s = d->statement(sql);
    for (int i = 0; i < values.size(); ++i) s.bind(i + 1, values[i]);
    try {
      s.step();
    } catch (...) {
      s.reset();
      throw;
    }
    s.reset();
    d->lastModified = sqlite3_last_insert_rowid(d->handle);
    d->endEdit();
    return;
  }

  if (!names.isEmpty()) {
    QStringList sets;
    for (int i = 0; i < names.size(); ++i) sets << QStringLiteral("%1 = ?%2").arg(names[i]).arg(i + 1);
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                            .arg(d->table, sets.join(QStringLiteral(", ")))
                            .arg(names.size() + 1);
    Statement& s = d->statement(sql);
    for (int i = 0; i < values.size(); ++i) s.bind(i + 1, values[i]);
    s.bind(names.size() + 1, d->id);
    try {
      s.step();
    } catch (...) {
      s.reset();
      throw;
    }
    s.reset();
    if (sqlite3_changes(d->handle) == 0) fail(err::kNoCurrentRecord, msg::rowDeleted());
  }
  d->lastModified = d->id;
  d->endEdit();
  QVector<QVariant> stored;
  if (d->loadRow(d->id, stored)) d->row = std::move(stored);
}

void Recordset::cancelUpdate() { d->endEdit(); }

void Recordset::deleteCurrent() {
  if (d->pos != Impl::Pos::Row) fail(err::kNoCurrentRecord, msg::noCurrentRecord());
  if (readOnly()) fail(err::kReadOnly, msg::readOnly());
  Statement& s = d->statement(QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(d->table));
  s.bind(1, d->id);
  try {
    s.step();
  } catch (...) {
    s.reset();
    throw;
  }
  s.reset();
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
  QVector<QVariant> values;
  if (b == 0 || !d->loadRow(b, values)) fail(err::kNoCurrentRecord, msg::rowDeleted());
  d->beforeMove();
  d->land(b, Impl::Pos::Empty);
  d->afterMove();
  if (d->pos != Impl::Pos::Row) fail(err::kNoCurrentRecord, msg::rowDeleted());
}

Bookmark Recordset::lastModified() const { return d->lastModified; }

void Recordset::requery() {
  d->beforeMove();
  d->index = nullptr;
  d->keyColumn = -1;
  d->countVersion = -1;
  d->land(d->first(), Impl::Pos::Empty);
  d->afterMove();
}

void Recordset::setObserver(MoveObserver* observer) { d->observer = observer; }

}  // namespace book
