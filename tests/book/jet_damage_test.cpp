/*
 * Damages Jet 3 and Jet 4 books on purpose and checks how the loader ends. Each test builds a
 * sound book in memory, changes its bytes, writes them to a temporary folder and loads that file
 * into a fresh MemoryBook. pagesOf finds the pages by role in the sound bytes, so that a damage or
 * a sweep can aim at one structure whatever the page size. The broad cases and the byte sweeps
 * accept either a book::Error or a load that kept every Geral row, while the named kinds must give
 * one exact error and leave the tables empty.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <functional>

#include "base/little_endian.h"
#include "book/error.h"
#include "book/jet_reader.h"
#include "book/messages.h"
#include "jet_support.h"
#include "support/files.h"
#include "support/jet_damage.h"

using namespace testing_support;
using jet_support::MemoryBook;

namespace {

// Page numbers turn into file offsets through this size, so a wrong version would aim every damage
// at the wrong bytes.
int pageSize(int version) { return version == 3 ? 2048 : 4096; }

using base::le16;
using base::le32;

// The pages of a fixture by role, found the way a reader finds them.
struct Pages {
  QList<int> definitions;  // type 0x02, in file order: MSysObjects, then the tables
  QList<int> geralData;    // data pages owned by the first table (Geral)
  QList<int> longValues;   // pages owned by "LVAL"
};

// Takes two passes because a data page is recognised by its owner, the number at offset 4, and
// Geral's owner number is known only once the definition pages have been listed. A trailing part
// of a page is ignored by the integer division.
Pages pagesOf(const QByteArray& file, int version) {
  Pages p;
  const int size = pageSize(version);
  for (int n = 0; n < file.size() / size; ++n) {
    const QByteArray page = file.mid(n * size, size);
    if (page[0] == 0x02) p.definitions << n;
  }
  for (int n = 0; n < file.size() / size; ++n) {
    const QByteArray page = file.mid(n * size, size);
    if (page[0] != 0x01) continue;
    // Long value pages have the data page type too and are told apart by their owner field: the
    // bytes L, V, A, L read as a little-endian number give 0x4C41564C.
    if (le32(page, 4) == 0x4C41564C) p.longValues << n;
    // definitions[0] is the catalog, so Geral's definition is at index 1; the size check guards
    // that index.
    if (p.definitions.size() > 1 && le32(page, 4) == quint32(p.definitions[1])) p.geralData << n;
  }
  return p;
}

struct DamageCase {
  const char* name;
  // Changes the bytes of a good book; version is 3 or 4.
  std::function<void(QByteArray& file, int version, const Pages& pages)> damage;
};

// Without this overload gtest would print the bytes of the struct, std::function included.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

// XOR with a mask that isn't zero is sure to change the byte: 0x04 becomes 0xFB with the default
// mask. An offset at or past the end leaves the file as it was, without any sign to the caller.
void flip(QByteArray& file, qint64 at, quint8 mask = 0xFF) {
  if (at < file.size()) file[at] = char(quint8(file[at]) ^ mask);
}

void zeroPage(QByteArray& file, int version, int page) {
  file.replace(qint64(page) * pageSize(version), pageSize(version), QByteArray(pageSize(version), 0));
}

// Writes the lowest byte first, so 0x00FFFFFF is stored as FF FF FF 00. Unlike flip it doesn't
// check the end of the file; the four bytes must exist.
void put32(QByteArray& file, qint64 at, quint32 v) {
  for (int i = 0; i < 4; ++i) file[at + i] = char((v >> (8 * i)) & 0xFF);
}

// Offset of a field of the first table's definition; Jet 3 fields sit
// earlier than Jet 4's.
qint64 geralDefinition(const Pages& p, int version, int jet4Offset, int jet3Offset) {
  // With the definition on page 5, the offsets 45 and 25 give 5 * 4096 + 45 = 20525 in Jet 4 and 5
  // * 2048 + 25 = 10265 in Jet 3.
  return qint64(p.definitions[1]) * pageSize(version) + (version == 4 ? jet4Offset : jet3Offset);
}

// Each case gets its own copy of a sound book, so the order of the rows doesn't matter. The names
// serve as test names and must be unique; HeaderDamageIsNotABook also picks cases by name, so a
// renamed case must be renamed there as well. Where geralDefinition takes two offsets, the first
// is for Jet 4 and the second for Jet 3.
const DamageCase kDamageCases[] = {
    {"empty_file", [](QByteArray& f, int, const Pages&) { f.clear(); }},
    {"header_page_only", [](QByteArray& f, int, const Pages&) { f.truncate(2048); }},
    {"cut_inside_a_page", [](QByteArray& f, int, const Pages&) { f.chop(1000); }},
    {"cut_at_half",
     [](QByteArray& f, int v, const Pages&) { f.truncate(f.size() / 2 / pageSize(v) * pageSize(v)); }},
    {"cut_after_catalog", [](QByteArray& f, int v, const Pages&) { f.truncate(5 * pageSize(v)); }},
    {"cut_before_long_values",
     [](QByteArray& f, int v, const Pages& p) { f.truncate(qint64(p.longValues.first()) * pageSize(v)); }},
    {"unknown_version", [](QByteArray& f, int, const Pages&) { f[0x14] = 7; }},
    {"version_says_jet3", [](QByteArray& f, int, const Pages&) { f[0x14] = char(f[0x14] ^ 1); }},
    {"encoded_pages_key", [](QByteArray& f, int, const Pages&) { flip(f, 0x3E, 0x5A); }},
    {"zero_header_page", [](QByteArray& f, int v, const Pages&) { zeroPage(f, v, 0); }},
    {"zero_catalog_definition", [](QByteArray& f, int v, const Pages&) { zeroPage(f, v, 2); }},
    {"zero_usage_maps", [](QByteArray& f, int v, const Pages&) { zeroPage(f, v, 3); }},
    {"zero_catalog_rows", [](QByteArray& f, int v, const Pages&) { zeroPage(f, v, 4); }},
    {"zero_geral_definition", [](QByteArray& f, int v, const Pages& p) { zeroPage(f, v, p.definitions[1]); }},
    {"zero_geral_data", [](QByteArray& f, int v, const Pages& p) { zeroPage(f, v, p.geralData.first()); }},
    {"zero_long_values",
     [](QByteArray& f, int v, const Pages& p) {
       for (int n : p.longValues) zeroPage(f, v, n);
     }},
    {"random_catalog_rows",
     [](QByteArray& f, int v, const Pages&) {
       // A fixed seed gives the same bytes on every run, so a failure can be repeated.
       QRandomGenerator random(7);
       for (int i = 0; i < pageSize(v); ++i) f[4 * pageSize(v) + i] = char(random.generate());
     }},
    {"random_geral_data",
     [](QByteArray& f, int v, const Pages& p) {
       QRandomGenerator random(11);
       const qint64 start = qint64(p.geralData.first()) * pageSize(v);
       // Starts at 16 to keep the page type at byte 0 and the owner at byte 4: the page still
       // counts as Geral's data and the reader gets as far as the noise.
       for (int i = 16; i < pageSize(v); ++i) f[start + i] = char(random.generate());
     }},
    {"definition_length_huge",
     [](QByteArray& f, int v, const Pages& p) { put32(f, geralDefinition(p, v, 8, 8), 0x7FFFFFF0); }},
    {"definition_next_page_loops",
     [](QByteArray& f, int v, const Pages& p) {
       // The definition names itself as its next page, so a reader that merely follows the links
       // would never reach an end.
       put32(f, geralDefinition(p, v, 4, 4), quint32(p.definitions[1]));
     }},
    {"definition_next_page_past_end",
     [](QByteArray& f, int v, const Pages& p) { put32(f, geralDefinition(p, v, 4, 4), 0x00FFFFFF); }},
    {"column_count_flipped",
     [](QByteArray& f, int v, const Pages& p) { flip(f, geralDefinition(p, v, 45, 25)); }},
    {"variable_count_flipped",
     [](QByteArray& f, int v, const Pages& p) { flip(f, geralDefinition(p, v, 43, 23)); }},
    {"index_count_flipped",
     [](QByteArray& f, int v, const Pages& p) { flip(f, geralDefinition(p, v, 51, 31)); }},
    {"used_map_row_flipped",
     [](QByteArray& f, int v, const Pages& p) { flip(f, geralDefinition(p, v, 55, 35)); }},
    {"used_map_page_flipped",
     [](QByteArray& f, int v, const Pages& p) { flip(f, geralDefinition(p, v, 56, 36)); }},
    {"free_map_row_flipped",
     [](QByteArray& f, int v, const Pages& p) { flip(f, geralDefinition(p, v, 59, 39)); }},
    {"first_column_type_flipped",
     [](QByteArray& f, int v, const Pages& p) { flip(f, geralDefinition(p, v, 63, 43)); }},
    {"column_becomes_memo",
     [](QByteArray& f, int v, const Pages& p) { f[geralDefinition(p, v, 63, 43)] = 0x0C; }},
    {"column_number_flipped",
     [](QByteArray& f, int v, const Pages& p) { flip(f, geralDefinition(p, v, 68, 44)); }},
    {"fixed_offset_flipped",
     [](QByteArray& f, int v, const Pages& p) { flip(f, geralDefinition(p, v, 85, 58)); }},
    {"fixed_flag_cleared",
     [](QByteArray& f, int v, const Pages& p) { flip(f, geralDefinition(p, v, 78, 56), 0x01); }},
    {"row_offsets_flipped",
     [](QByteArray& f, int v, const Pages& p) {
       const qint64 start = qint64(p.geralData.first()) * pageSize(v);
       // Eight bytes are the first four two-byte entries of the row offset table, which starts at
       // 14 in Jet 4 and 10 in Jet 3.
       for (int i = 0; i < 8; ++i) flip(f, start + (v == 4 ? 14 : 10) + i, 0x5A);
     }},
    {"row_count_huge",
     [](QByteArray& f, int v, const Pages& p) {
       const qint64 start = qint64(p.geralData.first()) * pageSize(v) + (v == 4 ? 12 : 8);
       // The bytes FF 7F make a little-endian row count of 32767, far more than a page can hold.
       f[start] = char(0xFF);
       f[start + 1] = char(0x7F);
     }},
    {"long_value_chain_loops",
     [](QByteArray& f, int v, const Pages& p) {
       // The first row of each chain piece starts with the pointer to the next
       // piece: point every piece at itself.
       for (int n : p.longValues) {
         const qint64 start = qint64(n) * pageSize(v);
         const int header = v == 4 ? 14 : 10;
         // The row count stands in the two bytes before the offset table; its low byte is enough
         // for these fixtures.
         const int rows = quint8(f[start + header - 2]);
         // Pages with several rows hold values that aren't chained, and their first bytes are
         // content, not a pointer.
         if (rows != 1) continue;
         // The low 13 bits are the offset inside the page; the upper three bits are not part of
         // it.
         const int off = le16(f, start + header) & 0x1FFF;
         // A pointer holds the page in its upper three bytes and the row in the lowest, so page 9,
         // row 0 is 0x900.
         put32(f, start + off, quint32(n) << 8);
       }
     }},
    {"long_value_pages_become_data",
     [](QByteArray& f, int v, const Pages& p) {
       // Overwrites the LVAL owner mark with Geral's definition page, so the long value pages pass
       // for rows of Geral.
       for (int n : p.longValues) put32(f, qint64(n) * pageSize(v) + 4, quint32(p.definitions[1]));
     }},
};

class JetDamage : public ::testing::TestWithParam<std::tuple<DamageCase, int>> {};

// A damaged file gives a book::Error or whatever rows can still be read;
// never a crash, never a hang.
TEST_P(JetDamage, EndsInAnErrorOrPartialData) {
  const auto& [c, version] = GetParam();
  QTemporaryDir dir;
  const QString path = dir.filePath("eBook.bkd");
  QByteArray bytes = jetFileBytes(version, jetBookTables());
  // pagesOf returns plain page numbers worked out before the damage runs, so they stay valid while
  // the bytes change or the file shrinks.
  c.damage(bytes, version, pagesOf(bytes, version));
  // A fatal failure inside a helper only leaves the helper; the wrapper stops this test too.
  ASSERT_NO_FATAL_FAILURE(testing_support::writeFile(path, bytes));
  MemoryBook db;
  try {
    // A load that returns normally is held to all four Geral rows below, so losing some of them
    // without an error fails the test. The other tables aren't compared here.
    book::jet::loadInto(path, db.handle());
    EXPECT_LE(db.rows("Geral").size(), 255);
    // A book that opens has every page.
    EXPECT_EQ(db.rows("Geral").size(), 4) << c.name;
  } catch (const book::Error& e) {
    EXPECT_FALSE(e.description().isEmpty());
    EXPECT_TRUE(e.number() == book::err::kNotABook || e.number() == book::err::kNoSuchTable ||
                e.number() == book::err::kNoSuchField || e.number() == book::err::kCannotOpen)
        << e.number() << " " << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, JetDamage,
                         ::testing::Combine(::testing::ValuesIn(kDamageCases), ::testing::Values(3, 4)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_Jet" +
                                  std::to_string(std::get<1>(info.param));
                         });

// The book the named kinds of damage start from loads whole: the damage,
// not the book, is what they refuse.
TEST(JetNamedDamage, TheUndamagedBookLoadsEveryPage) {
  // Compares each table with the data it was written from. If this test fails, the refusals in the
  // parameterized tests say little about the damage itself.
  for (int version : {3, 4}) {
    SCOPED_TRACE(version);
    QTemporaryDir dir;
    const QString path = dir.filePath("eBook.bkd");
    const QList<JetTable> tables = jetDamageBook();
    writeJetFile(path, version, tables);
    MemoryBook db;
    book::jet::loadInto(path, db.handle());
    for (const JetTable& t : tables) ASSERT_NO_FATAL_FAILURE(jet_support::expectLoadedAsWritten(db, t));
  }
}

class JetNamedDamage : public ::testing::TestWithParam<std::tuple<testing_support::JetDamage, int>> {};

// Each named kind of damage ends in the damaged-book error, naming the
// table where it lies, and leaves nothing in the book being filled.
TEST_P(JetNamedDamage, IsRefusedAsDamaged) {
  const auto& [damage, version] = GetParam();
  QTemporaryDir dir;
  const QString path = dir.filePath("eBook.bkd");
  const QByteArray bytes = damagedJetBook(damage, version);
  // A damage that changed no byte would leave a sound book, and its loading would look like a
  // fault of the reader.
  ASSERT_NE(bytes, jetFileBytes(version, jetDamageBook()));
  ASSERT_NO_FATAL_FAILURE(testing_support::writeFile(path, bytes));
  MemoryBook db;
  try {
    book::jet::loadInto(path, db.handle());
    ADD_FAILURE() << damage.name << " loaded " << db.rows("Geral").size() << " pages";
  } catch (const book::Error& e) {
    EXPECT_EQ(e.number(), book::err::kNotABook) << e.what();
    const QString table = QString::fromLatin1(damage.table);
    // An empty table name stands for damage that lies in no single table, which has a message of
    // its own.
    EXPECT_EQ(e.description(),
              table.isEmpty() ? book::msg::jetDamaged(path) : book::msg::jetTableDamaged(path, table));
  }
  // Runs after the catch, so it also finds rows of sound tables that were stored before the loader
  // met the damage.
  for (const char* table : {"Geral", "Ficha", "Resumo", "Prefacio"})
    EXPECT_TRUE(db.rows(table).isEmpty()) << table;
}

INSTANTIATE_TEST_SUITE_P(Kinds, JetNamedDamage,
                         ::testing::Combine(::testing::ValuesIn(jetDamages()), ::testing::Values(3, 4)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_Jet" +
                                  std::to_string(std::get<1>(info.param));
                         });

// Damage of the header that a reader must not take for a book at all.
TEST(JetDamage, HeaderDamageIsNotABook) {
  QTemporaryDir dir;
  const QString path = dir.filePath("eBook.bkd");
  // These cases also run in EndsInAnErrorOrPartialData, which accepts four error numbers or a full
  // load; here kNotABook is the only good ending.
  for (const char* name : {"empty_file", "header_page_only", "cut_inside_a_page", "unknown_version",
                           "zero_header_page", "zero_catalog_definition"}) {
    for (int version : {3, 4}) {
      QByteArray bytes = jetFileBytes(version, jetBookTables());
      for (const DamageCase& c : kDamageCases)
        if (qstrcmp(c.name, name) == 0) c.damage(bytes, version, pagesOf(bytes, version));
      // The path is reused on each pass, and Truncate keeps the tail of a longer earlier book out
      // of the next one.
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(bytes);
      // Closing flushes the bytes to disk before the loader opens the same path.
      f.close();
      MemoryBook db;
      try {
        book::jet::loadInto(path, db.handle());
        ADD_FAILURE() << name << " loaded";
      } catch (const book::Error& e) {
        EXPECT_EQ(e.number(), book::err::kNotABook) << name << " " << e.what();
      }
    }
  }
}

// The small book of the byte sweeps: the page table with two short rows
// (inline, single-row and chained long values) and the other three tables.
QList<JetTable> smallBook() {
  // Kept small because a sweep writes and loads the whole file once for each byte. The 3000
  // characters exceed a 2048-byte Jet 3 page even at one byte each, so that value has to span
  // pages.
  QList<JetTable> tables = {{"Geral",
                             jetPageColumns(50),
                             {{1, "Um", "Ação", QDate(2001, 1, 2), QVariant(), "1$00", "nota",
                               QByteArray(300, 'x'), QString(3000, QChar(0xE7)), "S"},
                              {2, "Dois", QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                               QVariant(), "{\\rtf1 b}", QVariant()}}}};
  tables << JetTable{"Ficha", jetBookTables()[1].columns, {{"Título", "Autor", QVariant(), QVariant(), "©"}}};
  tables << JetTable{"Resumo", {{"Sumario", JetType::Memo}}, {{"Resumo."}}};
  tables << JetTable{"Prefacio", {{"Epilogo", JetType::Memo}}, {{"Fim."}}};
  return tables;
}

struct SweepCase {
  const char* name;
  // The byte range [first, last) of the file to change one byte at a time.
  std::function<std::pair<qint64, qint64>(const QByteArray& file, int version, const Pages& pages)> range;
};

void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.name; }

// Pages 2, 3 and 4 hold the catalog definition, the usage maps and the catalog rows in these
// fixtures. The ranges that begin at a page start skip its first two bytes, so the page type stays
// intact.
const SweepCase kSweepCases[] = {
    {"geral_definition",
     [](const QByteArray& f, int v, const Pages& p) {
       const qint64 start = qint64(p.definitions[1]) * pageSize(v);
       // The definition's length is stored at offset 8. For a Jet 4 definition on page 5 with a
       // length of 500, the range is 20482 up to, but not including, 20480 + 8 + 500 = 20988.
       return std::pair<qint64, qint64>(start + 2, start + 8 + le32(f, int(start) + 8));
     }},
    {"catalog_definition",
     [](const QByteArray& f, int v, const Pages&) {
       const qint64 start = 2LL * pageSize(v);
       return std::pair<qint64, qint64>(start + 2, start + 8 + le32(f, int(start) + 8));
     }},
    {"catalog_rows",
     [](const QByteArray& f, int v, const Pages&) {
       const qint64 start = 4LL * pageSize(v);
       const int header = v == 4 ? 14 : 10;
       const int rows = quint8(f[start + header - 2]);
       // Covers the page header and the offset table but no row: with 6 rows in Jet 4 it ends at
       // 14 + 12 = 26 bytes into the page.
       return std::pair<qint64, qint64>(start + 2, start + header + 2 * rows);
     }},
    {"catalog_row_bytes",
     [](const QByteArray& f, int v, const Pages&) {
       const qint64 start = 4LL * pageSize(v);
       const int header = v == 4 ? 14 : 10;
       const int rows = quint8(f[start + header - 2]);
       // Rows are packed from the end of the page downwards, so the last entry has the lowest
       // offset and everything from there to the page end is row bytes. With 3 rows in Jet 4 that
       // entry is at 14 + 4 = 18.
       const int last = le16(f, start + header + 2 * (rows - 1)) & 0x1FFF;
       return std::pair<qint64, qint64>(start + last, start + pageSize(v));
     }},
    {"geral_rows",
     [](const QByteArray& f, int v, const Pages& p) {
       const qint64 start = qint64(p.geralData.first()) * pageSize(v);
       const int header = v == 4 ? 14 : 10;
       const int rows = quint8(f[start + header - 2]);
       const int last = le16(f, start + header + 2 * (rows - 1)) & 0x1FFF;
       return std::pair<qint64, qint64>(start + last, start + pageSize(v));
     }},
    {"long_value_headers",
     [](const QByteArray& f, int v, const Pages& p) {
       Q_UNUSED(f);
       const qint64 start = qint64(p.longValues.first()) * pageSize(v);
       return std::pair<qint64, qint64>(start + 2, start + 40);
     }},
    {"usage_maps",
     [](const QByteArray& f, int v, const Pages&) {
       Q_UNUSED(f);
       const qint64 start = 3LL * pageSize(v);
       return std::pair<qint64, qint64>(start + 2, start + 40);
     }},
};

class JetSweep : public ::testing::TestWithParam<std::tuple<SweepCase, int>> {};

// Every byte of one structure changed in turn: the reader either refuses
// the file or reads what it can, and never falls over.
TEST_P(JetSweep, EveryByteChanged) {
  const auto& [c, version] = GetParam();
  QTemporaryDir dir;
  const QString path = dir.filePath("eBook.bkd");
  const QByteArray good = jetFileBytes(version, smallBook());
  const auto [first, last] = c.range(good, version, pagesOf(good, version));
  // An empty range would let the sweep pass without trying a single byte.
  ASSERT_LT(first, last);
  // flip skips offsets past the end, so a range that ran over would test the sound book unnoticed.
  ASSERT_LE(last, good.size());
  for (qint64 at = first; at < last; ++at) {
    QByteArray bytes = good;
    // Odd offsets get all bits inverted and even ones only the top and bottom bit: 0x02 becomes
    // 0xFD or 0x83. Starting from a copy of good keeps the damage to one byte at a time.
    flip(bytes, at, at % 2 ? 0xFF : 0x81);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    MemoryBook db;
    try {
      book::jet::loadInto(path, db.handle());
      // A book that opens has lost no page (text changed inside a sound
      // row can't be told from the author's).
      EXPECT_EQ(db.rows("Geral").size(), 2) << "byte " << at;
    } catch (const book::Error& e) {
      // The error number is left open, since the meaning of the changed byte differs from offset
      // to offset. As an EXPECT it lets the sweep go on to the remaining bytes.
      EXPECT_FALSE(e.description().isEmpty());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Structures, JetSweep,
                         ::testing::Combine(::testing::ValuesIn(kSweepCases), ::testing::Values(3, 4)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_Jet" +
                                  std::to_string(std::get<1>(info.param));
                         });

}  // namespace
