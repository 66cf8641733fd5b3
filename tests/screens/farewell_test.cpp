#include <QFileInfo>
#include <QPointer>
#include <QSignalSpy>

#include "runtime/services/file_lists.h"
#include "runtime/services/shell_stand_in.h"
#include "runtime/units.h"
#include "screen_test_support.h"
#include "screens/despedida.h"

namespace {

using screens::Despedida;
using screens_test::click;
using screens_test::flushDeletes;
using screens_test::hover;
using screens_test::MainWindowStandIn;
using screens_test::ScreensTest;

class FarewellTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    book.addPage({.NPag = 1, .NotasAutor = QString("nota 1")});
    book.addPage({.NPag = 2, .NotasAutor = QString("nota 2")});
  }
  Despedida* farewell() { return form<Despedida>("Despedida"); }
  void typeNote(MainWindowStandIn* main, const QString& text) {
    main->TextObs->setFocus();
    main->TextObs->selectAll();
    QTest::keyClicks(main->TextObs, text);
  }
};

TEST_F(FarewellTest, TheExitImageShowsOneFarewellScreenBesideTheMainWindow) {
  MainWindowStandIn* main = showMain();
  EXPECT_EQ(openers()->BotLabelSai->geometry(), runtime::px({2985, 8100, 465, 390}));
  click(openers()->BotLabelSai);
  QPointer<Despedida> first = farewell();
  ASSERT_TRUE(first);
  main->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main));
  click(openers()->BotLabelSai);
  EXPECT_EQ(farewell(), first.data());
  EXPECT_EQ(forms->loadedForms(), QStringList({"eBView", "Despedida"}));
  EXPECT_TRUE(QTest::qWaitForWindowActive(first.data()));
  EXPECT_TRUE(main->isVisible());
  EXPECT_EQ(mainUnloads, 0);

  Despedida* d = first.data();
  const QString caption = d->windowTitle();
  EXPECT_EQ(caption, QString(27, ' ') + "eBook-Bodrana uma produção da equipa Quorvel");
  EXPECT_EQ(caption.size() - caption.trimmed().size(), 27);
  EXPECT_EQ(d->pos(), QPoint(runtime::px(1965), runtime::px(2475)));
  EXPECT_EQ(d->size(), QSize(runtime::px(8400), runtime::px(4485)));
  EXPECT_NE(d->minimumSize(), d->maximumSize());  // sizable
  EXPECT_TRUE(d->windowFlags().testFlag(Qt::Tool));
  EXPECT_EQ(d->picture().size(), QSize(560, 300));
  EXPECT_FALSE(d->windowIcon().isNull());

  EXPECT_FALSE(d->Dir1->isVisible());
  EXPECT_FALSE(d->File1->isVisible());
  EXPECT_FALSE(d->Drive1->isVisible());
  EXPECT_EQ(d->File1->Pattern(), QString("*.url"));
  EXPECT_EQ(d->File1->Path(), QDir::currentPath());
  EXPECT_EQ(d->Dir1->Path(), QDir::currentPath());
  EXPECT_EQ(d->Drive1->Drive(), runtime::DriveList::driveOf(QDir::currentPath()));
  EXPECT_EQ(d->LabelSaida->geometry(), runtime::px({7635, 3795, 750, 705}));
  EXPECT_TRUE(d->LabelSaida->caption().isEmpty());
  EXPECT_TRUE(d->Label3->isHidden());
  EXPECT_EQ(d->Label3->caption(), QString("Visite a equipa Quorvel"));
  EXPECT_EQ(d->Label3->geometry(), runtime::px({1845, 645, 2415, 285}));
  EXPECT_EQ(d->LogoLink->geometry(), runtime::px({270, 120, 1230, 1155}));
  EXPECT_EQ(d->LogoLink->image().size(), QSize(82, 77));
  EXPECT_EQ(d->Label1->geometry(), runtime::px({240, 1380, 4290, 645}));
  EXPECT_EQ(d->Label1->caption().count('\n'), 2);
  EXPECT_TRUE(d->Label1->caption().contains("Bodrana"));
  EXPECT_TRUE(d->Label1->caption().contains("quorvel.example"));
  EXPECT_EQ(d->Label1->frameShape(), QFrame::Box);
  EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Closing the main window shows the farewell screen, stores the changed
// note, and the main window goes; a farewell screen already open only
// comes to the front. Companion screens stay open.
class ClosingMainTest : public FarewellTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ClosingMainTest, ClosingTheMainWindowShowsTheFarewellScreen) {
  const bool alreadyOpen = GetParam();
  MainWindowStandIn* main = showMain();
  click(openers()->LabelResumo);
  QPointer<Despedida> before;
  if (alreadyOpen) {
    click(openers()->BotLabelSai);
    before = farewell();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
  }
  typeNote(main, "nota nova");
  main->close();  // the close box
  EXPECT_EQ(mainUnloads, 1);
  EXPECT_FALSE(forms->isLoaded("eBView"));
  ASSERT_TRUE(farewell());
  if (alreadyOpen) {
    EXPECT_EQ(farewell(), before.data());
  }
  EXPECT_TRUE(QTest::qWaitForWindowActive(farewell()));
  EXPECT_TRUE(forms->isLoaded("Resumo"));
  EXPECT_EQ(book.value("Geral", 0, "NotasAutor").toString(), QString("nota nova"));
  EXPECT_FALSE(forms->ended());
  EXPECT_EQ(forms->loadedForms().count("Despedida"), 1);
  EXPECT_TRUE(dialogs.shown().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Farewell, ClosingMainTest, ::testing::Values(false, true), [](const auto& info) {
  return std::string(info.param ? "FarewellAlreadyOpen" : "FarewellClosed");
});

// The exit area ends the program at once, even with the main window open:
// no Unload handler runs, so no second farewell screen.
TEST_F(FarewellTest, TheExitAreaEndsTheProgramWithoutASecondFarewell) {
  showMain();
  click(openers()->LabelFicha);
  click(openers()->BotLabelSai);
  QSignalSpy ended(forms.get(), &runtime::Forms::programEnded);
  QPointer<Despedida> d = farewell();
  click(d->LabelSaida);
  EXPECT_TRUE(forms->ended());
  EXPECT_EQ(ended.count(), 1);
  EXPECT_TRUE(forms->loadedForms().isEmpty());
  EXPECT_EQ(mainUnloads, 0);
  flushDeletes();
  EXPECT_TRUE(d.isNull());
  EXPECT_TRUE(dialogs.shown().isEmpty());
}

// A note typed in the main window and not yet stored by a move is stored
// before the exit area ends the program; when it cannot be stored, the data
// control says why and the program goes on, so the note is not lost.
TEST_F(FarewellTest, AnUnstoredNoteIsStoredBeforeTheEnd) {
  MainWindowStandIn* main = showMain();
  click(openers()->BotLabelSai);
  typeNote(main, "nota por gravar");
  click(farewell()->LabelSaida);
  EXPECT_TRUE(forms->ended());
  EXPECT_EQ(book.value("Geral", 0, "NotasAutor").toString(), QString("nota por gravar"));
  EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(FarewellTest, ANoteThatCannotBeStoredKeepsTheProgramRunning) {
  MainWindowStandIn* main = showMain();
  click(openers()->BotLabelSai);
  typeNote(main, "nota por gravar");
  book.exec("CREATE TRIGGER refuse BEFORE UPDATE ON Geral BEGIN SELECT RAISE(ABORT, 'disco cheio'); END;");
  click(farewell()->LabelSaida);
  EXPECT_FALSE(forms->ended());  // the box's default: No, stay
  ASSERT_EQ(dialogs.shown().size(), 1);
  EXPECT_EQ(dialogs.shown()[0].buttons, 4 + 48 + 256);
  EXPECT_EQ(dialogs.shown()[0].title, QString());
  EXPECT_TRUE(dialogs.shown()[0].prompt.startsWith("Não foi possível gravar as alterações desta página: "));
  EXPECT_TRUE(forms->isLoaded("eBView"));
  EXPECT_TRUE(forms->isLoaded("Despedida"));
  EXPECT_EQ(main->TextObs->Text(), QString("nota por gravar"));
  EXPECT_EQ(book.value("Geral", 0, "NotasAutor").toString(), QString("nota 1"));

  book.exec("DROP TRIGGER refuse;");
  click(farewell()->LabelSaida);
  EXPECT_TRUE(forms->ended());
  EXPECT_EQ(book.value("Geral", 0, "NotasAutor").toString(), QString("nota por gravar"));
  EXPECT_EQ(dialogs.shown().size(), 1);
}

// With a book that keeps refusing the note, the reader can still leave, by
// saying so: Yes to "Sair sem as gravar?" ends the program.
TEST_F(FarewellTest, TheReaderCanLeaveWithoutANoteTheBookRefuses) {
  MainWindowStandIn* main = showMain();
  click(openers()->BotLabelSai);
  typeNote(main, "nota por gravar");
  book.exec("CREATE TRIGGER refuse BEFORE UPDATE ON Geral BEGIN SELECT RAISE(ABORT, 'disco cheio'); END;");
  dialogs.answerMessage(runtime::vbYes);
  click(farewell()->LabelSaida);
  EXPECT_TRUE(forms->ended());
  ASSERT_EQ(dialogs.shown().size(), 1);
  EXPECT_TRUE(dialogs.shown()[0].prompt.endsWith("Sair sem as gravar?"));
  EXPECT_EQ(book.value("Geral", 0, "NotasAutor").toString(), QString("nota 1"));
}

// The logo hands the path of "redirecciona.htm" in the start folder to the
// shell, with that folder as the working folder; present or missing, no box.
TEST_F(FarewellTest, TheLogoOpensTheLocalPageThroughTheShell) {
  struct Case {
    const char* name;
    bool pagePresent;
  };
  const QString start = QDir::currentPath();
  const QString page = start + "/redirecciona.htm";
  for (const Case& c : {Case{"page present", true}, Case{"page missing", false}}) {
    SCOPED_TRACE(c.name);
    test::XdgOpenStandIn standIn({});
    if (c.pagePresent) {
      QFile file(page);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("<html></html>");
    } else {
      QFile::remove(page);
    }
    showMain();
    click(openers()->BotLabelSai);
    Despedida* d = farewell();
    click(d->LogoLink);
    EXPECT_TRUE(d->Label3->isVisible());
    EXPECT_EQ(d->Label3->caption(), QString("A carregar página..."));
    EXPECT_EQ(d->CommonDialog1.Filter, QString("Dia: *.htm"));
    EXPECT_EQ(d->CommonDialog1.InitDir, start);
    EXPECT_EQ(d->CommonDialog1.FileName, page);
    const auto record = standIn.record();
    if (c.pagePresent) {
      ASSERT_TRUE(record.has_value());
      EXPECT_EQ(*record, QStringList({QFileInfo(start).canonicalFilePath(), page}));
    } else {
      EXPECT_FALSE(record.has_value());  // the shell refused a missing file
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
    forms->unload("Despedida");
  }
}

// The hint: shown on the logo, hidden on the bare form, left alone on
// another control; "A carregar página..." from the first click for the
// life of the screen; back to its starting text in a new screen.
TEST_F(FarewellTest, TheHintFollowsThePointerAndTheLogoClick) {
  test::XdgOpenStandIn standIn({});
  showMain();
  click(openers()->BotLabelSai);
  QPointer<Despedida> d = farewell();
  const QPoint bare(300, 20);  // right of the logo, on the picture
  ASSERT_EQ(d->childAt(bare), nullptr);
  hover(d->LogoLink, {10, 10});
  EXPECT_TRUE(d->Label3->isVisible());
  EXPECT_EQ(d->Label3->caption(), QString("Visite a equipa Quorvel"));
  hover(d->Label1, {10, 10});
  EXPECT_TRUE(d->Label3->isVisible());
  hover(d.data(), bare);
  EXPECT_FALSE(d->Label3->isVisible());

  click(d->LogoLink);
  hover(d.data(), bare);
  EXPECT_FALSE(d->Label3->isVisible());
  hover(d->LogoLink, {10, 10});
  EXPECT_TRUE(d->Label3->isVisible());
  EXPECT_EQ(d->Label3->caption(), QString("A carregar página..."));

  d->close();  // the close box
  EXPECT_FALSE(forms->isLoaded("Despedida"));
  EXPECT_TRUE(forms->isLoaded("eBView"));
  flushDeletes();
  EXPECT_TRUE(d.isNull());
  click(openers()->BotLabelSai);
  EXPECT_TRUE(farewell()->Label3->isHidden());
  EXPECT_EQ(farewell()->Label3->caption(), QString("Visite a equipa Quorvel"));
}

// The farewell screen's close box after the main window closed ends the
// program only when no companion screen is left open.
TEST_F(FarewellTest, ClosingTheFarewellScreenEndsOnlyWhenNoFormIsLeft) {
  showMain();
  click(openers()->BotIndice);
  forms->find("eBView")->close();
  ASSERT_TRUE(farewell());
  farewell()->close();
  EXPECT_FALSE(forms->ended());
  EXPECT_EQ(forms->loadedForms(), QStringList{"Indice"});
  forms->find("Indice")->close();
  EXPECT_TRUE(forms->ended());
}

// The hidden lists keep in step: a new folder moves the file list; a
// drive chosen again moves the folder list to that drive's current folder.
TEST_F(FarewellTest, TheHiddenListsKeepInStep) {
  showMain();
  click(openers()->BotLabelSai);
  Despedida* d = farewell();
  const QString start = QDir::currentPath();
  QDir parent(start);
  ASSERT_TRUE(parent.cdUp());
  d->Dir1->setPath(parent.absolutePath());
  EXPECT_EQ(d->Dir1->Path(), parent.absolutePath());
  EXPECT_EQ(d->File1->Path(), parent.absolutePath());
  d->Drive1->setDrive(d->Drive1->Drive());
  EXPECT_EQ(d->Dir1->Path(), start);
  EXPECT_EQ(d->File1->Path(), start);
  EXPECT_TRUE(dialogs.shown().isEmpty());
}

}  // namespace
