// The main window as the program composes it (app::Program, the same
// composition main() runs): every group's wiring on the one window, tested
// through the reader's clicks, key chord, pointer and close box.

#include <QFile>
#include <QMenu>

#include <memory>

#include "app_support.h"
#include "editor/editor.h"
#include "editor/import_panel.h"
#include "reader/search_panel.h"
#include "runtime/command_3d.h"
#include "runtime/label.h"
#include "runtime/option_button.h"
#include "runtime/services/file_lists.h"
#include "runtime/services/media_support.h"
#include "runtime/text_area.h"
#include "runtime/units.h"
#include "screens/companion_openers.h"

namespace app_test {
namespace {

class ComposedWindowTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    for (int k = 1; k <= 3; ++k)
      book.addPage({.NPag = k,
                    .Capitulo = QStringLiteral("Capítulo %1").arg(k),
                    .NotasAutor = QStringLiteral("nota %1").arg(k)});
    book.addCard(QStringLiteral("O Livro"), QStringLiteral("Bodrana"));
    book.addSummary(QStringLiteral("Resumo do livro"));
    book.addEpilogue(QStringLiteral("Epílogo do livro"));
    openIn(book.dir());
    QApplication::setActiveWindow(view);
  }

  template <class T = QWidget>
  T* named(const QString& name) {
    T* w = view->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
  }
  editor::Editor* ed() { return view->findChild<editor::Editor*>(); }
  QString line() const { return view->LabelInfo->caption(); }
  void hover(QWidget* control, QPoint at = QPoint(-1, -1)) {
    if (at.x() < 0) at = control->rect().center();
    QTest::mouseMove(view->windowHandle(), control->mapTo(view, at));
    QCoreApplication::processEvents();
  }
  void chord() {
    QTest::keyClick(view, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::processEvents();
  }
};

// Closing the main window with its close box shows the farewell screen,
// and the note typed on the page on show is stored as the window goes.
TEST_F(ComposedWindowTest, TheCloseBoxShowsTheFarewellAndStoresTheTypedNote) {
  typeNote(QStringLiteral("nota ao fechar"));
  view->close();
  QCoreApplication::processEvents();
  EXPECT_TRUE(program->forms().isLoaded(QStringLiteral("Despedida")));
  QWidget* farewell = program->forms().find(QStringLiteral("Despedida"));
  ASSERT_NE(farewell, nullptr);
  EXPECT_TRUE(farewell->isVisible());
  EXPECT_FALSE(program->forms().isLoaded(QStringLiteral("eBView")));
  EXPECT_FALSE(program->forms().ended());
  EXPECT_EQ(book.value("Geral", 0, "NotasAutor"), QVariant(QStringLiteral("nota ao fechar")));
  EXPECT_TRUE(dialogs.shown().isEmpty()) << boxesText(dialogs.shown());
}

// The whole tip table on the composed window, each text as the reader must
// read it: the pointer first rests on a control with another tip, then on
// the row's control. Each group is first brought on screen as the reader
// brings it: the search panel and its button by clicks, the repaginate
// image by a search, the editor's commands and the import panel by the key
// chord and the edit command, cmdNova by the finish command.
TEST_F(ComposedWindowTest, EveryTipOfTheTableOnTheComposedWindow) {
  struct Row {
    const char* control;
    const char* tip;
  };
  const auto check = [&](std::initializer_list<Row> rows) {
    for (const Row& r : rows) {
      SCOPED_TRACE(r.control);
      QWidget* control = named(QString::fromUtf8(r.control));
      ASSERT_NE(control, nullptr);
      ASSERT_TRUE(control->isVisible());
      hover(view->TextObs);
      if (QString::fromUtf8(r.control) == "TextObs") hover(view->BotRepaginar);
      QPoint at(-1, -1);
      // The panel's own surface, off the controls inside it.
      if (QString::fromUtf8(r.control) == "SSPanelPesquisa") at = QPoint(runtime::px(100), runtime::px(4500));
      hover(control, at);
      EXPECT_EQ(line(), QString::fromUtf8(r.tip));
    }
  };
  // The reading side, the bookmarks and the companion openers.
  check({
      {"BotRepaginar", "Repaginar"},
      {"BotLabelConta", "Total de páginas"},
      {"TextObs", "Notas do Autor e do Leitor. Para gravar carregue nas setas de navegação do eBook"},
      {"LabelMarca", "Marca página no eBook"},
      {"LabelDesmarca", "Desmarca página no eBook"},
      {"LabelGOMarca", "Encontra página marcada"},
      {"LabelPesquisa", "Activa Pesquisas"},
      {"LabelFicha", "Ficha do Autor"},
      {"LabelResumo", "Resumo"},
      {"LabelPrefacio", "Prefácio"},
      {"BotIndice", "Indice"},
      {"LabelMusicaON", "Liga Musica"},
      {"LabelMusicaOFF", "Desliga Musica"},
      {"BotLabelSai", "Sai do eBook"},
  });
  // The search panel: opened, an option chosen, then a search.
  reader::SearchPanel& search = *view->searchPanel();
  click(search.LabelPesquisa);
  click(search.OptionCapitulo);
  check({
      {"SSPanelPesquisa", "Após pesquisa e consulta efectuada, deverá repaginar."},
      {"BotaoPesquisa", "Activa a Pesquisa"},
  });
  dialogs.answerInput(QStringLiteral("Capítulo 2"));
  click(search.BotaoPesquisa);
  check({{"BotRepaginar2", "Repaginar"}});
  click(search.BotFechaPesquisa);
  // The editor: the chord, then edit mode with its commands and the import
  // panel's file lists; the finish command shows cmdNova.
  chord();
  check({{"cmdAdd", "Edição de página"}});
  click(ed()->cmdAdd);
  check({
      {"cmdUpdate", "Grava página"},
      {"Contador", "Total de páginas"},
      {"cmdDelete", "Elimina a corrente página"},
      {"cmdRefresh", "Termina e actualiza alterações na página"},
      {"File1", "Ínserção de textos."},
      {"File2", "Ínserção de imagens."},
  });
  click(ed()->cmdRefresh);
  check({{"cmdNova", "Nova página"}});
  // The one box is the search's input box.
  ASSERT_EQ(dialogs.shown().size(), 1) << boxesText(dialogs.shown());
  EXPECT_EQ(dialogs.shown()[0].kind, testing_support::ShownBox::Input);
}

// Each opener on the main window shows its screen; "Musica ON" opens the
// music chooser, "Musica OFF" closes it, the exit image shows the farewell.
struct Opener {
  const char* name;
  const char* control;
  const char* screen;
};
void PrintTo(const Opener& c, std::ostream* os) { *os << c.name; }

const Opener kOpeners[] = {
    {"book_card", "LabelFicha", "FichaAutor"},       {"summary", "LabelResumo", "Resumo"},
    {"epilogue", "LabelPrefacio", "Prefacio"},       {"index", "BotIndice", "Indice"},
    {"music", "LabelMusicaON", "ActivaKOVImusicas"}, {"way_out", "BotLabelSai", "Despedida"},
};

class OpenerTest : public ComposedWindowTest, public ::testing::WithParamInterface<Opener> {
 protected:
  static void SetUpTestSuite() { test::useHeadlessAudio(); }
  void SetUp() override {
    // The chooser plays the first track as it opens: the build's tracks
    // beside the book.
    m_music = QDir(QStringLiteral(EBOOK_BINARY_DIR "/sample/musicas"));
    QDir(book.dir()).mkdir(QStringLiteral("musicas"));
    for (const QString& name : m_music.entryList({QStringLiteral("*.mp3")}))
      ASSERT_TRUE(QFile::copy(m_music.filePath(name), book.dir() + "/musicas/" + name));
    ComposedWindowTest::SetUp();
  }
  QDir m_music;
};

TEST_P(OpenerTest, ShowsItsScreen) {
  const Opener& c = GetParam();
  const QString screen = QString::fromUtf8(c.screen);
  ASSERT_FALSE(program->forms().isLoaded(screen));
  click(named(QString::fromUtf8(c.control)));
  EXPECT_TRUE(dialogs.shown().isEmpty()) << boxesText(dialogs.shown());
  ASSERT_TRUE(program->forms().isLoaded(screen));
  QWidget* form = program->forms().find(screen);
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(program->forms().isLoaded(QStringLiteral("eBView")));
  if (screen == "ActivaKOVImusicas") {
    click(named(QStringLiteral("LabelMusicaOFF")));
    EXPECT_FALSE(program->forms().isLoaded(screen));
  }
}

INSTANTIATE_TEST_SUITE_P(Openers, OpenerTest, ::testing::ValuesIn(kOpeners),
                         [](const auto& info) { return std::string(info.param.name); });

// Nothing on the window shows the edit command; the chord does, and only
// that.
TEST_F(ComposedWindowTest, TheChordShowsTheEditCommandAlone) {
  editor::Editor* editor = ed();
  ASSERT_NE(editor, nullptr);
  ASSERT_FALSE(editor->cmdAdd->isVisible());
  chord();
  EXPECT_TRUE(editor->cmdAdd->isVisible());
  for (runtime::Command3D* c :
       {editor->cmdNova, editor->cmdUpdate, editor->Contador, editor->cmdDelete, editor->cmdRefresh})
    EXPECT_FALSE(c->isVisible()) << c->objectName().toStdString();
  EXPECT_TRUE(view->TextNomeDoc->isLocked());
}

// Qt's own words on the window read in Portuguese too: the notes box's
// context menu offers "Copiar" and "Colar", not "Copy" and "Paste".
TEST_F(ComposedWindowTest, TheNotesBoxMenuSpeaksPortuguese) {
  std::unique_ptr<QMenu> menu(view->TextObs->createStandardContextMenu());
  ASSERT_NE(menu, nullptr);
  QStringList words;
  for (QAction* action : menu->actions())
    if (!action->isSeparator())
      words << action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
  EXPECT_TRUE(words.contains(QStringLiteral("Copiar"))) << words.join(QStringLiteral(", ")).toStdString();
  EXPECT_TRUE(words.contains(QStringLiteral("Colar"))) << words.join(QStringLiteral(", ")).toStdString();
  EXPECT_FALSE(words.contains(QStringLiteral("Copy"))) << words.join(QStringLiteral(", ")).toStdString();
}

}  // namespace
}  // namespace app_test
