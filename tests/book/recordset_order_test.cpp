// Moves and seeks of the page recordset in stored order and in the order
// of each page index.

#include "book/database.h"
#include "book/error.h"
#include "book/recordset.h"
#include "support/printers.h"
#include "support/temp_book.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <vector>

namespace {

using book::Recordset;

// Five pages whose keys exercise every order rule: missing keys, keys equal
// but for letter case, accented capitals.
//   stored: NPag 3, 1, 2, 5, 4
//   Num:      1, 2, 3, 4, 5
//   CAP:      1, 4 (no chapter), 5 (Abertura), 3, 2 (same chapter, stored order)
//   SubCAP:   2 (none), 1, 5 (a / A), 3 (b), 4 (c)
//   Ponteiro: 1, 4 (none), 2 (N), 3, 5 (S)
void addStandardPages(TempBook& book) {
  // The order of these calls becomes the stored order, so page 3 goes in first. Fields left out of
  // a call are the missing keys.
  book.addPage(
      {.NPag = 3, .Capitulo = QString("Capítulo um"), .SubCapitulo = QString("b"), .Marca = QString("S")});
  book.addPage({.NPag = 1, .SubCapitulo = QString("a")});
  book.addPage({.NPag = 2, .Capitulo = QString("CAPÍTULO UM"), .Marca = QString("N")});
  book.addPage(
      {.NPag = 5, .Capitulo = QString("Abertura"), .SubCapitulo = QString("A"), .Marca = QString("S")});
  book.addPage({.NPag = 4, .SubCapitulo = QString("c")});
}

// Needs a current row: field() throws book::Error when there is none.
int pageNumber(const Recordset& rs) { return int(rs.field("NPag").toLongLong()); }

// Members are destroyed in reverse order of declaration: the recordset first, then this hold on
// the database, and the temporary book last. Declaring m_book later would take the book away while
// the other two still exist.
class PageOrderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    addStandardPages(m_book);
    m_db = book::Database::open(m_book.path());
    m_rs = std::make_unique<Recordset>(m_db, "Geral");
  }
  TempBook m_book;
  std::shared_ptr<book::Database> m_db;
  std::unique_ptr<Recordset> m_rs;
};

struct OrderCase {
  const char* name;
  const char* index;
  std::vector<int> pages;  // NPag in that order
};
// GoogleTest finds this overload through the namespace of its argument, so it has to stay beside
// OrderCase.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

// Where keys tie, the stored order decides: under Ponteiro, 3 and 5 both carry S and 3 was stored
// first. The names become parts of test names, so they must be unique and hold only letters,
// digits and underscores.
const OrderCase kOrderCases[] = {
    {"stored_order", "", {3, 1, 2, 5, 4}},
    {"Num", "Num", {1, 2, 3, 4, 5}},
    {"CAP_missing_first_equal_keys_in_stored_order", "CAP", {1, 4, 5, 3, 2}},
    {"SubCAP_case_insensitive", "SubCAP", {2, 1, 5, 3, 4}},
    {"Ponteiro", "Ponteiro", {1, 4, 2, 3, 5}},
};

class MoveOrderTest : public PageOrderTest, public ::testing::WithParamInterface<OrderCase> {};

// Walks one step past the last row, turns round there, walks one step before the first row and
// turns again. Both turns depend on the recordset knowing which end it left by.
TEST_P(MoveOrderTest, WalksForwardAndBackInTheOrder) {
  const OrderCase& c = GetParam();
  m_rs->setIndex(c.index);

  std::vector<int> forward;
  m_rs->moveFirst();
  // moveNext() from the last row does not throw; it sets eof(). With five pages the fifth call
  // ends the loop.
  while (!m_rs->eof()) {
    forward.push_back(pageNumber(*m_rs));
    m_rs->moveNext();
  }
  EXPECT_EQ(forward, c.pages);
  EXPECT_FALSE(m_rs->hasCurrent());
  EXPECT_FALSE(m_rs->bof());

  // From past the end, one step back is the last row.
  std::vector<int> backward;
  m_rs->movePrevious();
  while (!m_rs->bof()) {
    backward.push_back(pageNumber(*m_rs));
    m_rs->movePrevious();
  }
  std::vector<int> reversed(c.pages.rbegin(), c.pages.rend());
  EXPECT_EQ(backward, reversed);
  EXPECT_FALSE(m_rs->eof());

  // From before the start, one step on is the first row.
  m_rs->moveNext();
  EXPECT_EQ(pageNumber(*m_rs), c.pages.front());
  m_rs->moveLast();
  EXPECT_EQ(pageNumber(*m_rs), c.pages.back());
}

INSTANTIATE_TEST_SUITE_P(Orders, MoveOrderTest, ::testing::ValuesIn(kOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageOrderTest, OpensOnTheFirstStoredRowWithNoIndex) {
  EXPECT_EQ(m_rs->index(), "");
  EXPECT_TRUE(m_rs->hasCurrent());
  EXPECT_FALSE(m_rs->bof());
  EXPECT_FALSE(m_rs->eof());
  EXPECT_EQ(pageNumber(*m_rs), 3);
  EXPECT_EQ(m_rs->recordCount(), 5);
}

// Each end allows one step beyond it, which leaves no current row. A second step the same way
// throws, while a step back returns to the row at that end.
TEST_F(PageOrderTest, StepsPastEitherEndThenRefusesAnotherStep) {
  m_rs->moveLast();
  m_rs->moveNext();
  EXPECT_TRUE(m_rs->eof());
  EXPECT_FALSE(m_rs->hasCurrent());
  try {
    m_rs->moveNext();
    FAIL() << "moveNext at EOF";
  } catch (const book::Error& e) {
    EXPECT_EQ(e.number(), book::err::kNoCurrentRecord);
    EXPECT_EQ(e.description(), "Não existe registo actual.");
  }
  EXPECT_THROW(m_rs->field("NPag"), book::Error);
  EXPECT_THROW(m_rs->bookmark(), book::Error);
  EXPECT_THROW(m_rs->edit(), book::Error);

  m_rs->moveFirst();
  m_rs->movePrevious();
  EXPECT_TRUE(m_rs->bof());
  EXPECT_FALSE(m_rs->eof());
  EXPECT_THROW(m_rs->movePrevious(), book::Error);
  m_rs->moveNext();
  EXPECT_EQ(pageNumber(*m_rs), 3);
}

// Selecting an index changes which row is the neighbour, not which row is current. After NPag 2
// the stored order (3, 1, 2, 5, 4) gives 5, where Num would give 3.
TEST_F(PageOrderTest, IndexSelectionKeepsTheCurrentRowAndStepsFromIt) {
  m_rs->moveNext();  // NPag 1, second stored
  m_rs->setIndex("Num");
  EXPECT_EQ(pageNumber(*m_rs), 1);
  m_rs->moveNext();
  EXPECT_EQ(pageNumber(*m_rs), 2);
  m_rs->setIndex("");
  m_rs->moveNext();  // stored after NPag 2 comes NPag 5
  EXPECT_EQ(pageNumber(*m_rs), 5);
}

TEST_F(PageOrderTest, UnknownIndexIsRefused) {
  // NPag and Capitulo are fields of the table but not names of its indexes, so they are refused
  // too.
  for (const char* name : {"Nada", "NPag", "Capitulo"}) {
    try {
      m_rs->setIndex(name);
      FAIL() << name;
    } catch (const book::Error& e) {
      EXPECT_EQ(e.number(), book::err::kNoSuchIndex) << name;
    }
  }
  EXPECT_EQ(m_rs->index(), "");
  // Index names belong to a table: Num works on Geral and is refused on Ficha.
  Recordset card(m_db, "Ficha");
  EXPECT_THROW(card.setIndex("Num"), book::Error);
}

// --- Seek ------------------------------------------------------------------

struct SeekCase {
  const char* name;
  const char* index;
  const char* comparison;
  QVariant key;
  int expectedPage;  // 0: no match
  int error = 0;     // expected error number, 0 for none
};
void PrintTo(const SeekCase& c, std::ostream* os) { *os << c.name; }

// For =, >= and > the seek lands on the first match in index order, for <= and < on the last:
// under Num, > 3 gives 4 and < 3 gives 2. Text for Num must read as a whole number. Blanks around
// it are ignored, but 2.5 raises kCriteriaMismatch instead of reporting no match. CAP ignores
// case, even in accented letters, yet accents and trailing blanks count; Ponteiro respects case.
const SeekCase kSeekCases[] = {
    {"num_integer", "Num", "=", 3, 3},
    {"num_text", "Num", "=", QString("4"), 4},
    {"num_text_with_blanks", "Num", "=", QString("  5 "), 5},
    {"num_not_found", "Num", "=", 99, 0},
    {"num_empty_text", "Num", "=", QString(""), 0, book::err::kCriteriaMismatch},
    {"num_blank_text", "Num", "=", QString("   "), 0, book::err::kCriteriaMismatch},
    {"num_caption_text", "Num", "=", QString("Por: Nº de página."), 0, book::err::kCriteriaMismatch},
    {"num_word", "Num", "=", QString("três"), 0, book::err::kCriteriaMismatch},
    {"num_decimal_text", "Num", "=", QString("2.5"), 0, book::err::kCriteriaMismatch},
    {"num_greater_equal", "Num", ">=", 3, 3},
    {"num_greater", "Num", ">", 3, 4},
    {"num_less_equal", "Num", "<=", 3, 3},
    {"num_less", "Num", "<", 3, 2},
    {"num_less_than_all", "Num", "<", 1, 0},
    {"cap_same_text", "CAP", "=", QString("Capítulo um"), 3},
    {"cap_accented_capitals_find_first_equal", "CAP", "=", QString("CAPÍTULO UM"), 3},
    {"cap_lower_case", "CAP", "=", QString("capítulo um"), 3},
    {"cap_unaccented_is_other_text", "CAP", "=", QString("Capitulo um"), 0},
    {"cap_trailing_blank_not_trimmed", "CAP", "=", QString("Capítulo um "), 0},
    {"cap_not_found", "CAP", "=", QString("Fim"), 0},
    {"cap_empty_text", "CAP", "=", QString(""), 0},
    {"cap_greater_equal", "CAP", ">=", QString("b"), 3},
    {"cap_nothing_greater", "CAP", ">=", QString("Z"), 0},
    {"subcap_case_insensitive", "SubCAP", "=", QString("A"), 1},
    {"ponteiro_marked", "Ponteiro", "=", QString("S"), 3},
    {"ponteiro_unmarked", "Ponteiro", "=", QString("N"), 2},
    {"ponteiro_is_case_sensitive", "Ponteiro", "=", QString("s"), 0},
    {"unknown_comparison", "Num", "<>", 3, 0, book::err::kCriteriaMismatch},
    {"no_index_selected", "", "=", 3, 0, book::err::kNoIndexSelected},
};

class SeekTest : public PageOrderTest, public ::testing::WithParamInterface<SeekCase> {};

// An error and a failed match end differently: an error keeps the current row, while a valid key
// that is not found sets noMatch() and leaves no current row.
TEST_P(SeekTest, FindsOrReports) {
  const SeekCase& c = GetParam();
  m_rs->setIndex(c.index);
  m_rs->moveLast();
  const int before = pageNumber(*m_rs);
  if (c.error) {
    try {
      m_rs->seek(c.comparison, c.key);
      FAIL() << "no error";
    } catch (const book::Error& e) {
      EXPECT_EQ(e.number(), c.error);
      // The unknown comparison shares this error number, so it is checked by number alone and the
      // wording only for =.
      if (c.error == book::err::kCriteriaMismatch && QString(c.comparison) == "=") {
        EXPECT_EQ(e.description(), "Tipo de dados incompatível na expressão de critérios.");
      }
    }
    // A refused key moves nothing.
    EXPECT_TRUE(m_rs->hasCurrent());
    EXPECT_EQ(pageNumber(*m_rs), before);
    return;
  }
  m_rs->seek(c.comparison, c.key);
  if (c.expectedPage) {
    EXPECT_FALSE(m_rs->noMatch());
    ASSERT_TRUE(m_rs->hasCurrent());
    EXPECT_EQ(pageNumber(*m_rs), c.expectedPage);
  } else {
    EXPECT_TRUE(m_rs->noMatch());
    EXPECT_FALSE(m_rs->hasCurrent());
    EXPECT_THROW(m_rs->field("NPag"), book::Error);
  }
}

INSTANTIATE_TEST_SUITE_P(Seeks, SeekTest, ::testing::ValuesIn(kSeekCases),
                         [](const auto& info) { return std::string(info.param.name); });

// After a failed seek there is no position to step from, so both relative moves throw. moveFirst()
// and moveLast() need no starting row and bring the recordset back.
TEST_F(PageOrderTest, AfterAFailedSeekOnlyFirstAndLastMove) {
  m_rs->setIndex("CAP");
  m_rs->seek("=", QString("Fim"));
  ASSERT_TRUE(m_rs->noMatch());
  // Each lambda has its own type, so both are wrapped in std::function to give the braced list a
  // single element type.
  for (const auto& step : {std::function<void()>([&] { m_rs->moveNext(); }),
                           std::function<void()>([&] { m_rs->movePrevious(); })}) {
    try {
      step();
      FAIL() << "step after a failed seek";
    } catch (const book::Error& e) {
      EXPECT_EQ(e.number(), book::err::kNoCurrentRecord);
    }
  }
  m_rs->moveFirst();
  EXPECT_FALSE(m_rs->noMatch());
  EXPECT_EQ(pageNumber(*m_rs), 1);  // first in CAP order
  m_rs->seek("=", QString("Fim"));
  m_rs->moveLast();
  EXPECT_EQ(pageNumber(*m_rs), 2);
}

// CAP order is 1, 4, 5, 3, 2. The seek lands on 5, two steps on reach 2, and three steps back pass
// 3 and 5 to end on 4.
TEST_F(PageOrderTest, ArrowsAfterASeekFollowTheIndex) {
  m_rs->setIndex("CAP");
  m_rs->seek("=", QString("ABERTURA"));
  ASSERT_EQ(pageNumber(*m_rs), 5);
  m_rs->moveNext();
  EXPECT_EQ(pageNumber(*m_rs), 3);
  m_rs->moveNext();
  EXPECT_EQ(pageNumber(*m_rs), 2);
  m_rs->movePrevious();
  m_rs->movePrevious();
  m_rs->movePrevious();
  EXPECT_EQ(pageNumber(*m_rs), 4);  // the pages without a chapter come first
}

// S is the highest key in Ponteiro, so walking from its first match to the end meets marked pages
// only: 3, then 5.
TEST_F(PageOrderTest, MarkedPagesWalkNeverReachesAPageWithoutMarca) {
  m_rs->setIndex("Ponteiro");
  m_rs->seek("=", QString("S"));
  std::vector<int> marked;
  while (!m_rs->eof()) {
    marked.push_back(pageNumber(*m_rs));
    m_rs->moveNext();
  }
  EXPECT_EQ(marked, (std::vector<int>{3, 5}));
}

TEST(SeekMarca, PageWithoutMarcaIsNotFoundAsMarked) {
  TempBook book;
  book.addPage({.NPag = 1});
  book.addPage({.NPag = 2, .Marca = QString("N")});
  Recordset rs(book::Database::open(book.path()), "Geral");
  rs.setIndex("Ponteiro");
  rs.seek("=", QString("S"));
  EXPECT_TRUE(rs.noMatch());
  EXPECT_FALSE(rs.hasCurrent());
}

// With no rows, bof() and eof() are both true at once, and a refused operation must leave both
// set.
TEST(RecordsetOpen, EmptyPageTable) {
  TempBook book;
  Recordset rs(book::Database::open(book.path()), "Geral");
  EXPECT_TRUE(rs.bof());
  EXPECT_TRUE(rs.eof());
  EXPECT_FALSE(rs.hasCurrent());
  EXPECT_EQ(rs.recordCount(), 0);
  const std::pair<const char*, std::function<void()>> refused[] = {
      {"moveFirst", [&] { rs.moveFirst(); }}, {"moveLast", [&] { rs.moveLast(); }},
      {"moveNext", [&] { rs.moveNext(); }},   {"movePrevious", [&] { rs.movePrevious(); }},
      {"edit", [&] { rs.edit(); }},           {"deleteCurrent", [&] { rs.deleteCurrent(); }},
      {"bookmark", [&] { rs.bookmark(); }},   {"field", [&] { rs.field("Capitulo"); }},
  };
  for (const auto& [name, op] : refused) {
    try {
      op();
      // ADD_FAILURE() lets the loop go on to the remaining operations, where FAIL() would return
      // from the test.
      ADD_FAILURE() << name << " on an empty table";
    } catch (const book::Error& e) {
      EXPECT_EQ(e.number(), book::err::kNoCurrentRecord) << name;
    }
    EXPECT_TRUE(rs.eof()) << name;
    EXPECT_TRUE(rs.bof()) << name;
  }
  // Adding a page keeps "no current row" until a move.
  rs.addNew();
  rs.setField("NPag", 1);
  rs.update();
  EXPECT_TRUE(rs.eof());
  EXPECT_EQ(rs.recordCount(), 1);
  // update() does not move to the new row; its bookmark from lastModified() does, and that clears
  // eof().
  rs.setBookmark(rs.lastModified());
  EXPECT_EQ(rs.field("NPag").toLongLong(), 1);
  EXPECT_FALSE(rs.eof());
}

TEST(RecordsetOpen, TablesAndFieldsMustExist) {
  TempBook book;
  book.addCard("Título", "Autor");
  book.addRow("Ficha", {{"TOriginal", QString("Segunda ficha")}});
  auto db = book::Database::open(book.path());
  Recordset card(db, "Ficha");
  EXPECT_EQ(card.field("TOriginal").toString(), "Título");
  EXPECT_EQ(card.field("toriginal").toString(), "Título");  // names are not case-sensitive
  // Either null or empty text will do here; the point is that the field name is accepted without
  // an error.
  EXPECT_TRUE(card.field("Copyrigth").isNull() || card.field("Copyrigth").toString().isEmpty());
  try {
    card.field("Titulo");
    FAIL();
  } catch (const book::Error& e) {
    EXPECT_EQ(e.number(), book::err::kNoSuchField);
  }
  try {
    Recordset none(db, "Nada");
    FAIL();
  } catch (const book::Error& e) {
    EXPECT_EQ(e.number(), book::err::kNoSuchTable);
  }

  TempBook damaged;
  // The damage is done before the database opens. A dropped table and a renamed column are both
  // reported by the Recordset constructor, before any field is read.
  damaged.exec("DROP TABLE Resumo; ALTER TABLE Prefacio RENAME COLUMN Epilogo TO Outro;");
  auto db2 = book::Database::open(damaged.path());
  try {
    Recordset none(db2, "Resumo");
    FAIL();
  } catch (const book::Error& e) {
    EXPECT_EQ(e.number(), book::err::kNoSuchTable);
    EXPECT_TRUE(e.description().contains("Resumo"));
  }
  try {
    Recordset none(db2, "Prefacio");
    FAIL();
  } catch (const book::Error& e) {
    EXPECT_EQ(e.number(), book::err::kNoSuchField);
    EXPECT_TRUE(e.description().contains("Epilogo"));
  }
}

// Every statement a move or a seek runs is an index or row-id probe: no
// table scan and no sort, whatever the order.
TEST_F(PageOrderTest, MovesAndSeeksProbeAnIndex) {
  std::vector<QString> executed;
  // SQLite calls back as each statement starts. The lambda captures nothing, so it converts to a C
  // function pointer, and the vector reaches it through the context argument. sqlite3_sql()
  // returns the text with its placeholders, which can be prepared again below.
  sqlite3_trace_v2(
      m_db->handle(), SQLITE_TRACE_STMT,
      [](unsigned, void* context, void* stmt, void*) -> int {
        static_cast<std::vector<QString>*>(context)->push_back(
            QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt))));
        return 0;
      },
      &executed);
  // On five rows these moves visit rows 1, 2, 3, 2, 5, 4, 5, then go past the end and back to 5,
  // so the step back from past the end is traced too.
  for (const char* index : {"", "Num", "CAP", "SubCAP", "Ponteiro"}) {
    m_rs->setIndex(index);
    m_rs->moveFirst();
    m_rs->moveNext();
    m_rs->moveNext();
    m_rs->movePrevious();
    m_rs->moveLast();
    m_rs->movePrevious();
    m_rs->moveNext();
    m_rs->moveNext();
    m_rs->movePrevious();
    // A seek without a selected index raises kNoIndexSelected. The key is text that also reads as
    // a number, so Num accepts it as well.
    if (*index) {
      for (const char* comparison : {"=", ">=", ">", "<=", "<"}) m_rs->seek(comparison, QString("3"));
    }
  }
  // Tracing must stop before the loop below: its own statements would be appended to the vector
  // while it is being iterated, and the context points to a local.
  sqlite3_trace_v2(m_db->handle(), 0, nullptr, nullptr);
  ASSERT_FALSE(executed.empty());

  int checked = 0;
  for (const QString& sql : executed) {
    if (!sql.startsWith("SELECT")) continue;
    sqlite3_stmt* plan = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(m_db->handle(), ("EXPLAIN QUERY PLAN " + sql).toUtf8().constData(), -1,
                                 &plan, nullptr),
              SQLITE_OK)
        << sql.toStdString();
    // Parameters are numbered from 1. EXPLAIN QUERY PLAN returns rows that describe the plan and
    // does not run the query itself.
    for (int i = 1; i <= sqlite3_bind_parameter_count(plan); ++i) sqlite3_bind_int(plan, i, 1);
    while (sqlite3_step(plan) == SQLITE_ROW) {
      // Column 3 holds the readable text of a plan row. SQLite writes SEARCH for a lookup by index
      // or row id, SCAN for a walk over a whole table or index, and USE TEMP B-TREE for a separate
      // sort.
      const QString detail = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)));
      EXPECT_TRUE(detail.startsWith("SEARCH")) << sql.toStdString() << " -> " << detail.toStdString();
      EXPECT_FALSE(detail.contains("TEMP B-TREE")) << sql.toStdString() << " -> " << detail.toStdString();
      ++checked;
    }
    sqlite3_finalize(plan);
  }
  // Counts plan rows, so the test cannot pass merely because no SELECT was traced.
  EXPECT_GT(checked, 10);
}

}  // namespace
