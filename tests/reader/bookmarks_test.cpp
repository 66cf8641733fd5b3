#include <gtest/gtest.h>

#include <QFile>

#include "reader/bookmarks.h"
#include "runtime/image_box.h"
#include "runtime/label.h"
#include "runtime/services/fonts.h"
#include "runtime/text_area.h"
#include "runtime/units.h"
#include "search_host.h"
#include "support/jet_writer.h"

using namespace reader_test;
using testing_support::ShownBox;

namespace {

const QString kWrongPlace = QStringLiteral("Posição incorrecta no eBook .");
const QString kNoMarks = QStringLiteral("Não existem páginas marcadas!");
const QString kEndOfBook = QStringLiteral("Fim do livro encontrado.");

class BookmarksTest : public ViewTest {};

TEST_F(BookmarksTest, LabelsStandAtTheRightEdgeAsDrawn) {
  openWith(sixPages());
  struct Row {
    runtime::Label* label;
    const char* name;
    const char* caption;
    QRect place;
    Qt::Alignment alignment;
  } rows[] = {
      {marks().LabelMarca, "LabelMarca", "Marca", runtime::px({11280, 6975, 630, 495}), Qt::AlignRight},
      {marks().LabelDesmarca, "LabelDesmarca", "Desmarca", runtime::px({11175, 7395, 795, 420}),
       Qt::AlignRight},
      {marks().LabelGOMarca, "LabelGOMarca", "Ir Para", runtime::px({11250, 7785, 660, 570}),
       Qt::AlignHCenter},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.label->objectName(), QString(r.name));
    EXPECT_EQ(r.label->parentWidget(), static_cast<QWidget*>(view->PainelEntrada));
    EXPECT_EQ(r.label->caption(), QString::fromUtf8(r.caption));
    EXPECT_EQ(r.label->geometry(), r.place);
    EXPECT_TRUE(r.label->alignment() & r.alignment);
    EXPECT_FALSE(r.label->autoFillBackground());
    EXPECT_EQ(r.label->palette().color(QPalette::WindowText), runtime::bgr(0x00C0C0C0));
    EXPECT_EQ(r.label->font().family(), runtime::formFont("Arial", 8.25).family());
    EXPECT_EQ(r.label->font().pixelSize(), 11) << "8.25 points at 96 dpi";
    EXPECT_TRUE(r.label->isVisible());
  }
}

// Where two labels overlap, the one lower on the screen takes the click:
// "Ir Para" lies over "Desmarca", which lies over "Marca".
TEST_F(BookmarksTest, TheLowerLabelTakesAClickInAnOverlap) {
  openWith(sixPages());
  // 75 twips shared by "Marca" (to 7470) and "Desmarca" (from 7395); 30 by
  // "Desmarca" (to 7815) and "Ir Para" (from 7785).
  const QPoint marcaDesmarca =
      view->PainelEntrada->mapTo(view, QPoint(runtime::px(11600), runtime::px(7440)));
  const QPoint desmarcaIrPara =
      view->PainelEntrada->mapTo(view, QPoint(runtime::px(11600), runtime::px(7800)));
  EXPECT_EQ(view->childAt(marcaDesmarca), marks().LabelDesmarca);
  EXPECT_EQ(view->childAt(desmarcaIrPara), marks().LabelGOMarca);

  QTest::mouseClick(view->windowHandle(), Qt::LeftButton, Qt::NoModifier, marcaDesmarca);
  EXPECT_EQ(book.valueById("Geral", ids[0], "Marca"), QVariant("N"));  // unmarked, not marked
  QTest::mouseClick(view->windowHandle(), Qt::LeftButton, Qt::NoModifier, desmarcaIrPara);
  EXPECT_TRUE(boxesAre(dialogs.shown(), {message(kNoMarks, 0, kEndOfBook)}));
}

// Marking and unmarking write the flag into the page's row at once, with no
// box, whatever the flag held before.
struct MarkCase {
  const char* name;
  QVariant before;
  bool mark;  // "Marca" (true) or "Desmarca"
  QVariant stored;
};

void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

class MarkTest : public ViewTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(MarkTest, WritesTheFlagAndShowsNothing) {
  const MarkCase& c = GetParam();
  QList<PageRow> pages = sixPages();
  pages[0].Marca = c.before;
  openWith(pages);
  click(c.mark ? marks().LabelMarca : marks().LabelDesmarca);
  EXPECT_TRUE(dialogs.shown().isEmpty());
  EXPECT_EQ(book.valueById("Geral", ids[0], "Marca"), c.stored);
  EXPECT_EQ(npag(), QString("3"));  // nothing moved
  EXPECT_EQ(index(), QString());
  // The other pages keep their flags.
  for (int i = 1; i < ids.size(); ++i) EXPECT_TRUE(book.valueById("Geral", ids[i], "Marca").isNull());
}

INSTANTIATE_TEST_SUITE_P(Flags, MarkTest,
                         ::testing::Values(MarkCase{"MarkNeverMarked", QVariant(), true, QVariant("S")},
                                           MarkCase{"MarkUnmarked", QVariant("N"), true, QVariant("S")},
                                           MarkCase{"MarkAlreadyMarked", QVariant("S"), true, QVariant("S")},
                                           MarkCase{"UnmarkMarked", QVariant("S"), false, QVariant("N")},
                                           MarkCase{"UnmarkNeverMarked", QVariant(), false, QVariant("N")},
                                           MarkCase{"UnmarkUnmarked", QVariant("N"), false, QVariant("N")}),
                         [](const auto& info) { return std::string(info.param.name); });

// A note typed on a page is stored by "Marca" in the same write, without any
// move; read back through a separate connection, as are a mark and an unmark.
TEST_F(BookmarksTest, MarkStoresATypedNoteAndTheBookKeepsMarksAndUnmarks) {
  openWith(sixPages());
  view->TextObs->setFocus();
  view->TextObs->selectAll();
  QTest::keyClicks(view->TextObs, QStringLiteral("lida ate a pagina tres"));
  click(marks().LabelMarca);
  EXPECT_TRUE(dialogs.shown().isEmpty());
  EXPECT_EQ(book.valueById("Geral", ids[0], "NotasAutor"),
            QVariant(QStringLiteral("lida ate a pagina tres")));
  EXPECT_EQ(book.valueById("Geral", ids[0], "Marca"), QVariant("S"));
  EXPECT_EQ(npag(), QString("3"));
  EXPECT_FALSE(view->DataGeral->hasPendingChange());

  nextArrow();  // page 1, marked then unmarked
  ASSERT_EQ(npag(), QString("1"));
  EXPECT_EQ(view->TextObs->Text(), QString("nota da página 1"));
  click(marks().LabelMarca);
  EXPECT_EQ(book.valueById("Geral", ids[1], "Marca"), QVariant("S"));
  click(marks().LabelDesmarca);
  EXPECT_EQ(book.valueById("Geral", ids[1], "Marca"), QVariant("N"));
  EXPECT_EQ(book.valueById("Geral", ids[1], "NotasAutor"), QVariant("nota da página 1"));

  // The marks outlive the window.
  close();
  EXPECT_EQ(book.valueById("Geral", ids[0], "Marca"), QVariant("S"));
  EXPECT_EQ(book.valueById("Geral", ids[1], "Marca"), QVariant("N"));
  EXPECT_EQ(book.valueById("Geral", ids[0], "NotasAutor"),
            QVariant(QStringLiteral("lida ate a pagina tres")));
}

// With no current row (stepped past the last page, or an empty book) the
// edit fails: nothing is written and the command's own box shows.
TEST_F(BookmarksTest, NoCurrentRowShowsTheCommandsBox) {
  openWith(sixPages());
  view->DataGeral->lastButton()->click();
  ASSERT_EQ(npag(), QString("6"));
  nextArrow();
  ASSERT_FALSE(rs().hasCurrent());
  click(marks().LabelMarca);
  click(marks().LabelDesmarca);
  EXPECT_TRUE(boxesAre(dialogs.shown(), {message(kWrongPlace, 48, "Marcação invalida!"),
                                         message(kWrongPlace, 48, "Desmarcação invalida!")}));
  for (qint64 id : ids) EXPECT_TRUE(book.valueById("Geral", id, "Marca").isNull());
}

TEST_F(BookmarksTest, EmptyBookBoxes) {
  openWith({});
  ASSERT_TRUE(view->DataGeral->isOpen());
  struct Case {
    const char* name;
    runtime::Label* label;
    QList<Box> boxes;
  } cases[] = {
      {"Marca", marks().LabelMarca, {message(kWrongPlace, 48, "Marcação invalida!")}},
      {"Desmarca", marks().LabelDesmarca, {message(kWrongPlace, 48, "Desmarcação invalida!")}},
      {"Ir Para",
       marks().LabelGOMarca,
       {message(kNoMarks, 0, kEndOfBook), message(kWrongPlace, 48, "Pesquisa invalida!")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.clear();
    click(c.label);
    EXPECT_TRUE(boxesAre(dialogs.shown(), c.boxes));
  }
  EXPECT_EQ(book.rowCount("Geral"), 0);
}

// Two marked pages: the jump shows the first in Ponteiro order (equal keys
// in stored order) and the next arrow the other; repaginating brings back
// the stored order.
TEST_F(BookmarksTest, JumpWalksTheMarkedPagesUntilARefresh) {
  QList<PageRow> pages = sixPages();
  pages[2].Marca = "S";  // NPag 4
  pages[3].Marca = "S";  // NPag 2
  pages[0].Marca = "N";  // NPag 3
  openWith(pages);
  click(marks().LabelGOMarca);
  EXPECT_TRUE(dialogs.shown().isEmpty());
  EXPECT_EQ(npag(), QString("4"));
  EXPECT_EQ(index(), QString("Ponteiro"));
  nextArrow();
  EXPECT_EQ(npag(), QString("2"));
  nextArrow();  // the marked pages come last in Ponteiro order
  EXPECT_FALSE(rs().hasCurrent());

  click(marks().LabelGOMarca);
  EXPECT_EQ(npag(), QString("4"));
  click(view->BotRepaginar);
  EXPECT_EQ(index(), QString());
  EXPECT_EQ(npag(), QString("3"));
  nextArrow();
  EXPECT_EQ(npag(), QString("1"));
  EXPECT_TRUE(dialogs.shown().isEmpty());
}

// No marked page: the box with OK alone and no icon, the first row in
// Ponteiro order on show (the pages with no flag, in stored order, come
// before the unmarked one), and no error box.
TEST_F(BookmarksTest, JumpWithNoMarkedPage) {
  QList<PageRow> pages = sixPages();
  pages[0].Marca = "N";
  openWith(pages);
  click(marks().LabelGOMarca);
  EXPECT_TRUE(boxesAre(dialogs.shown(), {message(kNoMarks, 0, kEndOfBook)}));
  EXPECT_EQ(npag(), QString("1"));
  EXPECT_EQ(index(), QString("Ponteiro"));
  nextArrow();
  EXPECT_EQ(npag(), QString("4"));
}

TEST_F(BookmarksTest, UnmarkingTheOnlyMarkedPageLeavesNoneToJumpTo) {
  QList<PageRow> pages = sixPages();
  pages[0].Marca = "S";
  openWith(pages);
  click(marks().LabelGOMarca);
  ASSERT_EQ(npag(), QString("3"));
  EXPECT_TRUE(dialogs.shown().isEmpty());
  click(marks().LabelDesmarca);
  click(marks().LabelGOMarca);
  EXPECT_TRUE(boxesAre(dialogs.shown(), {message(kNoMarks, 0, kEndOfBook)}));
  EXPECT_EQ(book.valueById("Geral", ids[0], "Marca"), QVariant("N"));
}

// A jump writes back a note typed on the page that was on show.
TEST_F(BookmarksTest, JumpStoresTheNoteOfThePageLeft) {
  QList<PageRow> pages = sixPages();
  pages[4].Marca = "S";  // NPag 5
  openWith(pages);
  view->TextObs->setFocus();
  view->TextObs->selectAll();
  QTest::keyClicks(view->TextObs, QStringLiteral("antes do salto"));
  click(marks().LabelGOMarca);
  EXPECT_EQ(npag(), QString("5"));
  EXPECT_EQ(book.valueById("Geral", ids[0], "NotasAutor"), QVariant("antes do salto"));
  EXPECT_TRUE(dialogs.shown().isEmpty());
}

// A book kept in the Jet format opens read-only: marking and unmarking fail
// through their boxes, the file is unchanged, a typed note stays in its box
// and the jump (a read) still works.
TEST_F(BookmarksTest, ReadOnlyBookRefusesMarks) {
  QList<testing_support::JetTable> tables = testing_support::jetBookTables();
  testing_support::JetTable& geral = tables[0];
  geral.rows = {
      {7, "Um", "Primeiro", QVariant(), QVariant(), QVariant(), "nota sete", QVariant(), QVariant(),
       QVariant()},
      {8, "Dois", "Segundo", QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), "S"},
  };
  QTemporaryDir dir;
  const QString path = dir.path() + "/eBook.bkd";
  testing_support::writeJetFile(path, 4, tables);
  QFile before(path);
  ASSERT_TRUE(before.open(QIODevice::ReadOnly));
  const QByteArray bytes = before.readAll();
  before.close();

  openIn(dir.path());
  ASSERT_TRUE(view->DataGeral->isOpen());
  ASSERT_TRUE(rs().readOnly());
  ASSERT_EQ(npag(), QString("7"));
  view->TextObs->setFocus();
  view->TextObs->selectAll();
  QTest::keyClicks(view->TextObs, QStringLiteral("nao cabe"));
  click(marks().LabelMarca);
  click(marks().LabelDesmarca);
  EXPECT_TRUE(boxesAre(dialogs.shown(), {message(kWrongPlace, 48, "Marcação invalida!"),
                                         message(kWrongPlace, 48, "Desmarcação invalida!")}));
  EXPECT_EQ(view->TextObs->Text(), QString("nao cabe"));
  EXPECT_EQ(rs().field("Marca"), QVariant());
  EXPECT_EQ(rs().editMode(), book::Recordset::EditMode::None);

  // With the note put back as stored, the jump (a read) still works.
  view->TextObs->setText(QStringLiteral("nota sete"));
  view->TextObs->clearChanged();
  dialogs.clear();
  click(marks().LabelGOMarca);
  EXPECT_TRUE(dialogs.shown().isEmpty());
  EXPECT_EQ(npag(), QString("8"));
  close();

  QFile after(path);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), bytes);
}

}  // namespace
