#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>

#include "book/error.h"
#include "book/recordset.h"
#include "runtime/data_control.h"
#include "runtime/error_trap.h"
#include "runtime/form.h"
#include "runtime/forms.h"
#include "runtime/text_area.h"
#include "runtime/text_box.h"
#include "support/scripted_dialogs.h"
#include "support/temp_book.h"

namespace {

// A form with the page number and the notes bound to the page table.
class PageForm : public runtime::Form {
 public:
  explicit PageForm(const runtime::Services& s) : Form(s, "PageForm") {
    data = new runtime::DataControl(this, this, "DataGeral", s.dialogs);
    data->setRecordSource("Geral");
    number = new runtime::TextBox(this, "TextNumDoc");
    notes = new runtime::TextArea(this, "TextObs");
    notes->setMaxLength(2500);
    data->bind(number, "NPag");
    data->bind(notes, "NotasAutor");
  }
  runtime::DataControl* data;
  runtime::TextBox* number;
  runtime::TextArea* notes;
};

class DataControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = QDir::currentPath();
    for (int n = 1; n <= 3; ++n) {
      PageRow p;
      p.NPag = n;
      p.Capitulo = QString("Capítulo %1").arg(4 - n);
      p.NotasAutor = QString("nota %1").arg(n);
      ids << book.addPage(p);
    }
    QDir::setCurrent(book.dir());
    runtime::Services s;
    s.dialogs = &dialogs;
    forms = std::make_unique<runtime::Forms>(s);
    forms->registerForm("PageForm", [](const runtime::Services& s) { return new PageForm(s); });
  }
  void TearDown() override {
    forms.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QDir::setCurrent(previous);
  }
  PageForm* open() { return static_cast<PageForm*>(forms->show("PageForm")); }
  QVariant storedNote(int position) { return book.value("Geral", position, "NotasAutor"); }

  QString previous;
  TempBook book;
  QList<qint64> ids;
  testing_support::ScriptedDialogs dialogs;
  std::unique_ptr<runtime::Forms> forms;
};

void typeNote(runtime::TextArea* box, const QString& text) {
  box->setFocus();
  box->selectAll();
  QTest::keyClicks(box, text);
}

}  // namespace

TEST_F(DataControlTest, OpensOnTheFirstRowInStoredOrder) {
  PageForm* f = open();
  ASSERT_TRUE(f->data->isOpen());
  EXPECT_EQ(f->number->Text(), QString("1"));
  EXPECT_EQ(f->notes->Text(), QString("nota 1"));
  EXPECT_FALSE(f->notes->isChanged());
  EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Every way of leaving a row stores the note typed on it first.
TEST_F(DataControlTest, WriteBackBeforeEveryKindOfMove) {
  struct Case {
    const char* name;
    std::function<void(PageForm*, const QList<qint64>&)> move;
  };
  const Case cases[] = {
      {"next arrow", [](PageForm* f, auto&) { QTest::mouseClick(f->data->nextButton(), Qt::LeftButton); }},
      {"MoveLast", [](PageForm* f, auto&) { f->data->Recordset().moveLast(); }},
      {"MoveNext", [](PageForm* f, auto&) { f->data->Recordset().moveNext(); }},
      {"Seek",
       [](PageForm* f, auto&) {
         f->data->Recordset().setIndex("Num");
         f->data->Recordset().seek("=", 3);
       }},
      {"Bookmark", [](PageForm* f, auto& ids) { f->data->Recordset().setBookmark(ids[2]); }},
      {"Refresh", [](PageForm* f, auto&) { f->data->Refresh(); }},
      {"AddNew",
       [](PageForm* f, auto&) {
         f->data->Recordset().addNew();
         f->data->Recordset().cancelUpdate();
       }},
      {"MoveFirst", [](PageForm* f, auto&) { f->data->Recordset().moveFirst(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageForm* f = open();
    const QString note = QString("escrita antes de %1").arg(c.name);
    typeNote(f->notes, note);
    ASSERT_TRUE(f->notes->isChanged());
    c.move(f, ids);
    EXPECT_EQ(storedNote(0).toString(), note);
    EXPECT_FALSE(f->data->hasPendingChange());
    ASSERT_TRUE(forms->unload("PageForm"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    forms = std::make_unique<runtime::Forms>(forms->services());
    forms->registerForm("PageForm", [](const runtime::Services& s) { return new PageForm(s); });
  }
  EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(DataControlTest, TheNextPageShowsItsOwnNote) {
  PageForm* f = open();
  typeNote(f->notes, "minha nota");
  QTest::mouseClick(f->data->nextButton(), Qt::LeftButton);
  EXPECT_EQ(f->notes->Text(), QString("nota 2"));
  EXPECT_EQ(storedNote(0).toString(), QString("minha nota"));
  EXPECT_EQ(storedNote(1).toString(), QString("nota 2"));
}

TEST_F(DataControlTest, UnloadWritesBack) {
  PageForm* f = open();
  typeNote(f->notes, "nota ao fechar");
  EXPECT_TRUE(forms->unload("PageForm"));
  EXPECT_EQ(storedNote(0).toString(), QString("nota ao fechar"));
}

TEST_F(DataControlTest, AStepPastEitherEndLeavesNoRowAndDisablesThatArrow) {
  PageForm* f = open();
  EXPECT_TRUE(f->data->previousButton()->isEnabled());
  QTest::mouseClick(f->data->previousButton(), Qt::LeftButton);
  EXPECT_FALSE(f->data->Recordset().hasCurrent());
  EXPECT_FALSE(f->data->previousButton()->isEnabled());
  EXPECT_TRUE(f->data->nextButton()->isEnabled());
  EXPECT_EQ(f->number->Text(), QString());
  EXPECT_TRUE(f->notes->isReadOnly());  // nowhere to keep a note
  QTest::mouseClick(f->data->nextButton(), Qt::LeftButton);
  EXPECT_EQ(f->number->Text(), QString("1"));
  EXPECT_FALSE(f->notes->isReadOnly());
  QTest::mouseClick(f->data->lastButton(), Qt::LeftButton);
  QTest::mouseClick(f->data->nextButton(), Qt::LeftButton);
  EXPECT_TRUE(f->data->Recordset().eof());
  EXPECT_FALSE(f->data->nextButton()->isEnabled());
  EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(DataControlTest, CodeSettingABoundBoxCountsAsAChange) {
  PageForm* f = open();
  f->number->setText("7");
  EXPECT_TRUE(f->number->isChanged());
  f->data->Recordset().moveNext();
  EXPECT_EQ(book.value("Geral", 0, "NPag").toLongLong(), 7);
}

TEST_F(DataControlTest, UpdateRecordStoresBoundBoxesAndFieldsSetSinceEdit) {
  PageForm* f = open();
  typeNote(f->notes, "nota com marca");
  auto& rs = f->data->Recordset();
  rs.edit();
  rs.setField("Marca", "S");
  f->data->UpdateRecord();
  EXPECT_EQ(book.value("Geral", 0, "Marca").toString(), QString("S"));
  EXPECT_EQ(storedNote(0).toString(), QString("nota com marca"));
  EXPECT_EQ(f->number->Text(), QString("1"));  // the row stays current
}

TEST_F(DataControlTest, ARefusedWriteBackKeepsTheNoteAndSaysSo) {
  PageForm* f = open();
  book.exec("CREATE TRIGGER refuse BEFORE UPDATE ON Geral BEGIN SELECT RAISE(ABORT, 'disco cheio'); END;");
  typeNote(f->notes, "nota que nao cabe");
  QTest::mouseClick(f->data->nextButton(), Qt::LeftButton);
  ASSERT_EQ(dialogs.shown().size(), 1);
  EXPECT_EQ(dialogs.shown()[0].buttons, 48);
  EXPECT_TRUE(dialogs.shown()[0].prompt.startsWith("Não foi possível gravar"));
  // The move did not happen and the note is still there, still pending.
  EXPECT_EQ(f->number->Text(), QString("1"));
  EXPECT_EQ(f->notes->Text(), QString("nota que nao cabe"));
  EXPECT_TRUE(f->notes->isChanged());
  EXPECT_EQ(storedNote(0).toString(), QString("nota 1"));
  // A move by code reports it too, and throws to its caller.
  EXPECT_THROW(f->data->Recordset().moveLast(), book::Error);
  EXPECT_EQ(f->number->Text(), QString("1"));
  // Unloading keeps the form, so the note is not lost.
  EXPECT_FALSE(forms->unload("PageForm"));
  EXPECT_TRUE(forms->isLoaded("PageForm"));
  book.exec("DROP TRIGGER refuse;");
  EXPECT_TRUE(forms->unload("PageForm"));
  EXPECT_EQ(storedNote(0).toString(), QString("nota que nao cabe"));
}

TEST_F(DataControlTest, AMissingBookShowsTheEnginesMessageAndNoRow) {
  QDir::setCurrent(QDir::tempPath());
  QTemporaryDir empty;
  QDir::setCurrent(empty.path());
  PageForm* f = open();
  ASSERT_EQ(dialogs.shown().size(), 1);
  EXPECT_TRUE(dialogs.shown()[0].prompt.contains("eBook.bkd"));
  EXPECT_FALSE(f->data->isOpen());
  EXPECT_EQ(f->number->Text(), QString());
  EXPECT_FALSE(f->data->nextButton()->isEnabled());
  EXPECT_THROW(f->data->Recordset(), book::Error);
  EXPECT_THROW(f->data->Refresh(), book::Error);
  EXPECT_TRUE(forms->unload("PageForm"));
  EXPECT_FALSE(QFile::exists(empty.path() + "/eBook.bkd"));
}

TEST_F(DataControlTest, NotesKeepTheirLengthLimitWhenPasted) {
  PageForm* f = open();
  f->notes->setFocus();
  f->notes->selectAll();
  f->notes->insertPlainText(QString(3000, QChar('a')));
  EXPECT_EQ(f->notes->Text().size(), 2500);
}

namespace {

// A form with two data controls: the page notes and the book card's title.
class TwoTablesForm : public runtime::Form {
 public:
  explicit TwoTablesForm(const runtime::Services& s) : Form(s, "TwoTablesForm") {
    pages = new runtime::DataControl(this, this, "DataGeral", s.dialogs);
    pages->setRecordSource("Geral");
    card = new runtime::DataControl(this, this, "DataFAutor", s.dialogs);
    card->setRecordSource("Ficha");
    notes = new runtime::TextArea(this, "TextObs");
    title = new runtime::TextBox(this, "TextTitulo");
    pages->bind(notes, "NotasAutor");
    card->bind(title, "TOriginal");
  }
  runtime::DataControl* pages;
  runtime::DataControl* card;
  runtime::TextArea* notes;
  runtime::TextBox* title;
};

}  // namespace

// An unload that one data control refuses keeps the whole form as it was:
// no data control of it is closed, so what is typed afterwards is still
// stored when the form goes.
TEST_F(DataControlTest, AnUnloadRefusedByOneDataControlClosesNone) {
  book.addCard("Bodrana");
  forms->registerForm("TwoTablesForm", [](const runtime::Services& s) { return new TwoTablesForm(s); });
  auto* f = static_cast<TwoTablesForm*>(forms->show("TwoTablesForm"));
  book.exec("CREATE TRIGGER refuse BEFORE UPDATE ON Ficha BEGIN SELECT RAISE(ABORT, 'disco cheio'); END;");
  typeNote(f->notes, "primeira nota");
  f->title->setText("Outro título");
  EXPECT_FALSE(forms->unload("TwoTablesForm"));  // the box's default: No, stay
  ASSERT_EQ(dialogs.shown().size(), 1);
  EXPECT_EQ(dialogs.shown()[0].buttons, 4 + 48 + 256);
  EXPECT_TRUE(dialogs.shown()[0].prompt.startsWith("Não foi possível gravar"));
  EXPECT_TRUE(dialogs.shown()[0].prompt.endsWith("Sair sem as gravar?"));
  ASSERT_TRUE(forms->isLoaded("TwoTablesForm"));
  EXPECT_TRUE(f->pages->isOpen());
  EXPECT_TRUE(f->card->isOpen());
  typeNote(f->notes, "segunda nota");
  book.exec("DROP TRIGGER refuse;");
  EXPECT_TRUE(forms->unload("TwoTablesForm"));
  EXPECT_EQ(storedNote(0).toString(), QString("segunda nota"));
  EXPECT_EQ(book.value("Ficha", 0, "TOriginal").toString(), QString("Outro título"));
  EXPECT_EQ(dialogs.shown().size(), 1);
}

// A note stored longer than its box's limit (a book made elsewhere) shows
// whole; typing in it can't add past the limit, and never cuts the stored
// tail off.
TEST_F(DataControlTest, ANoteLongerThanTheLimitKeepsItsTailWhenTyped) {
  const QString longNote = QString(2400, QChar('a')) + QString(600, QChar('b'));
  book.exec(QString("UPDATE Geral SET NotasAutor = '%1' WHERE NPag = 1;").arg(longNote));
  PageForm* f = open();
  ASSERT_EQ(f->notes->Text(), longNote);
  const struct {
    const char* name;
    QTextCursor::MoveOperation where;
  } places[] = {{"at the end", QTextCursor::End}, {"at the start", QTextCursor::Start}};
  for (const auto& p : places) {
    SCOPED_TRACE(p.name);
    f->notes->setFocus();
    f->notes->moveCursor(p.where);
    QTest::keyClicks(f->notes, "xyz");
    EXPECT_EQ(f->notes->Text(), longNote);
  }
  // Deleting some of it then lets typing fill up to the limit only.
  f->notes->moveCursor(QTextCursor::End);
  for (int i = 0; i < 502; ++i) QTest::keyClick(f->notes, Qt::Key_Backspace);
  QTest::keyClicks(f->notes, "xyz");
  EXPECT_EQ(f->notes->Text(), QString(2400, QChar('a')) + QString(98, QChar('b')) + "xy");
  f->data->Recordset().moveNext();
  EXPECT_EQ(storedNote(0).toString(), QString(2400, QChar('a')) + QString(98, QChar('b')) + "xy");
}

// A change the book refuses is dropped on leaving only when the reader says
// so: Yes to "Sair sem as gravar?" lets the form go and stores nothing.
TEST_F(DataControlTest, LeavingWithoutARefusedChangeTakesTheReadersYes) {
  PageForm* f = open();
  book.exec("CREATE TRIGGER refuse BEFORE UPDATE ON Geral BEGIN SELECT RAISE(ABORT, 'só leitura'); END;");
  typeNote(f->notes, "nota recusada");
  dialogs.answerMessage(runtime::vbYes);
  EXPECT_TRUE(forms->unload("PageForm"));
  ASSERT_EQ(dialogs.shown().size(), 1);
  EXPECT_EQ(dialogs.shown()[0].buttons, 4 + 48 + 256);
  EXPECT_FALSE(forms->isLoaded("PageForm"));
  EXPECT_EQ(storedNote(0).toString(), QString("nota 1"));
}

// A refused write-back before a move made by a step of a handler's error
// trap raises to that trap alone: the handler's one closing box reports it,
// the data control shows none of its own. Outside any trap (a move by code
// in a handler without one, the arrows) its own box says why.
TEST_F(DataControlTest, AMoveByCodeInsideATrapRaisesToTheTrapWithNoBoxOfItsOwn) {
  PageForm* f = open();
  book.exec("CREATE TRIGGER refuse BEFORE UPDATE ON Geral BEGIN SELECT RAISE(ABORT, 'disco cheio'); END;");
  typeNote(f->notes, "nota recusada");
  runtime::ErrorTrap trap;
  trap.step([&] { f->data->Recordset().moveLast(); });
  EXPECT_FALSE(trap.test([&] { return f->data->Recordset().eof(); }));
  trap.step([&] { f->data->Recordset().moveFirst(); });
  EXPECT_TRUE(trap.pending());
  EXPECT_TRUE(trap.description().contains("disco cheio")) << trap.description().toStdString();
  EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.prompts().join(" | ").toStdString();
  EXPECT_EQ(f->number->Text(), QString("1"));
  EXPECT_EQ(f->notes->Text(), QString("nota recusada"));
  EXPECT_TRUE(f->notes->isChanged());

  EXPECT_THROW(f->data->Recordset().moveLast(), book::Error);
  ASSERT_EQ(dialogs.shown().size(), 1);
  EXPECT_TRUE(dialogs.shown()[0].prompt.startsWith("Não foi possível gravar"));
  QTest::mouseClick(f->data->nextButton(), Qt::LeftButton);
  EXPECT_EQ(dialogs.shown().size(), 2);
  EXPECT_EQ(f->notes->Text(), QString("nota recusada"));
  book.exec("DROP TRIGGER refuse;");
}
