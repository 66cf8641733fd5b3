// Changing the page table through a recordset: edit buffer, conversions,
// add, delete, bookmarks, requery and the move observer.

#include "book/database.h"
#include "book/error.h"
#include "book/recordset.h"
#include "support/printers.h"
#include "support/temp_book.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <vector>

namespace {

using book::Recordset;
namespace err = book::err;

// A null page number comes back as 0. Without a current row, field() throws.
int pageNumber(const Recordset& rs) { return int(rs.field("NPag").toLongLong()); }

// Expects op to throw book::Error with that number; returns its description.
QString expectError(int number, const std::function<void()>& op, const char* what) {
  try {
    op();
    // Not fatal: the caller goes on with an empty description, so a later check of the message
    // fails as well.
    ADD_FAILURE() << what << ": no error, expected " << number;
  } catch (const book::Error& e) {
    EXPECT_EQ(e.number(), number) << what << ": " << e.what();
    return e.description();
  }
  return {};
}

// Three pages are stored before the recordset opens, which then stands on page 1. The ids are kept
// in order of adding, so m_ids[1] belongs to page 2. Checks through m_book read what is stored,
// while m_rs may show an open edit buffer.
class EditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_ids.push_back(m_book.addPage({.NPag = 1, .Capitulo = QString("Um"), .Marca = QString("N")}));
    m_ids.push_back(m_book.addPage({.NPag = 2, .Capitulo = QString("Dois")}));
    m_ids.push_back(m_book.addPage({.NPag = 3, .Capitulo = QString("Três")}));
    m_db = book::Database::open(m_book.path());
    m_rs = std::make_unique<Recordset>(m_db, "Geral");
  }
  // Members are destroyed in reverse order, so the recordset and the database go before the book
  // they use.
  TempBook m_book;
  std::vector<qint64> m_ids;
  std::shared_ptr<book::Database> m_db;
  std::unique_ptr<Recordset> m_rs;
};

TEST_F(EditTest, EditUpdateWritesTheRowAndKeepsItCurrent) {
  m_rs->moveNext();
  m_rs->edit();
  EXPECT_EQ(m_rs->editMode(), Recordset::EditMode::Edit);
  m_rs->setField("Capitulo", QString("Segundo"));
  EXPECT_EQ(m_rs->field("Capitulo").toString(), "Segundo");  // the buffer while editing
  // Nothing reaches the table before update(): the recordset already shows the new text while the
  // stored row has the old one.
  EXPECT_EQ(m_book.valueById("Geral", m_ids[1], "Capitulo").toString(), "Dois");
  m_rs->update();
  EXPECT_EQ(m_rs->editMode(), Recordset::EditMode::None);
  EXPECT_EQ(m_book.valueById("Geral", m_ids[1], "Capitulo").toString(), "Segundo");
  EXPECT_EQ(m_rs->field("Capitulo").toString(), "Segundo");
  // A bookmark is the row's id, the same number that addPage returned.
  EXPECT_EQ(m_rs->bookmark(), m_ids[1]);
  EXPECT_EQ(m_rs->lastModified(), m_ids[1]);
}

TEST_F(EditTest, CancelUpdateDropsTheBuffer) {
  m_rs->edit();
  m_rs->setField("Capitulo", QString("Outro"));
  m_rs->cancelUpdate();
  EXPECT_EQ(m_rs->field("Capitulo").toString(), "Um");
  EXPECT_EQ(m_book.valueById("Geral", m_ids[0], "Capitulo").toString(), "Um");
  // Zero as long as this recordset has stored nothing; a cancelled edit doesn't count.
  EXPECT_EQ(m_rs->lastModified(), 0);
}

TEST_F(EditTest, WritingWithoutEditIsRefused) {
  expectError(
      err::kUpdateWithoutEdit, [&] { m_rs->setField("Capitulo", QString("x")); }, "setField");
  expectError(
      err::kUpdateWithoutEdit, [&] { m_rs->update(); }, "update");
  // The field name is checked before the edit mode: with no edit open, a known field gives
  // kUpdateWithoutEdit but an unknown one gives kNoSuchField.
  expectError(
      err::kNoSuchField, [&] { m_rs->setField("Nada", QString("x")); }, "unknown field");
}

TEST_F(EditTest, RepeatedPageNumberIsRefusedAndTheStoredRowStays) {
  m_rs->moveLast();
  m_rs->edit();
  // Page 1 already has this number. Capitulo changes in the same update, which shows that a
  // refused update stores none of its fields, not even the valid ones.
  m_rs->setField("NPag", 1);
  m_rs->setField("Capitulo", QString("Mudado"));
  const QString message = expectError(
      err::kDuplicateKey, [&] { m_rs->update(); }, "update");
  EXPECT_EQ(message, "Não foi possível efectuar as alterações: criariam valores duplicados no índice 'Num'.");
  EXPECT_EQ(m_book.valueById("Geral", m_ids[2], "NPag").toLongLong(), 3);
  EXPECT_EQ(m_book.valueById("Geral", m_ids[2], "Capitulo").toString(), "Três");
  EXPECT_EQ(m_book.valueById("Geral", m_ids[0], "Capitulo").toString(), "Um");
  // The edit stays open with what was typed, so nothing is lost.
  EXPECT_EQ(m_rs->editMode(), Recordset::EditMode::Edit);
  EXPECT_EQ(m_rs->field("Capitulo").toString(), "Mudado");
  // A free number is enough for the same edit to go through; edit() isn't called again, and the
  // chapter typed before is still in the buffer.
  m_rs->setField("NPag", 4);
  m_rs->update();
  EXPECT_EQ(m_book.valueById("Geral", m_ids[2], "NPag").toLongLong(), 4);

  m_rs->addNew();
  m_rs->setField("NPag", 2);
  expectError(
      err::kDuplicateKey, [&] { m_rs->update(); }, "addNew");
  EXPECT_EQ(m_book.rowCount("Geral"), 3);
  // A refused add stays open just as a refused edit does, and the row count shows that no row was
  // left behind.
  EXPECT_EQ(m_rs->editMode(), Recordset::EditMode::AddNew);
}

TEST_F(EditTest, AddNewKeepsThePreviousRowCurrentAndBookmarksTheNewOne) {
  m_rs->moveNext();  // NPag 2
  m_rs->addNew();
  EXPECT_EQ(m_rs->editMode(), Recordset::EditMode::AddNew);
  // The buffer for a new row starts empty and copies nothing from the row that was current.
  EXPECT_TRUE(m_rs->field("NPag").isNull());
  m_rs->setField("NPag", QString("4"));
  m_rs->setField("Capitulo", QString("Página criada ás: 10:00:00"));
  m_rs->setField("DataEntrada", QDate(2024, 5, 6));
  m_rs->update();
  EXPECT_EQ(pageNumber(*m_rs), 2);
  EXPECT_EQ(m_rs->bookmark(), m_ids[1]);
  EXPECT_EQ(m_rs->recordCount(), 4);
  // The new row is reached only through this bookmark, since update() leaves the recordset on page
  // 2.
  const book::Bookmark added = m_rs->lastModified();
  EXPECT_GT(added, m_ids[2]);
  EXPECT_EQ(m_book.valueById("Geral", added, "DataEntrada").toString(), "2024-05-06");
  EXPECT_TRUE(m_book.valueById("Geral", added, "Marca").isNull());
  m_rs->setBookmark(added);
  EXPECT_EQ(pageNumber(*m_rs), 4);
  // The file holds the text 2024-05-06, and field() turns it back into a date.
  EXPECT_EQ(m_rs->field("DataEntrada"), QVariant(QDate(2024, 5, 6)));
  m_rs->moveFirst();
  m_rs->moveLast();
  EXPECT_EQ(m_rs->bookmark(), added);  // stored order is the order of adding
}

// SQLite may hand out the highest id again once its row is deleted, unless the table forbids it. A
// bookmark kept for the deleted page 3 would then lead to the new page 9.
TEST_F(EditTest, DeletedLastRowIdIsNeverGivenAgain) {
  m_rs->moveLast();
  m_rs->deleteCurrent();
  m_rs->addNew();
  m_rs->setField("NPag", 9);
  m_rs->update();
  EXPECT_GT(m_rs->lastModified(), m_ids[2]);
}

struct DeleteCase {
  const char* name;
  const char* index;
  int deletedPage;
  bool forward;
  int expectedPage;  // 0: the step leaves the end (EOF / BOF)
};
void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }

// With CAP the neighbours follow the chapter titles and not the numbers: after page 3 (Três) is
// deleted, the step back goes to page 2 (Dois), and page 1 (Um) would be the step forward.
const DeleteCase kDeleteCases[] = {
    {"stored_next", "", 2, true, 3},           {"stored_previous", "", 2, false, 1},
    {"stored_last_then_next", "", 3, true, 0}, {"stored_first_then_previous", "", 1, false, 0},
    {"num_next", "Num", 1, true, 2},           {"cap_next", "CAP", 2, true, 3},  // CAP order: Dois, Três, Um
    {"cap_previous", "CAP", 3, false, 2},
};

// EditTest is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class DeleteTest : public EditTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteTest, StepsGoOnFromTheDeletedRowsPlace) {
  const DeleteCase& c = GetParam();
  m_rs->setIndex(c.index);
  // Walks in the chosen order until the wanted page is current, so the deletion happens with that
  // index in force.
  m_rs->moveFirst();
  while (pageNumber(*m_rs) != c.deletedPage) m_rs->moveNext();
  // Taken before the deletion, because afterwards there is no current row to ask.
  const book::Bookmark gone = m_rs->bookmark();
  m_rs->deleteCurrent();
  // No row is current after a deletion, yet the recordset remembers the place. With pages 1, 2, 3
  // and page 2 deleted, moveNext() reaches 3 and movePrevious() reaches 1; neither skips a row.
  EXPECT_FALSE(m_rs->hasCurrent());
  EXPECT_THROW(m_rs->field("NPag"), book::Error);
  EXPECT_EQ(m_rs->recordCount(), 2);
  EXPECT_EQ(m_book.rowCount("Geral"), 2);
  expectError(
      err::kNoCurrentRecord, [&] { m_rs->setBookmark(gone); }, "bookmark of a deleted row");

  if (c.forward) {
    m_rs->moveNext();
  } else {
    m_rs->movePrevious();
  }
  if (c.expectedPage) {
    ASSERT_TRUE(m_rs->hasCurrent());
    EXPECT_EQ(pageNumber(*m_rs), c.expectedPage);
  } else {
    EXPECT_FALSE(m_rs->hasCurrent());
    // Stepping off an end is no error here; it sets the flag of the side that was left.
    EXPECT_TRUE(c.forward ? m_rs->eof() : m_rs->bof());
  }
}

INSTANTIATE_TEST_SUITE_P(Deletes, DeleteTest, ::testing::ValuesIn(kDeleteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditTest, DeletingEveryRowLeavesAnEmptyTable) {
  while (m_rs->recordCount() > 0) {
    // Needed in each round, because deleting leaves no current row that could be deleted next.
    m_rs->moveFirst();
    m_rs->deleteCurrent();
  }
  // An empty table has no first row, so moving to it is an error, while both end flags are set.
  expectError(
      err::kNoCurrentRecord, [&] { m_rs->moveFirst(); }, "moveFirst");
  EXPECT_TRUE(m_rs->eof());
  EXPECT_TRUE(m_rs->bof());
}

// --- setField conversions ---------------------------------------------------

struct ConversionCase {
  const char* name;
  const char* field;
  QVariant input;
  QVariant stored;  // as the file keeps it
  // Zero means that the value is accepted and stored is compared. With any other number setField
  // must throw it, and stored isn't looked at.
  int error = 0;
};
void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

// Empty text becomes null in number, date and text fields alike. Blanks alone are an error for
// numbers and dates, while text keeps its blanks. Page numbers are held to 32 bits, so 2147483647
// passes and 2147483648 doesn't. Dates are read day first: 12/03/24 10:20 is 12 March 2024, stored
// with its seconds as 2024-03-12 10:20:00.
const ConversionCase kConversionCases[] = {
    {"integer_text", "NPag", QString("7"), qlonglong(7)},
    {"integer_text_with_blanks", "NPag", QString("  8 "), qlonglong(8)},
    {"integer_value", "NPag", 12, qlonglong(12)},
    {"integer_empty_text_is_null", "NPag", QString(""), QVariant()},
    {"integer_null", "NPag", QVariant(), QVariant()},
    {"integer_blanks_only", "NPag", QString("   "), QVariant(), err::kConversion},
    {"integer_word", "NPag", QString("sete"), QVariant(), err::kConversion},
    {"integer_decimal_text", "NPag", QString("7.5"), QVariant(), err::kConversion},
    {"integer_largest", "NPag", QString("2147483647"), qlonglong(2147483647)},
    {"integer_too_large", "NPag", QString("2147483648"), QVariant(), err::kConversion},
    {"integer_too_small", "NPag", qlonglong(-2147483649LL), QVariant(), err::kConversion},
    {"integer_from_bytes", "NPag", QByteArray("7"), QVariant(), err::kConversion},
    {"date_day_first", "DataEntrada", QString("12-03-2024"), QString("2024-03-12")},
    {"date_with_time", "DataModifica", QString("12/03/24 10:20"), QString("2024-03-12 10:20:00")},
    {"date_value", "DataEntrada", QDate(2024, 1, 2), QString("2024-01-02")},
    {"date_time_value", "DataModifica", QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)),
     QString("2024-01-02 03:04:05")},
    {"date_empty_text_is_null", "DataEntrada", QString(""), QVariant()},
    {"date_blanks", "DataEntrada", QString("   "), QVariant(), err::kConversion},
    {"date_impossible", "DataEntrada", QString("31-02-2024"), QVariant(), err::kConversion},
    {"date_word", "DataEntrada", QString("abc"), QVariant(), err::kConversion},
    {"date_number", "DataEntrada", QString("12"), QVariant(), err::kConversion},
    {"text", "Capitulo", QString("Capítulo dois"), QString("Capítulo dois")},
    {"text_empty_is_null", "ValorObra", QString(""), QVariant()},
    {"text_keeps_blanks", "SubCapitulo", QString("  a  "), QString("  a  ")},
    {"long_notes", "NotasAutor", QString(2500, QChar(u'ç')), QString(2500, QChar(u'ç'))},
    {"marca_one_character", "Marca", QString("S"), QString("S")},
    {"marca_too_long", "Marca", QString("SS"), QVariant(), err::kFieldTooSmall},
    {"marca_empty_is_null", "Marca", QString(""), QVariant()},
    {"picture_bytes", "Imagem", QByteArray("BM\x00\x01", 4), QByteArray("BM\x00\x01", 4)},
    {"picture_from_text", "Imagem", QString("BM"), QVariant(), err::kConversion},
    {"unknown_field", "Nada", QString("x"), QVariant(), err::kNoSuchField},
};

class ConversionTest : public EditTest, public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(ConversionTest, StoresOrRefusesTheValue) {
  const ConversionCase& c = GetParam();
  m_rs->edit();
  if (c.error) {
    // An unknown field has no value to read, so it is left out of this comparison.
    const QVariant before = c.error == err::kNoSuchField ? QVariant() : m_rs->field(c.field);
    const QString message = expectError(
        c.error, [&] { m_rs->setField(c.field, c.input); }, c.name);
    if (c.error == err::kConversion) {
      EXPECT_EQ(message, "Erro de conversão do tipo de dados.");
    }
    if (c.error != err::kNoSuchField) {
      EXPECT_EQ(m_rs->field(c.field), before);  // the buffer keeps its value
    }
    // A refused value leaves the edit usable: update() still succeeds, and the page number stored
    // afterwards is the old one.
    m_rs->update();
    EXPECT_EQ(m_book.valueById("Geral", m_ids[0], "NPag").toLongLong(), 1);
    return;
  }
  m_rs->setField(c.field, c.input);
  m_rs->update();
  // Compares with the stored form, so a date is expected as text here and not as a QDate.
  EXPECT_EQ(m_book.valueById("Geral", m_ids[0], c.field), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Conversions, ConversionTest, ::testing::ValuesIn(kConversionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditTest, FieldsComeBackInTheirTypes) {
  // Added after the recordset was opened; moveLast() has to find it all the same. The dates go in
  // as text and come out as QDate and QDateTime.
  m_book.addPage({.NPag = 10,
                  .DataEntrada = QString("2023-12-31"),
                  .DataModifica = QString("2024-01-01 12:30:00"),
                  .Imagem = QByteArray("BM", 2),
                  .Pagina = QString("{\\rtf1 x}")});
  m_rs->moveLast();
  EXPECT_EQ(m_rs->field("NPag").typeId(), QMetaType::LongLong);
  EXPECT_EQ(m_rs->field("DataEntrada"), QVariant(QDate(2023, 12, 31)));
  EXPECT_EQ(m_rs->field("DataModifica"), QVariant(QDateTime(QDate(2024, 1, 1), QTime(12, 30))));
  EXPECT_EQ(m_rs->field("Imagem"), QVariant(QByteArray("BM", 2)));
  EXPECT_EQ(m_rs->field("Pagina").toString(), "{\\rtf1 x}");
  EXPECT_TRUE(m_rs->field("Marca").isNull());
  EXPECT_TRUE(m_rs->field("Capitulo").isNull());
}

TEST_F(EditTest, RequeryReturnsToStoredOrderAndTheFirstRow) {
  m_rs->setIndex("CAP");
  // No chapter has this title, so the seek fails and leaves a noMatch flag for requery() to clear,
  // along with the index.
  m_rs->seek("=", QString("Nada"));
  ASSERT_TRUE(m_rs->noMatch());
  m_rs->requery();
  EXPECT_EQ(m_rs->index(), "");
  EXPECT_FALSE(m_rs->noMatch());
  EXPECT_EQ(pageNumber(*m_rs), 1);
  // In CAP order page 1 (Um) comes last and nothing follows it, so reaching page 2 from there
  // shows that the stored order is back.
  m_rs->moveNext();
  EXPECT_EQ(pageNumber(*m_rs), 2);

  m_rs->edit();
  m_rs->setField("Capitulo", QString("perdido"));
  // An edit still open is dropped without being stored and without an error.
  m_rs->requery();
  EXPECT_EQ(m_rs->editMode(), Recordset::EditMode::None);
  EXPECT_EQ(m_book.valueById("Geral", m_ids[1], "Capitulo").toString(), "Dois");
}

// The count runs 3, 4, 3, 4 as rows come and go through three connections, so it can't be a number
// that the recordset keeps for itself.
TEST_F(EditTest, RecordCountFollowsChangesOfEveryConnection) {
  EXPECT_EQ(m_rs->recordCount(), 3);
  m_book.addPage({.NPag = 20});  // another connection
  EXPECT_EQ(m_rs->recordCount(), 4);
  m_rs->moveFirst();
  m_rs->deleteCurrent();
  EXPECT_EQ(m_rs->recordCount(), 3);
  Recordset other(book::Database::open(m_book.path()), "Geral");
  other.addNew();
  other.setField("NPag", 21);
  other.update();
  EXPECT_EQ(m_rs->recordCount(), 4);
  EXPECT_EQ(other.recordCount(), 4);
}

// --- observer ---------------------------------------------------------------

class Recorder : public book::MoveObserver {
 public:
  void beforeMove() override {
    // Recorded before the refusal, so a refused move still leaves a "before" in the list.
    calls.push_back("before");
    if (refuse) throw book::Error(err::kConversion, "write-back failed");
    if (writeBack) writeBack();
  }
  void afterMove() override { calls.push_back("after"); }
  std::vector<std::string> calls;
  bool refuse = false;
  // Run inside beforeMove(), while the row about to be left is still current.
  std::function<void()> writeBack;
};

struct ObserverCase {
  const char* name;
  std::function<void(Recordset&)> op;
  std::vector<std::string> calls;
};
void PrintTo(const ObserverCase& c, std::ostream* os) { *os << c.name; }

using Calls = std::vector<std::string>;
const Calls kMove = {"before", "after"};

// A move is reported even if it ends on the same row, as with setBookmark, or finds nothing, as
// with a failed seek. A key that can't be converted fails before the observer hears of it. Storing
// an edit or an added row reports nothing, because the current row stays. Deleting reports only
// "after", so an observer can't refuse it.
const ObserverCase kObserverCases[] = {
    {"moveNext", [](Recordset& rs) { rs.moveNext(); }, kMove},
    {"movePrevious", [](Recordset& rs) { rs.movePrevious(); }, kMove},
    {"moveFirst", [](Recordset& rs) { rs.moveFirst(); }, kMove},
    {"moveLast", [](Recordset& rs) { rs.moveLast(); }, kMove},
    {"seek_found",
     [](Recordset& rs) {
       rs.setIndex("Num");
       rs.seek("=", 1);
     },
     kMove},
    {"seek_not_found",
     [](Recordset& rs) {
       rs.setIndex("Num");
       rs.seek("=", 77);
     },
     kMove},
    {"seek_bad_key_moves_nothing",
     [](Recordset& rs) {
       rs.setIndex("Num");
       EXPECT_THROW(rs.seek("=", QString("x")), book::Error);
     },
     {}},
    {"setBookmark", [](Recordset& rs) { rs.setBookmark(rs.bookmark()); }, kMove},
    {"requery", [](Recordset& rs) { rs.requery(); }, kMove},
    {"addNew", [](Recordset& rs) { rs.addNew(); }, kMove},
    {"edit_setField_update",
     [](Recordset& rs) {
       rs.edit();
       rs.setField("ValorObra", QString("v"));
       rs.update();
     },
     {}},
    {"addNew_update_reports_only_the_add",
     [](Recordset& rs) {
       rs.addNew();
       rs.setField("NPag", 50);
       rs.update();
     },
     kMove},
    {"delete", [](Recordset& rs) { rs.deleteCurrent(); }, {"after"}},
};

class ObserverTest : public EditTest, public ::testing::WithParamInterface<ObserverCase> {};

TEST_P(ObserverTest, IsToldBeforeAndAfterEveryChangeOfRow) {
  const ObserverCase& c = GetParam();
  m_rs->moveNext();  // NPag 2, so both directions can move
  Recorder recorder;
  m_rs->setObserver(&recorder);
  c.op(*m_rs);
  EXPECT_EQ(recorder.calls, c.calls);
  // The recorder ends with this test body but the recordset lives on in the fixture, so the
  // pointer is taken back first.
  m_rs->setObserver(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Observer, ObserverTest, ::testing::ValuesIn(kObserverCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every operation that would change the row is abandoned when the observer
// refuses beforehand (a write-back that failed): the row stays, nothing
// is written.
TEST_F(EditTest, ARefusingObserverAbandonsTheMove) {
  m_rs->moveNext();
  for (const ObserverCase& c : kObserverCases) {
    // Cases without a "before" call give the observer no chance to refuse.
    if (c.calls.empty() || c.calls.front() != "before") continue;
    // Set with no observer attached. It keeps page 2 current and gives requery() an index that it
    // would reset if it ran.
    m_rs->setIndex("Num");
    Recorder recorder;
    recorder.refuse = true;
    m_rs->setObserver(&recorder);
    const QString message = expectError(
        err::kConversion, [&] { c.op(*m_rs); }, c.name);
    EXPECT_EQ(message, "write-back failed") << c.name;
    // No "after" follows a refusal, and the observer's own error reaches the caller unchanged.
    EXPECT_EQ(recorder.calls, Calls{"before"}) << c.name;
    m_rs->setObserver(nullptr);
    EXPECT_EQ(m_rs->editMode(), Recordset::EditMode::None) << c.name;
    ASSERT_TRUE(m_rs->hasCurrent()) << c.name;
    EXPECT_EQ(pageNumber(*m_rs), 2) << c.name;
    EXPECT_EQ(m_rs->index(), "Num") << c.name;  // not even requery's reset happened
  }
  // Two of the cases begin with addNew(); neither may have left a row.
  EXPECT_EQ(m_book.rowCount("Geral"), 3);
}

TEST_F(EditTest, ARefusedStepAtTheEndTellsTheObserverNothing) {
  m_rs->moveLast();
  Recorder recorder;
  m_rs->setObserver(&recorder);
  // Going from the last row to the end is a move and is reported. The next step has nowhere to go
  // and throws before the observer is called, so the list holds a single pair.
  m_rs->moveNext();
  EXPECT_TRUE(m_rs->eof());
  EXPECT_THROW(m_rs->moveNext(), book::Error);
  EXPECT_EQ(recorder.calls, kMove);
  m_rs->setObserver(nullptr);
}

TEST_F(EditTest, ObserverWritesBackBeforeTheRowChanges) {
  Recorder recorder;
  // Edits the recordset from within its own move. This doesn't call the observer again, because
  // edit(), setField() and update() report no move.
  recorder.writeBack = [&] {
    // The recordset may stand where no row is current, and then there is nothing to write back to.
    if (!m_rs->hasCurrent()) return;
    m_rs->edit();
    m_rs->setField("NotasAutor", QString("nota da página %1").arg(pageNumber(*m_rs)));
    m_rs->update();
  };
  m_rs->setObserver(&recorder);
  // Each step writes to the row it leaves: moveNext() leaves page 1, seek() leaves page 2 and
  // requery() leaves page 3. setIndex() changes no row and adds no note.
  m_rs->moveNext();
  m_rs->setIndex("Num");
  m_rs->seek("=", 3);
  m_rs->requery();
  m_rs->setObserver(nullptr);
  EXPECT_EQ(m_book.valueById("Geral", m_ids[0], "NotasAutor").toString(), "nota da página 1");
  EXPECT_EQ(m_book.valueById("Geral", m_ids[1], "NotasAutor").toString(), "nota da página 2");
  EXPECT_EQ(m_book.valueById("Geral", m_ids[2], "NotasAutor").toString(), "nota da página 3");
  EXPECT_EQ(pageNumber(*m_rs), 1);
}

// A full disk fails the write and keeps the stored row and the edit.
TEST_F(EditTest, FullDiskIsReportedAndLosesNothing) {
  // SQLite doesn't go below the size the file already has, so this only stops it from growing. The
  // limit belongs to this connection, and m_book can still read the file.
  sqlite3_exec(m_db->handle(), "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr);
  m_rs->edit();
  // Far larger than the space left in the file's pages, so the update has to ask for new ones and
  // fails.
  m_rs->setField("Imagem", QByteArray(200000, 'x'));
  expectError(
      err::kDiskIo, [&] { m_rs->update(); }, "full disk");
  // The picture is still in the buffer, so the update can be tried again once there is room.
  EXPECT_EQ(m_rs->editMode(), Recordset::EditMode::Edit);
  EXPECT_TRUE(m_book.valueById("Geral", m_ids[0], "Imagem").isNull());
  EXPECT_EQ(m_book.valueById("Geral", m_ids[0], "Capitulo").toString(), "Um");
}

}  // namespace
