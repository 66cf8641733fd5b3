/*
 * Presses the editor's new-page and delete buttons in a running view and checks three things after
 * each press: the boxes shown, the state of the view's fields and commands, and the rows in table
 * Geral. A test adds pages, opens the view, enters edit mode where it deletes, then presses. An
 * answer to the delete question has to be queued before the press that raises it. Row indexes
 * count from 0 and page numbers from 1, so with no gaps page n sits at index n - 1.
 */
#include <QFile>

#include "editor_host.h"

using namespace editor_test;

// The two guidance prompts, as the user must read them, word for word.
const QString kNewPageGuidance = QStringLiteral(
    "Edição de nova página. Agora deve activar o botão: [Edição ou Alteração da página] e não esqueça de "
    "gravar no botão:[Grava.] ");
const QString kBlankPageGuidance = QStringLiteral(
    "Apagou o ultimo Documento - Edição de novo documento. Agora deve activar o botão: [Edição ou Alteração "
    "de documento] e não esqueça de gravar no botão:[Grava documento.] ");

// The sizes count UTF-16 units: an accented letter counts as one, and the blank that ends each
// text counts too. A dropped end blank or a source file read in the wrong encoding shows up here
// as a changed number.
TEST_F(EditorTest, GuidanceTextsKeepTheirExactLengths) {
  EXPECT_EQ(kNewPageGuidance.size(), 125);
  EXPECT_EQ(kBlankPageGuidance.size(), 169);
  EXPECT_EQ(editor::Editor::kNewPageGuidance, kNewPageGuidance);
  EXPECT_EQ(editor::Editor::kBlankPageGuidance, kBlankPageGuidance);
}

class NewPageTest : public EditorTest, public ::testing::WithParamInterface<int> {};

TEST_P(NewPageTest, AppendsTheNextNumberStampedAndDatedToday) {
  const int n = GetParam();
  addPages(n);
  open();
  enterEditMode();
  // The refresh ends editing and brings cmdNova into view, so it has to come before the press on
  // cmdNova.
  press(ed->cmdRefresh);
  press(ed->cmdNova);

  EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.prompts().join(" | ").toStdString();
  // An assertion, because the checks after it read row n. With n = 2 the table must hold three
  // rows, and the new one at index 2 carries number 3.
  ASSERT_EQ(book.rowCount("Geral"), n + 1);
  EXPECT_EQ(book.value("Geral", n, "NPag"), QVariant(qlonglong(n + 1)));
  EXPECT_EQ(book.value("Geral", n, "Capitulo"), QVariant(QString("Página criada ás:") + kStampTime));
  // Only the ten characters of the date are compared, so the time of day stored after them is left
  // open.
  EXPECT_EQ(book.value("Geral", n, "DataEntrada").toString().left(10), QString("2024-03-09"));
  EXPECT_EQ(book.value("Geral", n, "DataModifica").toString().left(10), QString("2024-03-09"));
  // A new page has no mark flag at all, which is not the same as a page that was unmarked and
  // holds "N".
  EXPECT_TRUE(book.value("Geral", n, "Marca").isNull());
  EXPECT_EQ(view->TextNomeDoc->Text(), QString("Página criada ás:") + kStampTime);
  EXPECT_EQ(view->TextNumDoc->Text(), QString::number(n + 1));
  EXPECT_EQ(view->TotalPaginas, n + 1);
  EXPECT_EQ(view->NovaPagina, n + 1);
  EXPECT_FALSE(ed->cmdNova->isVisible());
  EXPECT_TRUE(view->TextNumDoc->isLocked());  // the lock is left as it was
}

// The returned text becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores: Pages1, Pages2, Pages5.
INSTANTIATE_TEST_SUITE_P(Pages, NewPageTest, ::testing::Values(1, 2, 5),
                         [](const auto& info) { return "Pages" + std::to_string(info.param); });

TEST_F(EditorTest, NewPageOnAnEmptyTableGetsNumberOneAndShowsTwoBoxes) {
  open();
  // No refresh or save has run here to reveal cmdNova, so the test shows it before pressing it.
  ed->cmdNova->show();
  press(ed->cmdNova);
  ASSERT_EQ(dialogs.shown().size(), 2);
  EXPECT_EQ(dialogs.shown()[0].prompt, kNewPageGuidance);
  EXPECT_EQ(dialogs.shown()[0].buttons, 48);
  EXPECT_EQ(dialogs.shown()[0].title, QString("Arquivo vazio !"));
  EXPECT_EQ(dialogs.shown()[1].prompt, QString("Posição incorrecta no Arquivo ."));
  EXPECT_EQ(dialogs.shown()[1].buttons, 48);
  EXPECT_EQ(dialogs.shown()[1].title, QString("Adição invalida!"));
  // The second box does not mean that nothing was stored: the row is there, with number 1, and the
  // view counts it.
  ASSERT_EQ(book.rowCount("Geral"), 1);
  EXPECT_EQ(book.value("Geral", 0, "NPag"), QVariant(qlonglong(1)));
  EXPECT_EQ(view->TextNumDoc->Text(), QString("1"));
  EXPECT_EQ(view->TotalPaginas, 1);
}

// Of pages 1, 2 and 3 the middle one is deleted. Two rows remain, so the number after the count is
// 3, which the last page already holds. One box appears and no row is added.
TEST_F(EditorTest, NewPageAfterADeletionLeftAGapIsRefused) {
  addPages(3);
  open();
  view->DataGeral->nextButton()->click();  // page 2
  enterEditMode();
  dialogs.answerMessage(runtime::vbYes);
  press(ed->cmdDelete);
  ASSERT_EQ(book.rowCount("Geral"), 2);
  press(ed->cmdRefresh);
  // Drops the delete question from the record, so that the size checked below counts just the
  // boxes of the new-page command.
  dialogs.clear();
  press(ed->cmdNova);

  ASSERT_EQ(dialogs.shown().size(), 1) << dialogs.prompts().join(" | ").toStdString();
  EXPECT_EQ(dialogs.shown()[0].prompt, QString("Posição incorrecta no Arquivo ."));
  EXPECT_EQ(dialogs.shown()[0].title, QString("Adição invalida!"));
  EXPECT_EQ(book.rowCount("Geral"), 2);
  // The count is not written over the last page's own number.
  EXPECT_EQ(view->TextNumDoc->Text(), QString("3"));
  EXPECT_EQ(view->TotalPaginas, 2);
  // Moving to the first row leaves the last page, and leaving a page is when the texts in its
  // boxes can be written to the row. Index 1 must still hold 3 afterwards.
  rs().moveFirst();  // a write-back stores nothing wrong
  EXPECT_EQ(book.value("Geral", 1, "NPag"), QVariant(qlonglong(3)));
  EXPECT_FALSE(ed->cmdNova->isVisible());
}

TEST_F(EditorTest, DeletingOneOfSeveralLeavesTheFirstPageAndTheOldCount) {
  addPages(4);
  open();
  ed->Contador->show();
  press(ed->Contador);  // the count label holds 4, the last page is current
  enterEditMode();
  dialogs.answerMessage(runtime::vbYes);
  press(ed->cmdDelete);

  ASSERT_EQ(dialogs.shown().size(), 1);
  const auto& ask = dialogs.shown()[0];
  EXPECT_EQ(ask.prompt, QString("Quer mesmo apagar este documento ?"));
  EXPECT_EQ(ask.buttons, 276);
  EXPECT_EQ(ask.title, QString("Apaga documento"));
  EXPECT_EQ(ask.helpFile, QString("DEMO.HLP"));
  EXPECT_EQ(ask.context, 1000);
  EXPECT_EQ(book.rowCount("Geral"), 3);
  EXPECT_EQ(book.value("Geral", 2, "NPag"), QVariant(qlonglong(3)));  // page 4 went
  EXPECT_EQ(view->TextNumDoc->Text(), QString("1"));
  EXPECT_EQ(view->TextNomeDoc->Text(), QString("Capítulo 1"));
  // The delete does not count the rows again: three are left, but the total and its label stay at
  // 4. In the gap test above, a refresh after the delete brings the total down to 2.
  EXPECT_EQ(view->TotalPaginas, 4);
  EXPECT_EQ(view->LabelDispTotalDoc->caption(), QString("4"));
}

TEST_F(EditorTest, DeletingTheOnlyPageLeavesOneBlankPageNumberedOne) {
  addPages(1);
  open();
  enterEditMode();
  dialogs.answerMessage(runtime::vbYes);
  press(ed->cmdDelete);

  // Box 0 is the delete question, box 1 the guidance for the blank page and box 2 the position
  // message. The assertion guards the indexes used below.
  ASSERT_EQ(dialogs.shown().size(), 3) << dialogs.prompts().join(" | ").toStdString();
  EXPECT_EQ(dialogs.shown()[1].prompt, kBlankPageGuidance);
  EXPECT_EQ(dialogs.shown()[1].buttons, 48);
  EXPECT_EQ(dialogs.shown()[1].title, QString("Arquivo vazio !"));
  EXPECT_EQ(dialogs.shown()[2].prompt, QString("Posição incorrecta no eBook ."));
  EXPECT_EQ(dialogs.shown()[2].buttons, 48);
  EXPECT_EQ(dialogs.shown()[2].title, QString("Delecção invalida!"));
  ASSERT_EQ(book.rowCount("Geral"), 1);
  // A different row id proves that the old row was removed and a new one added, rather than the
  // old one being emptied and kept.
  EXPECT_NE(book.ids("Geral")[0], ids[0]);
  EXPECT_EQ(book.value("Geral", 0, "Capitulo"),
            QVariant(QString("Documento em branco criado ás:") + kStampTime));
  EXPECT_EQ(book.value("Geral", 0, "DataEntrada").toString().left(10), QString("2024-03-09"));
  EXPECT_EQ(book.value("Geral", 0, "DataModifica").toString().left(10), QString("2024-03-09"));
  EXPECT_EQ(view->TextNumDoc->Text(), QString("1"));
  EXPECT_EQ(view->TotalPaginas, 1);
  // The number reaches the row with the next write-back.
  EXPECT_TRUE(book.value("Geral", 0, "NPag").isNull());
  // Until this call the number 1 stands in the text box alone. The refresh of the data control
  // writes it, turning the stored null into 1.
  view->DataGeral->Refresh();
  EXPECT_EQ(book.value("Geral", 0, "NPag"), QVariant(qlonglong(1)));
  // Reading state; cmdRefresh stays.
  EXPECT_TRUE(view->TextObs->isLocked());
  EXPECT_TRUE(ed->cmdRefresh->isVisible());
  EXPECT_FALSE(ed->cmdDelete->isVisible());
}

// A confirmed delete leaves cmdNova as it was: shown when a save or the
// finish command had shown it, hidden when the new-page command had hidden
// it.
struct NovaBeforeDelete {
  const char* name;
  bool shown;  // cmdNova before the delete
};
// Lets the test framework print the case by name in its messages; without it the struct would
// appear as raw bytes.
void PrintTo(const NovaBeforeDelete& c, std::ostream* os) { *os << c.name; }

class DeleteKeepsNovaTest : public EditorTest, public ::testing::WithParamInterface<NovaBeforeDelete> {};

TEST_P(DeleteKeepsNovaTest, ConfirmedDeleteLeavesCmdNovaAsItWas) {
  addPages(3);
  open();
  enterEditMode();
  press(ed->cmdRefresh);  // cmdNova shows
  ASSERT_TRUE(ed->cmdNova->isVisible());
  if (!GetParam().shown) {
    // This press also adds a fourth page, which matters for the row count checked after the
    // delete.
    press(ed->cmdNova);  // hides itself
    ASSERT_FALSE(ed->cmdNova->isVisible());
  }
  // The refresh went back to reading, so editing is started again before the delete.
  press(ed->cmdAdd);
  dialogs.answerMessage(runtime::vbYes);
  press(ed->cmdDelete);
  ASSERT_EQ(dialogs.shown().size(), 1) << dialogs.prompts().join(" | ").toStdString();
  // Three pages less the deleted one give 2 in the shown case. In the hidden case the new page
  // made four, so 3 remain.
  EXPECT_EQ(book.rowCount("Geral"), GetParam().shown ? 2 : 3);
  EXPECT_EQ(ed->cmdNova->isVisible(), GetParam().shown);
  EXPECT_TRUE(ed->cmdRefresh->isVisible());
  EXPECT_FALSE(ed->cmdDelete->isVisible());
  EXPECT_TRUE(view->TextObs->isLocked());
}

INSTANTIATE_TEST_SUITE_P(Nova, DeleteKeepsNovaTest,
                         ::testing::Values(NovaBeforeDelete{"shown", true},
                                           NovaBeforeDelete{"hidden", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, EnterOnTheConfirmationMeansNoAndDeletesNothing) {
  addPages(2);
  open();
  enterEditMode();
  press(ed->cmdDelete);  // unscripted: the box's default button answers
  ASSERT_EQ(dialogs.shown().size(), 1);
  EXPECT_EQ(dialogs.shown()[0].buttons, 276);
  EXPECT_EQ(book.rowCount("Geral"), 2);
  // Answering no keeps the editor in edit mode, whereas a confirmed delete hides cmdDelete and
  // locks the fields.
  EXPECT_TRUE(ed->cmdDelete->isVisible());
  EXPECT_FALSE(view->TextNumDoc->isLocked());
}

TEST_F(EditorTest, DeleteWhenNoPageIsCurrentDeletesNothingAndEndsEditing) {
  addPages(2);
  open();
  enterEditMode();
  rs().moveLast();
  rs().moveNext();  // past the last page
  dialogs.answerMessage(runtime::vbYes);
  press(ed->cmdDelete);
  // The question comes first even though there is no row to delete. The failure shows as a second
  // box after the yes.
  ASSERT_EQ(dialogs.shown().size(), 2);
  EXPECT_EQ(dialogs.shown()[1].title, QString("Delecção invalida!"));
  EXPECT_EQ(book.rowCount("Geral"), 2);
  EXPECT_EQ(view->TextNumDoc->Text(), QString("1"));
  EXPECT_TRUE(view->TextNumDoc->isLocked());
  EXPECT_FALSE(ed->Contador->isVisible());
}

TEST_F(EditorTest, NewPageWithNoBookTakesTheEmptyTableStepsAndAddsNothing) {
  // The file has to go before the view opens, so that the program starts without a book. The boxes
  // shown by opening are then cleared, leaving just those of the new-page command.
  QFile::remove(book.path());
  open();
  dialogs.clear();
  ed->cmdNova->show();
  press(ed->cmdNova);
  EXPECT_EQ(dialogs.titles(), (QStringList{"Arquivo vazio !", "Adição invalida!"}));
  EXPECT_FALSE(ed->cmdNova->isVisible());
}
