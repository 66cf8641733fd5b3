/*
 * Checks the editor's edit mode by clicking its commands in a hosted window and comparing what
 * shows, what is locked, what is enabled and which message boxes came up. A table of step
 * sequences replays each one on a freshly opened three-page book and compares the end state;
 * single tests then cover the layout, the shortcut, a missing or empty book, positions outside the
 * pages, page counting and error reporting. Dialogs are scripted, so an answer is given before the
 * click that asks for it, and boxes raised during loading are cleared where only later ones count.
 */
#include <QKeySequence>
#include <QShortcut>

#include <QFile>
#include "book/error.h"
#include "editor_host.h"
#include "runtime/error_trap.h"
#include "runtime/services/file_lists.h"
#include "runtime/units.h"

using namespace editor_test;

namespace {

// DeleteYes and DeleteNo click the same command and differ only in the answer given beforehand.
// ClearNumber clicks nothing: it empties the number box so that a following Update is refused.
enum class Step { Add, Update, ClearNumber, Refresh, DeleteYes, DeleteNo, Nova, Contador, ClosePanel };
// AsLoaded locks the page's text boxes as Reading does, but the notes box TextObs is still open to
// typing; Reading locks it too.
enum class State { AsLoaded, Reading, Editing };

// Commands by bit: which ones are visible.
enum : unsigned { kAdd = 1, kNova = 2, kUpdate = 4, kRefresh = 8, kContador = 16, kDelete = 32 };

struct StateCase {
  const char* name;
  std::vector<Step> steps;
  // The exact set, not a minimum: a bit left out means the command must be hidden. kAdd | kNova is
  // 1 + 2 = 3, so the other four have to be out of sight.
  unsigned visible;
  // Compared even when cmdUpdate is hidden: the Loaded row has no visible command and still
  // expects it enabled.
  bool updateEnabled;
  State state;
  bool panelVisible;
  int boxes;  // message boxes shown along the way
};

void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

// Rows that share a beginning show what one step changes. After Add, Refresh ends with Add and
// Nova visible, while a confirmed delete ends with Add and Refresh; a declined delete leaves
// everything as Add left it, apart from the one box counted. After a save, cmdUpdate stays visible
// but disabled until Add is clicked again.
const StateCase kStateCases[] = {
    {"Loaded", {}, 0, true, State::AsLoaded, false, 0},
    {"Edit", {Step::Add}, kAdd | kUpdate | kRefresh | kContador | kDelete, true, State::Editing, true, 0},
    {"EditSave",
     {Step::Add, Step::Update},
     kAdd | kNova | kUpdate | kRefresh | kContador | kDelete,
     false,
     State::Reading,
     false,
     0},
    {"EditSaveRefused",
     {Step::Add, Step::ClearNumber, Step::Update},
     kAdd | kUpdate | kRefresh | kContador | kDelete,
     true,
     State::Editing,
     true,
     1},
    {"EditFinish", {Step::Add, Step::Refresh}, kAdd | kNova, true, State::Reading, false, 0},
    {"EditDeleteYes", {Step::Add, Step::DeleteYes}, kAdd | kRefresh, true, State::Reading, false, 1},
    {"EditDeleteNo",
     {Step::Add, Step::DeleteNo},
     kAdd | kUpdate | kRefresh | kContador | kDelete,
     true,
     State::Editing,
     true,
     1},
    {"EditFinishNewPage", {Step::Add, Step::Refresh, Step::Nova}, kAdd, true, State::Reading, false, 0},
    {"EditCount",
     {Step::Add, Step::Contador},
     kAdd | kUpdate | kRefresh | kContador | kDelete,
     true,
     State::Editing,
     true,
     0},
    {"EditClosePanel",
     {Step::Add, Step::ClosePanel},
     kAdd | kUpdate | kRefresh | kContador | kDelete,
     true,
     State::Editing,
     false,
     0},
    {"EditSaveEditAgain",
     {Step::Add, Step::Update, Step::Add},
     kAdd | kNova | kUpdate | kRefresh | kContador | kDelete,
     true,
     State::Editing,
     true,
     0},
    {"EditSaveNewPage",
     {Step::Add, Step::Update, Step::Nova},
     kAdd | kUpdate | kRefresh | kContador | kDelete,
     false,
     State::Reading,
     false,
     0},
};

class StateTableTest : public EditorTest, public ::testing::WithParamInterface<StateCase> {};

}  // namespace

TEST_P(StateTableTest, CommandsAndLocksFollowTheTable) {
  const StateCase& c = GetParam();
  addPages(3);
  open();
  for (Step step : c.steps) {
    switch (step) {
      case Step::Add:
        enterEditMode();
        break;
      case Step::Update:
        press(ed->cmdUpdate);
        break;
      case Step::ClearNumber:
        view->TextNumDoc->setText(QString());
        break;
      case Step::Refresh:
        press(ed->cmdRefresh);
        break;
      case Step::DeleteYes:
        // The answer comes first because the question is raised while the click is being handled;
        // given afterwards, it would be too late for this delete.
        dialogs.answerMessage(runtime::vbYes);
        press(ed->cmdDelete);
        break;
      case Step::DeleteNo:
        dialogs.answerMessage(runtime::vbNo);
        press(ed->cmdDelete);
        break;
      case Step::Nova:
        press(ed->cmdNova);
        break;
      case Step::Contador:
        press(ed->Contador);
        break;
      case Step::ClosePanel:
        press(ed->importPanel()->BotaoFechaListaImagens);
        break;
    }
  }
  EXPECT_EQ(dialogs.shown().size(), c.boxes) << dialogs.prompts().join(" | ").toStdString();

  const std::pair<QWidget*, unsigned> commands[] = {{ed->cmdAdd, kAdd},        {ed->cmdNova, kNova},
                                                    {ed->cmdUpdate, kUpdate},  {ed->cmdRefresh, kRefresh},
                                                    {ed->Contador, kContador}, {ed->cmdDelete, kDelete}};
  for (auto [command, bit] : commands) {
    EXPECT_EQ(command->isVisible(), (c.visible & bit) != 0) << command->objectName().toStdString();
    if (command != ed->cmdUpdate) {
      EXPECT_TRUE(command->isEnabled()) << command->objectName().toStdString();
    }
  }
  EXPECT_EQ(ed->cmdUpdate->isEnabled(), c.updateEnabled);

  const bool editing = c.state == State::Editing;
  runtime::TextBox* boxes[] = {view->TextNumDoc,  view->TextValorDoc,    view->TextNomeDoc,
                               view->TextTipoDoc, view->TextDataEntrada, view->TextDataEntrega};
  for (auto* box : boxes) EXPECT_EQ(box->isLocked(), !editing) << box->objectName().toStdString();
  EXPECT_EQ(view->TextObs->isLocked(), c.state == State::Reading);
  // HostView builds this box without locking it, unlike the text boxes, so its lock is compared
  // only after at least one step has run.
  if (c.state != State::AsLoaded) {
    EXPECT_EQ(view->RichTextBoxDocumento->isLocked(), !editing);
  }
  QWidget* shownWhileEditing[] = {ed->LabelNomeDoc,     ed->LabelTipoDoc,      ed->LabelValorDoc,
                                  ed->LabelData,        view->TextDataEntrada, ed->LabelDataEntrega,
                                  view->TextDataEntrega};
  for (auto* w : shownWhileEditing) EXPECT_EQ(w->isVisible(), editing) << w->objectName().toStdString();
  // The panel has its own flag because closing it does not end edit mode: EditClosePanel expects
  // Editing with the panel hidden.
  EXPECT_EQ(ed->importPanel()->SSPanelListaImagens->isVisible(), c.panelVisible);
}

INSTANTIATE_TEST_SUITE_P(Sequences, StateTableTest, ::testing::ValuesIn(kStateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, ControlsAreBuiltWithTheirNamesPlacesAndTexts) {
  addPages(1);
  open();
  struct Caption {
    runtime::Label* label;
    const char* text;
    QRect rect;
  };
  const Caption captions[] = {
      {ed->LabelNomeDoc, "Capituo", runtime::px({5160, 240, 645, 255})},
      {ed->LabelTipoDoc, "Sub Capitulo:", runtime::px({5010, 975, 1125, 270})},
      {ed->LabelValorDoc, "Val. :", runtime::px({1680, 6825, 420, 255})},
      {ed->LabelData, "Data inicial:", runtime::px({5040, 2610, 990, 255})},
      {ed->LabelDataEntrega, "Data Modificação:", runtime::px({7755, 2580, 1530, 255})},
  };
  for (const auto& c : captions) {
    EXPECT_EQ(c.label->caption(), QString::fromUtf8(c.text));
    EXPECT_EQ(c.label->geometry(), c.rect) << c.text;
    EXPECT_EQ(c.label->parentWidget(), view->PainelEntrada);
    // isHidden() reads the control's own flag; isVisible() would also be false merely because a
    // parent is not shown.
    EXPECT_TRUE(c.label->isHidden());
  }
  struct Command {
    runtime::Command3D* button;
    const char* name;
    QRect rect;
    QSize face;
  };
  const Command commands[] = {
      {ed->cmdAdd, "cmdAdd", runtime::px({3810, 8025, 885, 630}), {53, 36}},
      {ed->cmdNova, "cmdNova", runtime::px({4665, 8070, 600, 585}), {32, 32}},
      {ed->cmdUpdate, "cmdUpdate", runtime::px({7140, 8265, 1020, 465}), {62, 25}},
      {ed->Contador, "Contador", runtime::px({8160, 8265, 990, 435}), {62, 25}},
      {ed->cmdDelete, "cmdDelete", runtime::px({9120, 8250, 990, 435}), {62, 25}},
      {ed->cmdRefresh, "cmdRefresh", runtime::px({10095, 8235, 990, 435}), {62, 25}},
  };
  for (const auto& c : commands) {
    EXPECT_EQ(c.button->objectName(), QString(c.name));
    EXPECT_EQ(view->findChild<runtime::Command3D*>(c.name), c.button);
    EXPECT_EQ(c.button->geometry(), c.rect) << c.name;
    EXPECT_EQ(c.button->iconSize(), c.face) << c.name;
    EXPECT_TRUE(c.button->isHidden()) << c.name;
    EXPECT_TRUE(c.button->isEnabled()) << c.name;
    EXPECT_FALSE(c.button->accessibleName().isEmpty()) << c.name;
  }
  auto* panel = ed->importPanel();
  EXPECT_EQ(panel->SSPanelListaImagens->geometry(), runtime::px({60, 105, 2355, 4035}));
  EXPECT_EQ(panel->SSPanelListaImagens->caption(), QString(" "));
  EXPECT_TRUE(panel->SSPanelListaImagens->isHidden());
  EXPECT_EQ(panel->File1->Pattern(), QString("*.rtf;*.txt"));
  EXPECT_EQ(panel->File2->Pattern(), QString("*.bmp"));
  EXPECT_EQ(panel->Text1->Text(), QString("*.Rtf; *.Txt"));
  EXPECT_EQ(panel->Text2->Text(), QString("*.bmp"));
  EXPECT_EQ(panel->Dir1->Path(), QDir::toNativeSeparators(QDir::currentPath()));
  EXPECT_EQ(panel->File2->Path(), QDir::toNativeSeparators(QDir::currentPath()));
  EXPECT_EQ(panel->Drive1->Drive(), runtime::DriveList::driveOf(QDir::currentPath()));
  EXPECT_EQ(panel->BotaoFechaListaImagens->iconSize(), QSize(32, 15));
  // The artwork lies under the lists.
  const QObjectList& children = panel->SSPanelListaImagens->children();
  // Qt paints siblings in child order, later ones on top, so a smaller index means lying
  // underneath.
  EXPECT_LT(children.indexOf(panel->ImageCaixa2), children.indexOf(panel->File1));
}

TEST_F(EditorTest, TheChordShowsTheEditCommandAndNothingElse) {
  addPages(2);
  open();
  // A shortcut with window context fires only while its window is active, so the window is
  // activated before the key is sent.
  view->activateWindow();
  QApplication::setActiveWindow(view);
  QTest::keyClick(view, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(ed->cmdAdd->isVisible());
  for (QWidget* w : {static_cast<QWidget*>(ed->cmdNova), static_cast<QWidget*>(ed->cmdUpdate),
                     static_cast<QWidget*>(ed->cmdRefresh), static_cast<QWidget*>(ed->Contador),
                     static_cast<QWidget*>(ed->cmdDelete), static_cast<QWidget*>(ed->LabelNomeDoc)})
    EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
  EXPECT_TRUE(view->TextNumDoc->isLocked());
  EXPECT_EQ(view->TextNumDoc->Text(), QString("1"));
  EXPECT_TRUE(dialogs.shown().isEmpty());
  EXPECT_EQ(ed->showEditShortcut()->context(), Qt::WindowShortcut);
}

TEST_F(EditorTest, EditOnAnEmptyTableShowsOneBoxAndEntersNothing) {
  open();
  enterEditMode();
  ASSERT_EQ(dialogs.shown().size(), 1);
  EXPECT_EQ(dialogs.shown()[0].prompt,
            QString("Deve primeiro criare uma nova página. activando o botão: [Nova página]."));
  EXPECT_EQ(dialogs.shown()[0].buttons, 48);
  EXPECT_EQ(dialogs.shown()[0].title, QString("Arquivo vazio !"));
  EXPECT_FALSE(ed->cmdUpdate->isVisible());
  EXPECT_TRUE(view->TextNumDoc->isLocked());
  EXPECT_FALSE(ed->importPanel()->SSPanelListaImagens->isVisible());
}

TEST_F(EditorTest, EditPastTheLastPageShowsTheSameSingleBox) {
  addPages(2);
  open();
  // moveLast() alone still has a current page; one more moveNext() leaves a table that has rows
  // but no page to edit.
  rs().moveLast();
  rs().moveNext();
  ASSERT_TRUE(rs().eof());
  enterEditMode();
  EXPECT_EQ(dialogs.titles(), QStringList{"Arquivo vazio !"});
}

TEST_F(EditorTest, EditWithNoBookOpenShowsGuidanceThenTheClosingBox) {
  // No book in the folder: the data control says so as the window loads.
  QFile::remove(book.path());
  open();
  // Drops the box raised while loading, so that entries 0 and 1 below both come from the edit.
  dialogs.clear();
  enterEditMode();
  ASSERT_EQ(dialogs.shown().size(), 2);
  EXPECT_EQ(dialogs.shown()[0].title, QString("Arquivo vazio !"));
  EXPECT_EQ(dialogs.shown()[1].prompt, QString("Fim de arquivo."));
  EXPECT_EQ(dialogs.shown()[1].buttons, 48);
  EXPECT_EQ(dialogs.shown()[1].title, QString("Edição invalida!"));
  EXPECT_FALSE(ed->cmdUpdate->isVisible());
}

TEST_F(EditorTest, EditBeforeTheFirstPageEntersEditModeAndReportsTheFailedEdit) {
  addPages(2);
  open();
  rs().moveFirst();
  rs().movePrevious();
  // bof without eof sets this position apart from an empty table and from the end of the pages:
  // the "Arquivo vazio !" box does not come up, edit mode is entered, and only the failed edit is
  // reported.
  ASSERT_TRUE(rs().bof());
  ASSERT_FALSE(rs().eof());
  enterEditMode();
  ASSERT_EQ(dialogs.shown().size(), 1);
  EXPECT_EQ(dialogs.shown()[0].prompt, QString("Fim de arquivo."));
  EXPECT_EQ(dialogs.shown()[0].title, QString("Edição invalida!"));
  EXPECT_TRUE(ed->cmdUpdate->isVisible());
  EXPECT_FALSE(view->TextNumDoc->isLocked());
}

TEST_F(EditorTest, NotesTakeTypingAtLoadAndNotAfterFinishingUntilEditAgain) {
  addPages(2);
  open();
  view->TextObs->setFocus();
  QTest::keyClicks(view->TextObs, "a");
  EXPECT_TRUE(view->TextObs->Text().contains("a"));
  enterEditMode();
  press(ed->cmdRefresh);
  const QString before = view->TextObs->Text();
  view->TextObs->setFocus();
  QTest::keyClicks(view->TextObs, "xyz");
  EXPECT_EQ(view->TextObs->Text(), before);
  enterEditMode();
  view->TextObs->setFocus();
  QTest::keyClicks(view->TextObs, "xyz");
  EXPECT_TRUE(view->TextObs->Text().contains("xyz"));
}

// ---------------------------------------------------------------- counts

TEST_F(EditorTest, ContadorShowsTheCountAndLeavesTheLastPageCurrent) {
  addPages(12);
  open();
  enterEditMode();
  press(ed->Contador);
  EXPECT_EQ(view->LabelDispTotalDoc->caption(), QString("12"));
  EXPECT_EQ(view->TotalPaginas, 12);
  EXPECT_EQ(view->TextNomeDoc->Text(), QString("Capítulo 12"));
  EXPECT_EQ(view->TextNumDoc->Text(), QString("12"));  // the last page's own number, shown not written
  // A changed box would be written back on the next move, so it has to stay unchanged when it
  // merely displays the page's number.
  EXPECT_FALSE(view->TextNumDoc->isChanged());
  EXPECT_TRUE(dialogs.shown().isEmpty());
}

// The stored order Beta, Zeta, Alfa and the chapter order Alfa, Beta, Zeta end on different pages,
// so the page reached tells which order was used. Under the index the count ends on Zeta; after
// cmdRefresh it ends on Alfa, so finishing the edit also drops the index. The index must not
// narrow the count, which is 3.
TEST_F(EditorTest, ContadorUnderASearchIndexCountsAllAndLandsOnTheLastInThatOrder) {
  book.addPage({.NPag = 1, .Capitulo = QString("Beta")});
  book.addPage({.NPag = 2, .Capitulo = QString("Zeta")});
  book.addPage({.NPag = 3, .Capitulo = QString("Alfa")});
  open();
  enterEditMode();
  rs().setIndex("CAP");
  press(ed->Contador);
  EXPECT_EQ(view->TextNomeDoc->Text(), QString("Zeta"));
  EXPECT_EQ(view->LabelDispTotalDoc->caption(), QString("3"));
  press(ed->cmdRefresh);
  enterEditMode();
  press(ed->Contador);
  EXPECT_EQ(view->TextNomeDoc->Text(), QString("Alfa"));
}

TEST_F(EditorTest, ContadorWithNoBookShowsWhyAndKeepsTheCount) {
  QFile::remove(book.path());
  open();
  dialogs.clear();
  // A value that no count here could give, so that an overwrite would be noticed.
  view->TotalPaginas = 4;
  // Shown by hand because edit mode cannot be entered without a book, and press() refuses a hidden
  // command.
  ed->Contador->show();
  press(ed->Contador);
  ASSERT_EQ(dialogs.shown().size(), 1);
  EXPECT_TRUE(dialogs.shown()[0].prompt.startsWith("Não foi possível contar as páginas: "));
  EXPECT_EQ(dialogs.shown()[0].buttons, 48);
  EXPECT_EQ(dialogs.shown()[0].title, QString("Contagem invalida!"));
  EXPECT_EQ(view->TotalPaginas, 4);
}

TEST_F(EditorTest, FinishWithNoBookShowsWhyAndStaysInEditMode) {
  addPages(1);
  open();
  enterEditMode();
  // The book goes away under the window: the refresh can't reopen it.
  rs();  // open now
  // The control lets go of the book before the file is removed, since some platforms refuse to
  // delete an open file and the refresh must find nothing to reopen.
  view->DataGeral->closeForUnload();
  QFile::remove(book.path());
  press(ed->cmdRefresh);
  ASSERT_EQ(dialogs.shown().size(), 1);
  EXPECT_TRUE(dialogs.shown()[0].prompt.startsWith("Não foi possível fechar a edição: "));
  EXPECT_EQ(dialogs.shown()[0].title, QString("Edição invalida!"));
  EXPECT_TRUE(ed->cmdRefresh->isVisible());
  EXPECT_FALSE(view->TextNumDoc->isLocked());
}

struct GuardCase {
  const char* name;
  std::vector<int> numbers;  // NPag of the rows in stored order (0: none)
  QString expectedBox;       // TextNumDoc after ContaPaginas
  bool written;              // the count was written into the box
};
void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.name; }

// ContaPaginas() ends on the last stored row with the count in hand. For {1, 2, 3} the count 3
// equals the last number, and for {1, 2, 0} the empty number is filled with 3. For {1, 3} the
// count is 2 but the last page is number 3, and for {5, 1} it is 2 against 1: there the box keeps
// the page's own number.
const GuardCase kGuardCases[] = {
    {"LastCarriesTheCount", {1, 2, 3}, "3", true},
    {"LastHasNoNumber", {1, 2, 0}, "3", true},
    {"GapAfterADeletion", {1, 3}, "3", false},
    {"LastNumberedLower", {5, 1}, "1", false},
};

class ContaPaginasGuardTest : public EditorTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(ContaPaginasGuardTest, WritesTheCountOnlyWhereItIsThePagesOwnNumber) {
  const GuardCase& c = GetParam();
  // A 0 in the table becomes a null NPag, which is how a page without a number is stored.
  for (int n : c.numbers)
    book.addPage({.NPag = n ? QVariant(n) : QVariant(), .Capitulo = QString("p%1").arg(n)});
  open();
  ed->ContaPaginas();
  EXPECT_EQ(view->TotalPaginas, static_cast<qint16>(c.numbers.size()));
  EXPECT_EQ(view->TextNumDoc->Text(), c.expectedBox);
  if (!c.written) {
    EXPECT_FALSE(view->TextNumDoc->isChanged());
  }
  // The next write-back stores nothing into another page's number.
  rs().moveFirst();
  // The move above left the last row and so wrote back any changed bound box, which makes the
  // stored value worth reading: for {1, 3} it must still be 3 and not the count 2. Rows are
  // numbered from 0.
  const int last = static_cast<int>(c.numbers.size()) - 1;
  EXPECT_EQ(book.value("Geral", last, "NPag").toString(), c.expectedBox);
}

INSTANTIATE_TEST_SUITE_P(Rows, ContaPaginasGuardTest, ::testing::ValuesIn(kGuardCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, ContaPaginasOnAnEmptyTableThrowsAndChangesNothing) {
  open();
  // The count may be assigned only on success: 7 would turn into 0 if an empty table were counted
  // and stored before the throw.
  view->TotalPaginas = 7;
  EXPECT_THROW(ed->ContaPaginas(), book::Error);
  EXPECT_EQ(view->TotalPaginas, 7);
}

TEST_F(EditorTest, VerificaErrosReportsAndClearsOnlyAPendingError) {
  open();
  runtime::ErrorTrap trap;
  ed->VerificaErros(trap);
  EXPECT_TRUE(dialogs.shown().isEmpty());
  // step() catches the throw and keeps it pending instead of letting it reach the test.
  trap.step([] { throw book::Error(3021, "x"); });
  ed->VerificaErros(trap);
  EXPECT_FALSE(trap.pending());
  ASSERT_EQ(dialogs.shown().size(), 1);
  // The box carries a fixed text for error 3021; the error's own message "x" does not appear.
  EXPECT_EQ(dialogs.shown()[0].prompt, QString("Página não encontrada."));
  EXPECT_EQ(dialogs.shown()[0].buttons, 48);
  EXPECT_EQ(dialogs.shown()[0].title, QString("Operação invalida!"));
  EXPECT_TRUE(dialogs.shown()[0].helpFile.isEmpty());
}
