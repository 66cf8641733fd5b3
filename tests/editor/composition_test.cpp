// The editor as the program composes it on the real main window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include "app/program.h"
#include "editor/editor.h"
#include "editor/import_panel.h"
#include "editor_host.h"
#include "reader/ebview.h"
#include "rtf/rtf.h"
#include "runtime/command_3d.h"
#include "runtime/data_control.h"
#include "runtime/forms.h"
#include "runtime/rich_text_box.h"
#include "runtime/services/shell.h"

namespace {

// Nothing here opens documents; a request would be a failure of the test.
class NoShell : public runtime::Shell {
 public:
  std::optional<qint32> shellExecute(const QString&, const QString& file, const QString&, const QString&,
                                     int) override {
    // Records the failure without throwing, so the program gets an ordinary return value and the
    // test runs on to its end.
    ADD_FAILURE() << "shell asked for " << file.toStdString();
    return 2;
  }
};

// The program takes the addresses of dialogs, shell and clock, so they are declared before it and
// outlive it. view and ed are plain pointers into the program's window and must not be used once
// its forms have ended.
class CompositionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The current directory belongs to the whole process, so it is saved here and put back in
    // TearDown() for later tests.
    previous = QDir::currentPath();
    for (int k = 1; k <= 3; ++k) book.addPage({.NPag = k, .Capitulo = QString("Capítulo %1").arg(k)});
    QDir::setCurrent(book.dir());
    program = std::make_unique<app::Program>(&dialogs, &shell, &clock);
    // A null result stays null through the cast, and the assertion below then stops the test
    // before its body runs.
    view = static_cast<reader::EbView*>(program->forms().show("eBView"));
    ASSERT_NE(view, nullptr);
    ed = view->findChild<editor::Editor*>();
    ASSERT_NE(ed, nullptr);
  }
  void TearDown() override {
    program->forms().end();
    program.reset();
    // No event loop runs here, so deletions posted with deleteLater() are delivered by hand,
    // before the next test builds its own window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QDir::setCurrent(previous);
  }
  QString previous;
  TempBook book;
  testing_support::ScriptedDialogs dialogs;
  NoShell shell;
  editor_test::FixedClock clock;
  std::unique_ptr<app::Program> program;
  reader::EbView* view = nullptr;
  editor::Editor* ed = nullptr;
};

}  // namespace

TEST_F(CompositionTest, TheWindowCarriesTheEditorHiddenUntilTheChord) {
  for (const char* name : {"cmdAdd", "cmdNova", "cmdUpdate", "Contador", "cmdDelete", "cmdRefresh"}) {
    auto* command = view->findChild<runtime::Command3D*>(name);
    ASSERT_NE(command, nullptr) << name;
    EXPECT_FALSE(command->isVisible()) << name;
    EXPECT_EQ(command->parentWidget(), view->frame()) << name;
  }
  auto* panel = view->frame()->findChild<QWidget*>("SSPanelListaImagens", Qt::FindDirectChildrenOnly);
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->isVisible());
  // Qt matches window shortcuts against the active window, so the view is made active before the
  // chord is sent.
  QApplication::setActiveWindow(view);
  QTest::keyClick(view, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(ed->cmdAdd->isVisible());
  // The chord reveals cmdAdd alone; the other commands wait until cmdAdd is clicked.
  EXPECT_FALSE(ed->cmdNova->isVisible());
}

TEST_F(CompositionTest, EditSaveAndNewPageOnTheRealWindow) {
  // Shows the command directly in place of the chord, which has its own test above.
  ed->cmdAdd->show();
  QTest::mouseClick(ed->cmdAdd, Qt::LeftButton);
  ASSERT_TRUE(dialogs.shown().isEmpty()) << dialogs.prompts().join(" | ").toStdString();
  EXPECT_FALSE(view->TextNomeDoc->isLocked());
  EXPECT_FALSE(view->RichTextBoxDocumento->isLocked());
  EXPECT_TRUE(view->TextDataEntrada->isVisible());
  // The import panel lies over the page controls it covers.
  auto* panel = ed->importPanel()->SSPanelListaImagens;
  EXPECT_TRUE(panel->isVisible());
  const QObjectList& stack = view->frame()->children();
  // Qt keeps sibling widgets in children() from bottom to top, so a higher index means the panel
  // is drawn over the picture and takes its clicks.
  EXPECT_GT(stack.indexOf(panel), stack.indexOf(view->ImageFoto));

  view->TextNomeDoc->setText("Mudado");
  view->TextDataEntrada->setText("01-02-2020");
  view->TextDataEntrega->setText("03-04-2021");
  QTest::mouseClick(ed->cmdUpdate, Qt::LeftButton);
  EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.prompts().join(" | ").toStdString();
  EXPECT_EQ(book.value("Geral", 0, "Capitulo"), QVariant(QString("Mudado")));

  QTest::mouseClick(ed->cmdNova, Qt::LeftButton);
  EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.prompts().join(" | ").toStdString();
  EXPECT_EQ(book.rowCount("Geral"), 4);
  // SetUp() stores pages 1 to 3, so the added page is number 4, and the number box, the total and
  // NovaPagina must all agree with the new row count.
  EXPECT_EQ(view->TextNumDoc->Text(), QString("4"));
  EXPECT_EQ(view->TotalPaginas, 4);
  EXPECT_EQ(view->NovaPagina, 4);
}

namespace {

// The control that takes a click at the centre of `w`: the topmost child of
// w's container there (a routed click lands on it).
QWidget* takerOfClickOn(QWidget* w) {
  QWidget* parent = w->parentWidget();
  // childAt() takes a point in the parent's coordinates, as geometry() gives it, and may return a
  // widget nested deeper. The loop climbs from there to the direct child of the parent; the result
  // is null where nothing lies at the point.
  QWidget* top = parent->childAt(w->geometry().center());
  while (top && top->parentWidget() != parent) top = top->parentWidget();
  return top;
}

// A click where the user sees the command: it goes to whatever lies there.
void clickAtPlaceOf(QWidget* w) {
  // An assertion in a helper returns from the helper only; the calling test carries on with its
  // next line.
  QWidget* taker = takerOfClickOn(w);
  ASSERT_NE(taker, nullptr) << w->objectName().toStdString();
  // The click position must be in the taker's own coordinates, which differ from those of w when
  // another widget lies on top.
  QTest::mouseClick(taker, Qt::LeftButton, {}, taker->mapFrom(w->parentWidget(), w->geometry().center()));
}

}  // namespace

TEST_F(CompositionTest, EveryEditorCommandTakesTheClickAtItsOwnPlace) {
  ed->cmdAdd->show();
  clickAtPlaceOf(ed->cmdAdd);
  ASSERT_TRUE(ed->cmdUpdate->isVisible());
  view->TextDataEntrada->setText("01-02-2020");
  view->TextDataEntrega->setText("03-04-2021");
  clickAtPlaceOf(ed->cmdUpdate);
  EXPECT_FALSE(ed->cmdUpdate->isEnabled());  // saved
  clickAtPlaceOf(ed->cmdAdd);
  EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.prompts().join(" | ").toStdString();
  for (runtime::Command3D* c :
       {ed->cmdAdd, ed->cmdNova, ed->cmdUpdate, ed->Contador, ed->cmdDelete, ed->cmdRefresh}) {
    ASSERT_TRUE(c->isVisible()) << c->objectName().toStdString();
    // A command whose centre is covered by a sibling fails here even though it is visible.
    EXPECT_EQ(takerOfClickOn(c), c) << c->objectName().toStdString() << " lies under "
                                    << takerOfClickOn(c)->objectName().toStdString();
  }
  // Emptied first, so the 3 expected below can only come from the click on Contador.
  view->LabelDispTotalDoc->setCaption(QString());
  clickAtPlaceOf(ed->Contador);
  EXPECT_EQ(view->LabelDispTotalDoc->caption(), QString("3"));
  clickAtPlaceOf(ed->cmdRefresh);
  EXPECT_FALSE(ed->cmdRefresh->isVisible());
  EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.prompts().join(" | ").toStdString();
}

TEST_F(CompositionTest, ANewPageAfterARefusedSaveLeavesTheEditedPageAsStored) {
  view->DataGeral->nextButton()->click();  // page 2
  ed->cmdAdd->show();
  QTest::mouseClick(ed->cmdAdd, Qt::LeftButton);
  view->TextNomeDoc->setText("Mudado");
  view->TextNumDoc->setText("1");  // page 1 has it
  view->TextDataEntrada->setText("01-02-2020");
  view->TextDataEntrega->setText("03-04-2021");
  QTest::mouseClick(ed->cmdUpdate, Qt::LeftButton);
  ASSERT_EQ(dialogs.titles().value(0), QString("Gravação invalida!"));
  ASSERT_TRUE(ed->cmdNova->isVisible());
  // Drops the refused save's dialog, so the title checked next belongs to the click on cmdNova.
  dialogs.clear();
  QTest::mouseClick(ed->cmdNova, Qt::LeftButton);

  // No page added, and the page being edited neither renumbered nor stamped.
  EXPECT_EQ(dialogs.titles().value(dialogs.titles().size() - 1), QString("Adição invalida!"));
  ASSERT_EQ(book.rowCount("Geral"), 3);
  // Row k holds page k + 1. The edited page is row 1: it must still read 2 and its old chapter,
  // although the boxes show 1 and Mudado.
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(book.value("Geral", k, "NPag"), QVariant(qlonglong(k + 1))) << k;
    EXPECT_EQ(book.value("Geral", k, "Capitulo"), QVariant(QString("Capítulo %1").arg(k + 1))) << k;
  }
  // What was typed is still there.
  EXPECT_EQ(view->TextNomeDoc->Text(), QString("Mudado"));
  EXPECT_EQ(view->TextNumDoc->Text(), QString("1"));
}

// A body typed in edit mode is stored as RTF, and the page shows it again
// with the same text and formatting when it comes back.
TEST_F(CompositionTest, ABodyTypedInEditModeIsStoredAsRtfAndReadsBack) {
  ed->cmdAdd->show();
  QTest::mouseClick(ed->cmdAdd, Qt::LeftButton);
  runtime::RichTextBox* body = view->RichTextBoxDocumento;
  ASSERT_FALSE(body->isReadOnly());
  body->setFocus();
  // Selecting everything makes the first typed key replace the page's present body.
  body->selectAll();
  QTest::keyClicks(body, "Titulo ");
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  // With nothing selected this sets the format for what is typed next, so forte is bold and the
  // text before it stays plain.
  body->mergeCurrentCharFormat(bold);
  QTest::keyClicks(body, "forte");
  QTextCursor cursor = body->textCursor();
  // Braces and the backslash are RTF syntax and the accented letters lie outside ASCII, so they
  // come back intact only if the writer escapes them and the reader undoes it.
  cursor.insertText(QStringLiteral(" e ação, coração; {chaves} \\ barra"));
  view->TextDataEntrada->setText(QStringLiteral("01-02-2003"));
  // The two dates are typed in different layouts, this one with the year first, and both are saved
  // without a prompt.
  view->TextDataEntrega->setText(QStringLiteral("2003-02-04"));
  QTest::mouseClick(ed->cmdUpdate, Qt::LeftButton);
  EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.prompts().join(" | ").toStdString();

  const QString stored = book.value("Geral", 0, "Pagina").toString();
  ASSERT_TRUE(stored.startsWith(QStringLiteral("{\\rtf1"))) << stored.left(60).toStdString();
  QTextDocument read;
  ASSERT_TRUE(rtf::read(stored.toLatin1(), &read));
  EXPECT_EQ(read.toPlainText(), QStringLiteral("Titulo forte e ação, coração; {chaves} \\ barra"));

  // Away and back: the page shows the stored body, bold where it was bold.
  QTest::mouseClick(view->DataGeral->nextButton(), Qt::LeftButton);
  QTest::mouseClick(view->DataGeral->previousButton(), Qt::LeftButton);
  EXPECT_EQ(body->toPlainText(), read.toPlainText());
  QTextCursor at(body->document());
  // charFormat() describes the character before the cursor. Position 2 tests the i of Titulo, and
  // position 9, the length of Titulo fo, tests the o of forte.
  at.setPosition(2);
  EXPECT_NE(at.charFormat().fontWeight(), QFont::Bold);
  at.setPosition(QStringLiteral("Titulo fo").size());
  EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
}
