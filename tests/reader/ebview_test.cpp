/*
 * Runs the reading window against a small temporary book and checks its look, its page display,
 * its moves, its notes and its error boxes. A test opens the window with openWith or openIn, acts
 * through simulated input or the recordset from rs(), then reads the bound controls. Leaving a
 * page writes its typed note, so the note tests read the book itself through storedNote rather
 * than trusting the screen. Message boxes collect in the shared scripted dialogs, which must be
 * cleared before a second step is judged on its own. The window must be open before view or rs()
 * is used, and view must not be used once the window is unloaded.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include "book/database.h"
#include "book/error.h"
#include "ebview_support.h"
#include "reader/search_panel.h"
#include "runtime/image_box.h"
#include "runtime/label.h"
#include "runtime/panel_3d.h"
#include "runtime/placement.h"
#include "runtime/services/fonts.h"
#include "runtime/text_area.h"
#include "runtime/text_box.h"
#include "runtime/units.h"

using namespace ebview_test;

namespace {

// Gives the plain tests a suite name of their own; the parameterised note tests derive from the
// same base separately, because a suite cannot mix fixture classes.
class EbViewTest : public WindowTest {};

// ---------------------------------------------------------------- layout

struct Placed {
  // The object name, which findChild looks up, so renaming a control breaks its row here.
  const char* name;
  QRect twips;  // left, top, width, height in twips, within the parent
};

// Fifteen twips make one pixel here: BotRepaginar at 11415, 3570 with sides of 300 must stand at
// pixel 761, 238 and measure 20 by 20.
TEST_F(EbViewTest, EveryControlStandsAtItsPlace) {
  openWith(fourPages());
  const Placed rows[] = {
      {"PainelEntrada", {0, -60, 11925, 8655}},     {"ImageFundo", {30, 60, 11955, 8655}},
      {"TextNomeDoc", {3120, 480, 4665, 465}},      {"TextTipoDoc", {3495, 1335, 4065, 330}},
      {"LabelNumDoc", {8685, 750, 525, 255}},       {"TextNumDoc", {9300, 750, 585, 255}},
      {"LabelTotalDoc", {9975, 750, 255, 255}},     {"LabelDispTotalDoc", {10350, 735, 615, 255}},
      {"ImageFoto", {1935, 2940, 3045, 3375}},      {"RichTextBoxDocumento", {5040, 2910, 5955, 3840}},
      {"TextValorDoc", {1770, 6435, 3210, 315}},    {"TextDataEntrada", {6060, 2595, 1695, 285}},
      {"TextDataEntrega", {9285, 2565, 1695, 285}}, {"LabelObs", {7350, 7260, 1710, 255}},
      {"TextObs", {5415, 7590, 5625, 690}},         {"DataGeral", {5010, 6825, 6000, 300}},
      {"BotRepaginar", {11415, 3570, 300, 300}},    {"BotLabelConta", {795, 600, 300, 300}},
      {"LabelAutor", {5340, 8370, 5790, 255}},      {"LabelInfo", {7770, 1530, 3690, 675}},
  };
  // Each row is checked under its own trace, so a failure names the control and not just the loop
  // line.
  for (const Placed& r : rows) {
    SCOPED_TRACE(r.name);
    auto* control = view->findChild<QWidget*>(r.name);
    ASSERT_NE(control, nullptr);
    const QWidget* expectedParent =
        QString(r.name) == "PainelEntrada" ? static_cast<QWidget*>(view) : view->frame();
    // Positions are relative to the parent, so a control with the right numbers under the wrong
    // parent would still show in the wrong place.
    EXPECT_EQ(control->parentWidget(), expectedParent);
    const QRect stored = runtime::px({r.twips.x(), r.twips.y(), r.twips.width(), r.twips.height()});
    if (QString(r.name) == "PainelEntrada") {
      // The frame has no border: it stands at its place and grows to hold
      // every control wholly.
      EXPECT_EQ(control->pos(), stored.topLeft());
      // The frame has to outgrow its stored size: ImageFundo ends at 30 + 11955 = 11985 twips
      // across, 60 more than the frame's 11925. The test therefore asks for containment, not
      // equality.
      EXPECT_TRUE(control->geometry().contains(stored));
      continue;
    }
    EXPECT_EQ(control->geometry(), stored);
  }
}

TEST_F(EbViewTest, EveryControlLiesWhollyInsideTheWindow) {
  openWith(fourPages());
  const QRect client = view->rect();
  // Only direct children are taken, because the geometry of a deeper widget is relative to its own
  // parent and could not be compared with the frame.
  for (QWidget* control : view->frame()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    SCOPED_TRACE(control->objectName().toStdString());
    // Control geometry is in frame coordinates; adding the frame's position turns it into window
    // coordinates, the ones client uses.
    const QRect inWindow = control->geometry().translated(view->frame()->pos());
    // The frame's -60 twips put 4 pixels of the background above the top.
    EXPECT_TRUE(client.contains(inWindow.adjusted(0, -view->frame()->y(), 0, 0)))
        << "at " << inWindow.x() << "," << inWindow.y() << " " << inWindow.width() << "x"
        << inWindow.height();
    EXPECT_TRUE(view->frame()->rect().contains(control->geometry()));
  }
}

TEST_F(EbViewTest, TheWindowHasItsCaptionPlaceBorderAndWhiteGround) {
  openWith(fourPages());
  EXPECT_EQ(view->objectName(), QString("eBView"));
  EXPECT_EQ(view->windowTitle(), QString("eBook do Bodrana"));
  // The stored size, grown just enough to hold the editor's commands.
  EXPECT_GE(view->width(), runtime::px(11925));
  EXPECT_GE(view->height(), runtime::px(8595));
  // The allowance of 60 twips is 4 pixels, which is what the background needs: its right edge lies
  // at 11985 twips, or 11925 + 60. The height gets 90 twips, 6 pixels.
  EXPECT_LE(view->width(), runtime::px(11925 + 60));
  EXPECT_LE(view->height(), runtime::px(8595 + 90));
  EXPECT_TRUE(view->windowFlags() & Qt::Tool);
  EXPECT_FALSE(view->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(view->windowFlags() & Qt::WindowMaximizeButtonHint);
  // Equal minimum and maximum sizes would fix the window, so a difference is what shows that it
  // can be resized.
  EXPECT_NE(view->minimumSize(), view->maximumSize()) << "the edges can be dragged";
  EXPECT_EQ(view->palette().color(QPalette::Window), QColor(Qt::white));
  // Resizing moves and sizes nothing.
  const QRect notes = view->TextObs->geometry();
  const QRect frame = view->frame()->geometry();
  // Asks for a size far below the content, and then processes events so that any layout reacting
  // to the resize has run before the geometries are compared.
  view->resize(300, 200);
  QCoreApplication::processEvents();
  EXPECT_EQ(view->TextObs->geometry(), notes);
  EXPECT_EQ(view->frame()->geometry(), frame);
}

// The expected appearance of one control. A single row type serves labels, line edits and text
// areas; the test picks the palette roles to compare from the widget's class.
struct Look {
  const char* name;
  const char* family;  // the form's font name; nullptr: the form's default font
  // Ignored, like bold, when family is null, since the default form font is then compared whole.
  double points;
  bool bold;
  // A packed colour that runtime::bgr turns into a QColor before the comparison.
  quint32 fore;
  // Only the label branch understands -1. The edit branches convert this value as it is, so a row
  // for an edit needs a real colour; 0 is black.
  int back;  // -1: transparent
  Qt::Alignment alignment;
};

TEST_F(EbViewTest, ControlsHaveTheirFontsColoursAndAlignment) {
  openWith(fourPages());
  const Look rows[] = {
      {"TextNomeDoc", "Times New Roman", 12, true, 0x00C0E0FF, 0, Qt::AlignHCenter},
      {"TextTipoDoc", "Verdana", 9.75, true, 0x00C0C0FF, 0, Qt::AlignHCenter},
      {"LabelNumDoc", "Arial", 8.25, false, 0x00FFFFC0, -1, Qt::AlignLeft},
      {"TextNumDoc", "MS Sans Serif", 8.25, true, 0x00FFFFFF, 0, Qt::AlignHCenter},
      {"LabelTotalDoc", "Arial", 9, false, 0x00FFFFC0, -1, Qt::AlignHCenter},
      {"LabelDispTotalDoc", nullptr, 0, false, 0x00FFFFFF, -1, Qt::AlignHCenter},
      {"TextValorDoc", nullptr, 0, false, 0x00FFFFFF, 0, Qt::AlignHCenter},
      {"TextDataEntrada", nullptr, 0, false, 0x00FFFFFF, 0, Qt::AlignHCenter},
      {"TextDataEntrega", nullptr, 0, false, 0x00FFFFFF, 0, Qt::AlignHCenter},
      {"LabelObs", nullptr, 0, false, 0x0080C0FF, -1, Qt::AlignHCenter},
      {"TextObs", "Arial", 8.25, false, 0x0080C0FF, 0, Qt::AlignHCenter},
      {"LabelAutor", "Arial", 8.25, false, 0x00C0FFFF, -1, Qt::AlignHCenter},
      {"LabelInfo", "Arial", 8.25, false, 0x00FFFFFF, 0, Qt::AlignHCenter},
  };
  for (const Look& r : rows) {
    SCOPED_TRACE(r.name);
    auto* control = view->findChild<QWidget*>(r.name);
    ASSERT_NE(control, nullptr);
    // Fonts are built by the same run time functions as the form's, so the test compares resolved
    // families and pixel sizes and needs no fixed pixel numbers.
    const QFont expected =
        r.family ? runtime::formFont(r.family, r.points, r.bold) : runtime::defaultFormFont();
    EXPECT_EQ(control->font().family(), expected.family());
    EXPECT_EQ(control->font().pixelSize(), expected.pixelSize());
    EXPECT_EQ(control->font().bold(), expected.bold());
    // Labels draw with the WindowText and Window roles, edits with Text and Base. The casts go by
    // Qt base class, which lets the run time's own subclasses through.
    if (auto* label = qobject_cast<QLabel*>(control)) {
      EXPECT_EQ(label->palette().color(QPalette::WindowText), runtime::bgr(r.fore));
      // A transparent label is one that does not fill its background, so its Window colour is
      // compared only when a back colour is given.
      EXPECT_EQ(label->autoFillBackground(), r.back >= 0);
      if (r.back >= 0) {
        EXPECT_EQ(label->palette().color(QPalette::Window), runtime::bgr(r.back));
      }
      // Tested as a bit, because an alignment may carry a vertical flag beside the horizontal one.
      EXPECT_TRUE(label->alignment() & r.alignment);
    } else if (auto* line = qobject_cast<QLineEdit*>(control)) {
      EXPECT_EQ(line->palette().color(QPalette::Text), runtime::bgr(r.fore));
      EXPECT_EQ(line->palette().color(QPalette::Base), runtime::bgr(r.back));
      EXPECT_TRUE(line->alignment() & r.alignment);
    } else if (auto* area = qobject_cast<QTextEdit*>(control)) {
      EXPECT_EQ(area->palette().color(QPalette::Text), runtime::bgr(r.fore));
      EXPECT_EQ(area->palette().color(QPalette::Base), runtime::bgr(r.back));
      // A text area has no single alignment property for its whole content; the default option of
      // its document is what applies to every paragraph without its own.
      EXPECT_TRUE(area->document()->defaultTextOption().alignment() & r.alignment);
    } else {
      // A row naming some other kind of widget fails here instead of passing with its colours
      // unchecked.
      ADD_FAILURE() << "unexpected kind";
    }
  }
  EXPECT_EQ(view->LabelNumDoc->caption(), QString("Pag.:"));
  EXPECT_EQ(view->LabelTotalDoc->caption(), QString("/"));
  EXPECT_EQ(view->LabelObs->caption(), QString("Notas"));
  // Matches a span of two years in the 1900s or 2000s, such as 1998-2004, without tying the test
  // to particular years.
  EXPECT_TRUE(view->LabelAutor->caption().contains(QRegularExpression("(19|20)\\d\\d-(19|20)\\d\\d")));
  EXPECT_TRUE(view->LabelAutor->caption().contains("Quorvel"));
  // The chapter, sub-chapter, number and value lines and the notes box have
  // no border; the two date boxes do and start hidden.
  EXPECT_FALSE(view->TextNomeDoc->hasFrame());
  EXPECT_FALSE(view->TextTipoDoc->hasFrame());
  EXPECT_FALSE(view->TextNumDoc->hasFrame());
  EXPECT_FALSE(view->TextValorDoc->hasFrame());
  EXPECT_EQ(view->TextObs->frameShape(), QFrame::NoFrame);
  // isHidden is true only for a widget hidden itself, not for one whose parent is merely not
  // shown.
  EXPECT_TRUE(view->TextDataEntrada->isHidden());
  EXPECT_TRUE(view->TextDataEntrega->isHidden());
}

TEST_F(EbViewTest, TheNavigationBarIsBlackWithItsCaptionOf85Characters) {
  openWith(fourPages());
  const QString caption = view->DataGeral->caption();
  // The parts add up as 2 + 34 + 18 + 29 + 2 = 85. The count is in QString characters, so each
  // accented letter counts once although it takes two bytes in UTF-8.
  EXPECT_EQ(caption.size(), 85);
  EXPECT_EQ(caption,
            QString("<<") + QString(34, ' ') + QString("Navegação no eBook") + QString(29, ' ') + ">>");
  EXPECT_EQ(reader::EbView::navigationCaption(), caption);
  EXPECT_TRUE(view->DataGeral->isVisible());
  EXPECT_EQ(view->DataGeral->palette().color(QPalette::Window), QColor(Qt::black));
  EXPECT_EQ(view->DataGeral->palette().color(QPalette::WindowText), QColor(Qt::white));
}

TEST_F(EbViewTest, TheBackgroundLiesUnderAllAndThePanelsOverAll) {
  openWith(fourPages());
  QList<QWidget*> stack;  // bottom first
  // Qt keeps child widgets in stacking order within children(), the lowest first, so the list can
  // be read as the stack. Children that are not widgets are skipped.
  for (QObject* child : view->frame()->children())
    if (auto* w = qobject_cast<QWidget*>(child)) stack << w;
  ASSERT_FALSE(stack.isEmpty());
  EXPECT_EQ(stack.first(), view->ImageFundo);
  ASSERT_NE(view->searchPanel(), nullptr);
  // The search panel must come last, or controls of the page would show through on top of it when
  // it opens.
  EXPECT_EQ(stack.last(), static_cast<QWidget*>(view->searchPanel()->SSPanelPesquisa));
  // The background is drawn stretched, with a thin single border.
  EXPECT_TRUE(view->ImageFundo->hasPicture());
  EXPECT_TRUE(view->ImageFundo->hasScaledContents());
  EXPECT_EQ(view->ImageFundo->frameShape(), QFrame::Box);
  EXPECT_EQ(view->ImageFundo->lineWidth(), 1);
  // A second restack, after other groups placed controls of their own
  // (which land under those placed before), puts them over the background.
  auto* late = new runtime::Label(view->frame(), "LateLabel", "x");
  runtime::place(late, {100, 100, 300, 300});
  // childAt passes over hidden widgets, so without this the label could not be found even after
  // the restack.
  late->show();
  // Returns the name of the topmost visible widget at a point of the frame, or an empty string
  // where there is none.
  auto at = [this](QPoint p) {
    QWidget* w = view->frame()->childAt(p);
    return w ? w->objectName() : QString();
  };
  // The label's centre also lies over the background, and before the restack the background wins
  // there. This proves that the later result comes from restack and not from the order of
  // creation.
  EXPECT_EQ(at(late->geometry().center()), QString("ImageFundo"));
  view->restack();
  EXPECT_EQ(at(late->geometry().center()), QString("LateLabel"));
}

TEST_F(EbViewTest, TheTwoImagesShowTheirArtwork) {
  openWith(fourPages());
  for (runtime::ImageBox* image : {view->BotRepaginar, view->BotLabelConta}) {
    SCOPED_TRACE(image->objectName().toStdString());
    EXPECT_TRUE(image->hasPicture());
    // The pictures are 20 pixels a side, the same as their 300 twip boxes, so they show without
    // scaling.
    EXPECT_EQ(image->image().size(), QSize(20, 20));
    // An image has no text of its own, so its accessible name is all a screen reader can announce.
    EXPECT_FALSE(image->accessibleName().isEmpty());
  }
}

// ---------------------------------------------------------------- page display

TEST_F(EbViewTest, TheFirstPageInStoredOrderShowsInEveryBoundControl) {
  openWith(fourPages());
  EXPECT_TRUE(dialogs.shown().isEmpty());
  // This chapter is stored first but sorts last in CAP, so seeing it proves that the window opens
  // in stored order.
  EXPECT_EQ(view->TextNomeDoc->Text(), QString("Zénite"));
  EXPECT_EQ(view->TextTipoDoc->Text(), QString("Secção 1"));
  EXPECT_EQ(view->TextNumDoc->Text(), QString("1"));
  EXPECT_EQ(view->TextValorDoc->Text(), QString("Valor 1"));
  EXPECT_EQ(view->TextObs->Text(), QString("nota 1"));
  EXPECT_TRUE(view->RichTextBoxDocumento->toPlainText().contains("Texto da pagina 1"));
  ASSERT_TRUE(view->ImageFoto->hasPicture());
  // fourPages makes the picture of page n 8 + n by 6 + n pixels, so page 1 gives 9 by 7. The size
  // alone tells which page's picture is shown.
  EXPECT_EQ(view->ImageFoto->image().size(), QSize(9, 7));
  EXPECT_EQ(view->ImageFoto->image().pixelColor(0, 0), QColor(Qt::red));
  EXPECT_TRUE(view->ImageFoto->hasScaledContents());
  // As the window opens, the count area and the status line are empty.
  EXPECT_EQ(view->LabelDispTotalDoc->caption(), QString());
  EXPECT_EQ(view->LabelInfo->caption(), QString());
  EXPECT_EQ(view->TotalPaginas, 0);
  // An empty index name means the stored order.
  EXPECT_EQ(rs().index(), QString());
}

TEST_F(EbViewTest, OnlyTheNotesBoxTakesTyping) {
  openWith(fourPages());
  for (runtime::TextBox* box : {view->TextNomeDoc, view->TextTipoDoc, view->TextNumDoc, view->TextValorDoc,
                                view->TextDataEntrada, view->TextDataEntrega}) {
    SCOPED_TRACE(box->objectName().toStdString());
    // The lock flag and the effect of typing are checked separately, since a flag that nothing
    // obeys would leave the text open to change.
    EXPECT_TRUE(box->isLocked());
    const QString before = box->Text();
    box->setFocus();
    QTest::keyClicks(box, "xyz");
    EXPECT_EQ(box->Text(), before);
  }
  EXPECT_TRUE(view->RichTextBoxDocumento->isLocked());
  EXPECT_TRUE(view->RichTextBoxDocumento->isReadOnly());
  EXPECT_FALSE(view->TextObs->isLocked());
  typeNote("nova");
  EXPECT_EQ(view->TextObs->Text(), QString("nova"));
}

TEST_F(EbViewTest, TextLimitsHoldForTypingAndPasting) {
  openWith(fourPages());
  // The limits of the line edits are read from their property; the notes box is a text area, so
  // its limit is proved below by pasting into it.
  EXPECT_EQ(view->TextTipoDoc->maxLength(), 2500);
  EXPECT_EQ(view->TextDataEntrada->maxLength(), 2500);
  EXPECT_EQ(view->TextDataEntrega->maxLength(), 2500);
  // The text is 500 characters over the limit, so the paste has to be cut.
  QApplication::clipboard()->setText(QString(3000, 'p'));
  // Some platforms used for tests keep no clipboard; stopping here tells that apart from a broken
  // limit.
  ASSERT_EQ(QApplication::clipboard()->text().size(), 3000) << "the platform keeps no clipboard";
  view->TextObs->setFocus();
  // Selecting everything makes the paste replace the note, so the result holds pasted characters
  // only.
  view->TextObs->selectAll();
  view->TextObs->paste();
  // The paste is shortened to its first 2500 characters, not refused as a whole.
  EXPECT_EQ(view->TextObs->Text(), QString(2500, 'p'));
  // The clipboard outlives this window, so it is emptied to keep the long text away from other
  // tests.
  QApplication::clipboard()->clear();
}

TEST_F(EbViewTest, ThePageBodyHasABorderAScrollBarAsNeededAndTheConsoleColours) {
  openWith(fourPages());
  auto* body = view->RichTextBoxDocumento;
  EXPECT_NE(body->frameShape(), QFrame::NoFrame);
  EXPECT_EQ(body->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
  EXPECT_EQ(body->palette().color(QPalette::Base), QColor(Qt::black));
  // Lightness runs from 0 to 255, so any bright text colour passes against the black ground.
  EXPECT_GT(body->palette().color(QPalette::Text).lightness(), 180);
}

// ---------------------------------------------------------------- the count

TEST_F(EbViewTest, TheCountShowsAllPagesAndEndsOnTheFirstPage) {
  openWith(fourPages());
  nextArrow();
  nextArrow();
  // The count must start away from page 1, or its return to the first page would prove nothing.
  ASSERT_EQ(npag(), QString("3"));
  EXPECT_EQ(view->LabelDispTotalDoc->caption(), QString()) << "moving does not count";
  count();
  EXPECT_EQ(view->TotalPaginas, 4);
  EXPECT_EQ(view->LabelDispTotalDoc->caption(), QString("4"));
  EXPECT_EQ(npag(), QString("1"));
  EXPECT_EQ(rs().index(), QString());
  // The figure stays on display while pages turn, because a move neither recounts nor clears it.
  nextArrow();
  EXPECT_EQ(npag(), QString("2")) << "the arrows walk the stored order";
  EXPECT_EQ(view->LabelDispTotalDoc->caption(), QString("4"));
  EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(EbViewTest, TheCountAfterASearchCountsEveryPageInStoredOrder) {
  openWith(fourPages());
  rs().setIndex("CAP");
  // Finds page 4 through the chapter index, leaving the recordset in CAP order as a search does.
  rs().seek("=", QString("Bodrana"));
  ASSERT_EQ(npag(), QString("4"));
  count();
  EXPECT_EQ(view->LabelDispTotalDoc->caption(), QString("4"));
  // In CAP order the first page would be 3, so landing on 1 shows that the count dropped the
  // index.
  EXPECT_EQ(npag(), QString("1"));
  EXPECT_EQ(rs().index(), QString());
  // Page 1 is last in CAP, where a further step would leave no page; reaching page 2 confirms the
  // stored order.
  nextArrow();
  EXPECT_EQ(npag(), QString("2"));
}

TEST_F(EbViewTest, RepaginateAfterASeekReturnsToTheStoredOrder) {
  openWith(fourPages());
  rs().setIndex("CAP");
  rs().seek("=", QString("Abertura"));
  ASSERT_EQ(npag(), QString("3"));
  nextArrow();
  ASSERT_EQ(npag(), QString("4")) << "CAP order: Abertura, Bodrana, Meio, Zénite";
  repaginate();
  EXPECT_EQ(npag(), QString("1"));
  EXPECT_EQ(rs().index(), QString());
  // Two steps are needed to tell the orders apart fully: stored order gives 1, 2, 3, while CAP
  // runs 3, 4, 2, 1.
  nextArrow();
  EXPECT_EQ(npag(), QString("2"));
  nextArrow();
  EXPECT_EQ(npag(), QString("3"));
  EXPECT_EQ(view->LabelDispTotalDoc->caption(), QString()) << "repaginate does not count";
  EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(EbViewTest, CountOnAnEmptyTableShowsZeroAndNoPage) {
  openWith({});
  EXPECT_TRUE(dialogs.shown().isEmpty());
  EXPECT_FALSE(rs().hasCurrent());
  count();
  EXPECT_EQ(view->TotalPaginas, 0);
  // A counted empty book shows 0, unlike a book not yet counted, whose caption is empty.
  EXPECT_EQ(view->LabelDispTotalDoc->caption(), QString("0"));
  EXPECT_FALSE(rs().hasCurrent());
  EXPECT_EQ(npag(), QString());
  // With no rows there is no first page to return to, and repaginating must accept that without a
  // message.
  repaginate();
  EXPECT_FALSE(rs().hasCurrent());
  EXPECT_TRUE(dialogs.shown().isEmpty());
  EXPECT_FALSE(forms->ended());
}

TEST_F(EbViewTest, ACountPastTheCounterSaysSoAndChangesNoFigure) {
  // 32,768 pages, written in one transaction.
  book.exec(
      "BEGIN;"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 32768) "
      "INSERT INTO Geral (NPag, Capitulo, NotasAutor) SELECT i, 'Capítulo ' || i, 'nota ' || i FROM n;"
      "COMMIT;");
  // Makes sure the bulk insert worked, since with fewer rows the limit would not be reached and
  // the test would fail for the wrong reason.
  ASSERT_EQ(book.rowCount("Geral"), 32768);
  openIn(book.dir());
  ASSERT_EQ(npag(), QString("1"));
  // Typed before the count so that the test also shows the note being stored when the count itself
  // is refused.
  typeNote("nota longa");
  count();
  EXPECT_TRUE(
      boxesAre(dialogs.shown(), {{reader::EbView::kCountTooLarge.arg(32768), 48, "Contagem invalida!"}}));
  // The comparison above builds its text from the same constant, so it would pass even if the
  // constant had no place for the number. This line checks that the number really appears.
  EXPECT_TRUE(dialogs.shown()[0].prompt.contains("32768"));
  // 32767 is the largest signed 16-bit value, so 32768 is the smallest count to be refused. The
  // earlier figure stays, here 0 and an empty caption.
  EXPECT_EQ(view->TotalPaginas, 0);
  EXPECT_EQ(view->LabelDispTotalDoc->caption(), QString());
  EXPECT_EQ(npag(), QString("1"));
  EXPECT_EQ(storedNote(0), QVariant(QString("nota longa")));
  EXPECT_FALSE(forms->ended());
  // One page fewer fits exactly.
  book.exec("DELETE FROM Geral WHERE NPag = 32768;");
  dialogs.clear();
  count();
  EXPECT_TRUE(dialogs.shown().isEmpty());
  EXPECT_EQ(view->TotalPaginas, 32767);
  EXPECT_EQ(view->LabelDispTotalDoc->caption(), QString("32767"));
}

// ---------------------------------------------------------------- notes

struct MoveCase {
  const char* name;
  // Points to a fixture method taking no arguments. Moves inherited from the base fixture convert
  // to this type, so they can share the table with unloadWindow.
  void (WindowTest::*move)();
  const char* pageAfter;  // "" : the window is gone
};

// GoogleTest finds this by argument lookup and prints the case name; without it a failure would
// show the raw bytes of the struct.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class EbViewNoteTest : public WindowTest, public ::testing::WithParamInterface<MoveCase> {};

// Runs once for each move. The note goes into page 2, whose neighbours both exist, so a note
// written after the move instead of before it would turn up in another page.
TEST_P(EbViewNoteTest, ATypedNoteIsStoredInItsOwnPage) {
  openWith(fourPages());
  nextArrow();
  ASSERT_EQ(npag(), QString("2"));
  // The case name makes the text different for each move.
  const QString note = QString("Lido em Maio: pagina dois ") + GetParam().name;
  typeNote(note);
  (this->*GetParam().move)();
  EXPECT_TRUE(dialogs.shown().isEmpty());
  // Positions count from 0, so position 1 is page 2.
  EXPECT_EQ(storedNote(1), QVariant(note));
  // Every other page keeps its own note.
  EXPECT_EQ(storedNote(0), QVariant(QString("nota 1")));
  EXPECT_EQ(storedNote(2), QVariant(QString("nota 3")));
  const QString after = GetParam().pageAfter;
  // After the unload view no longer points to a living window, so the checks on the controls must
  // be skipped.
  if (after.isEmpty()) return;
  EXPECT_EQ(npag(), after);
  // The notes box must show the new page's own note and not keep the typed text.
  EXPECT_EQ(view->TextObs->Text(), QString("nota %1").arg(after));
}

INSTANTIATE_TEST_SUITE_P(EveryMove, EbViewNoteTest,
                         ::testing::Values(MoveCase{"seta_seguinte", &WindowTest::nextArrow, "3"},
                                           MoveCase{"seta_anterior", &WindowTest::previousArrow, "1"},
                                           MoveCase{"contagem", &WindowTest::count, "1"},
                                           MoveCase{"repaginar", &WindowTest::repaginate, "1"},
                                           MoveCase{"fecho_da_janela", &WindowTest::unloadWindow, ""}),
                         [](const ::testing::TestParamInfo<MoveCase>& info) {
                           // The name becomes part of the test's name, so it must be unique and
                           // hold only ASCII letters, digits and underscores, as in seta_seguinte.
                           return std::string(info.param.name);
                         });

TEST_F(EbViewTest, TheCloseBoxStoresTheNoteAndRunsTheUnloadHandler) {
  openWith(fourPages());
  int unloads = 0;
  // The handler refers to a local counter, which stays valid because the window closes before the
  // test returns.
  view->unloadHandler = [&unloads](int&) { ++unloads; };
  typeNote("fecho");
  view->close();
  // Exactly one call is expected: closing the widget and unloading the form must not each run the
  // handler.
  EXPECT_EQ(unloads, 1);
  EXPECT_FALSE(forms->isLoaded("eBView"));
  EXPECT_EQ(storedNote(0), QVariant(QString("fecho")));
}

TEST_F(EbViewTest, AnUnloadHandlerThatCancelsKeepsTheWindow) {
  openWith(fourPages());
  // Any value other than the initial one is the handler's way to refuse; here 1 makes unload
  // return false and leaves the form loaded.
  view->unloadHandler = [](int& cancel) { cancel = 1; };
  EXPECT_FALSE(forms->unload("eBView"));
  EXPECT_TRUE(forms->isLoaded("eBView"));
  // Removes the refusal so that nothing cancels the closing of the window at the end of the test.
  view->unloadHandler = nullptr;
}

TEST_F(EbViewTest, APressOnTheNavigationBarPutsTheFocusInTheNotes) {
  openWith(fourPages());
  view->activateWindow();
  // A widget has keyboard focus only in the active window, so every focus check below depends on
  // this wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(view));
  // The focus is first put elsewhere, and checked, so that finding it in the notes later can only
  // come from the press.
  view->TextValorDoc->setFocus();
  ASSERT_FALSE(view->TextObs->hasFocus());
  // On the caption, between the arrows.
  const QPoint onCaption = view->DataGeral->rect().center();
  // Sent to the native window and not to the bar, so that Qt picks the receiving widget by
  // position as it does for a real mouse.
  QTest::mousePress(view->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                    view->DataGeral->mapTo(view, onCaption));
  QTest::mouseRelease(view->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      view->DataGeral->mapTo(view, onCaption));
  QCoreApplication::processEvents();
  EXPECT_TRUE(view->TextObs->hasFocus());
}

// The arrows belong to the navigation bar: a press on any of them puts the
// focus in the notes box as well, and the arrow still moves the page.
TEST_F(EbViewTest, APressOnAnArrowPutsTheFocusInTheNotesAndMoves) {
  struct ArrowCase {
    const char* name;
    // A getter of the bar, called on the window's own DataGeral inside the loop, since the buttons
    // exist only once the window is open.
    QToolButton* (runtime::DataControl::*arrow)() const;
    const char* pageAfter;  // from page 2
  } const cases[] = {
      {"first", &runtime::DataControl::firstButton, "1"},
      {"previous", &runtime::DataControl::previousButton, "1"},
      {"next", &runtime::DataControl::nextButton, "3"},
      {"last", &runtime::DataControl::lastButton, "4"},
  };
  openWith(fourPages());
  view->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(view));
  for (const ArrowCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case ends on a different page, so the recordset is put back on page 2 directly, without
    // using the arrows under test.
    rs().moveFirst();
    rs().moveNext();
    ASSERT_EQ(npag(), QString("2"));
    view->TextValorDoc->setFocus();
    ASSERT_FALSE(view->TextObs->hasFocus());
    click((view->DataGeral->*c.arrow)());
    EXPECT_TRUE(view->TextObs->hasFocus());
    // The move must survive the change of focus: from page 2, first and previous give 1, next
    // gives 3 and last gives 4.
    EXPECT_EQ(npag(), QString(c.pageAfter));
  }
  EXPECT_TRUE(dialogs.shown().isEmpty());
}

// ---------------------------------------------------------------- the ends

TEST_F(EbViewTest, SteppingPastEitherEndLeavesNoPageAndDisablesThatArrow) {
  openWith(fourPages());
  click(view->DataGeral->lastButton());
  ASSERT_EQ(npag(), QString("4"));
  // A step from page 4 is allowed and goes beyond the last record, leaving the recordset at its
  // end with no current page.
  nextArrow();
  EXPECT_FALSE(rs().hasCurrent());
  EXPECT_TRUE(rs().eof());
  EXPECT_FALSE(view->DataGeral->nextButton()->isEnabled());
  // The opposite arrow stays enabled, so the reader can come back from beyond the end.
  EXPECT_TRUE(view->DataGeral->previousButton()->isEnabled());
  EXPECT_EQ(npag(), QString());
  // Starts the second half from beyond the end, which also shows that the first arrow recovers a
  // page from there.
  click(view->DataGeral->firstButton());
  ASSERT_EQ(npag(), QString("1"));
  previousArrow();
  EXPECT_FALSE(rs().hasCurrent());
  // The same rule mirrored: before the first record, only the way forward stays open.
  EXPECT_TRUE(rs().bof());
  EXPECT_FALSE(view->DataGeral->previousButton()->isEnabled());
  EXPECT_TRUE(view->DataGeral->nextButton()->isEnabled());
  EXPECT_TRUE(dialogs.shown().isEmpty());
}

// ---------------------------------------------------------------- no book

TEST_F(EbViewTest, AMissingBookIsReportedAndTheWindowOpensWithNoPage) {
  QTemporaryDir empty;
  // Holds the engine's own text for a missing book, fetched in advance so that the test does not
  // fix the wording.
  QString engineMessage;
  {
    const QString here = QDir::currentPath();
    // The book is opened by a relative name, so the current folder decides which file is meant. It
    // is put back below, before the window is opened.
    QDir::setCurrent(empty.path());
    try {
      book::Database::open("eBook.bkd");
    } catch (const book::Error& e) {
      engineMessage = e.description();
    }
    QDir::setCurrent(here);
  }
  // If the open had succeeded, the message would still be empty and the comparisons below would
  // mean nothing.
  ASSERT_FALSE(engineMessage.isEmpty());
  openIn(empty.path());
  EXPECT_TRUE(boxesAre(dialogs.shown(), {{engineMessage, 48, QString()}}));
  EXPECT_TRUE(view->isVisible());
  EXPECT_FALSE(view->DataGeral->isOpen());
  EXPECT_EQ(npag(), QString());
  EXPECT_EQ(view->TextObs->Text(), QString());
  EXPECT_TRUE(view->TextObs->isReadOnly()) << "no page, no note";
  // With no book open there is no record to step to, so the arrow must not invite a press.
  EXPECT_FALSE(view->DataGeral->nextButton()->isEnabled());

  // Removes the box shown on opening, so that the next checks see only what the count reports.
  dialogs.clear();
  count();
  ASSERT_EQ(dialogs.shown().size(), 1);
  // Only the beginning is compared, because the cause that follows comes from below the window.
  EXPECT_TRUE(dialogs.shown()[0].prompt.startsWith("Não foi possível contar as páginas do eBook: "));
  EXPECT_EQ(dialogs.shown()[0].buttons, 48);
  EXPECT_EQ(dialogs.shown()[0].title, QString("Contagem invalida!"));
  EXPECT_EQ(view->TotalPaginas, 0);
  // A failed count leaves the caption empty; showing 0 would claim a counted book without pages.
  EXPECT_EQ(view->LabelDispTotalDoc->caption(), QString());

  dialogs.clear();
  repaginate();
  // Here the whole text is known: the window's own words followed by the same engine message as on
  // opening.
  EXPECT_TRUE(boxesAre(dialogs.shown(), {{"Não foi possível repaginar o eBook: " + engineMessage, 48,
                                          "Repaginação invalida!"}}));
  // The failures are reported only; neither the program nor the window ends because of them.
  EXPECT_FALSE(forms->ended());
  EXPECT_TRUE(forms->isLoaded("eBView"));
}

// ---------------------------------------------------------------- tips

TEST_F(EbViewTest, ThePictureAndThePageBodyLeaveTheStatusLineAsItWas) {
  openWith(fourPages());
  // Moves the pointer through the native window to the centre of a control, and processes events
  // so that the tip has been shown before the caption is read.
  auto hover = [this](QWidget* control) {
    QTest::mouseMove(view->windowHandle(), control->mapTo(view, control->rect().center()));
    QCoreApplication::processEvents();
  };
  hover(view->BotLabelConta);
  EXPECT_EQ(view->LabelInfo->caption(), QString("Total de páginas"));
  hover(view->ImageFoto);
  // The picture has no tip, so the previous one stays. Starting from an empty line would not show
  // the difference between keeping the text and clearing it.
  EXPECT_EQ(view->LabelInfo->caption(), QString("Total de páginas"));
  hover(view->BotRepaginar);
  EXPECT_EQ(view->LabelInfo->caption(), QString("Repaginar"));
  hover(view->RichTextBoxDocumento);
  // A second tip is set before this check, so the line is seen to keep its latest text and not the
  // first one.
  EXPECT_EQ(view->LabelInfo->caption(), QString("Repaginar"));
  hover(view->TextObs);
  const QString notesTip = "Notas do Autor e do Leitor. Para gravar carregue nas setas de navegação do eBook";
  EXPECT_EQ(view->LabelInfo->caption(), notesTip);
  // The longest tip wraps inside the line, which keeps its size.
  EXPECT_EQ(view->LabelInfo->geometry(), runtime::px({7770, 1530, 3690, 675}));
  EXPECT_TRUE(view->LabelInfo->wordWrap());
  // Clicking the picture changes nothing either.
  click(view->ImageFoto);
  EXPECT_EQ(view->LabelInfo->caption(), notesTip);
  // A click on the picture must not act as a move either, so the first page is still shown.
  EXPECT_EQ(npag(), QString("1"));
}

}  // namespace
