// Limits: the 2500-character boxes, a 10 MB page body, a 50-megapixel
// bitmap, and books of 32,767 and 32,768 pages.

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include "app_support.h"
#include "book/error.h"
#include "editor/editor.h"
#include "editor/import_panel.h"
#include "runtime/label.h"
#include "runtime/picture.h"
#include "runtime/rich_text_box.h"
#include "runtime/services/file_lists.h"
#include "runtime/text_area.h"

namespace app_test {
namespace {

// Pastes text with Ctrl+V into a box the reader (or edit mode) may type in.
void paste(QWidget* box, const QString& text) {
  // Whatever an earlier test left on the clipboard is replaced here, so each paste carries only
  // its own text.
  QApplication::clipboard()->setText(text);
  box->setFocus();
  // Selecting all first makes the paste replace what the box holds. Without it, text loaded from
  // the page would stay and use up part of the 2500 characters.
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  QCoreApplication::processEvents();
}

// One row per box under test. Both members take the view as an argument because the table is built
// before any window exists. box changes the widget's state as well as returning it, so it has to
// be called before the paste.
struct LimitedBox {
  const char* name;
  // The box, unlocked and shown as edit mode has it (TextObs as it loads).
  std::function<QWidget*(reader::EbView*)> box;
  // Reads the text through the box's own class, since box hands back only a plain QWidget.
  std::function<QString(reader::EbView*)> text;
};

// GoogleTest finds this by argument type and prints the row's name in its messages instead of the
// raw bytes of the struct.
void PrintTo(const LimitedBox& c, std::ostream* os) { *os << c.name; }

const LimitedBox kLimitedBoxes[] = {
    {"TextObs", [](reader::EbView* v) -> QWidget* { return v->TextObs; },
     [](reader::EbView* v) { return v->TextObs->Text(); }},
    {"TextTipoDoc",
     [](reader::EbView* v) -> QWidget* {
       v->TextTipoDoc->setLocked(false);
       return v->TextTipoDoc;
     },
     [](reader::EbView* v) { return v->TextTipoDoc->Text(); }},
    {"TextDataEntrada",
     [](reader::EbView* v) -> QWidget* {
       v->TextDataEntrada->setLocked(false);
       // A hidden widget does not take the focus until it is shown, and paste() relies on
       // setFocus().
       v->TextDataEntrada->setVisible(true);
       return v->TextDataEntrada;
     },
     [](reader::EbView* v) { return v->TextDataEntrada->Text(); }},
    {"TextDataEntrega",
     [](reader::EbView* v) -> QWidget* {
       v->TextDataEntrega->setLocked(false);
       v->TextDataEntrega->setVisible(true);
       return v->TextDataEntrega;
     },
     [](reader::EbView* v) { return v->TextDataEntrega->Text(); }},
};

class LimitedBoxTest : public ProgramTest, public ::testing::WithParamInterface<LimitedBox> {};

// The text repeats the alphabet, so the comparison tells which end was cut as well as how much was
// kept. The first 2500 characters start with 'a' and end with 'd' (2499 % 26 = 3), while the last
// 2500 would start with 'g' (500 % 26 = 6).
TEST_P(LimitedBoxTest, PastingThreeThousandCharactersKeepsTheFirst2500) {
  book.addPage({.NPag = 1, .Capitulo = QStringLiteral("Um")});
  openIn(book.dir());
  QWidget* box = GetParam().box(view);
  QString pasted;
  for (int i = 0; i < 3000; ++i) pasted += QChar(char16_t(u'a' + i % 26));
  paste(box, pasted);
  EXPECT_EQ(GetParam().text(view), pasted.left(2500));
  EXPECT_TRUE(dialogs.shown().isEmpty()) << boxesText(dialogs.shown());
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique
// within the suite, so a new row's name must keep to that.
INSTANTIATE_TEST_SUITE_P(Limits, LimitedBoxTest, ::testing::ValuesIn(kLimitedBoxes),
                         [](const auto& info) { return std::string(info.param.name); });

class BigPageTest : public ProgramTest {};

TEST_F(BigPageTest, APageBodyOfTenMegabytesOpensAndPagingGoesOn) {
  QByteArray body("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ");
  // Each line is 52 bytes of RTF but shows as 47 characters and a paragraph break. The loop adds
  // about 201,649 of them, giving some 9.68 million shown characters, which is why the check below
  // asks for more than 9 * 1024 * 1024 (9,437,184) and not for 10 MB.
  const QByteArray line = "Linha de texto longo da pagina grande do livro.\\par\n";
  while (body.size() < 10 * 1024 * 1024) body += line;
  // The closing word occurs nowhere else in the body, so finding it at the end of the shown text
  // proves that the load reached the last line.
  body += "Fim.\\par}";
  book.addPage({.NPag = 1, .Capitulo = QStringLiteral("Grande"), .Pagina = body});
  book.addPage(
      {.NPag = 2, .Capitulo = QStringLiteral("Pequena"), .Pagina = QByteArray("{\\rtf1 pequena\\par}")});
  openIn(book.dir());
  EXPECT_TRUE(dialogs.shown().isEmpty()) << boxesText(dialogs.shown());
  EXPECT_EQ(view->TextNomeDoc->Text(), QStringLiteral("Grande"));
  // The body is read in the background while the window goes on.
  runtime::RichTextBox* box = view->RichTextBoxDocumento;
  // The text may be compared only after loading has ended. Waiting on the condition lets the event
  // loop run, and a load that takes over a minute fails the test.
  ASSERT_TRUE(QTest::qWaitFor([box] { return !box->isLoading(); }, 60000));
  const QString shown = view->RichTextBoxDocumento->toPlainText();
  EXPECT_GT(shown.size(), 9 * 1024 * 1024);
  EXPECT_TRUE(shown.trimmed().endsWith(QLatin1String("Fim.")));

  nextArrow();
  EXPECT_EQ(view->TextNomeDoc->Text(), QStringLiteral("Pequena"));
  EXPECT_EQ(view->RichTextBoxDocumento->toPlainText().trimmed(), QStringLiteral("pequena"));
  previousArrow();
  EXPECT_EQ(view->TextNomeDoc->Text(), QStringLiteral("Grande"));
  // Coming back to the page loads its body again, so the wait is needed a second time.
  ASSERT_TRUE(QTest::qWaitFor([box] { return !box->isLoading(); }, 60000));
  EXPECT_TRUE(view->RichTextBoxDocumento->toPlainText().trimmed().endsWith(QLatin1String("Fim.")));
  count();
  EXPECT_EQ(view->LabelDispTotalDoc->caption(), QStringLiteral("2"));
  EXPECT_TRUE(dialogs.shown().isEmpty()) << boxesText(dialogs.shown());
  // The body was only shown, never written back.
  EXPECT_EQ(book.value("Geral", 0, "Pagina").toByteArray(), body);
}

// A BMP file header of w x h pixels at bits per pixel (1 or 8), with a grey
// palette and pixel rows of one pattern.
QByteArray bigBitmap(int width, int height, int bits) {
  const int colours = 1 << bits;
  // BMP rows are padded to a multiple of four bytes. At 10000 pixels of 1 bit, the 1250 bytes of
  // pixels become (10000 + 31) / 32 * 4 = 1252.
  const qint64 stride = (qint64(width) * bits + 31) / 32 * 4;
  // The pixels start after the two headers and the palette of four bytes per colour: 62 for 1 bit,
  // 1078 for 8 bits.
  const qint64 offset = 14 + 40 + 4 * colours;
  QByteArray b;
  b.reserve(offset + stride * height);
  // BMP numbers are little-endian, low byte first. u32 below builds on this by writing its low
  // half first, so 0x12345678 comes out as 78 56 34 12.
  auto u16 = [&b](quint32 v) { b.append(char(v & 0xff)).append(char((v >> 8) & 0xff)); };
  auto u32 = [&](quint32 v) {
    u16(v & 0xffff);
    u16(v >> 16);
  };
  // The fields from here to the palette must keep this order and width, because a decoder finds
  // them by position alone.
  b.append("BM");
  u32(quint32(offset + stride * height));
  u32(0);
  u32(quint32(offset));
  u32(40);
  u32(quint32(width));
  u32(quint32(height));
  u16(1);
  u16(quint32(bits));
  u32(0);
  u32(quint32(stride * height));
  u32(2835);
  u32(2835);
  u32(quint32(colours));
  u32(0);
  for (int i = 0; i < colours; ++i) {
    // Spreads the greys evenly from black to white: 0 and 255 for two colours, and i itself for
    // 256. The divisor is never zero, as bits is at least 1.
    const char g = char(i * 255 / (colours - 1));
    b.append(g).append(g).append(g).append('\0');
  }
  QByteArray row(stride, '\0');
  // The conversion to char keeps the low byte, so the pattern wraps: i = 7 gives 259, stored as 3.
  // At 1 bit per pixel each such byte holds eight pixels.
  for (qint64 i = 0; i < stride; ++i) row[i] = char(i * 37);
  for (int y = 0; y < height; ++y) b.append(row);
  return b;
}

struct BigPicture {
  const char* name;
  int width, height, bits;
};

void PrintTo(const BigPicture& c, std::ostream* os) { *os << c.name; }

// The sizes lie around the 50,000,000 pixels that the import test below uses as its limit: two
// rows exactly on it, one at 72 million and one at 15 million.
const BigPicture kBigPictures[] = {
    {"mono_10000x5000", 10000, 5000, 1},
    {"grey_10000x5000", 10000, 5000, 8},
    {"mono_12000x6000", 12000, 6000, 1},
    {"grey_5000x3000", 5000, 3000, 8},
};

class BigPictureTest : public ::testing::TestWithParam<BigPicture> {};

// Either outcome passes here, and RecordProperty notes in the test report which one occurred. A
// picture that loads must fit in 4096 pixels a side and keep its proportions, and a refusal must
// be a book::Error with the invalid-picture number and a description. The import test below pins
// down which sizes are refused.
TEST_P(BigPictureTest, IsShownScaledDownOrRefusedWithAClearError) {
  const BigPicture& c = GetParam();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("grande.bmp");
  {
    // The file lives only in this block, so it is flushed and closed before loadPicture reads it.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bigBitmap(c.width, c.height, c.bits));
  }
  runtime::ImageBox box(nullptr, QStringLiteral("ImageFoto"));
  box.setStretch(true);
  box.resize(203, 225);
  try {
    const runtime::LoadedPicture picture = runtime::loadPicture(path);
    ASSERT_FALSE(picture.image.isNull());
    EXPECT_LE(std::max(picture.image.width(), picture.image.height()), 4096);
    // The tolerance leaves room for rounding to whole pixels: 5000 x 3000 brought down to 4096 x
    // 2458 gives 1.6664 against 1.6667.
    EXPECT_NEAR(double(picture.image.width()) / picture.image.height(), double(c.width) / c.height, 0.01);
    box.setPicture(picture.bytes, picture.image);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_TRUE(box.hasPicture());
    RecordProperty("outcome", "shown scaled");
  } catch (const book::Error& e) {
    EXPECT_EQ(e.number(), book::err::kInvalidPicture);
    EXPECT_FALSE(e.description().isEmpty());
    RecordProperty("outcome", e.description().toStdString());
  }
}

INSTANTIATE_TEST_SUITE_P(Limits, BigPictureTest, ::testing::ValuesIn(kBigPictures),
                         [](const auto& info) { return std::string(info.param.name); });

// The same pictures through the program's picture import: the one the
// decoder refuses gives the import's box and leaves the page picture as it
// was; the one it scales down becomes the page picture.
class BigPictureImportTest : public ProgramTest, public ::testing::WithParamInterface<BigPicture> {};

TEST_P(BigPictureImportTest, TheImportShowsItScaledOrGivesItsBox) {
  const BigPicture& c = GetParam();
  const QString folder = book.dir() + "/importar";
  ASSERT_TRUE(QDir().mkpath(folder));
  {
    QFile file(folder + "/grande.bmp");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bigBitmap(c.width, c.height, c.bits));
  }
  book.addPage({.NPag = 1, .Capitulo = QStringLiteral("Um")});
  openIn(book.dir());
  auto* editor = view->findChild<editor::Editor*>();
  ASSERT_NE(editor, nullptr);
  editor::ImportPanel* panel = editor->importPanel();
  // The panel is shown directly, without going through the key chord and the edit command, so that
  // its file list can be clicked.
  panel->SSPanelListaImagens->setVisible(true);
  // The bitmap has to be in the folder before this call, since the list is searched for it
  // straight afterwards.
  panel->Dir2->setPath(QDir::toNativeSeparators(folder));
  const auto found = panel->File2->findItems(QStringLiteral("grande.bmp"), Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1);
  // An item view takes its mouse events on the viewport, and visualItemRect gives the item's place
  // in the viewport's coordinates.
  QTest::mouseClick(panel->File2->viewport(), Qt::LeftButton, {},
                    panel->File2->visualItemRect(found[0]).center());
  QCoreApplication::processEvents();

  // The comparison is strict: 10000 x 5000 is exactly 50,000,000 and belongs to the refused side,
  // so of the table's rows only grey_5000x3000 is expected to be scaled.
  const bool scaled = qint64(c.width) * c.height < 50'000'000;
  if (scaled) {
    EXPECT_TRUE(dialogs.shown().isEmpty()) << boxesText(dialogs.shown());
    ASSERT_TRUE(view->ImageFoto->hasPicture());
    EXPECT_LE(std::max(view->ImageFoto->image().width(), view->ImageFoto->image().height()), 4096);
  } else {
    ASSERT_EQ(dialogs.shown().size(), 1) << boxesText(dialogs.shown());
    EXPECT_EQ(dialogs.shown()[0].prompt, QStringLiteral("Não encontra o Ficheiro *.BMP"));
    EXPECT_EQ(dialogs.shown()[0].buttons, 0);
    EXPECT_EQ(dialogs.shown()[0].title, QString());
    // The page was added without a picture, so having none now shows that the refused file put
    // nothing in its place.
    EXPECT_FALSE(view->ImageFoto->hasPicture());
  }
  // The window goes on: the next arrow leaves the page.
  dialogs.clear();
  nextArrow();
  EXPECT_TRUE(view->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Limits, BigPictureImportTest, ::testing::ValuesIn(kBigPictures),
                         [](const auto& info) { return std::string(info.param.name); });

struct PageCount {
  const char* name;
  int pages;
  bool fits;  // the count fits the 16-bit TotalPaginas
};

void PrintTo(const PageCount& c, std::ostream* os) { *os << c.name; }

// The two sides of the signed 16-bit limit: the largest count that fits, and one more.
const PageCount kPageCounts[] = {
    {"pages_32767", 32767, true},
    {"pages_32768", 32768, false},
};

class PageCountTest : public ProgramTest, public ::testing::WithParamInterface<PageCount> {};

TEST_P(PageCountTest, TheCountShowsTheBookOrReportsTheOverflow) {
  const PageCount& c = GetParam();
  // One statement fills the whole book. The recursion starts at 1 and adds a row while i is below
  // the page count, so the last row's i equals that count. NPag follows the row order, which lets
  // the checks below tell the position in the book from the number shown.
  book.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO Geral (NPag, Capitulo, NotasAutor) "
                           "SELECT i, 'Capítulo ' || i, 'nota ' || i FROM n")
                .arg(c.pages));
  ASSERT_EQ(book.rowCount("Geral"), c.pages);
  openIn(book.dir());
  ASSERT_TRUE(dialogs.shown().isEmpty()) << boxesText(dialogs.shown());
  // Leaving the first page before counting gives meaning to the later check that the window ends
  // on page 1.
  nextArrow();
  EXPECT_EQ(view->TextNumDoc->Text(), QStringLiteral("2"));

  count();
  if (c.fits) {
    EXPECT_TRUE(dialogs.shown().isEmpty()) << boxesText(dialogs.shown());
    EXPECT_EQ(view->TotalPaginas, 32767);
    EXPECT_EQ(view->LabelDispTotalDoc->caption(), QStringLiteral("32767"));
  } else {
    ASSERT_EQ(dialogs.shown().size(), 1) << boxesText(dialogs.shown());
    EXPECT_EQ(dialogs.shown()[0].prompt, reader::EbView::kCountTooLarge.arg(c.pages));
    EXPECT_TRUE(dialogs.shown()[0].prompt.contains(QLatin1String("32768")));
    EXPECT_EQ(dialogs.shown()[0].buttons, 48);
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Contagem invalida!"));
    // A count that does not fit leaves no partial or wrapped total behind, neither in the variable
    // nor in the label.
    EXPECT_EQ(view->TotalPaginas, 0);
    EXPECT_EQ(view->LabelDispTotalDoc->caption(), QString());
  }
  // Either way the window ends on the first page and goes on working.
  EXPECT_EQ(view->TextNumDoc->Text(), QStringLiteral("1"));
  dialogs.clear();
  typeNote(QStringLiteral("nota guardada"));
  // The move is what stores the typed note, so the book is read only after it.
  nextArrow();
  EXPECT_EQ(view->TextNumDoc->Text(), QStringLiteral("2"));
  EXPECT_EQ(book.value("Geral", 0, "NotasAutor").toString(), QStringLiteral("nota guardada"));
  click(view->DataGeral->lastButton());
  // For the larger book this expects 32768, so the page number shown is not bound by the limit on
  // the count.
  EXPECT_EQ(view->TextNumDoc->Text(), QString::number(c.pages));
  repaginate();
  EXPECT_EQ(view->TextNumDoc->Text(), QStringLiteral("1"));
  EXPECT_TRUE(dialogs.shown().isEmpty()) << boxesText(dialogs.shown());
}

INSTANTIATE_TEST_SUITE_P(Limits, PageCountTest, ::testing::ValuesIn(kPageCounts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app_test
