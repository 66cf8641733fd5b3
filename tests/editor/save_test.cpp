/*
 * Exercises the save command, cmdUpdate, along its three outcomes: a field check that stops it
 * before anything is stored, a save that succeeds, and a save that the book itself refuses. Tests
 * move to a page, enter edit mode, fill the boxes with key events and press the button, then
 * compare the boxes on screen with the stored row. The two failures end differently: a failed
 * check leaves the editor in edit mode, while a refused save ends with the commands and locks of a
 * good one.
 */
#include "editor_host.h"

using namespace editor_test;

namespace {

// Replaces a box's text by typing, as the user does.
void type(QLineEdit* box, const QString& text) {
  box->setFocus();
  box->selectAll();
  // The old text is deleted before the loop, so an empty text leaves the box empty. The cases for
  // a missing number, date or chapter depend on this.
  QTest::keyClick(box, Qt::Key_Delete);
  // Character by character, so that accented letters are typed too.
  for (const QChar ch : text)
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// The texts are UTF-8 and pass through fromUtf8 where they are used, which keeps the accents in
// "amanhã" and in the prompts.
struct CheckCase {
  const char* name;
  const char* number;
  const char* created;
  const char* changed;
  const char* prompt;
  int focus;  // 0 TextNumDoc, 1 TextDataEntrada, 2 TextDataEntrega
};
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

// The rows pin the order of the checks: number, then created date, then changed date. The first
// row has all three wrong and must report the number. The second has both dates wrong and must put
// the focus on the created one. 31-02-2020 has the right form but names a day that does not exist,
// so the form alone is not enough.
const CheckCase kChecks[] = {
    {"EmptyNumberWinsOverBadDates", "", "nada", "", "Têm de inserire o nº de página", 0},
    {"CreatedIsNoDate", "2", "31-02-2020", "", "Formato de Data Inválido", 1},
    {"CreatedEmpty", "2", "", "01-01-2020", "Formato de Data Inválido", 1},
    {"ChangedEmpty", "2", "01-01-2020", "", "Formato de Data Inválido", 2},
    {"ChangedIsNoDate", "2", "01-01-2020", "amanhã", "Formato de Data Inválido", 2},
};

class SaveCheckTest : public EditorTest, public ::testing::WithParamInterface<CheckCase> {};

}  // namespace

TEST_P(SaveCheckTest, TheFirstFailingCheckShowsItsBoxAndKeepsEverything) {
  const CheckCase& c = GetParam();
  addPages(3);
  open();
  view->DataGeral->nextButton()->click();  // page 2
  enterEditMode();
  type(view->TextNumDoc, QString::fromUtf8(c.number));
  type(view->TextDataEntrada, QString::fromUtf8(c.created));
  type(view->TextDataEntrega, QString::fromUtf8(c.changed));
  // A valid change typed next to the bad field. If the save stored the fields one by one before
  // checking them all, this text would turn up in the row.
  type(view->TextNomeDoc, "Novo capítulo");
  press(ed->cmdUpdate);

  ASSERT_EQ(dialogs.shown().size(), 1) << dialogs.prompts().join(" | ").toStdString();
  EXPECT_EQ(dialogs.shown()[0].prompt, QString::fromUtf8(c.prompt));
  EXPECT_EQ(dialogs.shown()[0].buttons, 0);
  EXPECT_EQ(dialogs.shown()[0].title, QString("AVISO"));
  // The order must match the numbers used in CheckCase::focus.
  QWidget* focus[] = {view->TextNumDoc, view->TextDataEntrada, view->TextDataEntrega};
  // Asked of the view rather than the application, so the answer holds even when the test window
  // is not the active one.
  EXPECT_EQ(view->focusWidget(), focus[c.focus]);
  // Nothing saved; still editing with the save command enabled.
  EXPECT_EQ(book.value("Geral", 1, "Capitulo"), QVariant(QString("Capítulo 2")));
  EXPECT_EQ(book.value("Geral", 1, "NPag"), QVariant(qlonglong(2)));
  EXPECT_TRUE(ed->cmdUpdate->isEnabled());
  EXPECT_FALSE(view->TextNomeDoc->isLocked());
  EXPECT_FALSE(ed->cmdNova->isVisible());
  // The edit on the record is still open, so the user can correct the field and save again.
  EXPECT_EQ(rs().editMode(), book::Recordset::EditMode::Edit);
}

INSTANTIATE_TEST_SUITE_P(Checks, SaveCheckTest, ::testing::ValuesIn(kChecks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, AGoodSaveStoresEveryFieldAndReturnsToReading) {
  addPages(3);
  open();
  view->DataGeral->nextButton()->click();
  enterEditMode();
  type(view->TextNomeDoc, "Outro capítulo");
  type(view->TextTipoDoc, "Sub");
  type(view->TextValorDoc, "10 €");
  // The two dates use different forms on purpose. 05-06-2022 is read day first and becomes
  // 2022-06-05; 2023/07/08 is read year first and becomes 2023-07-08.
  type(view->TextDataEntrada, "05-06-2022");
  type(view->TextDataEntrega, "2023/07/08");
  // 7 is free among pages 1 to 3, so the save meets no repeated number. It also shows that numbers
  // may leave a gap.
  type(view->TextNumDoc, "7");
  // The helper takes a QLineEdit, so the note box is filled directly. Typing over the selection
  // replaces the old note.
  view->TextObs->setFocus();
  view->TextObs->selectAll();
  QTest::keyClicks(view->TextObs, "nota nova");
  press(ed->cmdUpdate);

  EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.prompts().join(" | ").toStdString();
  EXPECT_EQ(book.value("Geral", 1, "Capitulo"), QVariant(QString("Outro capítulo")));
  EXPECT_EQ(book.value("Geral", 1, "SubCapitulo"), QVariant(QString("Sub")));
  EXPECT_EQ(book.value("Geral", 1, "ValorObra"), QVariant(QString("10 €")));
  EXPECT_EQ(book.value("Geral", 1, "NPag"), QVariant(qlonglong(7)));
  EXPECT_EQ(book.value("Geral", 1, "NotasAutor"), QVariant(QString("nota nova")));
  EXPECT_TRUE(book.value("Geral", 1, "DataEntrada").toString().startsWith("2022-06-05"));
  EXPECT_TRUE(book.value("Geral", 1, "DataModifica").toString().startsWith("2023-07-08"));
  // The saved row is current and shows as stored.
  EXPECT_EQ(rs().bookmark(), ids[1]);
  EXPECT_EQ(view->TextNumDoc->Text(), QString("7"));
  EXPECT_FALSE(ed->cmdUpdate->isEnabled());
  EXPECT_TRUE(ed->cmdUpdate->isVisible());
  EXPECT_TRUE(ed->cmdNova->isVisible());
  EXPECT_TRUE(view->TextObs->isLocked());
  EXPECT_FALSE(view->TextDataEntrada->isVisible());
}

TEST_F(EditorTest, AnEmptyChapterIsNotCheckedAndIsSaved) {
  addPages(1);
  open();
  enterEditMode();
  type(view->TextNomeDoc, "");
  press(ed->cmdUpdate);
  EXPECT_TRUE(dialogs.shown().isEmpty());
  // A cleared box is stored as null, not as an empty text.
  EXPECT_TRUE(book.value("Geral", 0, "Capitulo").isNull());
}

// What the session did before the refused save. The save's bookmark step
// moves to the row written last; after an earlier save or a stored note
// there is one, and the move tries the refused page again.
struct Before {
  const char* name;
  bool earlierSave;  // page 1 saved in edit mode
  bool storedNote;   // a note typed on page 3 and stored by an arrow
};
void PrintTo(const Before& c, std::ostream* os) { *os << c.name; }

class RepeatedNumberTest : public EditorTest, public ::testing::WithParamInterface<Before> {};

TEST_P(RepeatedNumberTest, ARepeatedPageNumberLeavesTheStoredRowAndShowsTheClosingBox) {
  const Before& before = GetParam();
  addPages(3);
  open();
  if (before.storedNote) {
    view->DataGeral->lastButton()->click();
    view->TextObs->setFocus();
    QTest::keyClicks(view->TextObs, "lida");
    // Leaving page 3 is what stores the note. The assertion after it makes sure the session really
    // has a row written before the refused save.
    view->DataGeral->firstButton()->click();
    ASSERT_EQ(book.value("Geral", 2, "NotasAutor"), QVariant(QString("lida")));
  }
  // The view is on the first page at this point, so the save goes to row 0.
  if (before.earlierSave) {
    enterEditMode();
    type(view->TextNomeDoc, "Gravada");
    press(ed->cmdUpdate);
    ASSERT_TRUE(dialogs.shown().isEmpty()) << dialogs.prompts().join(" | ").toStdString();
    ASSERT_EQ(book.value("Geral", 0, "Capitulo"), QVariant(QString("Gravada")));
  }
  // Going to the first page and one forward reaches page 2 from wherever the steps above ended, so
  // the three cases meet the refused save on the same page.
  view->DataGeral->firstButton()->click();
  view->DataGeral->nextButton()->click();  // page 2
  ASSERT_EQ(view->TextNumDoc->Text(), QString("2"));
  enterEditMode();
  // Page 1 already holds this number, and that clash makes the book refuse the row.
  type(view->TextNumDoc, "1");
  type(view->TextNomeDoc, "Repetida");
  press(ed->cmdUpdate);

  // Exactly one box, also in the cases where the bookmark step tries the page a second time: that
  // second failure must stay silent.
  ASSERT_EQ(dialogs.shown().size(), 1) << dialogs.prompts().join(" | ").toStdString();
  EXPECT_EQ(dialogs.shown()[0].prompt, QString("Proválvel nº pag. repetido ."));
  EXPECT_EQ(dialogs.shown()[0].buttons, 48);
  EXPECT_EQ(dialogs.shown()[0].title, QString("Gravação invalida!"));
  // Read back through a connection of its own: the row is as it was.
  EXPECT_EQ(book.value("Geral", 1, "NPag"), QVariant(qlonglong(2)));
  EXPECT_EQ(book.value("Geral", 1, "Capitulo"), QVariant(QString("Capítulo 2")));
  EXPECT_EQ(book.rowCount("Geral"), 3);
  // The commands and fields end as after a good save.
  EXPECT_FALSE(ed->cmdUpdate->isEnabled());
  EXPECT_TRUE(ed->cmdNova->isVisible());
  EXPECT_TRUE(view->TextNumDoc->isLocked());
  // The typed values are still there, so nothing typed is lost.
  EXPECT_EQ(view->TextNumDoc->Text(), QString("1"));
  EXPECT_EQ(view->TextNomeDoc->Text(), QString("Repetida"));
}

INSTANTIATE_TEST_SUITE_P(Session, RepeatedNumberTest,
                         ::testing::Values(Before{"first_in_the_session", false, false},
                                           Before{"after_an_earlier_save", true, false},
                                           Before{"after_a_stored_note", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, APageNumberOfBlanksPassesTheCheckAndFailsTheSave) {
  addPages(2);
  open();
  enterEditMode();
  // Two blanks are not an empty text, so the check for a missing number lets them through. They
  // are no number either, so storing them fails and the row keeps its 1.
  type(view->TextNumDoc, "  ");
  press(ed->cmdUpdate);
  ASSERT_EQ(dialogs.shown().size(), 1);
  EXPECT_EQ(dialogs.shown()[0].title, QString("Gravação invalida!"));
  EXPECT_EQ(book.value("Geral", 0, "NPag"), QVariant(qlonglong(1)));
}
