#include <gtest/gtest.h>

#include "reader/search_panel.h"
#include "runtime/command_3d.h"
#include "runtime/image_box.h"
#include "runtime/label.h"
#include "runtime/option_button.h"
#include "runtime/panel_3d.h"
#include "runtime/text_area.h"
#include "runtime/units.h"
#include "search_host.h"

using namespace reader_test;
using testing_support::ShownBox;

namespace {

const QString kNotThere = QStringLiteral("Não existente.");
const QString kSearchFailed = QStringLiteral("Pesquisa invalida!");

// What the panel shows, as one comparable value.
struct PanelState {
  bool panel, optNum, optCap, optSub, button, repaginate, done, found, notFound;
  bool operator==(const PanelState&) const = default;
};

void PrintTo(const PanelState& s, std::ostream* os) {
  *os << "panel=" << s.panel << " options=" << s.optNum << s.optCap << s.optSub << " button=" << s.button
      << " repaginate=" << s.repaginate << " labels=" << s.done << s.found << s.notFound;
}

class SearchTest : public ViewTest {
 protected:
  PanelState state() {
    auto& p = panel();
    auto shown = [](QWidget* w) { return !w->isHidden(); };
    return {shown(p.SSPanelPesquisa),     p.OptionNumPag->Value(), p.OptionCapitulo->Value(),
            p.OptionSubCapitulo->Value(), shown(p.BotaoPesquisa),  shown(p.BotRepaginar2),
            shown(p.LabelPesqEfectuada),  shown(p.LabelEncontra),  shown(p.LabelNaoEncontra)};
  }
  runtime::OptionButton* optionFor(const QString& index) {
    if (index == "Num") return panel().OptionNumPag;
    if (index == "CAP") return panel().OptionCapitulo;
    return panel().OptionSubCapitulo;
  }
  // Opens the panel, picks the option and searches with the scripted answer.
  void search(runtime::OptionButton* option) {
    if (panel().SSPanelPesquisa->isHidden()) click(panel().LabelPesquisa);
    click(option);
    click(panel().BotaoPesquisa);
  }
};

TEST_F(SearchTest, ControlsAsDrawn) {
  openWith(sixPages());
  auto& p = panel();
  struct Row {
    QWidget* control;
    const char* name;
    QWidget* container;
    QRect place;
    bool shown;
  } rows[] = {
      {p.LabelPesquisa, "LabelPesquisa", view->PainelEntrada, runtime::px({480, 2370, 945, 1020}), true},
      {p.SSPanelPesquisa, "SSPanelPesquisa", view->PainelEntrada, runtime::px({1290, 1440, 2055, 4575}),
       false},
      {p.OptionNumPag, "OptionNumPag", p.SSPanelPesquisa, runtime::px({240, 705, 1575, 255}), true},
      {p.OptionCapitulo, "OptionCapitulo", p.SSPanelPesquisa, runtime::px({240, 1110, 1575, 375}), true},
      {p.OptionSubCapitulo, "OptionSubCapitulo", p.SSPanelPesquisa, runtime::px({240, 1575, 1575, 375}),
       true},
      {p.BotaoPesquisa, "BotaoPesquisa", p.SSPanelPesquisa, runtime::px({705, 2100, 570, 570}), false},
      {p.BotRepaginar2, "BotRepaginar2", p.SSPanelPesquisa, runtime::px({855, 2775, 300, 300}), false},
      {p.LabelPesqEfectuada, "LabelPesqEfectuada", p.SSPanelPesquisa, runtime::px({120, 3195, 1815, 255}),
       false},
      {p.LabelEncontra, "LabelEncontra", p.SSPanelPesquisa, runtime::px({105, 3465, 1815, 255}), false},
      {p.LabelNaoEncontra, "LabelNaoEncontra", p.SSPanelPesquisa, runtime::px({120, 3750, 1815, 255}), false},
      {p.BotFechaPesquisa, "BotFechaPesquisa", p.SSPanelPesquisa, runtime::px({735, 4140, 555, 285}), true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.control->objectName(), QString(r.name));
    EXPECT_EQ(r.control->parentWidget(), r.container);
    EXPECT_EQ(r.control->geometry(), r.place);
    EXPECT_EQ(!r.control->isHidden(), r.shown);
  }
  EXPECT_EQ(p.LabelPesquisa->caption(), QString("Pesquisa"));
  EXPECT_EQ(p.SSPanelPesquisa->caption(), QString("Opções de Pesquisa"));
  EXPECT_EQ(p.OptionNumPag->text(), QString("Nº de Página"));
  EXPECT_EQ(p.OptionCapitulo->text(), QString("Capitulo"));
  EXPECT_EQ(p.OptionSubCapitulo->text(), QString("Sub Capitulo"));
  EXPECT_EQ(p.LabelPesqEfectuada->caption(), QString("Pesquisa efectuada !"));
  EXPECT_EQ(p.LabelEncontra->caption(), QString("Encontrada !"));
  EXPECT_EQ(p.LabelNaoEncontra->caption(), QString("Não Encontrada !"));
  EXPECT_EQ(p.LabelNaoEncontra->palette().color(QPalette::WindowText), runtime::bgr(0x000000FF));
  EXPECT_EQ(p.LabelPesquisa->palette().color(QPalette::WindowText), runtime::bgr(0x00808080));
  EXPECT_EQ(p.BotaoPesquisa->iconSize(), QSize(32, 32));
  EXPECT_EQ(p.BotFechaPesquisa->iconSize(), QSize(32, 15));
  EXPECT_FALSE(p.BotaoPesquisa->accessibleName().isEmpty());
  EXPECT_FALSE(p.BotRepaginar2->accessibleName().isEmpty());
  EXPECT_EQ(state(), (PanelState{false, false, false, false, false, false, false, false, false}));
}

// One search per row, from a freshly opened window: the input box, the
// result labels, the boxes after, the page on show, the index left and the
// page that the next arrow then shows.
struct SearchCase {
  const char* name;
  const char* index;  // the option: Num, CAP or SubCAP
  QString answer;     // kCancelInput for Cancel, a null string for OK on the default
  bool found;         // "Encontrada !" (true) or "Não Encontrada !"
  bool failed;        // the box "Não existente."
  const char* npag;   // on show after the search
  const char* indexAfter;
  const char* nextNpag;  // after the next arrow
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

const QString kCancel = testing_support::ScriptedDialogs::kCancelInput;

// Stored order 3 1 4 2 5 6; see sixPages() for the index orders.
const SearchCase kSearches[] = {
    {"NumberFound", "Num", "4", true, false, "4", "Num", "5"},
    {"NumberNotFound", "Num", "9", false, false, "3", "", "1"},
    // A text that isn't a number makes the seek fail: that found nothing,
    // although the no-match flag of a fresh window reads false. The steps
    // for nothing found run (first page, rebuilt recordset, "Não
    // Encontrada !"), then the box.
    {"NumberCancel", "Num", kCancel, false, true, "3", "", "1"},
    {"NumberDefaultText", "Num", QString(), false, true, "3", "", "1"},
    {"NumberWord", "Num", "quatro", false, true, "3", "", "1"},
    {"ChapterFound", "CAP", "Capítulo Um", true, false, "1", "CAP", "2"},
    {"ChapterOtherCase", "CAP", "capítulo um", true, false, "1", "CAP", "2"},
    {"ChapterOneWord", "CAP", "Capítulo", false, false, "3", "", "1"},
    {"ChapterLeadingBlank", "CAP", " Capítulo Um", false, false, "3", "", "1"},
    {"ChapterCancel", "CAP", kCancel, false, false, "3", "", "1"},
    {"ChapterDefaultText", "CAP", QString(), true, false, "6", "CAP", "5"},
    {"SubChapterFound", "SubCAP", "Sub comum", true, false, "4", "SubCAP", "5"},
    {"SubChapterDefaultText", "SubCAP", QString(), true, false, "6", "SubCAP", "4"},
    {"SubChapterPart", "SubCAP", "Sub", false, false, "3", "", "1"},
    {"SubChapterCancel", "SubCAP", kCancel, false, false, "3", "", "1"},
};

class SearchCaseTest : public SearchTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(SearchCaseTest, Search) {
  const SearchCase& c = GetParam();
  openWith(sixPages());
  const QString index = QString::fromLatin1(c.index);
  const QString defaultText = index == "Num"   ? QStringLiteral("Por: Nº de página.")
                              : index == "CAP" ? QStringLiteral("Por: Capitulo.")
                                               : QStringLiteral("Por: Sub Capitulo.");
  if (!c.answer.isNull()) dialogs.answerInput(c.answer);
  // The repaginate image shows before the box; the index is set only after
  // the box has closed; BotaoPesquisa is hidden before the error box.
  QList<PanelState> atBoxes;
  QStringList indexAtBoxes;
  dialogs.onShow = [&](const ShownBox&) {
    atBoxes << state();
    indexAtBoxes << rs().index();
  };
  search(optionFor(index));

  QList<Box> boxes = {input(defaultText)};
  if (c.failed) boxes << message(kNotThere, 48, kSearchFailed);
  EXPECT_TRUE(boxesAre(dialogs.shown(), boxes));
  ASSERT_EQ(atBoxes.size(), boxes.size());
  EXPECT_TRUE(atBoxes[0].repaginate);
  EXPECT_TRUE(atBoxes[0].button);
  EXPECT_EQ(indexAtBoxes[0], QString());
  if (c.failed) {
    EXPECT_FALSE(atBoxes[1].button);
    EXPECT_FALSE(atBoxes[1].optNum || atBoxes[1].optCap || atBoxes[1].optSub);
  }

  EXPECT_EQ(state(), (PanelState{true, false, false, false, false, true, true, c.found, !c.found}));
  EXPECT_EQ(npag(), QString(c.npag));
  EXPECT_EQ(rs().index(), QString(c.indexAfter));
  nextArrow();
  EXPECT_EQ(npag(), QString(c.nextNpag));
}

INSTANTIATE_TEST_SUITE_P(Options, SearchCaseTest, ::testing::ValuesIn(kSearches),
                         [](const auto& info) { return std::string(info.param.name); });

// The panel's states after every event, as one walk.
TEST_F(SearchTest, StateTableAfterEveryEvent) {
  openWith(sixPages());
  auto& p = panel();
  const PanelState opened{false, false, false, false, false, false, false, false, false};
  EXPECT_EQ(state(), opened);

  click(p.LabelPesquisa);
  EXPECT_EQ(state(), (PanelState{true, false, false, false, false, false, false, false, false}));
  click(p.LabelPesquisa);  // no effect while shown
  EXPECT_EQ(state(), (PanelState{true, false, false, false, false, false, false, false, false}));

  click(p.OptionCapitulo);
  EXPECT_EQ(state(), (PanelState{true, false, true, false, true, false, false, false, false}));
  click(p.OptionSubCapitulo);  // the group moves the selection
  EXPECT_EQ(state(), (PanelState{true, false, false, true, true, false, false, false, false}));

  // Closing before searching keeps the option, hides the button.
  click(p.BotFechaPesquisa);
  EXPECT_EQ(state(), (PanelState{false, false, false, true, false, false, false, false, false}));
  click(p.LabelPesquisa);
  EXPECT_EQ(state(), (PanelState{true, false, false, true, false, false, false, false, false}));
  EXPECT_FALSE(p.BotaoPesquisa->isVisible());

  // Found.
  click(p.OptionNumPag);
  dialogs.answerInput("5");
  click(p.BotaoPesquisa);
  EXPECT_EQ(state(), (PanelState{true, false, false, false, false, true, true, true, false}));
  EXPECT_EQ(npag(), QString("5"));
  EXPECT_EQ(index(), QString("Num"));

  // Closed and opened again: the last result, no option, no button, no
  // image; the index is still in force.
  click(p.BotFechaPesquisa);
  EXPECT_EQ(state(), (PanelState{false, false, false, false, false, false, true, true, false}));
  click(p.LabelPesquisa);
  EXPECT_EQ(state(), (PanelState{true, false, false, false, false, false, true, true, false}));
  EXPECT_EQ(index(), QString("Num"));
  EXPECT_EQ(npag(), QString("5"));

  // An option after a search: labels and image hidden, button shown; the
  // page and the index don't change.
  click(p.OptionCapitulo);
  EXPECT_EQ(state(), (PanelState{true, false, true, false, true, false, false, false, false}));
  EXPECT_EQ(index(), QString("Num"));
  EXPECT_EQ(npag(), QString("5"));

  // Not found.
  dialogs.answerInput("Nenhum");
  click(p.BotaoPesquisa);
  EXPECT_EQ(state(), (PanelState{true, false, false, false, false, true, true, false, true}));
  EXPECT_EQ(index(), QString());
  EXPECT_EQ(npag(), QString("3"));

  // Found, then the repaginate image: first page in stored order, image
  // hidden, result labels kept.
  click(p.OptionSubCapitulo);
  dialogs.answerInput("A partida");
  click(p.BotaoPesquisa);
  EXPECT_EQ(npag(), QString("1"));
  EXPECT_EQ(index(), QString("SubCAP"));
  click(p.BotRepaginar2);
  EXPECT_EQ(state(), (PanelState{true, false, false, false, false, false, true, true, false}));
  EXPECT_EQ(index(), QString());
  EXPECT_EQ(npag(), QString("3"));
  nextArrow();
  EXPECT_EQ(npag(), QString("1"));

  // Failed: a seek that fails found nothing.
  click(p.OptionNumPag);
  dialogs.cancelInput();
  click(p.BotaoPesquisa);
  EXPECT_EQ(state(), (PanelState{true, false, false, false, false, true, true, false, true}));
  EXPECT_EQ(dialogs.shown().last().prompt, kNotThere);

  click(p.BotFechaPesquisa);
  EXPECT_EQ(state(), (PanelState{false, false, false, false, false, false, true, false, true}));
  ASSERT_EQ(dialogs.shown().size(), 5);  // four input boxes, one error box
}

// The index of a found search orders the arrows until the window's own
// repaginate image rebuilds the page table; the panel is left as it was.
TEST_F(SearchTest, WindowRepaginateDropsTheSearchIndex) {
  openWith(sixPages());
  dialogs.answerInput("Capítulo Um");
  search(panel().OptionCapitulo);
  ASSERT_EQ(npag(), QString("1"));
  nextArrow();
  EXPECT_EQ(npag(), QString("2"));
  nextArrow();
  EXPECT_EQ(npag(), QString("6"));
  click(view->BotRepaginar);
  EXPECT_EQ(index(), QString());
  EXPECT_EQ(npag(), QString("3"));
  nextArrow();
  EXPECT_EQ(npag(), QString("1"));
  nextArrow();
  EXPECT_EQ(npag(), QString("4"));
  EXPECT_EQ(state(), (PanelState{true, false, false, false, false, true, true, true, false}));
}

// A page-number seek that fails counts as nothing found whatever no-match
// flag the previous seek left: here a seek that found nothing; the steps for
// nothing found run (first page, rebuilt recordset, "Não Encontrada !")
// before the box.
TEST_F(SearchTest, FailedSeekAfterAMissIsNothingFound) {
  openWith(sixPages());
  nextArrow();
  ASSERT_EQ(npag(), QString("1"));
  rs().setIndex("CAP");
  rs().seek("=", QStringLiteral("Nenhum"));
  ASSERT_TRUE(rs().noMatch());
  dialogs.answerInput("quatro");
  search(panel().OptionNumPag);
  EXPECT_TRUE(
      boxesAre(dialogs.shown(), {input("Por: Nº de página."), message(kNotThere, 48, kSearchFailed)}));
  EXPECT_EQ(state(), (PanelState{true, false, false, false, false, true, true, false, true}));
  EXPECT_EQ(index(), QString());
  EXPECT_EQ(npag(), QString("3"));
}

// A chapter search on an empty book finds nothing and its move to the
// first page fails: both labels, then the box.
TEST_F(SearchTest, EmptyBook) {
  openWith({});
  for (const char* idx : {"CAP", "SubCAP"}) {
    SCOPED_TRACE(idx);
    dialogs.clear();
    dialogs.answerInput("Bodrana");
    QList<PanelState> atBox;
    dialogs.onShow = [&](const ShownBox& b) {
      if (b.kind == ShownBox::Message) atBox << state();
    };
    search(optionFor(idx));
    EXPECT_TRUE(
        boxesAre(dialogs.shown(), {input(QString(idx) == "CAP" ? "Por: Capitulo." : "Por: Sub Capitulo."),
                                   message(kNotThere, 48, kSearchFailed)}));
    ASSERT_EQ(atBox.size(), 1);
    EXPECT_EQ(atBox[0], (PanelState{true, false, false, false, false, true, true, false, true}));
    EXPECT_EQ(state(), atBox[0]);
  }
}

// A search writes back a note typed on the page that was on show.
TEST_F(SearchTest, SearchStoresTheNoteOfThePageLeft) {
  openWith(sixPages());
  view->TextObs->setFocus();
  view->TextObs->selectAll();
  QTest::keyClicks(view->TextObs, QStringLiteral("antes da pesquisa"));
  dialogs.answerInput("Zeta");
  search(panel().OptionCapitulo);
  EXPECT_EQ(npag(), QString("5"));
  EXPECT_EQ(book.valueById("Geral", ids[0], "NotasAutor"), QVariant("antes da pesquisa"));
}

// The repaginate image when the book can no longer be opened: a clear box,
// the image stays for another try, the window goes on.
TEST_F(SearchTest, RepaginateThatFailsIsReported) {
  openWith(sixPages());
  dialogs.answerInput("4");
  search(panel().OptionNumPag);
  ASSERT_TRUE(panel().BotRepaginar2->isVisible());
  view->DataGeral->closeForUnload();  // the page table is gone
  QFile::remove(book.path());
  dialogs.clear();
  click(panel().BotRepaginar2);
  ASSERT_EQ(dialogs.shown().size(), 1);
  EXPECT_TRUE(dialogs.shown()[0].prompt.startsWith("Não foi possível repaginar o eBook: "));
  EXPECT_EQ(dialogs.shown()[0].buttons, 48);
  EXPECT_EQ(dialogs.shown()[0].title, QString("Repaginação invalida!"));
  EXPECT_TRUE(panel().BotRepaginar2->isVisible());
}

// A click on the option that is already selected counts as a click: after
// the panel was closed before a search, it shows BotaoPesquisa again and the
// search runs with that option.
TEST_F(SearchTest, ClickOnTheSelectedOptionShowsTheButtonAgain) {
  openWith(sixPages());
  auto& p = panel();
  click(p.LabelPesquisa);
  click(p.OptionCapitulo);
  click(p.BotFechaPesquisa);
  click(p.LabelPesquisa);
  ASSERT_EQ(state(), (PanelState{true, false, true, false, false, false, false, false, false}));
  click(p.OptionCapitulo);
  EXPECT_EQ(state(), (PanelState{true, false, true, false, true, false, false, false, false}));
  dialogs.answerInput("Zeta");
  click(p.BotaoPesquisa);
  EXPECT_TRUE(boxesAre(dialogs.shown(), {input("Por: Capitulo.")}));
  EXPECT_EQ(npag(), QString("5"));
  EXPECT_EQ(state(), (PanelState{true, false, false, false, false, true, true, true, false}));
}

}  // namespace
