/*
 * Tests importing files into the current page through the two file lists of the import panel: rich
 * or plain text into the body, bitmaps into the picture. Each test starts in edit mode on page 1
 * of 2, with both folder lists pointed at a folder of sample files, good and bad. A click on an
 * entry loads it, and moving to another page and back shows whether it reached the book. The last
 * tests repeat the import with no current page, where nothing may be loaded or left pending.
 */
#include <QBuffer>
#include <QFile>
#include <QImage>

#include "editor_host.h"
#include "runtime/services/file_lists.h"
#include "runtime/services/paths.h"
#include "support/files.h"
#include "support/pictures.h"

using namespace editor_test;

namespace {

using testing_support::writeFile;

// \'e1 is the Windows-1252 byte for á, so the expected text is "Olá mundo rico". The closing \par
// can add a line end, which is why the tests trim the body.
const QByteArray kRtf = "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}\\f0 Ol\\'e1 mundo rico\\par}";
const QByteArray kUtf8 = QString("Olá em UTF-8").toUtf8();
// The lone byte E1 is á in Windows-1252. Followed by a space it is not valid UTF-8, so the two
// encodings can be told apart by the bytes.
const QByteArray kCp1252 = QByteArray("Ol\xe1 em 1252");

QByteArray bitmap(QColor colour) { return testing_support::solidBitmap(8, 6, colour); }

class ImportTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // Native separators, so that the string can be compared directly with what Path() returns.
    folder = QDir::toNativeSeparators(book.dir() + "/importar");
    QDir().mkpath(folder);
    writeFile(runtime::joinPath(folder, "a.rtf"), kRtf);
    writeFile(runtime::joinPath(folder, "b.txt"), kUtf8);
    // The upper-case ending checks that the patterns ignore case, as does falsa.BMP; notas.doc
    // matches neither list's pattern and must not be listed.
    writeFile(runtime::joinPath(folder, "C.TXT"), kCp1252);
    writeFile(runtime::joinPath(folder, "notas.doc"), "x");
    red = bitmap(Qt::red);
    writeFile(runtime::joinPath(folder, "foto.bmp"), red);
    writeFile(runtime::joinPath(folder, "falsa.BMP"), "isto não é uma imagem");
    addPages(2);
    open();
    enterEditMode();
    panel = ed->importPanel();
    // A fatal failure in SetUp() skips the test body, so no test goes on with a panel that did not
    // open.
    ASSERT_TRUE(panel->SSPanelListaImagens->isVisible());
    panel->Dir1->setPath(folder);
    panel->Dir2->setPath(folder);
  }

  // A click on the entry named `name` of a file list.
  static void clickEntry(QListWidget* list, const QString& name) {
    const auto found = list->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    // Items are drawn in the viewport and visualItemRect() is in its coordinates, so the click
    // goes there and not to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
  }
  // Leaves the page and comes back: what was imported went through the book.
  void moveAwayAndBack() {
    // Leaving the page writes it to the book and returning reads it again, so what is then shown
    // comes from storage. From the last page, next moves past the end and previous comes back to
    // it.
    view->DataGeral->nextButton()->click();
    view->DataGeral->previousButton()->click();
  }

  QString folder;
  QByteArray red;
  editor::ImportPanel* panel = nullptr;
};

}  // namespace

TEST_F(ImportTest, FolderChangeListsTheFolderAndShowsItsPath) {
  EXPECT_EQ(panel->File1->Path(), folder);
  EXPECT_EQ(panel->Text1->Text(), folder);
  EXPECT_EQ(panel->Text2->Text(), folder);
  QStringList names;
  for (int i = 0; i < panel->File1->count(); ++i) names << panel->File1->item(i)->text();
  // Ordered without regard to case: by character code C.TXT would come before a.rtf.
  EXPECT_EQ(names, (QStringList{"a.rtf", "b.txt", "C.TXT"}));
  QStringList pictures;
  for (int i = 0; i < panel->File2->count(); ++i) pictures << panel->File2->item(i)->text();
  EXPECT_EQ(pictures, (QStringList{"falsa.BMP", "foto.bmp"}));
  // Typing in the text box changes no list.
  panel->Text1->setFocus();
  QTest::keyClicks(panel->Text1, "zz");
  EXPECT_EQ(panel->File1->Path(), folder);
  EXPECT_EQ(panel->File1->count(), 3);
}

TEST_F(ImportTest, DriveChangeTakesTheDrivesCurrentFolder) {
  // Setting the drive already chosen still counts as a change: Dir1 leaves the folder given in
  // SetUp() and returns to the current one.
  panel->Drive1->setDrive(panel->Drive1->Drive());
  EXPECT_EQ(panel->Dir1->Path(), QDir::toNativeSeparators(QDir::currentPath()));
  EXPECT_EQ(panel->Text1->Text(), panel->Dir1->Path());
  EXPECT_EQ(panel->File1->Path(), panel->Dir1->Path());
}

TEST_F(ImportTest, AnRtfFileReplacesTheBodyAndIsStoredWithThePage) {
  clickEntry(panel->File1, "a.rtf");
  EXPECT_EQ(view->RichTextBoxDocumento->toPlainText().trimmed(), QString("Olá mundo rico"));
  EXPECT_EQ(panel->CommonDialog1.Filter, QString("Documentos: *.rtf|*.doc|*.wri|*.txt"));
  EXPECT_EQ(panel->CommonDialog1.InitDir, folder);
  EXPECT_EQ(panel->CommonDialog1.FileName, runtime::joinPath(folder, "a.rtf"));
  EXPECT_TRUE(dialogs.shown().isEmpty());
  moveAwayAndBack();
  // Searched for a part without the accented letter, so the check does not depend on how storage
  // encodes it.
  EXPECT_TRUE(book.value("Geral", 0, "Pagina").toString().contains("mundo rico"));
  EXPECT_EQ(view->RichTextBoxDocumento->toPlainText().trimmed(), QString("Olá mundo rico"));
  EXPECT_TRUE(book.value("Geral", 1, "Pagina").isNull());
}

TEST_F(ImportTest, PlainTextInUtf8AndWindows1252AreReadAsText) {
  struct Case {
    const char* file;
    QString text;
  };
  const Case cases[] = {{"b.txt", QString("Olá em UTF-8")}, {"C.TXT", QString("Olá em 1252")}};
  for (const auto& c : cases) {
    clickEntry(panel->File1, c.file);
    EXPECT_EQ(view->RichTextBoxDocumento->toPlainText().trimmed(), c.text) << c.file;
    moveAwayAndBack();
    EXPECT_FALSE(book.value("Geral", 0, "Pagina").isNull()) << c.file;
    EXPECT_EQ(view->RichTextBoxDocumento->toPlainText().trimmed(), c.text) << c.file;
  }
  EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(ImportTest, ArrowKeysLoadEachFileInTurn) {
  clickEntry(panel->File1, "a.rtf");
  EXPECT_TRUE(view->RichTextBoxDocumento->toPlainText().contains("mundo rico"));
  QTest::keyClick(panel->File1, Qt::Key_Down);
  EXPECT_EQ(panel->File1->FileName(), QString("b.txt"));
  EXPECT_EQ(view->RichTextBoxDocumento->toPlainText().trimmed(), QString("Olá em UTF-8"));
  QTest::keyClick(panel->File1, Qt::Key_Down);
  EXPECT_EQ(view->RichTextBoxDocumento->toPlainText().trimmed(), QString("Olá em 1252"));
  moveAwayAndBack();
  EXPECT_EQ(view->RichTextBoxDocumento->toPlainText().trimmed(), QString("Olá em 1252"));
}

TEST_F(ImportTest, AFileThatCannotBeReadShowsWhyAndKeepsTheBody) {
  clickEntry(panel->File1, "a.rtf");
  // The list was filled earlier and still offers b.txt, so the click reaches a file that is gone.
  // a.rtf was loaded first to give a body that can be seen to survive.
  QFile::remove(runtime::joinPath(folder, "b.txt"));
  clickEntry(panel->File1, "b.txt");
  ASSERT_EQ(dialogs.shown().size(), 1);
  EXPECT_TRUE(dialogs.shown()[0].prompt.startsWith("Não foi possível ler o ficheiro " +
                                                   runtime::joinPath(folder, "b.txt")));
  EXPECT_EQ(dialogs.shown()[0].buttons, 48);
  EXPECT_EQ(dialogs.shown()[0].title, QString("Importação invalida!"));
  EXPECT_EQ(view->RichTextBoxDocumento->toPlainText().trimmed(), QString("Olá mundo rico"));
}

TEST_F(ImportTest, ABitmapBecomesThePagePictureAndIsStored) {
  clickEntry(panel->File2, "foto.bmp");
  EXPECT_TRUE(dialogs.shown().isEmpty());
  EXPECT_TRUE(view->ImageFoto->hasPicture());
  // The picture keeps the file's own bytes; an image encoded anew could look the same and still
  // differ here.
  EXPECT_EQ(view->ImageFoto->pictureBytes(), red);
  moveAwayAndBack();
  EXPECT_EQ(book.value("Geral", 0, "Imagem").toByteArray(), red);
  EXPECT_EQ(view->ImageFoto->image().pixelColor(2, 2), QColor(Qt::red));
}

TEST_F(ImportTest, AFileThatIsNoBitmapShowsTheBoxAndKeepsThePicture) {
  clickEntry(panel->File2, "foto.bmp");
  clickEntry(panel->File2, "falsa.BMP");
  ASSERT_EQ(dialogs.shown().size(), 1);
  EXPECT_EQ(dialogs.shown()[0].prompt, QString("Não encontra o Ficheiro *.BMP"));
  EXPECT_EQ(dialogs.shown()[0].buttons, 0);
  EXPECT_TRUE(dialogs.shown()[0].title.isEmpty());
  EXPECT_EQ(view->ImageFoto->pictureBytes(), red);
  moveAwayAndBack();
  EXPECT_EQ(book.value("Geral", 0, "Imagem").toByteArray(), red);
}

TEST_F(ImportTest, TheCloseCommandHidesThePanelAndLeavesEditMode) {
  press(panel->BotaoFechaListaImagens);
  EXPECT_FALSE(panel->SSPanelListaImagens->isVisible());
  EXPECT_FALSE(view->TextNumDoc->isLocked());
  EXPECT_TRUE(ed->LabelNomeDoc->isVisible());
  // The lists keep their folder while hidden.
  enterEditMode();
  // Edit mode had not ended, so Add was clicked while already editing; that brings the panel back.
  EXPECT_TRUE(panel->SSPanelListaImagens->isVisible());
  EXPECT_EQ(panel->File1->Path(), folder);
}

namespace {

struct NoPageCase {
  const char* name;
  bool picture;  // the lower set (File2) or the upper one (File1)
  const char* file;
};
void PrintTo(const NoPageCase& c, std::ostream* os) { *os << c.name; }

const NoPageCase kNoPageCases[] = {
    {"Text", false, "a.rtf"},
    {"Picture", true, "foto.bmp"},
};

class ImportWithNoPageTest : public ImportTest, public ::testing::WithParamInterface<NoPageCase> {};

}  // namespace

TEST_P(ImportWithNoPageTest, LoadsNothingSaysSoAndLeavesTheWindowFreeToMove) {
  const NoPageCase& c = GetParam();
  view->DataGeral->lastButton()->click();
  view->DataGeral->nextButton()->click();  // past the last page
  ASSERT_FALSE(rs().hasCurrent());
  clickEntry(c.picture ? panel->File2 : panel->File1, c.file);

  ASSERT_EQ(dialogs.shown().size(), 1) << dialogs.prompts().join(" | ").toStdString();
  EXPECT_EQ(dialogs.shown()[0].prompt, editor::ImportPanel::kNoPagePrompt);
  EXPECT_EQ(dialogs.shown()[0].buttons, 48);
  EXPECT_EQ(dialogs.shown()[0].title, QString("Importação invalida!"));
  // Loading into the controls with no page behind them could leave a change with nowhere to be
  // stored, and the move back below might then raise a box.
  EXPECT_FALSE(view->DataGeral->hasPendingChange());
  EXPECT_FALSE(view->ImageFoto->hasPicture());
  EXPECT_TRUE(view->RichTextBoxDocumento->toPlainText().isEmpty());

  // The window moves back to a page with no box, and the import then works.
  dialogs.clear();
  view->DataGeral->previousButton()->click();
  EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.prompts().join(" | ").toStdString();
  EXPECT_EQ(view->TextNomeDoc->Text(), QString("Capítulo 2"));
  clickEntry(c.picture ? panel->File2 : panel->File1, c.file);
  EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.prompts().join(" | ").toStdString();
  moveAwayAndBack();
  // Row 1 is page 2, the page the window came back to; row 0 must stay empty, so the import went
  // to that page alone.
  EXPECT_FALSE(book.value("Geral", 1, c.picture ? "Imagem" : "Pagina").isNull());
  EXPECT_TRUE(book.value("Geral", 0, c.picture ? "Imagem" : "Pagina").isNull());
}

INSTANTIATE_TEST_SUITE_P(Sets, ImportWithNoPageTest, ::testing::ValuesIn(kNoPageCases),
                         [](const auto& info) { return std::string(info.param.name); });
