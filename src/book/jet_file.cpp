#include "book/jet_file.h"

#include "base/little_endian.h"
#include "book/dates.h"
#include "book/error.h"
#include "book/messages.h"

#include <QDateTime>
#include <QFile>
#include <QSet>

#include <mdbtools.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

namespace book::jet {

namespace {

// Every bound column gets a buffer of this size. Memo, OLE and date
// columns are not bound: their stored bytes are read here (see
// JetFile::Impl::value).
constexpr size_t kBindSize = 64 * 1024;
constexpr size_t kBufferSize = kBindSize + 64;
constexpr int kMemoHeader = 12;
constexpr quint32 kLongValueOwner = 0x4C41564C;  // "LVAL"

using base::le16;
using base::le32;
using base::le64;

// The header page and the pages of an encoded database are masked with RC4.
void rc4(const std::array<quint8, 4>& key, char* data, qint64 len) {
  std::array<quint8, 256> s;
  for (int i = 0; i < 256; ++i) s[i] = quint8(i);
  for (int i = 0, j = 0; i < 256; ++i) {
    j = (j + s[i] + key[i % 4]) & 0xFF;
    std::swap(s[i], s[j]);
  }
  for (qint64 n = 0, i = 0, j = 0; n < len; ++n) {
    i = (i + 1) & 0xFF;
    j = (j + s[i]) & 0xFF;
    std::swap(s[i], s[j]);
    data[n] = char(quint8(data[n]) ^ s[(s[i] + s[j]) & 0xFF]);
  }
}

[[noreturn]] void fail(int number, const QString& description) { throw Error(number, description); }

QString damagedFile(const QString& path) { return msg::jetDamaged(path); }

QString damagedTable(const QString& path, const QString& table) { return msg::jetTableDamaged(path, table); }

bool knownColumnType(int type) {
  switch (type) {
    case MDB_BOOL:
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_DATETIME:
    case MDB_BINARY:
    case MDB_TEXT:
    case MDB_OLE:
    case MDB_MEMO:
    case MDB_REPID:
    case MDB_NUMERIC:
    case 0x11:
    case MDB_COMPLEX:
      return true;
    default:
      return false;
  }
}

// The raw file, page by page, with the checks that keep damaged structures
// away from libmdb.
class PageFile {
 public:
  explicit PageFile(const QString& path) : m_file(path) {
    if (!m_file.open(QIODevice::ReadOnly))
      fail(err::kCannotOpen, QStringLiteral("Não foi possível abrir o ficheiro '%1'.").arg(path));
    const QByteArray head = m_file.read(2048);
    if (head.size() < 2048 || head.left(4) != QByteArray("\0\1\0\0", 4) ||
        head.mid(4, 16) != QByteArray("Standard Jet DB\0", 16))
      fail(err::kNotABook, QStringLiteral("O ficheiro '%1' não é uma base de dados Jet (Access).").arg(path));
    const quint32 version = le32(head, 0x14);
    if (version > 1)
      fail(
          err::kNotABook,
          QStringLiteral("O ficheiro '%1' é de uma versão do formato Access que não é suportada.").arg(path));
    m_version = version == 0 ? 3 : 4;
    m_pageSize = m_version == 3 ? 2048 : 4096;
    const qint64 size = m_file.size();
    if (size % m_pageSize != 0 || size / m_pageSize < 3 || size / m_pageSize > 0xFFFFFF)
      fail(err::kNotABook, damagedFile(path));
    m_pageCount = quint32(size / m_pageSize);

    QByteArray region = head.mid(0x18, m_version == 3 ? 126 : 128);
    rc4({0xC7, 0xDA, 0x39, 0x6B}, region.data(), region.size());
    m_dbKey = le32(region, 0x3E - 0x18);
    m_codePage = le16(region, 0x3C - 0x18);
  }

  int version() const { return m_version; }
  int pageSize() const { return m_pageSize; }
  quint32 pageCount() const { return m_pageCount; }
  quint16 codePage() const { return m_codePage; }
  qint64 fileSize() const { return qint64(m_pageCount) * m_pageSize; }

  // Page n as libmdb sees it (decoded); empty when past the end.
  QByteArray page(quint32 n) const {
    if (n >= m_pageCount || !m_file.seek(qint64(n) * m_pageSize)) return {};
    QByteArray p = m_file.read(m_pageSize);
    if (p.size() != m_pageSize) return {};
    if (m_dbKey != 0 && n != 0) {
      const quint32 k = m_dbKey ^ n;
      rc4({quint8(k), quint8(k >> 8), quint8(k >> 16), quint8(k >> 24)}, p.data(), p.size());
    }
    return p;
  }

  // True when the table definition starting on page first hangs together:
  // its page chain, its counts, its column and index blocks, and both
  // usage-map rows it points to.
  bool tableDefinitionSound(quint32 first) const {
    const bool j4 = m_version == 4;
    QByteArray def;
    QSet<quint32> seen;
    for (quint32 pg = first;;) {
      if (pg == 0 || pg >= m_pageCount || seen.contains(pg)) return false;
      seen.insert(pg);
      const QByteArray p = page(pg);
      if (p.size() != m_pageSize || quint8(p[0]) != 0x02 || quint8(p[1]) != 0x01) return false;
      def += seen.size() == 1 ? p : p.mid(8);
      pg = le32(p, 4);
      if (pg == 0) break;
    }
    const qint64 length = qint64(le32(def, 8)) + 8;
    if (length > def.size()) return false;
    def.truncate(length);

    const int numVar = le16(def, j4 ? 43 : 23);
    const int numCols = le16(def, j4 ? 45 : 25);
    const quint32 numIdx = le32(def, j4 ? 47 : 27);
    const quint32 numRealIdx = le32(def, j4 ? 51 : 31);
    if (numCols > MDB_MAX_COLS || numVar > numCols || numIdx > 1000 || numRealIdx > 1000) return false;

    qint64 pos = (j4 ? 63 : 43) + qint64(numRealIdx) * (j4 ? 12 : 8);
    const int entry = j4 ? 25 : 18;
    if (pos + qint64(numCols) * entry > def.size()) return false;
    for (int i = 0; i < numCols; ++i) {
      const qint64 d = pos + qint64(i) * entry;
      if (!knownColumnType(quint8(def[d]))) return false;
      const bool fixed = quint8(def[d + (j4 ? 15 : 13)]) & 0x01;
      const int fixedOffset = le16(def, d + (j4 ? 21 : 14));
      const int size = le16(def, d + (j4 ? 23 : 16));
      if (fixed && fixedOffset + size > m_pageSize) return false;
    }
    pos += qint64(numCols) * entry;
    auto skipNames = [&](qint64 count) {
      for (qint64 i = 0; i < count; ++i) {
        const int n = j4 ? le16(def, pos) : (pos < def.size() ? quint8(def[pos]) : -1);
        pos += j4 ? 2 : 1;
        if (n < 0 || n > 4 * MDB_MAX_OBJ_NAME || pos + n > def.size()) return false;
        pos += n;
      }
      return true;
    };
    if (!skipNames(numCols)) return false;
    pos += qint64(numRealIdx) * (j4 ? 52 : 39) + qint64(numIdx) * (j4 ? 28 : 20);
    if (pos > def.size() || !skipNames(numIdx)) return false;

    return mapRowSound(le32(def, j4 ? 55 : 35), true) && mapRowSound(le32(def, j4 ? 59 : 39), false);
  }

  // The rows on page pg of the table whose definition starts on page owner
  // that libmdb must hand out: every row whose offset carries neither flag
  // (libmdb skips rows flagged 0x4000 and may read or skip those flagged
  // 0x8000). -1 when the page is not one of that table's data pages (libmdb
  // passes over it), -2 when its row count or row offsets leave the page or
  // overlap.
  int rowsOnDataPage(quint32 pg, quint32 owner, QList<int>& rows) const {
    const QByteArray p = page(pg);
    if (p.isEmpty()) return -2;
    if (quint8(p[0]) != 0x01 || le32(p, 4) != owner) return -1;
    const int header = m_version == 4 ? 14 : 10;
    const int count = le16(p, header - 2);
    if (header + 2 * count > m_pageSize) return -2;
    int end = m_pageSize;
    for (int i = 0; i < count; ++i) {
      const int entry = le16(p, header + 2 * i);
      const int start = entry & 0x1FFF;
      if (start < header + 2 * count || start > end) return -2;
      end = start;
      if (!(entry & 0xC000)) rows.append(i);
    }
    return 0;
  }

  // The stored bytes of a long value (memo or OLE) whose variable slot, a
  // 12-byte header and, for a value kept inline, the value itself, is slot.
  // No value when the slot, its long-value rows or their chain don't hang
  // together: a length that disagrees with the bytes stored or exceeds the
  // file, a row that is missing or not on a long-value page, a chain that
  // comes back to a row it passed.
  std::optional<QByteArray> longValue(const char* slot, int slotSize) const {
    if (slotSize < kMemoHeader) return std::nullopt;
    const quint32 word = le32(slot);
    const qint64 length = word & 0x3FFFFFFF;
    if (length > fileSize()) return std::nullopt;
    quint32 pgRow = le32(slot + 4);
    switch (word & 0xC0000000) {
      case 0x80000000:  // inline
        if (slotSize - kMemoHeader != length) return std::nullopt;
        return QByteArray(slot + kMemoHeader, qsizetype(length));
      case 0x40000000: {  // one long-value row
        std::optional<QByteArray> row = longValueRow(pgRow);
        if (!row || row->size() != length) return std::nullopt;
        return row;
      }
      case 0: {  // a chain of rows, each starting with the pointer to the next
        QByteArray out;
        out.reserve(qsizetype(length));
        QSet<quint32> seen;
        while (pgRow != 0) {
          if (seen.contains(pgRow)) return std::nullopt;
          seen.insert(pgRow);
          const std::optional<QByteArray> row = longValueRow(pgRow);
          if (!row || row->size() < 4 || out.size() + row->size() - 4 > length) return std::nullopt;
          pgRow = le32(*row, 0);
          out.append(row->constData() + 4, row->size() - 4);
        }
        if (out.size() != length) return std::nullopt;
        return out;
      }
      default:
        return std::nullopt;
    }
  }

 private:
  // Row pgRow & 0xFF of long-value page pgRow >> 8.
  std::optional<QByteArray> longValueRow(quint32 pgRow) const {
    const quint32 pg = pgRow >> 8;
    const int row = int(pgRow & 0xFF);
    if (pg == 0) return std::nullopt;
    const QByteArray p = page(pg);
    if (p.isEmpty() || quint8(p[0]) != 0x01 || le32(p, 4) != kLongValueOwner) return std::nullopt;
    const int header = m_version == 4 ? 14 : 10;
    const int rows = le16(p, header - 2);
    if (row >= rows || header + 2 * rows > m_pageSize) return std::nullopt;
    const int entry = le16(p, header + 2 * row);
    const int start = entry & 0x1FFF;
    const int end = row == 0 ? m_pageSize : le16(p, header + 2 * (row - 1)) & 0x1FFF;
    if ((entry & 0xC000) || start < header + 2 * rows || start > end || end > m_pageSize) return std::nullopt;
    return p.mid(start, end - start);
  }

  bool mapRowSound(quint32 pgRow, bool usedMap) const {
    const quint32 pg = pgRow >> 8;
    const int row = int(pgRow & 0xFF);
    const QByteArray p = page(pg);
    if (pg == 0 || p.isEmpty() || quint8(p[0]) != 0x01) return false;
    const int header = m_version == 4 ? 14 : 10;
    const int rows = le16(p, header - 2);
    if (row >= rows || header + 2 * rows > m_pageSize) return false;
    const int start = le16(p, header + 2 * row) & 0x1FFF;
    const int end = row == 0 ? m_pageSize : le16(p, header + 2 * (row - 1)) & 0x1FFF;
    if (start < header + 2 * rows || start >= end || end > m_pageSize) return false;
    if (!usedMap) return true;
    if (quint8(p[start]) == 0) return end - start >= 5;
    if (quint8(p[start]) == 1) {
      for (int at = start + 1; at + 4 <= end; at += 4) {
        const quint32 mapPage = le32(p, at);
        if (mapPage == 0) continue;
        const QByteArray m = page(mapPage);
        if (m.isEmpty() || quint8(m[0]) != 0x05) return false;
      }
    }
    return true;
  }

  mutable QFile m_file;
  int m_version = 4;
  int m_pageSize = 4096;
  quint32 m_pageCount = 0;
  quint32 m_dbKey = 0;
  quint16 m_codePage = 0;
};

struct TableDefDeleter {
  void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};
using TablePtr = std::unique_ptr<MdbTableDef, TableDefDeleter>;

double le64Double(const unsigned char* p) {
  const quint64 bits = le64(reinterpret_cast<const char*>(p));
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

// Columns whose stored bytes are read here rather than bound through libmdb:
// long values (libmdb cuts them at the bind size and passes over damaged
// ones with a warning) and dates (libmdb converts only 1899-12-30 to about
// 4637).
bool readRaw(const MdbColumn* col) {
  return col->col_type == MDB_MEMO || col->col_type == MDB_OLE || col->col_type == MDB_DATETIME;
}

}  // namespace

struct JetFile::Impl {
  explicit Impl(const QString& p) : path(p), pages(p) {}
  ~Impl() {
    if (mdb) mdb_close(mdb);
  }

  MdbCatalogEntry* find(const QString& table) const {
    for (MdbCatalogEntry* e : tables)
      if (decode(QByteArray(e->object_name)).compare(table, Qt::CaseInsensitive) == 0) return e;
    return nullptr;
  }

  TablePtr open(const QString& table) const {
    MdbCatalogEntry* entry = find(table);
    if (!entry)
      fail(err::kNoSuchTable, QStringLiteral("O ficheiro '%1' não tem a tabela '%2'.").arg(path, table));
    if (!pages.tableDefinitionSound(quint32(entry->table_pg)))
      fail(err::kNotABook, damagedTable(path, table));
    TablePtr t(mdb_read_table(entry));
    if (!t || !mdb_read_columns(t.get()) || !t->columns || t->columns->len != t->num_cols)
      fail(err::kNotABook, damagedTable(path, table));
    return t;
  }

  // The rows libmdb hands out for a table, checked against the rows on the
  // data pages of its usage map (see PageFile::rowsOnDataPage) and the
  // count its definition keeps: libmdb passes over a row it can't take
  // apart, and a page it can't read or that names another owner, with no
  // more than a warning.
  class RowCheck {
   public:
    // Throws kNotABook (description damaged) when a page of t has a broken
    // row table or its map names a page past the end of the file (the file
    // was cut).
    RowCheck(const Impl& d, MdbTableDef* t, const QString& damaged) : m_table(t) {
      if (!t->usage_map || t->map_sz < 1) return;
      QSet<quint64> expected;
      guint32 pg = 0;
      for (quint32 visited = 0;; ++visited) {
        const gint32 next = mdb_map_find_next(d.mdb, t->usage_map, guint(t->map_sz), pg);
        if (next < 0) return;  // a map libmdb can't read either: it reads every page
        if (next == 0) break;
        if (guint32(next) <= pg || guint32(next) >= d.pages.pageCount() || visited > d.pages.pageCount())
          fail(err::kNotABook, damaged);
        pg = guint32(next);
        QList<int> rows;
        if (d.pages.rowsOnDataPage(pg, quint32(t->entry->table_pg), rows) == -2)
          fail(err::kNotABook, damaged);
        for (int row : rows) expected.insert(key(pg, row));
      }
      m_expected = std::move(expected);
    }
    // After each mdb_fetch_row that returned a row.
    void fetched() {
      ++m_count;
      if (m_expected) m_fetched.insert(key(m_table->cur_phys_pg, int(m_table->cur_row) - 1));
    }
    // True when no row was lost.
    bool complete() const {
      if (m_count < qint64(m_table->num_rows)) return false;
      if (m_expected)
        for (quint64 k : *m_expected)
          if (!m_fetched.contains(k)) return false;
      return true;
    }

   private:
    static quint64 key(quint32 pg, int row) { return quint64(pg) << 16 | quint16(row); }
    MdbTableDef* m_table;
    std::optional<QSet<quint64>> m_expected;
    QSet<quint64> m_fetched;
    qint64 m_count = 0;
  };

  // libmdb hands text out in its target charset: UTF-8 unless the
  // environment (MDBICONV) asks for another.
  QString decode(const QByteArray& bytes) const {
    if (utf8Target || bytes.isEmpty()) return QString::fromUtf8(bytes);
    iconv_t cd = iconv_open("UTF-8", mdb_target_charset(mdb));
    if (cd == iconv_t(-1)) return QString::fromLatin1(bytes);
    std::vector<char> out(size_t(bytes.size()) * 4 + 4);
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char* to = out.data();
    size_t outLeft = out.size();
    while (inLeft > 0 && iconv(cd, &in, &inLeft, &to, &outLeft) == size_t(-1)) {
      if (errno != EILSEQ && errno != EINVAL) break;
      ++in;  // skip a byte that doesn't convert
      --inLeft;
    }
    iconv_close(cd);
    return QString::fromUtf8(out.data(), qsizetype(to - out.data()));
  }

  // The value of col in the row libmdb has just fetched: bound is its
  // bound buffer holding len bytes, or for the columns of readRaw the row's
  // page holds it. Throws kNotABook, naming table, when a long value of the
  // row is damaged.
  QVariant value(MdbColumn* col, char* bound, int len, const QString& table) const {
    if (readRaw(col)) {
      const int start = col->cur_value_start;
      const int size = col->cur_value_len;
      if (size == 0) return {};
      if (start < 0 || size < 0 || start + size > pages.pageSize())
        fail(err::kNotABook, damagedTable(path, table));
      const auto* stored = reinterpret_cast<const unsigned char*>(mdb->pg_buf) + start;
      if (col->col_type == MDB_DATETIME) {
        if (size != 8) fail(err::kNotABook, damagedTable(path, table));
        const std::optional<QDateTime> date = dateFromSerial(le64Double(stored));
        return date ? QVariant(*date) : QVariant();
      }
      const std::optional<QByteArray> raw = pages.longValue(reinterpret_cast<const char*>(stored), size);
      if (!raw) fail(err::kNotABook, damagedTable(path, table));
      if (col->col_type == MDB_OLE) return QVariant(raw->isEmpty() ? QByteArray("") : *raw);
      if (raw->isEmpty()) return {};
      std::vector<char> text(size_t(raw->size()) * 3 + 16);
      const int n = mdb_unicode2ascii(mdb, raw->constData(), size_t(raw->size()), text.data(), text.size());
      if (n <= 0) return {};
      return decode(QByteArray(text.data(), n));
    }
    if (col->col_type == MDB_BOOL) return len > 0 && bound[0] == '1';
    if (len <= 0) return {};
    const QByteArray text(bound, std::min<qsizetype>(len, kBindSize));
    switch (col->col_type) {
      case MDB_BYTE:
      case MDB_INT:
      case MDB_LONGINT: {
        bool ok = false;
        const qlonglong v = text.toLongLong(&ok);
        return ok ? QVariant(v) : QVariant();
      }
      case MDB_MONEY:
      case MDB_FLOAT:
      case MDB_DOUBLE:
      case MDB_NUMERIC: {
        bool ok = false;
        const double v = text.toDouble(&ok);
        return ok ? QVariant(v) : QVariant();
      }
      case MDB_BINARY:
        return text;
      default:
        return decode(text);
    }
  }

  QString path;
  PageFile pages;
  MdbHandle* mdb = nullptr;
  bool utf8Target = true;
  QList<MdbCatalogEntry*> tables;
};

JetFile::JetFile(const QString& path) : m_impl(std::make_unique<Impl>(path)) {
  Impl& d = *m_impl;
  if (!d.pages.tableDefinitionSound(2)) fail(err::kNotABook, damagedFile(path));
  const QByteArray name = QFile::encodeName(path);
  d.mdb = mdb_open(name.constData(), MDB_NOFLAGS);
  if (!d.mdb || !d.mdb->f ||
      int(d.mdb->f->jet_version) != (d.pages.version() == 3 ? MDB_VER_JET3 : MDB_VER_JET4))
    fail(err::kNotABook, damagedFile(path));
  const char* target = mdb_target_charset(d.mdb);
  d.utf8Target = !target || qstricmp(target, "UTF-8") == 0 || qstricmp(target, "UTF8") == 0;
  mdb_set_bind_size(d.mdb, kBindSize);
  mdb_set_date_fmt(d.mdb, "%Y-%m-%d %H:%M:%S");
  mdb_set_boolean_fmt_numbers(d.mdb);
  // The catalog is read once: every later read would free the entries that
  // open tables point to.
  if (!mdb_read_catalog(d.mdb, MDB_TABLE) || !d.mdb->catalog) fail(err::kNotABook, damagedFile(path));
  MdbCatalogEntry* catalog = nullptr;
  for (guint i = 0; i < d.mdb->catalog->len; ++i) {
    auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(d.mdb->catalog, i));
    if (e && e->object_type == MDB_TABLE && mdb_is_user_table(e)) d.tables.append(e);
    if (e && e->object_type == MDB_TABLE && e->table_pg == 2) catalog = e;
  }
  // The catalog's own rows, counted as readRows counts a table's: a
  // catalog row libmdb passed over would hide a table.
  if (catalog) {
    TablePtr t(mdb_read_table(catalog));
    if (!t || !mdb_read_columns(t.get())) fail(err::kNotABook, damagedFile(path));
    Impl::RowCheck check(d, t.get(), damagedFile(path));
    mdb_rewind_table(t.get());
    while (mdb_fetch_row(t.get())) check.fetched();
    if (!check.complete()) fail(err::kNotABook, damagedFile(path));
  }
}

JetFile::~JetFile() = default;

const QString& JetFile::path() const { return m_impl->path; }

int JetFile::version() const { return m_impl->pages.version(); }

QStringList JetFile::tableNames() const {
  QStringList names;
  for (MdbCatalogEntry* e : m_impl->tables) names << m_impl->decode(QByteArray(e->object_name));
  return names;
}

bool JetFile::hasTable(const QString& table) const { return m_impl->find(table) != nullptr; }

QStringList JetFile::columnNames(const QString& table) const {
  TablePtr t = m_impl->open(table);
  QStringList names;
  for (guint i = 0; i < t->columns->len; ++i)
    names << m_impl->decode(QByteArray(static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i))->name));
  return names;
}

void JetFile::readRows(const QString& table, const QStringList& columns, const RowFunction& row) const {
  Impl& d = *m_impl;
  TablePtr t = d.open(table);
  const QString stored = d.decode(QByteArray(t->name));

  std::vector<int> index;  // position in t->columns of each wanted column
  for (const QString& name : columns) {
    int found = -1;
    for (guint i = 0; i < t->columns->len && found < 0; ++i) {
      auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
      if (d.decode(QByteArray(col->name)).compare(name, Qt::CaseInsensitive) == 0) found = int(i);
    }
    if (found < 0)
      fail(err::kNoSuchField,
           QStringLiteral("A tabela '%1' do ficheiro '%2' não tem o campo '%3'.").arg(stored, d.path, name));
    index.push_back(found);
  }

  // One buffer per table column that is wanted; a column named twice shares it.
  std::vector<std::vector<char>> buffers(t->columns->len);
  std::vector<int> lengths(t->columns->len, 0);
  for (int i : index) {
    auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
    if (readRaw(col) || !buffers[i].empty()) continue;
    buffers[i].assign(kBufferSize, 0);
    if (mdb_bind_column(t.get(), i + 1, buffers[i].data(), &lengths[i]) == -1)
      fail(err::kNotABook, damagedTable(d.path, stored));
  }

  Impl::RowCheck check(d, t.get(), damagedTable(d.path, stored));
  mdb_rewind_table(t.get());
  QVariantList values;
  while (mdb_fetch_row(t.get())) {
    check.fetched();
    values.clear();
    for (int i : index) {
      auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
      values << d.value(col, buffers[i].data(), lengths[i], stored);
    }
    row(values);
  }
  if (!check.complete()) fail(err::kNotABook, damagedTable(d.path, stored));
}

}  // namespace book::jet
