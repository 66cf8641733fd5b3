// Faults met in use of the composed window: focus that chose a file, a move
// made by code that showed boxes of its own inside a handler with a trap,
// the same drive chosen again, a new page left off screen under an index.

#include <QComboBox>
#include <QFile>

#include "app_support.h"
#include "editor/editor.h"
#include "editor/import_panel.h"
#include "reader/bookmarks.h"
#include "reader/search_panel.h"
#include "runtime/label.h"
#include "runtime/option_button.h"
#include "runtime/rich_text_box.h"
#include "runtime/services/file_lists.h"
#include "runtime/services/paths.h"
#include "support/files.h"
#include "support/pictures.h"

namespace app_test {
namespace {

using testing_support::writeFile;

class UseFaultTest : public ProgramTest {
 protected:
  void open(int pages, const QString& chapter = QStringLiteral("Capítulo %1")) {
    for (int k = 1; k <= pages; ++k)
      book.addPage({.NPag = k,
                    .Capitulo = chapter.arg(k),
                    .DataEntrada = QStringLiteral("2020-01-02"),
                    .DataModifica = QStringLiteral("2021-02-03"),
                    .NotasAutor = QStringLiteral("nota %1").arg(k),
                    .Marca = QString::fromLatin1(k == 2 ? "S" : "N")});
    openIn(book.dir());
    QApplication::setActiveWindow(view);
    ed = view->findChild<editor::Editor*>();
    ASSERT_NE(ed, nullptr);
  }
  // Edit mode as the author enters it: the chord, then the edit command.
  void enterEditMode() {
    QTest::keyClick(view, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    click(ed->cmdAdd);
    ASSERT_TRUE(ed->cmdUpdate->isVisible());
  }
  static void type(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    for (const QChar ch : text) QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), {});
  }
  // The book refuses every change of a page from now on.
  void refuseChanges() {
    book.exec(
        "CREATE TRIGGER recusa BEFORE UPDATE ON Geral BEGIN SELECT RAISE(ABORT, 'alteração recusada'); END");
  }
  QStringList boxTitles() const { return dialogs.titles(); }

  editor::Editor* ed = nullptr;
};

// ---------------------------------------------------------------- focus

// Tab from a folder list into its file list gives the list the focus and
// chooses nothing: the page body and picture stay, no file name is chosen.
// The arrow key then chooses, and loads, the first entry.
TEST_F(UseFaultTest, TabIntoAFileListLoadsNothing) {
  open(2);
  const QString folder = QDir::toNativeSeparators(book.dir() + "/importar");
  QDir().mkpath(folder);
  writeFile(runtime::joinPath(folder, "a.rtf"), "{\\rtf1\\ansi Texto importado\\par}");
  writeFile(runtime::joinPath(folder, "foto.bmp"), testing_support::solidBitmap(8, 6, Qt::red));
  enterEditMode();
  editor::ImportPanel* panel = ed->importPanel();
  panel->Dir1->setPath(folder);
  panel->Dir2->setPath(folder);
  const QString body = view->RichTextBoxDocumento->toPlainText();
  const QByteArray picture = view->ImageFoto->pictureBytes();

  struct Set {
    runtime::DirList* dir;
    runtime::FileList* file;
  };
  for (const Set& set : {Set{panel->Dir1, panel->File1}, Set{panel->Dir2, panel->File2}}) {
    SCOPED_TRACE(set.file->objectName().toStdString());
    set.dir->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(set.dir, Qt::Key_Tab);
    QCoreApplication::processEvents();
    ASSERT_TRUE(set.file->hasFocus()) << QApplication::focusWidget()->objectName().toStdString();
    EXPECT_EQ(set.file->FileName(), QString());
    EXPECT_EQ(view->RichTextBoxDocumento->toPlainText(), body);
    EXPECT_EQ(view->ImageFoto->pictureBytes(), picture);
    EXPECT_FALSE(view->DataGeral->hasPendingChange());
  }
  EXPECT_TRUE(dialogs.shown().isEmpty()) << boxesText(dialogs.shown());
  // The arrow key moves the choice, which loads the file.
  QTest::keyClick(panel->File1, Qt::Key_Down);
  EXPECT_EQ(panel->File1->FileName(), QString("a.rtf"));
  EXPECT_TRUE(view->RichTextBoxDocumento->toPlainText().contains("Texto importado"));
}

// ---------------------------------------------------------------- the drive

// Choosing the drive already shown again leaves the folder list where the
// author took it.
TEST_F(UseFaultTest, TheSameDriveChosenAgainKeepsTheFolder) {
  open(1);
  const QString folder = QDir::toNativeSeparators(book.dir() + "/importar");
  QDir().mkpath(folder);
  enterEditMode();
  editor::ImportPanel* panel = ed->importPanel();
  for (runtime::DriveList* drive : {panel->Drive1, panel->Drive2}) {
    runtime::DirList* dir = drive == panel->Drive1 ? panel->Dir1 : panel->Dir2;
    SCOPED_TRACE(drive->objectName().toStdString());
    dir->setPath(folder);
    const int shown = drive->currentIndex();
    // The reader opens the list and takes the drive on show.
    drive->showPopup();
    QTRY_VERIFY(drive->view()->isVisible());
    drive->view()->setCurrentIndex(drive->model()->index(shown, 0));
    QTest::keyClick(drive->view(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(drive->currentIndex(), shown);
    EXPECT_EQ(dir->Path(), folder);
  }
  EXPECT_TRUE(dialogs.shown().isEmpty()) << boxesText(dialogs.shown());
}

// ---------------------------------------------------------------- one box

// A handler with an error trap whose moves meet a change the book refuses
// shows its own closing box alone: the data control's box is for the
// navigation bar's arrows and for unload. What was typed stays.
TEST_F(UseFaultTest, IrParaWithARefusedNoteShowsOneBox) {
  open(3);
  typeNote(QStringLiteral("nota recusada"));
  refuseChanges();
  click(view->bookmarks()->LabelGOMarca);
  EXPECT_EQ(boxTitles(), QStringList{"Pesquisa invalida!"}) << boxesText(dialogs.shown());
  EXPECT_EQ(view->TextObs->Text(), QString("nota recusada"));
  EXPECT_TRUE(view->DataGeral->hasPendingChange());
  EXPECT_EQ(book.value("Geral", 0, "NotasAutor"), QVariant(QString("nota 1")));
  // The arrow still says why in the data control's own box.
  dialogs.clear();
  nextArrow();
  ASSERT_EQ(dialogs.shown().size(), 1) << boxesText(dialogs.shown());
  EXPECT_TRUE(dialogs.shown()[0].prompt.startsWith("Não foi possível gravar as alterações desta página: "));
  EXPECT_EQ(view->TextObs->Text(), QString("nota recusada"));
}

TEST_F(UseFaultTest, SearchWithARefusedNoteShowsOneBox) {
  open(3);
  typeNote(QStringLiteral("nota recusada"));
  refuseChanges();
  reader::SearchPanel& search = *view->searchPanel();
  click(search.LabelPesquisa);
  click(search.OptionCapitulo);
  dialogs.answerInput(QStringLiteral("Capítulo 2"));
  click(search.BotaoPesquisa);
  EXPECT_EQ(boxTitles(), (QStringList{"Pesquisa activa", "Pesquisa invalida!"}))
      << boxesText(dialogs.shown());
  EXPECT_FALSE(search.LabelEncontra->isVisible());
  EXPECT_EQ(view->TextObs->Text(), QString("nota recusada"));
  EXPECT_TRUE(view->DataGeral->hasPendingChange());
}

// The save refused (a page number in use) after an earlier save of the
// session, then the new-page command on the same unsaved page: one box each.
TEST_F(UseFaultTest, RefusedSaveThenNewPageShowOneBoxEach) {
  open(3);
  enterEditMode();
  type(view->TextNomeDoc, QStringLiteral("Gravada"));
  click(ed->cmdUpdate);
  ASSERT_TRUE(dialogs.shown().isEmpty()) << boxesText(dialogs.shown());
  nextArrow();  // page 2
  click(ed->cmdAdd);
  type(view->TextNumDoc, QStringLiteral("1"));
  click(ed->cmdUpdate);
  EXPECT_EQ(boxTitles(), QStringList{"Gravação invalida!"}) << boxesText(dialogs.shown());
  EXPECT_EQ(view->TextNumDoc->Text(), QString("1"));

  dialogs.clear();
  click(ed->cmdNova);
  EXPECT_EQ(boxTitles(), QStringList{"Adição invalida!"}) << boxesText(dialogs.shown());
  EXPECT_EQ(book.rowCount("Geral"), 3);
  EXPECT_EQ(book.value("Geral", 1, "NPag"), QVariant(qlonglong(2)));
  EXPECT_EQ(view->TextNumDoc->Text(), QString("1"));
  EXPECT_TRUE(view->DataGeral->hasPendingChange());
}

// ---------------------------------------------------------------- new page

// After a search or "Ir Para" the index they chose is in force; the new
// page still becomes the page on show, with its own number.
struct IndexInForce {
  const char* name;
  bool search;  // a chapter search; else "Ir Para"
};
void PrintTo(const IndexInForce& c, std::ostream* os) { *os << c.name; }

class NewPageUnderIndexTest : public UseFaultTest, public ::testing::WithParamInterface<IndexInForce> {};

TEST_P(NewPageUnderIndexTest, TheNewPageIsShown) {
  // Chapters that sort after the new page's stamp "Página criada ás:".
  open(3, QStringLiteral("Zona %1"));
  enterEditMode();
  click(ed->cmdRefresh);  // cmdNova shows
  ASSERT_TRUE(ed->cmdNova->isVisible());
  if (GetParam().search) {
    reader::SearchPanel& search = *view->searchPanel();
    click(search.LabelPesquisa);
    click(search.OptionCapitulo);
    dialogs.answerInput(QStringLiteral("Zona 1"));
    click(search.BotaoPesquisa);
    ASSERT_EQ(view->DataGeral->Recordset().index(), QString("CAP"));
  } else {
    click(view->bookmarks()->LabelGOMarca);
    ASSERT_EQ(view->DataGeral->Recordset().index(), QString("Ponteiro"));
  }
  dialogs.clear();
  click(ed->cmdNova);
  EXPECT_TRUE(dialogs.shown().isEmpty()) << boxesText(dialogs.shown());
  ASSERT_EQ(book.rowCount("Geral"), 4);
  EXPECT_EQ(view->TextNumDoc->Text(), QString("4"));
  EXPECT_TRUE(view->TextNomeDoc->Text().startsWith("Página criada ás:"));
  EXPECT_EQ(view->TotalPaginas, 4);
  // No other page was renumbered.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(book.value("Geral", k, "NPag"), QVariant(qlonglong(k + 1)));
  EXPECT_EQ(book.value("Geral", 3, "NPag"), QVariant(qlonglong(4)));
}

INSTANTIATE_TEST_SUITE_P(Index, NewPageUnderIndexTest,
                         ::testing::Values(IndexInForce{"after_a_search", true},
                                           IndexInForce{"after_ir_para", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app_test
