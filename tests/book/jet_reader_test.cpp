/*
 * Writes Jet databases from table descriptions into a temporary folder and checks what the reader
 * makes of them. The tables from jetBookTables() go through writeJetFile to disk, then come back
 * through loadInto into an in-memory SQLite book, through JetFile::readRows, or through Database
 * and Recordset. The JetBook tests run once for Jet version 3 and once for version 4, and some
 * rewrite the file with contents of their own. Expected values come from the descriptions and from
 * literals, and mdb-export has to agree with the standard fixture before a load is judged by it.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include "book/database.h"
#include "book/dates.h"
#include "book/error.h"
#include "book/jet_file.h"
#include "book/jet_reader.h"
#include "book/recordset.h"
#include "jet_support.h"

using namespace testing_support;
using jet_support::MemoryBook;

namespace {

// A file that can't be opened gives an empty array and no test failure.
QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct SignatureCase {
  const char* name;
  QByteArray head;
  bool jet;
};

TEST(JetSignature, TellsJetFilesFromOthers) {
  // Lengths are passed because the literals hold zero bytes, where a plain C string would end. The
  // four leading bytes and the 15 of "Standard Jet DB" make 19, which is enough for a match; with
  // 18 the last letter is missing and the answer is no. The text case has the words but not the
  // four bytes before them.
  const SignatureCase cases[] = {
      {"jet4_header", jetFileBytes(4, {}).left(100), true},
      {"jet3_header", jetFileBytes(3, {}).left(100), true},
      {"signature_alone", QByteArray("\0\1\0\0Standard Jet DB", 19), true},
      {"sqlite_header", QByteArray("SQLite format 3\0", 16) + QByteArray(84, 0), false},
      {"ace_header", QByteArray("\0\1\0\0Standard ACE DB\0", 20), false},
      {"cut_signature", QByteArray("\0\1\0\0Standard Jet D", 18), false},
      {"empty", QByteArray(), false},
      {"text", QByteArray("Standard Jet DB at the start"), false},
  };
  for (const SignatureCase& c : cases) EXPECT_EQ(book::jet::hasJetSignature(c.head), c.jet) << c.name;
}

class JetBook : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_path = m_dir.filePath("eBook.bkd");
    // Kept as written, so that the tests can compare what they read with it.
    m_tables = jetBookTables();
    writeJetFile(m_path, GetParam(), m_tables);
  }
  QTemporaryDir m_dir;
  QString m_path;
  QList<JetTable> m_tables;
};

TEST_P(JetBook, MdbExportReadsTheFixture) {
  for (const JetTable& t : m_tables) jet_support::expectExportedAsWritten(m_path, t);
}

// mdb-export reads the file first, so a later mismatch points at the reader and not at the fixture
// writer.
TEST_P(JetBook, LoadsEveryRowInStoredOrder) {
  for (const JetTable& t : m_tables) jet_support::expectExportedAsWritten(m_path, t);
  const QByteArray before = fileBytes(m_path);

  MemoryBook db;
  book::jet::loadInto(m_path, db.handle());

  // An ASSERT inside the helper ends only the helper. This wrapper ends the test as well, before
  // the lines below index into rows that may not be there.
  for (const JetTable& t : m_tables) ASSERT_NO_FATAL_FAILURE(jet_support::expectLoadedAsWritten(db, t));
  // A few values spelled out, so the fixture's own encoding can't hide a fault.
  const QList<QVariantList> geral = db.rows("Geral");
  ASSERT_EQ(geral.size(), 4);
  EXPECT_EQ(geral[0][0], QVariant(1LL));
  // Page 3 is stored before page 2, so a reader that sorted by page number would fail here.
  EXPECT_EQ(geral[1][0], QVariant(3LL));
  EXPECT_EQ(geral[2][0], QVariant(2LL));
  EXPECT_EQ(geral[0][1], QVariant(QString("Introdução")));
  EXPECT_EQ(geral[1][1], QVariant(QString("Capítulo I — O início")));
  // A date at midnight is kept as the date alone; any other time of day is kept with it.
  EXPECT_EQ(geral[0][3], QVariant(QString("1999-03-01")));
  EXPECT_EQ(geral[0][4], QVariant(QString("2001-12-24 18:30:15")));
  EXPECT_EQ(geral[0][5], QVariant(QString("€ 7,50")));
  EXPECT_GE(geral[1][8].toString().size(), 100 * 1024);
  EXPECT_TRUE(geral[1][8].toString().startsWith("{\\rtf1\\ansi"));
  EXPECT_EQ(geral[1][6].toString().size(), 2500);
  EXPECT_TRUE(geral[0][7].toByteArray().startsWith("\x15\x1C"));
  // The field is 86 bytes longer than the bare bitmap, so a picture stripped of its wrapping would
  // fail.
  EXPECT_EQ(geral[0][7].toByteArray().size(), 78 + bitmapBytes(185, 185).size() + 8);
  EXPECT_EQ(geral[0][9], QVariant(QString("S")));
  EXPECT_TRUE(geral[2][9].isNull());
  EXPECT_EQ(db.rows("Ficha")[0][1], QVariant(QString("João Conceição")));

  EXPECT_EQ(fileBytes(m_path), before) << "the reader must never write to the file";
}

TEST_P(JetBook, ReadsAMemoLargerThanTheBindBuffer) {
  // Whole phrases of 17 characters are added until the limit is passed: 17648 of them make 300016
  // characters. The accents, dashes and euro signs take more than one byte each in UTF-8, so byte
  // and character counts differ.
  QString big;
  while (big.size() < 300000) big += QString::fromUtf8("Ação — coração € ");
  // One character longer per phrase than big, so that two long memos of one row can't be mixed up
  // unnoticed.
  const QString other = QString(big).replace(QStringLiteral("Ação"), QStringLiteral("Lição"));
  const QByteArray picture = oleWrapBitmap(bitmapBytes(40, 40));
  // Replaces the file that SetUp wrote. The second row has nulls where the first has a picture and
  // a long memo, so a value left over from the row before would show.
  writeJetFile(m_path, GetParam(),
               {{"Textos",
                 {{"Numero", JetType::Long},
                  {"Foto", JetType::Ole},
                  {"Corpo", JetType::Memo},
                  {"Mais", JetType::Memo}},
                 {{7, picture, big, other}, {8, QVariant(), QVariant(), big}}}});
  const book::jet::JetFile file(m_path);
  QList<QVariantList> rows;
  // Fields are asked for in another order and case than the table has them; each row follows the
  // order asked for, so Foto comes first and Numero third.
  file.readRows("textos", {"FOTO", "CORPO", "numero", "Mais"}, [&](const QVariantList& r) { rows << r; });
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0][0].toByteArray(), picture);
  EXPECT_EQ(rows[0][1].toString().size(), big.size());
  // Compared inside EXPECT_TRUE, which keeps a mismatch from printing both long texts.
  EXPECT_TRUE(rows[0][1].toString() == big);
  EXPECT_EQ(rows[0][2], QVariant(7LL));
  EXPECT_TRUE(rows[0][3].toString() == other);
  EXPECT_TRUE(rows[1][0].isNull());
  EXPECT_TRUE(rows[1][1].isNull());
  EXPECT_TRUE(rows[1][3].toString() == big);
}

TEST_P(JetBook, OpensReadOnlyThroughTheBookLayer) {
  const QByteArray before = fileBytes(m_path);
  {
    // The database and its recordsets end with this block, so the bytes are compared after they
    // are gone and a write made on closing would show too.
    auto db = book::Database::open(m_path);
    EXPECT_TRUE(db->readOnly());
    book::Recordset geral(db, "Geral");
    EXPECT_TRUE(geral.readOnly());
    EXPECT_EQ(geral.recordCount(), 4);
    EXPECT_EQ(geral.field("NPag"), QVariant(1LL));
    geral.moveNext();
    EXPECT_EQ(geral.field("NPag"), QVariant(3LL));
    EXPECT_EQ(geral.field("Capitulo"), QVariant(QString("Capítulo I — O início")));

    // Any of the three calls may be the one that refuses; the failure is reached only when all of
    // them pass.
    try {
      geral.edit();
      geral.setField("Capitulo", QString("Outro"));
      geral.update();
      ADD_FAILURE() << "a write to a Jet book must fail";
    } catch (const book::Error& e) {
      EXPECT_EQ(e.number(), book::err::kReadOnly);
    }
    EXPECT_THROW(geral.addNew(), book::Error);
    book::Recordset ficha(db, "Ficha");
    EXPECT_EQ(ficha.field("Autor"), QVariant(QString("João Conceição")));
  }
  EXPECT_EQ(fileBytes(m_path), before);
}

// The dates at the edges of what Access allows come back as those dates, in
// the form the book keeps and the page boxes show.
TEST_P(JetBook, ReadsDatesOverTheWholeRangeAccessAllows) {
  struct Edge {
    QVariant stored;
    const char* kept;
    const char* shown;
  };
  // Access counts days from 30-12-1899, so that date is zero and earlier ones are negative. The
  // time still counts forward from midnight there: 29-12-1899 06:00 is -1.25, not -0.75.
  const Edge edges[] = {
      {QDate(9999, 12, 31), "9999-12-31", "31-12-9999"},
      {QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC), "9999-12-31 23:59:59",
       "31-12-9999 23:59:59"},
      {QDate(100, 1, 1), "0100-01-01", "01-01-0100"},
      {QDateTime(QDate(100, 1, 1), QTime(12, 0), Qt::UTC), "0100-01-01 12:00:00", "01-01-0100 12:00:00"},
      {QDateTime(QDate(1899, 12, 29), QTime(6, 0), Qt::UTC), "1899-12-29 06:00:00", "29-12-1899 06:00:00"},
      {QDate(1899, 12, 30), "1899-12-30", "30-12-1899"},
      {QDate(4637, 11, 28), "4637-11-28", "28-11-4637"},
  };
  QList<JetTable> tables = jetBookTables();
  JetTable& geral = tables[0];
  geral.rows.clear();
  for (int i = 0; i < int(std::size(edges)); ++i) {
    // Starts as all nulls; only the page number and the two date columns are filled, and both
    // dates get the same value.
    QVariantList row(geral.columns.size());
    row[0] = i + 1;
    row[3] = edges[i].stored;
    row[4] = edges[i].stored;
    geral.rows << row;
  }
  writeJetFile(m_path, GetParam(), tables);
  MemoryBook db;
  book::jet::loadInto(m_path, db.handle());
  const QList<QVariantList> rows = db.rows("Geral");
  ASSERT_EQ(rows.size(), int(std::size(edges)));
  for (int i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i][3], QVariant(QString::fromLatin1(edges[i].kept))) << i;
    EXPECT_EQ(rows[i][4], QVariant(QString::fromLatin1(edges[i].kept))) << i;
    // Formats the text the book keeps, not the date put into the fixture, so both steps are
    // covered.
    EXPECT_EQ(book::formatDate(rows[i][3]), QString::fromLatin1(edges[i].shown)) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, JetBook, ::testing::Values(3, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Jet" + std::to_string(info.param);
                         });

struct MissingCase {
  const char* name;
  // Damages a complete set of tables in place, before it is written.
  std::function<void(QList<JetTable>&)> change;
  int number;
  QStringList named;  // words the description must hold
};

void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class JetBookMissing : public ::testing::TestWithParam<MissingCase> {};

TEST_P(JetBookMissing, ReportsWhatIsMissing) {
  QTemporaryDir dir;
  const QString path = dir.filePath("eBook.bkd");
  QList<JetTable> tables = jetBookTables();
  // Applied once, so both versions are written from the same damaged tables.
  GetParam().change(tables);
  for (int version : {3, 4}) {
    writeJetFile(path, version, tables);
    MemoryBook db;
    try {
      book::jet::loadInto(path, db.handle());
      ADD_FAILURE() << "loaded a book that lacks something";
    } catch (const book::Error& e) {
      EXPECT_EQ(e.number(), GetParam().number) << e.what();
      for (const QString& word : GetParam().named) EXPECT_TRUE(e.description().contains(word)) << e.what();
    }
    // MemoryBook creates the schema itself, so the table can be queried even after a failed load.
    // The Prefacio cases matter most: Geral is complete there, yet none of its rows may stay.
    EXPECT_EQ(db.rows("Geral").size(), 0) << "nothing is kept of a book that fails to load";
  }
}

// One absent table or field is reported by its name, a field together with its table. A file with
// none of the book's tables gets kNotABook instead of a list of what it lacks.
INSTANTIATE_TEST_SUITE_P(
    Cases, JetBookMissing,
    ::testing::Values(
        MissingCase{
            "no_prefacio", [](QList<JetTable>& t) { t.removeLast(); }, book::err::kNoSuchTable, {"Prefacio"}},
        MissingCase{
            "no_geral", [](QList<JetTable>& t) { t.removeFirst(); }, book::err::kNoSuchTable, {"Geral"}},
        MissingCase{"no_marca",
                    [](QList<JetTable>& t) { removeJetColumn(t[0], "Marca"); },
                    book::err::kNoSuchField,
                    {"Marca", "Geral"}},
        MissingCase{"no_epilogo",
                    [](QList<JetTable>& t) { removeJetColumn(t[3], "Epilogo"); },
                    book::err::kNoSuchField,
                    {"Epilogo", "Prefacio"}},
        MissingCase{"no_book_tables",
                    [](QList<JetTable>& t) {
                      t = {{"Outra", {{"X", JetType::Long}}, {{1}}}};
                    },
                    book::err::kNotABook,
                    {"não é um livro"}}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.name); });

TEST(JetBookNames, MatchesTablesAndFieldsWithoutRegardToCase) {
  QTemporaryDir dir;
  const QString path = dir.filePath("eBook.bkd");
  QList<JetTable> tables = jetBookTables();
  tables[0].name = "GERAL";
  tables[0].columns[0].name = "npag";
  tables[3].name = "prefacio";
  writeJetFile(path, 4, tables);
  MemoryBook db;
  book::jet::loadInto(path, db.handle());
  // The rows are asked for by the schema's spelling, so they are found only if the file's names
  // were matched to it.
  ASSERT_EQ(db.rows("Geral").size(), 4);
  EXPECT_EQ(db.rows("Geral")[3][0], QVariant(4LL));
  EXPECT_EQ(db.rows("Prefacio")[0][0], QVariant(QString("Fim. Obrigado!")));
}

}  // namespace
