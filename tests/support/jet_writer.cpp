/*
 * Builds small database files in the Jet 3 or Jet 4 page format, byte by byte, along with sample
 * tables to fill them. jetFileBytes hands the tables to a fresh Writer, which gives each table a
 * definition page, encodes its rows, moves large values to pages of their own and groups the rows
 * into data pages. Rows wait in m_rowPages until the catalog and the usage maps, which need final
 * page numbers, can be made; then the pages are rendered and joined in number order. A row or
 * definition too big for its page raises std::runtime_error.
 */
#include "support/jet_writer.h"

#include "base/little_endian.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QImage>

#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>

namespace testing_support {

namespace {

void put16(QByteArray& b, int at, quint32 v) { base::putLe16(b, at, v); }
void put32(QByteArray& b, int at, quint32 v) { base::putLe32(b, at, v); }
QByteArray le16(quint32 v) {
  QByteArray b(2, 0);
  put16(b, 0, v);
  return b;
}
QByteArray le32(quint32 v) {
  QByteArray b(4, 0);
  put32(b, 0, v);
  return b;
}

// XORs the RC4 key stream over len bytes in place, so a second run with the same key restores
// them.
void rc4(const std::array<quint8, 4>& key, char* data, int len) {
  std::array<quint8, 256> s;
  for (int i = 0; i < 256; ++i) s[i] = quint8(i);
  for (int i = 0, j = 0; i < 256; ++i) {
    j = (j + s[i] + key[i % 4]) & 0xFF;
    std::swap(s[i], s[j]);
  }
  for (int n = 0, i = 0, j = 0; n < len; ++n) {
    i = (i + 1) & 0xFF;
    j = (j + s[i]) & 0xFF;
    std::swap(s[i], s[j]);
    data[n] = char(quint8(data[n]) ^ s[(s[i] + s[j]) & 0xFF]);
  }
}

// Code page 1252 (Western European), as Jet 3 stores text.
QByteArray toCp1252(const QString& text) {
  // Characters for bytes 0x80 to 0x9F, the range where the code page departs from Latin-1; 0 marks
  // a byte without a character. The euro sign at index 0 becomes 0x80 and U+2014 at index 23
  // becomes 0x97. Whatever is not found here ends up as a question mark.
  static const char16_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  QByteArray out;
  out.reserve(text.size());
  for (QChar c : text) {
    const char16_t u = c.unicode();
    char b = '?';
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      b = char(u);
    } else {
      for (int i = 0; i < 32; ++i)
        if (high[i] == u && u != 0) b = char(0x80 + i);
    }
    out.append(b);
  }
  return out;
}

// Days since 1899-12-30 with the time as a fraction of a day. The fraction grows away from zero on
// both sides: 1900-01-01 06:00 gives 2.25, while 1899-12-29 06:00 gives -1.25 and not -0.75. Date
// and time are used as they stand, without zone conversion.
double jetDate(const QVariant& v) {
  const QDateTime dt =
      v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0), Qt::UTC) : v.toDateTime();
  const qint64 days = dt.date().toJulianDay() - QDate(1899, 12, 30).toJulianDay();
  const double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
  return days >= 0 ? double(days) + frac : double(days) - frac;
}

// A column with its place in the row worked out by Writer::layout. varIndex counts variable
// columns alone and fixedOffset starts at the fixed area, so just one of the two has meaning for a
// given column, as fixed tells.
struct Column {
  QString name;
  JetType type;
  int number = 0;
  int varIndex = 0;
  int fixedOffset = 0;
  int storedLength = 0;  // length field of the definition
  bool fixed = false;
};

// Bytes taken in the fixed area, or -1 for a variable column. Boolean is fixed with size 0,
// because its value lives in the row's bit mask.
int fixedSize(JetType t) {
  switch (t) {
    case JetType::Boolean:
      return 0;
    case JetType::Byte:
      return 1;
    case JetType::Integer:
      return 2;
    case JetType::Long:
    case JetType::Single:
      return 4;
    case JetType::Currency:
    case JetType::Double:
    case JetType::DateTime:
      return 8;
    default:
      return -1;
  }
}

// A page holding rows: data pages of a table, map rows, long-value rows.
struct RowPage {
  // The number of the definition page for table rows, or the LVAL tag for long values; readers
  // tell by it whose page this is.
  quint32 owner = 0;
  QList<QByteArray> rows;
};

class Writer {
 public:
  explicit Writer(int version)
      : m_j4(version == 4), m_pageSize(m_j4 ? 4096 : 2048), m_header(m_j4 ? 14 : 10) {}

  QByteArray build(const QList<JetTable>& userTables) {
    for (int i = 0; i < 5; ++i) m_pages.append(QByteArray(m_pageSize, 0));  // 0..4 as laid out below
    const JetTable catalogShape{"MSysObjects",
                                {{"Id", JetType::Long},
                                 {"Name", JetType::Text, 255},
                                 {"Type", JetType::Integer},
                                 {"Flags", JetType::Long},
                                 {"LvProp", JetType::Ole}},
                                {}};
    QList<QVariantList> catalogRows;
    // Flags goes in as a 64-bit value since 0x80000000 exceeds a signed int; encodeRow keeps its
    // low 32 bits.
    catalogRows.append({2, QStringLiteral("MSysObjects"), 1, qint64(0x80000000), QVariant()});

    struct Placed {
      QList<Column> columns;
      int tdefPage;
      QList<int> dataPages;
      int rows;
      QString name;
    };
    QList<Placed> placed;
    int mapRow = 2;  // rows 0 and 1 of page 3 are the catalog's maps
    for (const JetTable& t : userTables) {
      Placed p{layout(t.columns), newPage(), {}, int(t.rows.size()), t.name};
      QList<QByteArray> rows;
      // Encoding may itself append long-value pages, so these land between the table's definition
      // page and its data pages. No page number after the definition can be foretold.
      for (const QVariantList& r : t.rows) rows.append(encodeRow(p.columns, r));
      p.dataPages = packRows(rows, quint32(p.tdefPage));
      m_pages[p.tdefPage] = tableDefinition(p.columns, p.rows, 0x4E, mapRow, mapRow + 1);
      mapRow += 2;
      // The Id of a catalog entry is the page number of the table's definition, which is how a
      // reader gets from name to table.
      catalogRows.append({p.tdefPage, t.name, 1, 0, QVariant()});
      placed.append(p);
    }

    const QList<Column> catalogColumns = layout(catalogShape.columns);
    QList<QByteArray> encoded;
    for (const QVariantList& r : catalogRows) encoded.append(encodeRow(catalogColumns, r));
    // The catalog bypasses packRows and has page 4 alone; too many tables make rowPage throw.
    RowPage catalogPage{2, encoded};
    m_rowPages[4] = catalogPage;
    m_pages[2] = tableDefinition(catalogColumns, int(catalogRows.size()), 0x53, 0, 1);

    // Usage maps (type 0, bitmap from page 0) for the catalog and each table.
    const int total = m_pages.size();
    // Five zero bytes of head, then one bit per page: page 13 is bit 5 of byte 6. The size rests
    // on total, so no page may be added from here on.
    auto bitmapRow = [&](const QList<int>& pages) {
      QByteArray row(5 + (total + 7) / 8, 0);
      for (int pg : pages) row[5 + pg / 8] = char(quint8(row[5 + pg / 8]) | (1 << (pg % 8)));
      return row;
    };
    RowPage maps;
    maps.rows.append(bitmapRow({4}));
    maps.rows.append(bitmapRow({}));
    for (const Placed& p : placed) {
      maps.rows.append(bitmapRow(p.dataPages));
      maps.rows.append(bitmapRow({}));
    }
    m_rowPages[3] = maps;
    m_rowPages[1] = RowPage{};

    // Rendering waits until now because a long-value page goes on gaining rows while later rows,
    // even of other tables, are encoded.
    for (auto& [pg, rp] : m_rowPages) m_pages[pg] = rowPage(rp);
    m_pages[0] = headerPage();
    QByteArray file;
    for (const QByteArray& p : m_pages) file += p;
    return file;
  }

 private:
  int newPage() {
    m_pages.append(QByteArray(m_pageSize, 0));
    return int(m_pages.size() - 1);
  }

  // Gives fixed columns consecutive offsets and variable columns consecutive indexes, in
  // definition order. For an Integer, a Text and two DateTime columns the fixed offsets are 0, 2
  // and 10 and the Text has varIndex 0. A length of 0 or less counts as 255, and Jet 4 doubles
  // Text lengths as it declares bytes, not characters.
  QList<Column> layout(const QList<JetColumn>& defs) const {
    QList<Column> cols;
    int fixedOffset = 0;
    int varIndex = 0;
    for (int i = 0; i < defs.size(); ++i) {
      Column c{defs[i].name, defs[i].type, i};
      const int size = fixedSize(c.type);
      c.fixed = size >= 0;
      if (c.fixed) {
        c.fixedOffset = fixedOffset;
        fixedOffset += size;
        c.storedLength = c.type == JetType::Boolean ? 1 : size;
      } else {
        c.varIndex = varIndex++;
        const int length = defs[i].length > 0 ? defs[i].length : 255;
        if (c.type == JetType::Text) c.storedLength = m_j4 ? 2 * length : length;
        if (c.type == JetType::Binary) c.storedLength = length;
      }
      cols.append(c);
    }
    return cols;
  }

  QByteArray encodeText(const QString& text, bool memo) const {
    if (!m_j4) return toCp1252(text);
    // Jet 4 text may be stored with one byte per character behind the marker FF FE, here for Text
    // and for memos up to 1024 characters. One character outside 1 to 0xFF turns the whole text to
    // UTF-16: a four-letter Latin-1 word takes 6 bytes, but six characters with a euro sign take
    // 12. Empty text gets no marker and stays zero bytes long.
    bool oneByte = !memo || text.size() <= 1024;
    for (QChar c : text) oneByte = oneByte && c.unicode() > 0 && c.unicode() < 0x100;
    if (oneByte && !text.isEmpty()) return QByteArray("\xFF\xFE", 2) + text.toLatin1();
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  }

  // The 12-byte header of a long value, followed by the value when it is
  // kept inline; larger values go to long-value pages.
  QByteArray longValue(const QByteArray& data) {
    const quint32 len = quint32(data.size());
    if (len <= 64) return le32(0x80000000u | len) + le32(0) + le32(0) + data;
    // The largest value that fits a page as its sole row, after the page header and one row
    // offset: 4080 bytes in Jet 4, 2036 in Jet 3.
    const int single = m_pageSize - m_header - 2;
    if (int(len) <= single) return le32(0x40000000u | len) + le32(addLongRow(data)) + le32(0);
    // Each piece of a chain starts with a 4-byte pointer to the next. In Jet 4, 10000 bytes become
    // pieces of 4076, 4076 and 1848.
    const int piece = single - 4;
    const int count = (int(len) + piece - 1) / piece;
    QList<int> pages;
    // The pages are reserved first so that a piece can name its successor. Each holds one row,
    // hence row number 0 in the pointer; the last pointer is 0, which can't be mistaken for a
    // piece as page 0 is the file header.
    for (int i = 0; i < count; ++i) pages.append(newPage());
    for (int i = 0; i < count; ++i) {
      const quint32 next = i + 1 < count ? quint32(pages[i + 1]) << 8 : 0;
      m_rowPages[pages[i]] = RowPage{0x4C41564C /* "LVAL" */, {le32(next) + data.mid(i * piece, piece)}};
    }
    return le32(len) + le32(quint32(pages[0]) << 8) + le32(0);
  }

  // Stores the value in the current shared long-value page, or opens a new one when it does not
  // fit, and returns page number times 256 plus row number. Room left in earlier pages is not used
  // again.
  quint32 addLongRow(const QByteArray& row) {
    auto fits = [&](const RowPage& p) {
      int used = m_header + 2 * int(p.rows.size() + 1) + int(row.size());
      for (const QByteArray& r : p.rows) used += int(r.size());
      return used <= m_pageSize && p.rows.size() < 255;
    };
    if (m_longPage < 0 || !fits(m_rowPages[m_longPage])) {
      m_longPage = newPage();
      m_rowPages[m_longPage] = RowPage{0x4C41564C, {}};
    }
    RowPage& p = m_rowPages[m_longPage];
    p.rows.append(row);
    return quint32(m_longPage) << 8 | quint32(p.rows.size() - 1);
  }

  // Splits the values into a fixed area, variable pieces and a bit mask. A set bit means the
  // column is not null, so a null leaves zeros or an empty piece behind, and an empty text differs
  // from null by its bit alone. Values missing at the end of the list count as null.
  QByteArray encodeRow(const QList<Column>& cols, const QVariantList& values) {
    int fixedTotal = 0;
    int numVar = 0;
    for (const Column& c : cols) {
      if (c.fixed)
        fixedTotal = std::max(fixedTotal, c.fixedOffset + fixedSize(c.type));
      else
        ++numVar;
    }
    QByteArray fixedArea(fixedTotal, 0);
    QList<QByteArray> var(numVar);
    QByteArray mask((cols.size() + 7) / 8, 0);
    for (const Column& c : cols) {
      const QVariant v = values.value(c.number);
      bool bit = !v.isNull();
      if (c.type == JetType::Boolean) {
        bit = v.toBool();
      } else if (bit && c.fixed) {
        QByteArray b;
        switch (c.type) {
          case JetType::Byte:
            b = QByteArray(1, char(v.toInt()));
            break;
          case JetType::Integer:
            b = le16(quint32(v.toInt()));
            break;
          case JetType::Long:
            b = le32(quint32(v.toLongLong()));
            break;
          case JetType::Currency: {
            // Currency is a 64-bit count of ten-thousandths, low half first: 7.5 is stored as
            // 75000.
            const qint64 n = std::llround(v.toDouble() * 10000.0);
            b = le32(quint32(n)) + le32(quint32(quint64(n) >> 32));
            break;
          }
          case JetType::Single: {
            const float f = v.toFloat();
            b = QByteArray(reinterpret_cast<const char*>(&f), 4);
            break;
          }
          case JetType::Double:
          case JetType::DateTime: {
            const double d = c.type == JetType::Double ? v.toDouble() : jetDate(v);
            b = QByteArray(reinterpret_cast<const char*>(&d), 8);
            break;
          }
          default:
            break;
        }
        fixedArea.replace(c.fixedOffset, b.size(), b);
      } else if (bit) {
        switch (c.type) {
          case JetType::Text:
            var[c.varIndex] = encodeText(v.toString(), false);
            break;
          case JetType::Memo:
            var[c.varIndex] = longValue(encodeText(v.toString(), true));
            break;
          case JetType::Ole:
            var[c.varIndex] = longValue(v.toByteArray());
            break;
          default:
            var[c.varIndex] = v.toByteArray();
            break;
        }
      }
      if (bit) mask[c.number / 8] = char(quint8(mask[c.number / 8]) | (1 << (c.number % 8)));
    }
    return m_j4 ? packRow4(cols.size(), fixedArea, var, mask) : packRow3(cols.size(), fixedArea, var, mask);
  }

  static QByteArray packRow4(int numCols, const QByteArray& fixedArea, const QList<QByteArray>& var,
                             const QByteArray& mask) {
    // Offsets count from the row's start, including the column count. With 4 fixed bytes and the
    // values abc and null, the variable data starts at 6 and ends at 9; the trailer then holds 9,
    // 9, 6 and the count 2. Readers work back from the row's end, hence the reversed order.
    QByteArray row = le16(quint32(numCols)) + fixedArea;
    if (var.isEmpty()) return row + mask;
    QList<int> offsets;
    for (const QByteArray& v : var) {
      offsets.append(int(row.size()));
      row += v;
    }
    row += le16(quint32(row.size()));  // end of the variable data
    for (int i = int(offsets.size()) - 1; i >= 0; --i) row += le16(quint32(offsets[i]));
    return row + le16(quint32(var.size())) + mask;
  }

  // Jet 3 offsets are one byte each; rows longer than 256 bytes carry a jump
  // table from which readers recover the high bytes.
  static QByteArray packRow3(int numCols, const QByteArray& fixedArea, const QList<QByteArray>& var,
                             const QByteArray& mask) {
    QByteArray head = QByteArray(1, char(numCols)) + fixedArea;
    if (var.isEmpty()) return head + mask;
    QList<int> offsets;
    for (const QByteArray& v : var) {
      offsets.append(int(head.size()));
      head += v;
    }
    offsets.append(int(head.size()));  // end of the variable data
    const int base = int(head.size()) + 1 + int(var.size()) + 1 + int(mask.size());
    // The jump table adds to the row length that decides its own size, so the count is repeated
    // until it settles. With 512 bytes before the table, one jump makes 513 bytes, which need a
    // second.
    int jumps = 0;
    for (;;) {
      const int next = (base + jumps - 1) / 256;
      if (next == jumps) break;
      jumps = next;
    }
    QByteArray row = head + char(offsets.last() & 0xFF);
    for (int i = int(var.size()) - 1; i >= 0; --i) row += char(offsets[i] & 0xFF);
    // Entry j names the first offset that reaches 256 * (j + 1), and 0xFF stays where none does.
    // For offsets 10, 200, 300 and the end 600, entry 0 is 2 and entry 1 is 3, stored as 3, 2.
    QByteArray table(jumps, char(0xFF));
    for (int j = 0; j < jumps; ++j) {
      for (int i = 0; i < offsets.size(); ++i) {
        if (offsets[i] >= 256 * (j + 1)) {
          table[jumps - 1 - j] = char(i);  // entry 0 sits next to the count
          break;
        }
      }
    }
    return row + table + char(var.size()) + mask;
  }

  // Fills pages in row order, starting another when the row with its 2-byte offset no longer fits
  // or the page has 255 rows. An empty table gets no data page.
  QList<int> packRows(const QList<QByteArray>& rows, quint32 owner) {
    QList<int> pages;
    int used = m_pageSize;
    for (const QByteArray& r : rows) {
      if (m_header + 2 + r.size() > m_pageSize)
        throw std::runtime_error("jet fixture: a row does not fit one page");
      const int count = pages.isEmpty() ? 0 : int(m_rowPages[pages.last()].rows.size());
      if (pages.isEmpty() || m_header + 2 * (count + 1) + used + r.size() > m_pageSize || count >= 255) {
        pages.append(newPage());
        m_rowPages[pages.last()] = RowPage{owner, {}};
        used = 0;
      }
      m_rowPages[pages.last()].rows.append(r);
      used += int(r.size());
    }
    return pages;
  }

  // Rows are laid from the page's end downwards while their offsets grow up from the header. In
  // Jet 4, rows of 100 and 50 bytes start at 3996 and 3946, which leaves 3928 free bytes, the
  // number written at offset 2.
  QByteArray rowPage(const RowPage& rp) const {
    QByteArray p(m_pageSize, 0);
    p[0] = 0x01;
    p[1] = 0x01;
    put32(p, 4, rp.owner);
    put16(p, m_header - 2, quint32(rp.rows.size()));
    int pos = m_pageSize;
    for (int i = 0; i < rp.rows.size(); ++i) {
      pos -= int(rp.rows[i].size());
      if (pos < m_header + 2 * rp.rows.size()) throw std::runtime_error("jet fixture: page overflow");
      p.replace(pos, rp.rows[i].size(), rp.rows[i]);
      put16(p, m_header + 2 * i, quint32(pos));
    }
    put16(p, 2, quint32(pos - (m_header + 2 * rp.rows.size())));
    return p;
  }

  QByteArray tableDefinition(const QList<Column>& cols, int numRows, quint8 type, int usedMapRow,
                             int freeMapRow) const {
    QByteArray d(m_j4 ? 63 : 43, 0);
    d[0] = 0x02;
    d[1] = 0x01;
    if (!m_j4) {
      d[2] = 'V';
      d[3] = 'C';
    }
    const int o = m_j4 ? 20 : 0;  // Jet 4 fields from the row count on sit 4 (then 20) bytes later
    put32(d, m_j4 ? 16 : 12, quint32(numRows));
    int numVar = 0;
    for (const Column& c : cols) numVar += c.fixed ? 0 : 1;
    d[20 + o] = char(type);
    put16(d, 21 + o, quint32(cols.size()));
    put16(d, 23 + o, quint32(numVar));
    put16(d, 25 + o, quint32(cols.size()));
    // Map pointers use the same page and row form as long values; page 3 holds the maps, so rows 2
    // and 3 become 0x302 and 0x303.
    put32(d, 35 + o, 3u << 8 | quint32(usedMapRow));
    put32(d, 39 + o, 3u << 8 | quint32(freeMapRow));

    for (const Column& c : cols) {
      QByteArray e(m_j4 ? 25 : 18, 0);
      e[0] = char(c.type);
      const bool text = c.type == JetType::Text || c.type == JetType::Memo;
      const quint8 flags = 0x02 | (c.fixed ? 0x01 : 0x00);
      if (m_j4) {
        put16(e, 5, quint32(c.number));
        put16(e, 7, quint32(c.varIndex));
        put16(e, 9, quint32(c.number));
        if (text) put16(e, 11, 0x0409);
        e[15] = char(flags);
        e[16] = text ? 0x01 : 0x00;
        put16(e, 21, quint32(c.fixedOffset));
        put16(e, 23, quint32(c.storedLength));
      } else {
        put16(e, 1, quint32(c.number));
        put16(e, 3, quint32(c.varIndex));
        put16(e, 5, quint32(c.number));
        if (text) {
          put16(e, 7, 0x0409);
          put16(e, 9, 1252);
        }
        e[13] = char(flags);
        put16(e, 14, quint32(c.fixedOffset));
        put16(e, 16, quint32(c.storedLength));
      }
      d += e;
    }
    // Names follow in a run of their own after the last column entry, in the same order; a reader
    // matches them by position.
    for (const Column& c : cols) {
      if (m_j4) {
        d += le16(quint32(c.name.size() * 2));
        d += QByteArray(reinterpret_cast<const char*>(c.name.utf16()), c.name.size() * 2);
      } else {
        const QByteArray n = toCp1252(c.name);
        d += char(n.size());
        d += n;
      }
    }
    for (const Column& c : cols)
      if (c.type == JetType::Memo || c.type == JetType::Ole) d += le16(quint32(c.number)) + QByteArray(8, 0);
    d += QByteArray("\xFF\xFF", 2) + QByteArray(8, 0);
    if (d.size() > m_pageSize) throw std::runtime_error("jet fixture: table definition too long");
    // Both lengths need the size before padding. A Jet 4 table with the one Memo column Sumario
    // takes 63 + 25 + 16 + 10 + 10 = 124 bytes, so 116 is written here and 3972 as free space.
    put32(d, 8, quint32(d.size() - 8));
    if (m_j4) put16(d, 2, quint32(m_pageSize - d.size()));
    d.resize(m_pageSize, 0);
    return d;
  }

  QByteArray headerPage() const {
    QByteArray p(m_pageSize, 0);
    p.replace(0, 4, QByteArray("\0\1\0\0", 4));
    p.replace(4, 16, QByteArray("Standard Jet DB\0", 16));
    put32(p, 0x14, m_j4 ? 1 : 0);
    put16(p, 0x3C, 1252);
    if (m_j4)
      put16(p, 0x6E, 0x0409);
    else
      put16(p, 0x3A, 0x0409);
    // Comes last because the code page and sort fields lie inside the encrypted range. The version
    // at 0x14 stays outside it, so a reader can learn the format first.
    rc4({0xC7, 0xDA, 0x39, 0x6B}, p.data() + 0x18, m_j4 ? 128 : 126);
    return p;
  }

  bool m_j4;
  int m_pageSize;
  int m_header;
  // The index is the page number; entries with rows stay blank until build renders m_rowPages into
  // them.
  QList<QByteArray> m_pages;
  std::map<int, RowPage> m_rowPages;
  int m_longPage = -1;
};

// Cuts the last repeat so that exactly length UTF-16 units remain. unit must not be empty unless
// length is 0.
QString repeatTo(const QString& unit, int length) {
  QString s;
  s.reserve(length + unit.size());
  while (s.size() < length) s += unit;
  s.truncate(length);
  return s;
}

}  // namespace

// The version is checked here because Writer takes anything but 4 as Jet 3.
QByteArray jetFileBytes(int jetVersion, const QList<JetTable>& tables) {
  if (jetVersion != 3 && jetVersion != 4) throw std::runtime_error("jet fixture: version must be 3 or 4");
  return Writer(jetVersion).build(tables);
}

void writeJetFile(const QString& path, int jetVersion, const QList<JetTable>& tables) {
  // Made before the file is opened, so a failing build leaves an existing file untouched.
  const QByteArray bytes = jetFileBytes(jetVersion, tables);
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
    throw std::runtime_error("jet fixture: can't write " + path.toStdString());
}

// The values exercise the storage forms: short notes stay inline, the 600-character note fills one
// long-value row, and the 2500-character note and the long page need chains in both versions. The
// 240-character SubCapitulo makes a Jet 3 row long enough for a jump table. NPag runs 1, 3, 2, 4,
// so stored order differs from page order, and pictures come both wrapped and as a bare bitmap.
QList<JetTable> jetBookTables() {
  const QString rtfPage =
      QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 ") +
      repeatTo(QStringLiteral("Era uma vez, à beira do Tejo, um coração português. "), 100 * 1024) +
      QStringLiteral("}");
  const QString note = repeatTo(QStringLiteral("Nota: ação, emoção, São João. "), 2500);
  JetTable geral{
      "Geral",
      {{"NPag", JetType::Integer},
       {"Capitulo", JetType::Text, 100},
       {"SubCapitulo", JetType::Text, 255},
       {"DataEntrada", JetType::DateTime},
       {"DataModifica", JetType::DateTime},
       {"ValorObra", JetType::Text, 50},
       {"NotasAutor", JetType::Memo},
       {"Imagem", JetType::Ole},
       {"Pagina", JetType::Memo},
       {"Marca", JetType::Text, 1}},
      {
          {1, "Introdução", "Ação e coração", QDate(1999, 3, 1),
           QDateTime(QDate(2001, 12, 24), QTime(18, 30, 15), Qt::UTC), "€ 7,50", "Notas curtas: àéîõü ç",
           oleWrapBitmap(bitmapBytes(185, 185)), "{\\rtf1\\ansi Primeira p\\'e1gina}", "S"},
          {3, "Capítulo I — O início", repeatTo(QStringLiteral("Sob o céu de Lisboa. "), 240),
           QDate(2000, 2, 29), QDate(2000, 3, 1), QVariant(), note, QVariant(), rtfPage, "N"},
          {2, "Capítulo I — O início", QVariant(), QVariant(), QVariant(), "Esc. 1.500$00",
           repeatTo(QStringLiteral("Média "), 600), QVariant(), QVariant(), QVariant()},
          {4, "Epílogo", "Último", QDateTime(QDate(1900, 1, 1), QTime(6, 0), Qt::UTC), QVariant(), QVariant(),
           QVariant(), bitmapBytes(2, 2), "{\\rtf1 fim}", "S"},
      }};
  JetTable ficha{"Ficha",
                 {{"TOriginal", JetType::Text, 255},
                  {"Autor", JetType::Text, 255},
                  {"Capa", JetType::Text, 255},
                  {"Ilustracapa", JetType::Text, 255},
                  {"Copyrigth", JetType::Text, 255}},
                 {{"O Livro das Águas", "João Conceição", "Projecto Bodrana", "Edições Lúcidas",
                   "© 2001 Todos os direitos reservados"},
                  {"Segunda ficha", QVariant(), QVariant(), QVariant(), QVariant()}}};
  JetTable resumo{"Resumo",
                  {{"Sumario", JetType::Memo}},
                  {{repeatTo(QStringLiteral("Resumo da obra, com acentuação e cedilha. "), 3000)}}};
  JetTable prefacio{"Prefacio", {{"Epilogo", JetType::Memo}}, {{"Fim. Obrigado!"}}};
  return {geral, ficha, resumo, prefacio};
}

// The same names, types and order as Geral in jetBookTables, with the Text lengths open except for
// Marca.
QList<JetColumn> jetPageColumns(int textLength) {
  return {{"NPag", JetType::Integer},
          {"Capitulo", JetType::Text, textLength},
          {"SubCapitulo", JetType::Text, textLength},
          {"DataEntrada", JetType::DateTime},
          {"DataModifica", JetType::DateTime},
          {"ValorObra", JetType::Text, textLength},
          {"NotasAutor", JetType::Memo},
          {"Imagem", JetType::Ole},
          {"Pagina", JetType::Memo},
          {"Marca", JetType::Text, 1}};
}

// Removes the first column of that name together with its value in each row, as values match
// columns by position. Rows too short to have the value stay as they are, and an unknown name
// changes nothing.
void removeJetColumn(JetTable& table, const QString& column) {
  for (int i = 0; i < table.columns.size(); ++i) {
    if (table.columns[i].name != column) continue;
    table.columns.removeAt(i);
    for (QVariantList& row : table.rows)
      if (i < row.size()) row.removeAt(i);
    return;
  }
}

// The colours depend on x and y differently, so a mirrored or transposed picture shows: pixel (1,
// 0) is 7, 0, 1 but (0, 1) is 0, 5, 1.
QByteArray bitmapBytes(int width, int height) {
  QImage image(width, height, QImage::Format_RGB888);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.setPixel(x, y, qRgb((x * 7) & 0xFF, (y * 5) & 0xFF, (x ^ y) & 0xFF));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes;
}

QByteArray oleWrapBitmap(const QByteArray& bmp, const QByteArray& friendlyName, const QByteArray& className) {
  // The closing zero belongs to the stored names and counts in their lengths. The fixed part takes
  // 20 bytes, so a three-letter friendly name puts the class name at offset 24.
  const QByteArray fn = friendlyName + '\0';
  const QByteArray cn = className + '\0';
  QByteArray out = QByteArray("\x15\x1C", 2) + le16(quint32(20 + fn.size() + cn.size())) + le32(2) +
                   le16(quint32(fn.size())) + le16(quint32(cn.size())) + le16(20) +
                   le16(quint32(20 + fn.size())) + le32(0xFFFFFFFF) + fn + cn;
  const QByteArray oleClass("PBrush\0", 7);
  // The size just before the bitmap lets a reader cut out exactly its bytes and ignore the
  // trailer.
  out += le32(0x0501) + le32(2) + le32(quint32(oleClass.size())) + oleClass + le32(0) + le32(0) +
         le32(quint32(bmp.size())) + bmp;
  out += le32(0x0501) + le32(0);
  return out;
}

}  // namespace testing_support
