#include <gtest/gtest.h>

#include <functional>

#include "reader/search_panel.h"
#include "reader/tips.h"
#include "runtime/command_3d.h"
#include "runtime/data_control.h"
#include "runtime/image_box.h"
#include "runtime/label.h"
#include "runtime/list_box.h"
#include "runtime/option_button.h"
#include "runtime/panel_3d.h"
#include "runtime/placement.h"
#include "runtime/rich_text_box.h"
#include "runtime/text_area.h"
#include "runtime/units.h"
#include "search_host.h"

using namespace reader_test;

namespace {

const QString kNotesTip =
    QStringLiteral("Notas do Autor e do Leitor. Para gravar carregue nas setas de navegação do eBook");
const QString kPanelTip = QStringLiteral("Após pesquisa e consulta efectuada, deverá repaginar.");

// Every tip of the main window, as the reader must read it.
const QList<reader::Tip> kExpectedTips = {
    {"BotRepaginar", "Repaginar"},
    {"BotLabelConta", "Total de páginas"},
    {"TextObs", kNotesTip},
    {"LabelMarca", "Marca página no eBook"},
    {"LabelDesmarca", "Desmarca página no eBook"},
    {"LabelGOMarca", "Encontra página marcada"},
    {"LabelPesquisa", "Activa Pesquisas"},
    {"SSPanelPesquisa", kPanelTip},
    {"BotaoPesquisa", "Activa a Pesquisa"},
    {"BotRepaginar2", "Repaginar"},
    {"LabelFicha", "Ficha do Autor"},
    {"LabelResumo", "Resumo"},
    {"LabelPrefacio", "Prefácio"},
    {"BotIndice", "Indice"},
    {"LabelMusicaON", "Liga Musica"},
    {"LabelMusicaOFF", "Desliga Musica"},
    {"BotLabelSai", "Sai do eBook"},
    {"Contador", "Total de páginas"},
    {"cmdRefresh", "Termina e actualiza alterações na página"},
    {"cmdAdd", "Edição de página"},
    {"cmdUpdate", "Grava página"},
    {"cmdNova", "Nova página"},
    {"cmdDelete", "Elimina a corrente página"},
    {"File1", "Ínserção de textos."},
    {"File2", "Ínserção de imagens."},
};

// The controls that other groups add to the window (companion openers,
// music, way out, editor, import panel): stand-ins of the same kind of
// surface, named as those groups name them.
const char* const kOtherGroups[] = {"LabelFicha",    "LabelResumo",    "LabelPrefacio", "BotIndice",
                                    "LabelMusicaON", "LabelMusicaOFF", "BotLabelSai",   "Contador",
                                    "cmdRefresh",    "cmdAdd",         "cmdUpdate",     "cmdNova",
                                    "cmdDelete",     "File1",          "File2"};

TEST(TipTable, HoldsEveryTipOnceWithItsExactText) {
  const QList<reader::Tip>& table = reader::tipTable();
  ASSERT_EQ(table.size(), kExpectedTips.size());
  for (int i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(kExpectedTips[i].control.toStdString());
    EXPECT_EQ(table[i].control, kExpectedTips[i].control);
    EXPECT_EQ(table[i].text, kExpectedTips[i].text);
    EXPECT_EQ(table[i].text, table[i].text.trimmed());
  }
  EXPECT_EQ(kNotesTip.size(), 80);
  EXPECT_TRUE(table[23].text.startsWith(QChar(0x00CD)));  // capital I with acute accent
}

class TipsTest : public ViewTest {
 protected:
  QString line() const { return view->LabelInfo->caption(); }
  QWidget* named(const QString& name) { return view->findChild<QWidget*>(name); }

  // Adds the stand-ins of the other groups in a free column of the frame
  // and hooks their tips as the composition does, once every group is built.
  void addOtherGroups() {
    int top = 3500;
    for (const char* name : kOtherGroups) {
      QWidget* w;
      if (QString(name).startsWith("File"))
        w = new runtime::ListBox(view->PainelEntrada, name);
      else if (QString(name).startsWith("cmd") || QString(name) == "Contador")
        w = new runtime::Command3D(view->PainelEntrada, name);
      else
        w = new runtime::Label(view->PainelEntrada, name, name);
      runtime::place(w, {30, top, 300, 200});
      w->show();
      top += 220;
    }
    view->restack();
    EXPECT_EQ(reader::applyTips(view, view->LabelInfo), static_cast<int>(std::size(kOtherGroups)));
    // A second call hooks nothing twice.
    EXPECT_EQ(reader::applyTips(view, view->LabelInfo), 0);
  }
};

TEST_F(TipsTest, LineIsEmptyAtOpeningAndTheBackgroundLeavesIt) {
  openWith(sixPages());
  EXPECT_EQ(line(), QString());
  hover(view->ImageFundo, QPoint(20, 20));
  hover(view->PainelEntrada, QPoint(300, 300));
  EXPECT_EQ(line(), QString());
  hover(view->LabelInfo);
  EXPECT_EQ(line(), QString());
}

// One row per control of the main window: the pointer first rests on a
// control with another tip, then on the row's control; the line then holds
// the row's tip, or still the one before for a control without a tip.
TEST_F(TipsTest, EveryControlOfTheWindow) {
  openWith(sixPages());
  addOtherGroups();
  auto& p = panel();
  click(p.LabelPesquisa);
  click(p.OptionNumPag);  // BotaoPesquisa shows
  p.BotRepaginar2->show();
  p.LabelPesqEfectuada->show();
  p.LabelEncontra->show();
  p.LabelNaoEncontra->show();

  struct Row {
    QString control;
    QString tip;  // null: the line keeps its text
    QPoint at = QPoint(-1, -1);
  };
  QList<Row> rows;
  for (const reader::Tip& t : kExpectedTips) rows << Row{t.control, t.text};
  // The panel's own surface, off its controls.
  rows[7].at = QPoint(runtime::px(100), runtime::px(4500));
  for (const char* name : {"TextNumDoc",        "TextNomeDoc",       "TextTipoDoc",
                           "TextValorDoc",      "ImageFoto",         "RichTextBoxDocumento",
                           "DataGeral",         "OptionNumPag",      "OptionCapitulo",
                           "OptionSubCapitulo", "BotFechaPesquisa",  "LabelPesqEfectuada",
                           "LabelEncontra",     "LabelNaoEncontra",  "LabelNumDoc",
                           "LabelTotalDoc",     "LabelDispTotalDoc", "LabelObs",
                           "LabelAutor",        "LabelInfo",         "ImageFundo"})
    rows << Row{name, QString()};

  for (const Row& r : rows) {
    SCOPED_TRACE(r.control.toStdString());
    QWidget* target = named(r.control);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(target->isVisible());
    QWidget* before = r.control == "LabelMarca" ? p.LabelPesquisa : marks().LabelMarca;
    hover(before);
    const QString previous = line();
    ASSERT_FALSE(previous.isEmpty());
    QPoint at = r.at;
    if (r.control == "ImageFundo") at = QPoint(10, 10);
    if (r.control == "DataGeral") at = QPoint(target->width() / 2, target->height() / 2);
    hover(target, at);
    EXPECT_EQ(line(), r.tip.isNull() ? previous : r.tip);
  }
}

// The panel's surface writes its tip; an option inside it keeps that text;
// the buttons inside with a tip write their own.
TEST_F(TipsTest, PanelSurfaceAndTheControlsInside) {
  openWith(sixPages());
  auto& p = panel();
  click(p.LabelPesquisa);
  hover(p.SSPanelPesquisa, QPoint(runtime::px(100), runtime::px(4500)));
  EXPECT_EQ(line(), kPanelTip);
  for (QWidget* option :
       {static_cast<QWidget*>(p.OptionNumPag), static_cast<QWidget*>(p.OptionCapitulo),
        static_cast<QWidget*>(p.OptionSubCapitulo), static_cast<QWidget*>(p.BotFechaPesquisa)}) {
    hover(option);
    EXPECT_EQ(line(), kPanelTip) << option->objectName().toStdString();
  }
  click(p.OptionCapitulo);
  hover(p.BotaoPesquisa);
  EXPECT_EQ(line(), QString("Activa a Pesquisa"));
  hover(p.OptionCapitulo);
  EXPECT_EQ(line(), QString("Activa a Pesquisa"));
}

// A hidden control gets no mouse events: the hidden panel and its button
// show nothing, nor a hidden editor command; a tip written before its
// control was hidden stays.
TEST_F(TipsTest, HiddenControlsShowNoTip) {
  openWith(sixPages());
  addOtherGroups();
  auto& p = panel();
  hover(marks().LabelMarca);
  ASSERT_EQ(line(), QString("Marca página no eBook"));
  // Where the panel and its search button would be.
  const QPoint buttonInFrame = p.BotaoPesquisa->geometry().center() + p.SSPanelPesquisa->pos();
  hover(view->PainelEntrada, buttonInFrame);
  hover(view->PainelEntrada, p.SSPanelPesquisa->geometry().center());
  EXPECT_EQ(line(), QString("Marca página no eBook"));

  QWidget* add = named("cmdAdd");
  hover(add);
  EXPECT_EQ(line(), QString("Edição de página"));
  hover(marks().LabelMarca);
  add->hide();
  hover(view->PainelEntrada, add->geometry().center());
  EXPECT_EQ(line(), QString("Marca página no eBook"));
  QWidget* nova = named("cmdNova");
  hover(nova);
  EXPECT_EQ(line(), QString("Nova página"));
  nova->hide();  // written before its control was hidden: stays
  hover(view->PainelEntrada, nova->geometry().center());
  EXPECT_EQ(line(), QString("Nova página"));
}

// The notes box's tip, the longest, wraps inside the line, which keeps its
// place and size.
TEST_F(TipsTest, NotesTipWrapsInsideTheLine) {
  openWith(sixPages());
  const QRect place = runtime::px({7770, 1530, 3690, 675});
  ASSERT_EQ(view->LabelInfo->geometry(), place);
  hover(view->TextObs);
  ASSERT_EQ(line(), kNotesTip);
  QCoreApplication::processEvents();
  EXPECT_EQ(view->LabelInfo->geometry(), place);
  EXPECT_TRUE(view->LabelInfo->wordWrap());
  const int needed = view->LabelInfo->heightForWidth(place.width());
  EXPECT_GT(needed, view->LabelInfo->fontMetrics().height());  // more than one line
  EXPECT_LE(needed, place.height());
  // Both pairs that share a text.
  hover(view->BotRepaginar);
  EXPECT_EQ(line(), QString("Repaginar"));
  hover(view->BotLabelConta);
  EXPECT_EQ(line(), QString("Total de páginas"));
}

}  // namespace
