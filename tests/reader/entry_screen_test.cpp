/*
 * Opens the entry form by name through the form run time, checks how it is drawn, then leaves it
 * by each label and by the close box. Tests that need a book start from startEntry(), which writes
 * the pages, starts the run time in that folder and shows the form; the test without a book does
 * the last two steps itself. Results are read from forms (which forms are loaded, whether the
 * program ended) and from dialogs (the boxes shown).
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include "ebview_support.h"

#include "reader/entry_screen.h"
#include "runtime/label.h"
#include "runtime/services/fonts.h"
#include "runtime/text_box.h"
#include "runtime/units.h"

using namespace ebview_test;

namespace {

class EntryScreenTest : public WindowTest {
 protected:
  reader::EntryScreen* startEntry() {
    // The pages go into the book before startIn() gets its folder, so the run time starts on a
    // filled book; ids keeps the order of fourPages().
    for (const PageRow& p : fourPages()) ids << book.addPage(p);
    startIn(book.dir());
    // The cast is unchecked: the name has to be the one under which the run time makes an
    // EntryScreen.
    auto* entry = static_cast<reader::EntryScreen*>(forms->show(QStringLiteral("PainelEntrada")));
    // An ASSERT can't stand here, because it returns without a value and this function returns a
    // pointer. A window that isn't exposed is therefore recorded as a failure and the test goes
    // on.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(entry));
    return entry;
  }
};

TEST_F(EntryScreenTest, FormHasItsCaptionPlaceFixedBorderAndPicture) {
  reader::EntryScreen* entry = startEntry();
  EXPECT_EQ(entry->objectName(), QString("PainelEntrada"));
  EXPECT_EQ(entry->windowTitle(), QString("eBook - Obra:  Bodrana - Escritora Cotrena    "));
  EXPECT_EQ(entry->size(), QSize(runtime::px(6375), runtime::px(7140)));
  EXPECT_EQ(entry->pos(), QPoint(runtime::px(2565), runtime::px(1365)));
  EXPECT_EQ(entry->minimumSize(), entry->maximumSize()) << "the border lets no one resize it";
  EXPECT_TRUE(entry->windowFlags() & Qt::Tool);
  EXPECT_TRUE(entry->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(entry->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(entry->windowFlags() & Qt::WindowMaximizeButtonHint);
  // Stops the test here, since the pixel comparison below needs a real picture.
  ASSERT_FALSE(entry->picture().isNull());
  EXPECT_EQ(entry->picture().size(), QSize(427, 478));
  // Drawn unscaled from the top left: the window's pixels are the picture's.
  const QImage shown = entry->grab().toImage();
  const QImage art = entry->picture().toImage();
  const QPoint probe(5, 5);  // under no label
  EXPECT_EQ(shown.pixelColor(probe), art.pixelColor(probe));
}

TEST_F(EntryScreenTest, LabelsStandTransparentAndCentredAtTheirPlaces) {
  reader::EntryScreen* entry = startEntry();
  struct Row {
    runtime::Label* label;
    const char* name;
    QString caption;  // empty: checked by pattern
    QRect place;
    quint32 color;
    QFont font;
  } rows[] = {
      {entry->Label4, "Label4", "Bodrana", runtime::px({2355, 3240, 1905, 435}), 0x00C0E0FF,
       runtime::formFont("VictorianD", 15.75)},
      {entry->Label2, "Label2", "Iniciar", runtime::px({4155, 2940, 795, 930}), 0x00C0FFFF,
       runtime::defaultFormFont()},
      {entry->Label3, "Label3", "Sair", runtime::px({4815, 6105, 795, 840}), 0x00C0FFFF,
       runtime::defaultFormFont()},
      {entry->Label1, "Label1", QString(), runtime::px({360, 6840, 4695, 255}), 0x00C0FFFF,
       runtime::formFont("Small Fonts", 6.75)},
  };
  for (const Row& r : rows) {
    // All rows fail at the same source lines, so the trace tells which label was wrong.
    SCOPED_TRACE(r.name);
    ASSERT_NE(r.label, nullptr);
    EXPECT_EQ(r.label->objectName(), QString(r.name));
    EXPECT_EQ(r.label->parentWidget(), static_cast<QWidget*>(entry));
    if (!r.caption.isEmpty()) {
      EXPECT_EQ(r.label->caption(), r.caption);
    }
    EXPECT_EQ(r.label->geometry(), r.place);
    EXPECT_FALSE(r.label->autoFillBackground()) << "transparent";
    // Tests the horizontal bit only; the vertical alignment is left open.
    EXPECT_TRUE(r.label->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(r.label->palette().color(QPalette::WindowText), runtime::bgr(r.color));
    // family() gives the family asked for, not the one the system substitutes, so this holds on
    // machines without the font.
    EXPECT_EQ(r.label->font().family(), r.font.family());
    EXPECT_EQ(r.label->font().pixelSize(), r.font.pixelSize());
    EXPECT_TRUE(r.label->isVisible());
  }
  // The credit line names the production group and the developer with a
  // year range.
  const QString credit = entry->Label1->caption();
  // Both years need four digits and a bare hyphen: "1998-2003" matches, "1998 - 2003" and
  // "1998-03" don't.
  EXPECT_TRUE(credit.contains(QRegularExpression("\\b(19|20)\\d\\d-(19|20)\\d\\d\\b")))
      << credit.toStdString();
  EXPECT_TRUE(credit.contains("Produção")) << credit.toStdString();
  EXPECT_TRUE(credit.contains("desenvolvido por")) << credit.toStdString();
}

TEST_F(EntryScreenTest, IniciarUnloadsTheEntryAndShowsTheFirstPage) {
  reader::EntryScreen* entry = startEntry();
  // Taken before the click, because a QPointer turns null by itself when its object is destroyed;
  // entry must not be used after that.
  QPointer<reader::EntryScreen> alive(entry);
  click(entry->Label2);
  // Deferred deletions have to run before the pointer is checked.
  flushDeletes();
  EXPECT_TRUE(alive.isNull());
  EXPECT_FALSE(forms->ended());
  EXPECT_EQ(forms->loadedForms(), QStringList({"eBView"}));
  // view is the fixture's pointer, set here because the click opened the window, not the test.
  view = static_cast<reader::EbView*>(forms->find("eBView"));
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->isVisible());
  EXPECT_EQ(view->windowTitle(), QString("eBook do Bodrana"));
  EXPECT_EQ(npag(), QString("1"));
  EXPECT_EQ(view->TextNomeDoc->Text(), QString("Zénite"));
  EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(EntryScreenTest, SairEndsTheProgram) {
  reader::EntryScreen* entry = startEntry();
  click(entry->Label3);
  EXPECT_TRUE(forms->ended());
  EXPECT_TRUE(forms->loadedForms().isEmpty());
  EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(EntryScreenTest, TheCloseBoxEndsTheProgram) {
  reader::EntryScreen* entry = startEntry();
  // close() sends the same close event as the title bar's box.
  entry->close();
  EXPECT_TRUE(forms->ended());
  EXPECT_TRUE(forms->loadedForms().isEmpty());
}

// "Iniciar" in a folder without a book: the main window opens with no
// page after the data control's box, and the program keeps running.
TEST_F(EntryScreenTest, IniciarWithoutABookOpensTheWindowWithNoPage) {
  QTemporaryDir empty;
  startIn(empty.path());
  auto* entry = static_cast<reader::EntryScreen*>(forms->show(QStringLiteral("PainelEntrada")));
  click(entry->Label2);
  flushDeletes();
  EXPECT_FALSE(forms->ended());
  // Stops unless the window is loaded, as view is dereferenced below without a null check.
  ASSERT_EQ(forms->loadedForms(), QStringList({"eBView"}));
  view = static_cast<reader::EbView*>(forms->find("eBView"));
  EXPECT_FALSE(view->DataGeral->isOpen());
  ASSERT_EQ(dialogs.shown().size(), 1);
  EXPECT_EQ(dialogs.shown()[0].buttons, 48);
}

}  // namespace
