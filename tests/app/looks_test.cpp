// What the reader sees, as drawn: texts fit their stored rectangles with the
// real fonts, colours read from grabs of the widgets, screen-reader names,
// and a picture of every screen written into the build folder.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include "app/program.h"
#include "app_support.h"
#include "book/recordset.h"
#include "reader/ebview.h"
#include "reader/search_panel.h"
#include "runtime/command_3d.h"
#include "runtime/data_control.h"
#include "runtime/forms.h"
#include "runtime/label.h"
#include "runtime/list_box.h"
#include "runtime/option_button.h"
#include "runtime/panel_3d.h"
#include "runtime/text_area.h"
#include "runtime/text_box.h"
#include "screens/ficha_autor.h"

namespace app_test {
namespace {

// Every test calls openSample first, so each one works on its own fresh copy of the sample book
// and may change it freely. Forms then come from show, which hands them over once they are exposed
// and their pending events are handled, because sizes and grabs mean little before that. Two
// helpers do the measuring: misfit compares one control's font metrics with its inner size and
// returns a fault text, and census reduces a grab to pixel counts that the tests hold against
// loose limits. The parameterised tests run once for each form name in kForms, the others once.
const QString kPictures = QStringLiteral(EBOOK_BINARY_DIR "/screens");

// The program in a folder holding a copy of the sample book.
class LooksTest : public ProgramTest {
 protected:
  void openSample() {
    const QString target = book.dir() + QStringLiteral("/eBook.bkd");
    // QFile::copy refuses to overwrite, so an existing book has to go first.
    QFile::remove(target);
    ASSERT_TRUE(QFile::copy(QStringLiteral(EBOOK_BINARY_DIR "/sample/eBook.bkd"), target));
    // QFile::copy also copies the permissions; without this a read-only sample would give a book
    // the program cannot write.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    QFile::link(QStringLiteral(EBOOK_BINARY_DIR "/sample/musicas"), book.dir() + QStringLiteral("/musicas"));
    openIn(book.dir());
  }
  // Uses EXPECT because ASSERT cannot stand in a function that returns a value. A form that fails
  // to show is recorded here and still returned as null, so callers check the pointer.
  QWidget* show(const QString& name) {
    QWidget* form = program->forms().show(name);
    EXPECT_NE(form, nullptr) << name.toStdString();
    if (form) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    QCoreApplication::processEvents();
    return form;
  }
  // The ".png" suffix selects the format, and a picture of the same name from an earlier run is
  // replaced.
  static void picture(QWidget* widget, const QString& name) {
    QDir().mkpath(kPictures);
    QCoreApplication::processEvents();
    EXPECT_TRUE(widget->grab().save(kPictures + "/" + name + ".png")) << name.toStdString();
  }
};

// ---------------------------------------------------------------- fit

QString describe(const QWidget* w) { return w->window()->objectName() + "/" + w->objectName(); }

// Checks one control; returns what does not fit, or an empty text.
QString misfit(QWidget* w) {
  // The widget's own font decides every measure below except the data control's, whose caption
  // label may have another.
  const QFontMetrics fm(w->font());
  if (auto* label = qobject_cast<runtime::Label*>(w)) {
    const QString text = label->caption();
    if (text.trimmed().isEmpty()) return {};
    const QRect box = label->contentsRect();
    // Wrapping breaks between words only, so a single word wider than the label would spill over
    // its side. The height check below would not notice that, hence the separate pass.
    for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
      if (fm.horizontalAdvance(word) > box.width())
        return QStringLiteral("the word \"%1\" is %2 px wide in a %3 px label")
            .arg(word)
            .arg(fm.horizontalAdvance(word))
            .arg(box.width());
    // The label's own alignment and wrapping go into the measurement, so lines break as they do
    // when drawn. With 14 px lines and no leading, a text wrapping to three lines needs 42 px and
    // fails in a 30 px label, while two lines need 28 and fit.
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    const QRect needed = fm.boundingRect(box, flags, text);
    if (needed.height() > box.height())
      return QStringLiteral("\"%1\" needs %2 px of height, the label has %3")
          .arg(text)
          .arg(needed.height())
          .arg(box.height());
    return {};
  }
  if (auto* option = qobject_cast<runtime::OptionButton*>(w)) {
    // The size hint's width takes in the round mark and its gap as well as the caption; the height
    // is judged by the font alone.
    if (option->sizeHint().width() > option->width() || fm.height() > option->height())
      return QStringLiteral("\"%1\" needs %2x%3 px, the option has %4x%5")
          .arg(option->text())
          .arg(option->sizeHint().width())
          .arg(fm.height())
          .arg(option->width())
          .arg(option->height());
    return {};
  }
  if (auto* box = qobject_cast<runtime::TextBox*>(w)) {
    const QString text = box->Text();
    if (text.isEmpty()) return {};
    // Counted on both sides: a 50 px text 14 px high needs 58x20 px in a framed box (50 + 4 + 4,
    // 14 + 2 + 4) and 54x16 px without a frame.
    const int frame = box->hasFrame() ? 2 : 0;
    // QLineEdit keeps 2 px beside the text and 1 px above and below it.
    if (fm.horizontalAdvance(text) + 4 + 2 * frame > box->width() ||
        fm.height() + 2 + 2 * frame > box->height())
      return QStringLiteral("\"%1\" needs %2x%3 px, the box has %4x%5")
          .arg(text)
          .arg(fm.horizontalAdvance(text) + 4 + 2 * frame)
          .arg(fm.height() + 2 + 2 * frame)
          .arg(box->width())
          .arg(box->height());
    return {};
  }
  if (auto* area = qobject_cast<runtime::TextArea*>(w)) {
    // The viewport leaves out the frame and any scroll bar, so this is the width the text really
    // gets. Only single words are held against it, since longer lines can wrap.
    const int width = area->viewport()->width();
    for (const QString& line : area->Text().split('\n'))
      for (const QString& word : line.split(' ', Qt::SkipEmptyParts))
        if (fm.horizontalAdvance(word) > width)
          return QStringLiteral("the word \"%1\" is wider than the box").arg(word);
    if (area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) {
      // No scroll bar: the text area shows whole lines only.
      QTextBlock block = area->document()->firstBlock();
      // Even an empty document has one block, and its first line gives the line height once laid
      // out. The layout's height is fractional, so it is rounded before the whole-number division.
      const int line = qRound(block.layout()->lineAt(0).height());
      // The test for zero comes first because it guards the remainder. A 60 px viewport with 15 px
      // lines passes; 64 px would leave 4 px of a cut line and fails.
      if (line <= 0 || area->viewport()->height() % line != 0)
        return QStringLiteral("the text area is %1 px high, not a whole number of %2 px lines")
            .arg(area->viewport()->height())
            .arg(line);
    }
    return {};
  }
  if (auto* panel = qobject_cast<runtime::Panel3D*>(w)) {
    if (fm.horizontalAdvance(panel->caption()) > panel->contentsRect().width())
      return QStringLiteral("the caption \"%1\" is wider than the panel").arg(panel->caption());
    return {};
  }
  if (auto* data = qobject_cast<runtime::DataControl*>(w)) {
    const QLabel* caption = nullptr;
    // Direct children only, so labels nested deeper are not mistaken for the caption; with
    // several, the last one counts.
    for (QLabel* l : data->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) caption = l;
    // isVisible is also false when a parent is hidden, so a control in a hidden group passes
    // unmeasured.
    if (!caption || !data->isVisible()) return {};
    const int width = caption->width();
    if (QFontMetrics(caption->font()).horizontalAdvance(data->caption()) > width)
      return QStringLiteral("the caption is %1 px wide between arrows %2 px apart")
          .arg(QFontMetrics(caption->font()).horizontalAdvance(data->caption()))
          .arg(width);
    return {};
  }
  if (auto* list = qobject_cast<runtime::ListBox*>(w)) {
    if (list->count() == 0) return {};
    const int width = list->viewport()->width();
    // The 4 px stand for the space beside an entry's text.
    for (int i = 0; i < list->count(); ++i)
      if (fm.horizontalAdvance(list->item(i)->text()) + 4 > width)
        return QStringLiteral("the entry \"%1\" is wider than the list").arg(list->item(i)->text());
    const int row = list->visualItemRect(list->item(0)).height();
    // Exactly two rows: 17 px entries call for a viewport of 34 px, neither more nor less.
    if (row <= 0 || list->viewport()->height() != 2 * row)
      return QStringLiteral("the list shows %1 px of %2 px entries, not two whole entries")
          .arg(list->viewport()->height())
          .arg(row);
    return {};
  }
  // Controls of other types pass without being measured.
  return {};
}

// Both parameterised tests share this fixture, so the eight form names give sixteen tests.
class TextsFit : public LooksTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TextsFit, EveryTextFitsItsStoredRectangle) {
  openSample();
  QWidget* form = show(QString::fromLatin1(GetParam()));
  ASSERT_NE(form, nullptr);
  // The editor's and the search's controls are checked as they show.
  if (form == view) {
    view->findChild<QWidget*>("cmdAdd")->show();
  }
  int checked = 0;
  for (QWidget* w : form->findChildren<QWidget*>()) {
    // Qt names its own inner widgets with "qt_", such as a scroll area's viewport; they and
    // unnamed children are not the form's controls.
    if (w->objectName().isEmpty() || w->objectName().startsWith("qt_")) continue;
    ++checked;
    const QString fault = misfit(w);
    // EXPECT rather than ASSERT, so one run lists every misfit of the form.
    EXPECT_TRUE(fault.isEmpty()) << describe(w).toStdString() << ": " << fault.toStdString();
  }
  // Guards against passing because nothing was measured; Indice alone may have no named controls.
  if (form->objectName() != "Indice") {
    EXPECT_GT(checked, 0);
  }
}

// Each name is looked up as a form and also becomes the test's suffix, so it must be unique and
// hold only letters, digits or underscores.
const char* const kForms[] = {"PainelEntrada", "eBView", "FichaAutor",        "Resumo",
                              "Prefacio",      "Indice", "ActivaKOVImusicas", "Despedida"};
INSTANTIATE_TEST_SUITE_P(EveryForm, TextsFit, ::testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param); });

// ---------------------------------------------------------------- pixels

struct Census {
  // The counts overlap: one pixel can be both near the ink and light, so they do not add up to
  // total.
  int total = 0, black = 0, near = 0, light = 0;
};

// The sum of the three channel differences, from 0 for equal colours to 765 between black and
// white.
int distance(QRgb a, QColor b) {
  return std::abs(qRed(a) - b.red()) + std::abs(qGreen(a) - b.green()) + std::abs(qBlue(a) - b.blue());
}

// The pixels of w as drawn (of the part inside area, when given).
Census census(QWidget* w, QColor ink, QRect area = QRect()) {
  // A size of (-1, -1) makes grab take the whole widget. RGB32 drops transparency, so each pixel
  // is read as a plain colour.
  const QImage image = w->grab(area.isValid() ? area : QRect(QPoint(0, 0), QSize(-1, -1)))
                           .toImage()
                           .convertToFormat(QImage::Format_RGB32);
  Census c;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      ++c.total;
      if (qRed(p) + qGreen(p) + qBlue(p) < 30) ++c.black;
      // The limit lies just under the 63 that separate C0FFFF from both C0FFC0 and white (255 -
      // 192 in one channel), so fully inked pixels of those colours are not taken for each other.
      if (distance(p, ink) < 60) ++c.near;
      if (qGray(p) > 200) ++c.light;
    }
  return c;
}

TEST_F(LooksTest, SearchOptionsAreLightCyanOnBlackAsDrawn) {
  openSample();
  click(view->searchPanel()->LabelPesquisa);
  for (QWidget* option : {static_cast<QWidget*>(view->searchPanel()->OptionNumPag),
                          static_cast<QWidget*>(view->searchPanel()->OptionCapitulo),
                          static_cast<QWidget*>(view->searchPanel()->OptionSubCapitulo)}) {
    SCOPED_TRACE(option->objectName().toStdString());
    // The round mark, left of the caption, is a white well of its own; the
    // rest of the option is the face and the caption.
    QStyleOptionButton opt;
    // Gives the style the option's real size and state, so the mark is located where it is drawn.
    opt.initFrom(option);
    const QRect mark = option->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, option);
    // QRect::right() is the last column inside, hence the + 1. A mark ending at column 12 in a 100
    // px option leaves a face starting at 13 and 87 px wide.
    const QRect face(mark.right() + 1, 0, option->width() - mark.right() - 1, option->height());
    const Census c = census(option, QColor(0xC0, 0xFF, 0xFF), face);
    EXPECT_GT(c.black * 10, c.total * 6) << "the option's face is black";
    EXPECT_GT(c.near, 3) << "its text is drawn in &H00FFFFC0&";
    // Light cyan has a grey value of 233, so the text itself counts as light. Subtracting near
    // leaves other bright pixels, which must stay under a twentieth of the face.
    EXPECT_LT(c.light - c.near, c.total / 20) << "no light face behind it";
    const Census well = census(option, Qt::white, mark);
    EXPECT_GT(well.light * 3, well.total) << "the round mark is seen on the black face";
  }
}

TEST_F(LooksTest, ADisabledArrowLooksDimmedAndAnEnabledOneBright) {
  openSample();
  click(view->DataGeral->lastButton());
  click(view->DataGeral->nextButton());  // one step past the last page
  // The states are asserted before the grabs, since the colours would prove nothing if the arrows
  // were not disabled and enabled as supposed.
  ASSERT_FALSE(view->DataGeral->nextButton()->isEnabled());
  ASSERT_TRUE(view->DataGeral->firstButton()->isEnabled());
  const Census off = census(view->DataGeral->nextButton(), Qt::white);
  const Census on = census(view->DataGeral->previousButton(), Qt::white);
  EXPECT_EQ(off.light, 0) << "no bright pixel on a disabled arrow";
  EXPECT_GT(on.light, 10) << "an enabled arrow is drawn white";
}

TEST_F(LooksTest, CardScreenTextsAreDrawnInTheirStoredColours) {
  openSample();
  auto* card = qobject_cast<screens::FichaAutor*>(show("FichaAutor"));
  ASSERT_NE(card, nullptr);
  // Smoothed letters have few pixels of full ink, so a handful near the stored colour is enough.
  EXPECT_GT(census(card->Label1Autor, QColor(0xC0, 0xFF, 0xFF)).near, 8);
  EXPECT_GT(census(card->Label2Autor, QColor(0xC0, 0xFF, 0xC0)).near, 8);
  EXPECT_GT(census(card->Label1, QColor(0xFF, 0xE0, 0xC0)).near, 8);
  EXPECT_GT(census(card->LabelFichaEncerra, QColor(0x80, 0x80, 0x80)).near, 8);
  QWidget* summary = show("Resumo");
  ASSERT_NE(summary, nullptr);
  const Census text = census(summary->findChild<QWidget*>("TextResumo"), QColor(0xC0, 0xFF, 0xC0));
  EXPECT_GT(text.near, 20);
  EXPECT_GT(text.black * 2, text.total);
}

TEST_F(LooksTest, TheLockedChapterLineShowsNoSelectionOnceTheSearchPanelCloses) {
  openSample();
  click(view->searchPanel()->LabelPesquisa);
  // When the focused widget is hidden, Qt moves the focus on as the Tab key would, and a line edit
  // reached that way selects its whole text. Focusing an option first brings that about.
  view->searchPanel()->OptionNumPag->setFocus();
  click(view->searchPanel()->BotFechaPesquisa);
  for (runtime::TextBox* box : {view->TextNomeDoc, view->TextTipoDoc, view->TextNumDoc, view->TextValorDoc})
    EXPECT_FALSE(box->hasSelectedText()) << box->objectName().toStdString();
}

TEST_F(LooksTest, BeyondItsStoredSizeTheWindowIsBlack) {
  openSample();
  const QRect frame = view->frame()->geometry();
  // The added margins are twice the offsets read below, so the two pixels lie in the middle of the
  // new strips: a frame ending at x = 639 gives a width of 839 and a reading at 739.
  view->resize(frame.right() + 200, frame.bottom() + 150);
  QCoreApplication::processEvents();
  EXPECT_EQ(view->frame()->geometry(), frame) << "resizing moves nothing";
  const QImage image = view->grab().toImage();
  EXPECT_EQ(QColor(image.pixel(frame.right() + 100, 100)), QColor(Qt::black));
  EXPECT_EQ(QColor(image.pixel(100, frame.bottom() + 75)), QColor(Qt::black));
}

TEST_F(LooksTest, TheNoteBoxScrollsByWholeLines) {
  openSample();
  runtime::TextArea* notes = view->TextObs;
  notes->setFocus();
  // The first typed letter replaces the selection, so the line count starts from one whatever note
  // the page holds.
  notes->selectAll();
  QTest::keyClicks(notes, QStringLiteral("um"));
  for (const char* line : {"dois", "tres", "quatro", "cinco", "seis"}) {
    QTest::keyClick(notes, Qt::Key_Return);
    QTest::keyClicks(notes, QString::fromLatin1(line));
    QCoreApplication::processEvents();
    const QTextBlock first = notes->document()->firstBlock();
    const int height = qRound(first.layout()->lineAt(0).height());
    // With 15 px lines the values 0, 15 and 30 pass, while 22 would mean a line cut at the top
    // edge.
    EXPECT_EQ(notes->verticalScrollBar()->value() % height, 0) << "after the line " << line;
  }
  // Zero is a multiple of any height, so without this a box that never scrolled would pass the
  // loop.
  EXPECT_GT(notes->verticalScrollBar()->value(), 0);
  picture(view->TextObs, QStringLiteral("notas_seis_linhas"));
}

// ---------------------------------------------------------------- names

QString readName(QWidget* w) {
  // Qt keeps the interface in its own cache, so it is not deleted here. A widget without one reads
  // as an empty name, which fails the callers' checks.
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
  return face ? face->text(QAccessible::Name) : QString();
}

TEST_F(LooksTest, AScreenReaderReadsWhatTheLabelsShowAsItChanges) {
  openSample();
  EXPECT_EQ(readName(view->LabelInfo), QString("Linha de informação"));
  QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QWidget* mark = view->findChild<QWidget*>("LabelMarca");
  // sendEvent delivers before it returns, so the new text can be read at once and no real pointer
  // has to move.
  QCoreApplication::sendEvent(mark, &move);
  EXPECT_EQ(readName(view->LabelInfo), QString("Marca página no eBook"));

  count();
  // The expected total comes from the recordset, so the test does not depend on the sample's
  // length.
  const int pages = view->DataGeral->Recordset().recordCount();
  EXPECT_EQ(readName(view->LabelDispTotalDoc), QString::number(pages));

  auto* card = qobject_cast<screens::FichaAutor*>(show("FichaAutor"));
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(readName(card->Label2Autor), QString("Escritora Cotrena"));
  EXPECT_EQ(readName(card->Label2TOriginal), QString("Bodrana"));
}

// Checks that each name is not blank and differs from the object name; the language itself is not
// examined.
TEST_P(TextsFit, EveryControlHasAPortugueseNameNotItsObjectName) {
  openSample();
  QWidget* form = show(QString::fromLatin1(GetParam()));
  ASSERT_NE(form, nullptr);
  for (QWidget* w : form->findChildren<QWidget*>()) {
    if (w->objectName().isEmpty() || w->objectName().startsWith("qt_")) continue;
    const QString name = readName(w);
    EXPECT_FALSE(name.trimmed().isEmpty()) << describe(w).toStdString();
    EXPECT_NE(name, w->objectName()) << describe(w).toStdString();
  }
}

// ---------------------------------------------------------------- pictures

TEST_F(LooksTest, EveryScreenIsPicturedInTheBuildFolder) {
  openSample();
  picture(view, QStringLiteral("janela_leitura"));
  click(view->searchPanel()->LabelPesquisa);
  click(view->searchPanel()->OptionCapitulo);
  picture(view, QStringLiteral("painel_pesquisa"));
  click(view->searchPanel()->BotFechaPesquisa);
  // Made visible before the click, as the button has to be on screen to take it.
  view->findChild<QWidget*>("cmdAdd")->show();
  click(view->findChild<QWidget*>("cmdAdd"));
  picture(view, QStringLiteral("modo_edicao"));
  click(view->findChild<QWidget*>("cmdRefresh"));
  click(view->DataGeral->lastButton());
  click(view->DataGeral->nextButton());
  picture(view, QStringLiteral("janela_depois_da_ultima"));
  for (const char* name : {"FichaAutor", "Resumo", "Prefacio", "Indice", "ActivaKOVImusicas", "Despedida"}) {
    QWidget* form = show(QString::fromLatin1(name));
    // show has already recorded the failure, so the remaining screens are still pictured.
    if (form) picture(form, QString::fromLatin1(name));
  }
  // Comes last because the main window is gone from here on: nothing below may use view.
  program->forms().unload(view);
  QWidget* entry = show("PainelEntrada");
  if (entry) picture(entry, QStringLiteral("PainelEntrada"));
}

}  // namespace
}  // namespace app_test
