/*
 * Drives the modal message and input boxes of runtime::QtDialogs while they wait for an answer.
 * The dialog calls block until the box is closed, so a test first queues an inspection with
 * whenShown and then makes the call. The inspection runs inside the box's own event loop, checks
 * what is shown and closes the box, which lets the call return. Locals captured by reference carry
 * what was seen back to the checks after the call.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "runtime/dialogs.h"
#include "runtime/services/shell.h"

namespace {

// Records the shell requests that F1 makes.
class RecordingShell : public runtime::Shell {
 public:
  // Keeps the file argument alone, in call order. The answer 42 is the one the XdgShell tests
  // expect for a file that was opened.
  std::optional<qint32> shellExecute(const QString&, const QString& file, const QString&, const QString&,
                                     int) override {
    files << file;
    return 42;
  }
  QStringList files;
};

// Runs inspect on the modal box once it is up.
void whenShown(std::function<void(QWidget*)> inspect) {
  // The timer can fire only once an event loop runs, here the one that the blocking dialog call
  // starts. If no modal widget is active by then, the function queues itself again and so polls
  // once per pass. The callback is captured by copy because whenShown has returned long before it
  // runs.
  QTimer::singleShot(0, [inspect] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box) {
      whenShown(inspect);
      return;
    }
    inspect(box);
  });
}

struct BoxCase {
  const char* name;
  int buttons;
  QMessageBox::Icon icon;
  QList<QMessageBox::StandardButton> set;
  QMessageBox::StandardButton defaultButton;
  // What msgBox must return once the default button is clicked.
  int answerOnEnter;
};

}  // namespace

TEST(QtDialogs, MessageBoxCodesGiveTheirButtonsIconAndDefault) {
  // The codes are sums of a button set, an icon and a default: 276 is 4 + 16 + 256, that is
  // Yes/No, the stop icon and the second button as default. With 4 alone the same buttons appear
  // without an icon, and the first one, Yes, is the default.
  const BoxCase cases[] = {
      {"0: OK, no icon", 0, QMessageBox::NoIcon, {QMessageBox::Ok}, QMessageBox::Ok, runtime::vbOK},
      {"48: OK, exclamation", 48, QMessageBox::Warning, {QMessageBox::Ok}, QMessageBox::Ok, runtime::vbOK},
      {"276: Yes/No, stop, No default",
       276,
       QMessageBox::Critical,
       {QMessageBox::Yes, QMessageBox::No},
       QMessageBox::No,
       runtime::vbNo},
      {"4: Yes/No, Yes default",
       4,
       QMessageBox::NoIcon,
       {QMessageBox::Yes, QMessageBox::No},
       QMessageBox::Yes,
       runtime::vbYes},
  };
  RecordingShell shell;
  runtime::QtDialogs dialogs(&shell);
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Shows after the call that the checks ran to their end; the answer alone would not tell.
    bool inspected = false;
    whenShown([&](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->windowTitle(), QString("Título"));
      EXPECT_EQ(box->text(), QString("Pergunta?"));
      EXPECT_EQ(box->icon(), c.icon);
      // The expected buttons are joined into one flag set, so their order does not matter and an
      // extra button in the box fails the comparison.
      QMessageBox::StandardButtons expected;
      for (auto b : c.set) expected |= b;
      EXPECT_EQ(box->standardButtons(), expected);
      EXPECT_EQ(box->standardButton(box->defaultButton()), c.defaultButton);
      inspected = true;
      box->defaultButton()->click();  // as Enter does
    });
    EXPECT_EQ(dialogs.msgBox("Pergunta?", c.buttons, "Título", QString(), 0), c.answerOnEnter);
    EXPECT_TRUE(inspected);
  }
}

TEST(QtDialogs, NoTitleShowsTheApplicationTitle) {
  runtime::QtDialogs dialogs(nullptr);
  QString title;
  whenShown([&](QWidget* w) {
    // Copied out while the box is up, as the box may be gone when msgBox returns.
    title = w->windowTitle();
    static_cast<QMessageBox*>(w)->defaultButton()->click();
  });
  dialogs.msgBox("Não encontra o Ficheiro *.BMP", 0, QString(), QString(), 0);
  EXPECT_EQ(title, QString("eBook Bodrana"));
}

TEST(QtDialogs, F1OnABoxWithAHelpFileHandsItToTheShell) {
  RecordingShell shell;
  runtime::QtDialogs dialogs(&shell);
  whenShown([&](QWidget* w) {
    // F1 must leave the box open: the click on No that follows needs it, and it is that click
    // which gives the answer vbNo.
    QTest::keyClick(w, Qt::Key_F1);
    static_cast<QMessageBox*>(w)->button(QMessageBox::No)->click();
  });
  EXPECT_EQ(dialogs.msgBox("Quer mesmo apagar este documento ?", 276, "Apaga documento", "DEMO.HLP", 1000),
            runtime::vbNo);
  EXPECT_EQ(shell.files, QStringList({"DEMO.HLP"}));
}

TEST(QtDialogs, InputBoxReturnsTheTextOnOkAndEmptyOnCancel) {
  runtime::QtDialogs dialogs(nullptr);
  whenShown([](QWidget* w) {
    auto* input = qobject_cast<QInputDialog*>(w);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->windowTitle(), QString("Pesquisa activa"));
    // The third argument is already in the field, so accepting without typing returns it
    // unchanged.
    EXPECT_EQ(input->textValue(), QString("Por: Capitulo."));
    input->accept();
  });
  EXPECT_EQ(dialogs.inputBox("Digite a palavra ou frase a encontrar.", "Pesquisa activa", "Por: Capitulo."),
            QString("Por: Capitulo."));
  whenShown([](QWidget* w) {
    auto* input = qobject_cast<QInputDialog*>(w);
    input->setTextValue("Capítulo II");
    input->accept();
  });
  EXPECT_EQ(dialogs.inputBox("p", "t", "d"), QString("Capítulo II"));
  whenShown([](QWidget* w) { qobject_cast<QInputDialog*>(w)->reject(); });
  const QString cancelled = dialogs.inputBox("p", "t", "d");
  EXPECT_TRUE(cancelled.isEmpty());
  // isEmpty() is true for a null string as well, so this second check is what pins Cancel to an
  // empty, non-null string.
  EXPECT_FALSE(cancelled.isNull());
}

struct WordsCase {
  const char* name;
  int buttons;
  QStringList words;  // the buttons' texts, in any order
  // The order of words matters for its first entry: the row for 1 lists "Cancelar" first, so that
  // button is clicked and vbCancel is expected.
  int answerOfFirst;  // the answer code of the first button listed
};

TEST(QtDialogs, BoxButtonsSpeakPortugueseAndKeepTheirAnswerCodes) {
  const WordsCase cases[] = {
      {"0: OK", 0, {"OK"}, runtime::vbOK},
      {"1: OK, Cancelar", 1, {"Cancelar", "OK"}, runtime::vbCancel},
      {"3: Sim, Não, Cancelar", 3, {"Sim", "Não", "Cancelar"}, runtime::vbYes},
      {"276: Sim, Não", 276, {"Não", "Sim"}, runtime::vbNo},
  };
  for (const WordsCase& c : cases) {
    SCOPED_TRACE(c.name);
    runtime::QtDialogs dialogs(nullptr);
    QStringList shown;
    whenShown([&](QWidget* box) {
      QPushButton* first = nullptr;
      for (QPushButton* b : box->findChildren<QPushButton*>()) {
        // An '&' in a button's text marks its shortcut letter and is not displayed, so it is
        // dropped before comparing: "&Sim" counts as "Sim".
        shown << b->text().remove('&');
        if (b->text().remove('&') == c.words.first()) first = b;
      }
      if (first) first->click();
    });
    const int answer = dialogs.msgBox("Confirma?", c.buttons, "Caixa", QString(), 0);
    // Both lists are sorted because findChildren promises no display order. A missing, extra or
    // repeated button still makes them differ.
    shown.sort();
    QStringList expected = c.words;
    expected.sort();
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(answer, c.answerOfFirst);
  }
}

TEST(QtDialogs, ABoxIsAsWideAsItsTitleNeedsAndIsPictured) {
  runtime::QtDialogs dialogs(nullptr);
  const QString title = QStringLiteral("Fim do livro, nenhum registo foi encontrado.");
  int width = 0, needed = 0;
  whenShown([&](QWidget* box) {
    // The bold title bar font serves as the measure for the title, since the window's real title
    // is drawn outside the widget.
    QFont bold = QApplication::font("QMdiSubWindowTitleBar");
    bold.setBold(true);
    needed = QFontMetrics(bold).horizontalAdvance(title);
    width = box->width();
    // mkpath also succeeds when the folder exists, so repeated runs overwrite the same picture.
    QDir().mkpath(EBOOK_BINARY_DIR "/screens");
    box->grab().save(EBOOK_BINARY_DIR "/screens/caixa_mensagem.png");
    box->findChild<QPushButton*>()->click();
  });
  dialogs.msgBox(QStringLiteral("Nada."), 48, title, QString(), 0);
  EXPECT_GT(width, needed + 40) << "room for the whole title beside the icon and the close box";
}
