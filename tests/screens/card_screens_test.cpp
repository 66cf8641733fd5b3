/*
 * Clicks the openers on the main window and checks the companion screens that come up. A table of
 * three card screens feeds one parameterized fixture, and further tests cover details of single
 * screens and the index picture. A test puts its rows in the book, shows the main window, clicks
 * an opener and looks the screen up by its form name. Rows must be stored before the click,
 * because a card screen reads them while it loads. The fixture's dialogs member gathers the boxes
 * shown, so a test can also require that none appeared.
 */
#include <QPointer>
#include <QScrollBar>

#include "runtime/image_box.h"
#include "runtime/label.h"
#include "runtime/units.h"
#include "screen_test_support.h"
#include "screens/card_screen.h"
#include "screens/ficha_autor.h"
#include "screens/indice.h"
#include "screens/prefacio.h"
#include "screens/resumo.h"

namespace {

using screens_test::click;
using screens_test::flushDeletes;
using screens_test::MainWindowStandIn;
using screens_test::ScreensTest;

// One card screen: its form, its opener on the main window, its table and
// what its bound controls show of a row (control name, field).
struct CardCase {
  // Ends up in the test name through the generator at the suite's instantiation, so it may hold
  // only letters, digits and underscores.
  const char* name;
  QString form;
  // A pointer to member, because the table is built without a main window at hand; opener()
  // applies it to the live openers.
  runtime::Label* screens::CompanionOpeners::*opener;
  QString table;
  // The field half is also the column name in the rows and in the UPDATE statement below, so a
  // spelling such as "Copyrigth" has to match the book's table.
  QList<QPair<QString, QString>> bound;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// messages; without it the struct would appear as raw bytes.
void PrintTo(const CardCase& c, std::ostream* os) { *os << c.name; }

const CardCase kCards[] = {
    {"FichaAutor",
     "FichaAutor",
     &screens::CompanionOpeners::LabelFicha,
     "Ficha",
     {{"Label2TOriginal", "TOriginal"},
      {"Label2Autor", "Autor"},
      {"Label2Capa", "Capa"},
      {"Label2IlustraCapa", "Ilustracapa"},
      {"Label2Copyright", "Copyrigth"}}},
    {"Resumo", "Resumo", &screens::CompanionOpeners::LabelResumo, "Resumo", {{"TextResumo", "Sumario"}}},
    {"Prefacio",
     "Prefacio",
     &screens::CompanionOpeners::LabelPrefacio,
     "Prefacio",
     {{"TextEpilogo", "Epilogo"}}},
};

// What a bound control shows: a label's caption or a text box's text.
QString shown(QWidget* screen, const QString& control) {
  // findChild matches the type as well as the object name, so a text box is passed over by the
  // first lookup and found by the second.
  if (auto* label = screen->findChild<runtime::Label*>(control)) return label->caption();
  if (auto* text = screen->findChild<runtime::TextArea*>(control)) return text->Text();
  // A fatal assertion returns void and would not compile here, so a missing control is recorded as
  // a failure and the caller goes on with an empty string.
  ADD_FAILURE() << "no control " << control.toStdString();
  return {};
}

// Runs each of its tests once per entry of kCards. WithParamInterface only adds the parameter; the
// fixture itself comes from ScreensTest.
class CardScreenTest : public ScreensTest, public ::testing::WithParamInterface<CardCase> {
 protected:
  // Three rows in each table; row n holds "<field> n" in every field.
  void fillBook() {
    // The tables of all three cards are filled, whichever card is under test. The text carries the
    // field name, so a screen bound to a wrong field shows a text the test does not expect.
    for (const CardCase& c : kCards) {
      for (int n = 1; n <= 3; ++n) {
        QVariantMap row;
        // For the field "Autor" and n = 2 this stores "Autor 2".
        for (const auto& b : c.bound) row.insert(b.second, QString("%1 %2").arg(b.second).arg(n));
        book.addRow(c.table, row);
      }
    }
  }
  runtime::Label* opener() { return openers()->*GetParam().opener; }
  screens::CardScreen* card() { return form<screens::CardScreen>(GetParam().form); }
};

TEST_P(CardScreenTest, ShowsOnlyTheFirstRowAtItsPlaceWithoutBorder) {
  fillBook();
  showMain();
  click(opener());
  screens::CardScreen* screen = card();
  // Ends the test if the form is not loaded, since the lines below dereference the pointer.
  ASSERT_TRUE(screen);
  EXPECT_TRUE(screen->isVisible());
  EXPECT_EQ(screen->pos(), QPoint(runtime::px(285), runtime::px(540)));
  EXPECT_EQ(screen->size(), QSize(runtime::px(4710), runtime::px(6030)));
  EXPECT_TRUE(screen->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(screen->windowFlags().testFlag(Qt::Tool));  // no task-bar entry
  EXPECT_EQ(screen->windowTitle(), QString("Ficha do Autor"));
  // The picture is measured in plain pixels, while the form's own place and size go through
  // runtime::px.
  EXPECT_EQ(screen->picture().size(), QSize(314, 404));
  EXPECT_FALSE(screen->DataFAutor->isVisible());
  EXPECT_EQ(screen->LabelFichaEncerra->caption(), QString("Fecha"));
  // The close label starts at 4695 on FichaAutor and at 4680 on the other two cards.
  EXPECT_EQ(screen->LabelFichaEncerra->geometry(),
            runtime::px({405, GetParam().form == "FichaAutor" ? 4695 : 4680, 1155, 1020}));
  for (const auto& b : GetParam().bound) {
    SCOPED_TRACE(b.first.toStdString());
    // Rows 2 and 3 are in the table as well, so the ending " 1" tells that the first row was read.
    EXPECT_EQ(shown(screen, b.first), b.second + " 1");
  }
  EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Clicking the opener again brings the open screen to the front: the same
// instance, not read again, in front of the main window.
TEST_P(CardScreenTest, ShowTwiceGivesOneInstanceInFront) {
  fillBook();
  MainWindowStandIn* main = showMain();
  click(opener());
  // A QPointer turns null when its object is destroyed, so a screen destroyed and rebuilt by the
  // second click fails the comparison below, even if the new one lands at the same address.
  QPointer<screens::CardScreen> first = card();
  ASSERT_TRUE(first);
  // Without this step the card could still be the active window, and the last check would pass
  // even if the second click did nothing.
  main->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main));
  click(opener());
  EXPECT_EQ(card(), first.data());
  EXPECT_EQ(forms->loadedForms().count(GetParam().form), 1);
  EXPECT_TRUE(QTest::qWaitForWindowActive(first.data()));
}

// The row is read when the screen loads: a change made meanwhile by another
// connection shows only once "Fecha" closed the screen and it opened again.
TEST_P(CardScreenTest, AChangeShowsAfterFechaAndReopening) {
  fillBook();
  showMain();
  click(opener());
  const CardCase& c = GetParam();
  // For the table "Ficha" and the field "Autor" this runs UPDATE Ficha SET Autor = 'Autor novo' on
  // the row with the lowest rowid, the one the screen shows.
  for (const auto& b : c.bound)
    book.exec(QString("UPDATE %1 SET %2 = '%2 novo' WHERE rowid = (SELECT min(rowid) FROM %1)")
                  .arg(c.table, b.second));
  click(opener());
  // The table already holds the new text here; the old one must stay, because clicking the opener
  // of an open screen does not read the row again.
  for (const auto& b : c.bound) EXPECT_EQ(shown(card(), b.first), b.second + " 1");

  QPointer<screens::CardScreen> old = card();
  click(old->LabelFichaEncerra);
  // The form leaves the list of loaded forms at once, but its object lives until the pending
  // deletes run, so destruction is checked only after flushDeletes.
  EXPECT_FALSE(forms->isLoaded(c.form));
  flushDeletes();
  EXPECT_TRUE(old.isNull());
  EXPECT_TRUE(forms->isLoaded("eBView"));

  click(opener());
  ASSERT_TRUE(card());
  for (const auto& b : c.bound) EXPECT_EQ(shown(card(), b.first), b.second + " novo");
  EXPECT_TRUE(dialogs.shown().isEmpty());
}

// An empty table: no box, the design captions show, "Fecha" closes.
// A missing book: the data control's box with the engine's message, then
// the design captions.
TEST_P(CardScreenTest, NoRowOrNoBookShowsTheDesignCaptions) {
  // The five bound labels of FichaAutor share one design caption; the text boxes of the other two
  // cards, Prefacio included, share another.
  const QString design = GetParam().form == "FichaAutor" ? "Autor :" : "Resumo\n";
  showMain();
  click(opener());
  ASSERT_TRUE(card());
  for (const auto& b : GetParam().bound) EXPECT_EQ(shown(card(), b.first), design);
  EXPECT_TRUE(dialogs.shown().isEmpty());
  // The screen has to be closed before the book is moved away: a click on the opener of an open
  // screen would read nothing and so show no box.
  click(card()->LabelFichaEncerra);
  EXPECT_FALSE(forms->isLoaded(GetParam().form));
  EXPECT_TRUE(dialogs.shown().isEmpty());

  ASSERT_TRUE(QFile::rename(book.path(), book.path() + ".fora"));
  click(opener());
  ASSERT_TRUE(card());
  // Fatal, because the lines below index the first box.
  ASSERT_EQ(dialogs.shown().size(), 1);
  EXPECT_EQ(dialogs.shown()[0].buttons, 48);
  EXPECT_EQ(dialogs.shown()[0].title, QString());
  EXPECT_FALSE(dialogs.shown()[0].prompt.isEmpty());
  for (const auto& b : GetParam().bound) EXPECT_EQ(shown(card(), b.first), design);
  click(card()->LabelFichaEncerra);
  EXPECT_FALSE(forms->isLoaded(GetParam().form));
  // Still the one box from loading: closing the screen adds none.
  EXPECT_EQ(dialogs.shown().size(), 1);
  ASSERT_TRUE(QFile::rename(book.path() + ".fora", book.path()));
}

// The lambda supplies the last part of each name, as in
// Cards/CardScreenTest.ShowTwiceGivesOneInstanceInFront/Resumo.
INSTANTIATE_TEST_SUITE_P(Cards, CardScreenTest, ::testing::ValuesIn(kCards),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreensTest, BookCardLabelsKeepTheirCaptionsAndPlaces) {
  book.addCard("Bodrana", "Escritora Cotrena", "Projecto Q", "Quorvel", "Todos os direitos reservados");
  showMain();
  click(openers()->LabelFicha);
  auto* card = form<screens::FichaAutor>("FichaAutor");
  ASSERT_TRUE(card);
  struct Caption {
    runtime::Label* label;
    QString text;
    QRect place;
  };
  // Label1 headings are fixed and compared exactly, trailing spaces included; Label2 labels show
  // the texts given to addCard, in the same order. The heading at left -30 begins outside the
  // form's left edge.
  const Caption captions[] = {
      {card->Label1TOriginal, "Titulo Original ", runtime::px({75, 390, 1185, 255})},
      {card->Label1Autor, "Autor ", runtime::px({135, 1020, 645, 255})},
      {card->Label1Capa, "Projecto", runtime::px({135, 1665, 810, 255})},
      {card->Label1IlustraCapa, "Editado por", runtime::px({-30, 2340, 1245, 255})},
      {card->Label1Copyright, "Copyright :", runtime::px({2610, 3570, 720, 255})},
      {card->Label2TOriginal, "Bodrana", runtime::px({1320, 375, 3345, 255})},
      {card->Label2Autor, "Escritora Cotrena", runtime::px({1320, 990, 3315, 255})},
      {card->Label2Capa, "Projecto Q", runtime::px({1320, 1620, 3315, 255})},
      {card->Label2IlustraCapa, "Quorvel", runtime::px({1425, 2325, 3180, 255})},
      {card->Label2Copyright, "Todos os direitos reservados", runtime::px({915, 3900, 3735, 525})},
  };
  for (const Caption& c : captions) {
    SCOPED_TRACE(c.label->objectName().toStdString());
    EXPECT_EQ(c.label->caption(), c.text);
    EXPECT_EQ(c.label->geometry(), c.place);
  }
  EXPECT_EQ(card->Label2Autor->frameShape(), QFrame::Box);
  EXPECT_EQ(card->Label2Copyright->frameShape(), QFrame::NoFrame);
}

// A long summary scrolls; the reader can select it but not change it.
TEST_F(ScreensTest, ALongSummaryScrollsAndCannotBeChanged) {
  QString longText;
  // Eighty lines are more than the box can show at once, which gives the scroll bar a range above
  // 0.
  for (int i = 1; i <= 80; ++i) longText += QString("Linha %1 do resumo.\n").arg(i);
  book.addSummary(longText);
  showMain();
  click(openers()->LabelResumo);
  auto* resumo = form<screens::Resumo>("Resumo");
  ASSERT_TRUE(resumo);
  EXPECT_EQ(resumo->Label1Autor->caption(), QString("Resumo"));
  runtime::TextArea* box = resumo->TextResumo;
  EXPECT_EQ(box->geometry(), runtime::px({345, 390, 4305, 3180}));
  EXPECT_TRUE(box->isLocked());
  EXPECT_TRUE(box->verticalScrollBar()->isVisibleTo(box));
  // The text may be laid out after the click returns, so the range is polled for up to two seconds
  // instead of being read once.
  EXPECT_TRUE(QTest::qWaitFor([&] { return box->verticalScrollBar()->maximum() > 0; }, 2000));
  EXPECT_TRUE(box->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
  const QString before = box->Text();
  EXPECT_TRUE(before.startsWith("Linha 1 do resumo.\nLinha 2 do resumo."));
  box->setFocus();
  // Typing, Backspace and Delete are tried in turn, as each could alter the text by its own path.
  QTest::keyClicks(box, "xyz");
  QTest::keyClick(box, Qt::Key_Backspace);
  QTest::keyClick(box, Qt::Key_Delete);
  EXPECT_EQ(box->Text(), before);
  EXPECT_FALSE(box->isChanged());
  click(resumo->LabelFichaEncerra);
  EXPECT_FALSE(forms->isLoaded("Resumo"));
  EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Two card screens at the same place: the later lies on top; each "Fecha"
// closes its own screen only.
TEST_F(ScreensTest, EachFechaClosesItsOwnScreenOnly) {
  book.addSummary("Resumo do livro");
  book.addEpilogue("Epílogo do livro");
  showMain();
  click(openers()->LabelResumo);
  click(openers()->LabelPrefacio);
  auto* prefacio = form<screens::Prefacio>("Prefacio");
  ASSERT_TRUE(prefacio);
  EXPECT_EQ(prefacio->Label1Autor->caption(), QString("Epilogo"));
  EXPECT_EQ(prefacio->TextEpilogo->Text(), QString("Epílogo do livro"));
  EXPECT_EQ(prefacio->geometry(), form<screens::Resumo>("Resumo")->geometry());
  click(prefacio->LabelFichaEncerra);
  EXPECT_FALSE(forms->isLoaded("Prefacio"));
  // The lower screen must outlive the upper one; fatal, because the next line dereferences it.
  ASSERT_TRUE(forms->isLoaded("Resumo"));
  EXPECT_EQ(form<screens::Resumo>("Resumo")->TextResumo->Text(), QString("Resumo do livro"));
  EXPECT_TRUE(forms->isLoaded("eBView"));
}

// The index picture closes through its close box and opens again.
TEST_F(ScreensTest, IndexPictureClosesByItsCloseBoxAndReopens) {
  showMain();
  EXPECT_EQ(openers()->BotIndice->geometry(), runtime::px({5130, 1860, 795, 540}));
  // The second round shows that closing leaves nothing behind that would keep a new instance from
  // loading.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    click(openers()->BotIndice);
    QPointer<screens::Indice> indice = form<screens::Indice>("Indice");
    ASSERT_TRUE(indice);
    EXPECT_TRUE(indice->isVisible());
    EXPECT_EQ(indice->windowTitle(), QString("Indice"));
    EXPECT_EQ(indice->pos(), QPoint(runtime::px(3495), runtime::px(2895)));
    EXPECT_EQ(indice->size(), QSize(runtime::px(7650), runtime::px(4395)));
    EXPECT_EQ(indice->minimumSize(), indice->maximumSize());  // fixed
    EXPECT_TRUE(indice->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(indice->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(indice->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(indice->picture().size(), QSize(510, 292));
    EXPECT_EQ(indice->palette().color(QPalette::Window), QColor(Qt::black));
    // A click while the picture is open must give back the same instance, not a second one.
    click(openers()->BotIndice);
    EXPECT_EQ(form<screens::Indice>("Indice"), indice.data());
    indice->close();  // the close box
    EXPECT_FALSE(forms->isLoaded("Indice"));
    flushDeletes();
    EXPECT_TRUE(indice.isNull());
  }
  EXPECT_TRUE(forms->isLoaded("eBView"));
  EXPECT_FALSE(forms->ended());
}

}  // namespace
