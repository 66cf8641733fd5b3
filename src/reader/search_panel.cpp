/*
 * Builds the search controls on the main window's frame and runs the search for a page by number,
 * chapter or subchapter. Control passes through the visibility of the buttons: the label opens the
 * panel, choosing an option reveals the search button, and a search reveals the repaginate button
 * and a result. The search moves the page table's own recordset, the one the window's bound
 * controls use, so a hit changes the page being read. It also leaves an index set, which a later
 * Refresh removes to bring back the stored order.
 */
#include "reader/search_panel.h"

#include "book/error.h"
#include "book/recordset.h"
#include "reader/ebview.h"
#include "runtime/art.h"
#include "runtime/command_3d.h"
#include "runtime/data_control.h"
#include "runtime/dialogs.h"
#include "runtime/error_trap.h"
#include "runtime/events.h"
#include "runtime/image_box.h"
#include "runtime/label.h"
#include "runtime/option_button.h"
#include "runtime/panel_3d.h"
#include "runtime/placement.h"
#include "runtime/services/fonts.h"
#include "runtime/units.h"

#include <optional>

namespace reader {

namespace {

runtime::OptionButton* option(QWidget* panel, const QString& name, const QString& caption,
                              runtime::TwipsRect rect) {
  auto* button = new runtime::OptionButton(panel, name, caption);
  button->setColors(0x00000000, 0x00FFFFC0);
  button->setFont(runtime::formFont(QStringLiteral("Arial"), 8.25));
  runtime::place(button, rect);
  return button;
}

// Result labels start hidden; a search shows two of them, and choosing an option hides all three
// again.
runtime::Label* resultLabel(QWidget* panel, const QString& name, const QString& caption, quint32 color,
                            runtime::TwipsRect rect) {
  auto* label = new runtime::Label(panel, name, caption);
  label->setAlignment(2);
  label->setForeColor(color);
  label->setFont(runtime::defaultFormFont());
  runtime::place(label, rect);
  label->hide();
  return label;
}

}  // namespace

// Takes the parts it needs from the window and makes the window its QObject parent, which
// therefore deletes it. The other constructor does the building from the parts alone, so it does
// not depend on an EbView.
SearchPanel::SearchPanel(EbView& view) : SearchPanel(ViewParts::of(view), &view) {}

SearchPanel::SearchPanel(const ViewParts& parts, QObject* parent) : QObject(parent), m_parts(parts) {
  QWidget* frame = m_parts.frame;

  LabelPesquisa = new runtime::Label(frame, QStringLiteral("LabelPesquisa"), QStringLiteral("Pesquisa"));
  LabelPesquisa->setAlignment(2);
  LabelPesquisa->setForeColor(0x00808080);
  LabelPesquisa->setFont(runtime::formFont(QStringLiteral("Arial"), 8.25));
  runtime::place(LabelPesquisa, {480, 2370, 945, 1020});

  // Placing puts a control under those placed before it, so the panel comes to lie over the page
  // only once the window's restack has raised it.
  SSPanelPesquisa =
      new runtime::Panel3D(frame, QStringLiteral("SSPanelPesquisa"), QStringLiteral("Opções de Pesquisa"));
  SSPanelPesquisa->setColors(0x00000000, 0x00FFFFFF);
  SSPanelPesquisa->setFont(runtime::formFont(QStringLiteral("MS Sans Serif"), 8.25));
  runtime::place(SSPanelPesquisa, {1290, 1440, 2055, 4575});
  SSPanelPesquisa->hide();

  // The three options are children of the one panel: one group.
  QWidget* panel = SSPanelPesquisa;
  OptionNumPag =
      option(panel, QStringLiteral("OptionNumPag"), QStringLiteral("Nº de Página"), {240, 705, 1575, 255});
  OptionCapitulo =
      option(panel, QStringLiteral("OptionCapitulo"), QStringLiteral("Capitulo"), {240, 1110, 1575, 375});
  OptionSubCapitulo = option(panel, QStringLiteral("OptionSubCapitulo"), QStringLiteral("Sub Capitulo"),
                             {240, 1575, 1575, 375});

  BotaoPesquisa =
      new runtime::Command3D(panel, QStringLiteral("BotaoPesquisa"), QStringLiteral("Activa a Pesquisa"));
  BotaoPesquisa->setText(QStringLiteral(" "));
  BotaoPesquisa->setFace(runtime::art(QStringLiteral("pesquisa"), QSize(32, 32)));
  runtime::place(BotaoPesquisa, {705, 2100, 570, 570});
  BotaoPesquisa->hide();

  // At 96 dpi a pixel is 15 twips, so the 300 by 300 twips given here are exactly the 20 by 20
  // pixels of the picture, and no stretching is needed.
  BotRepaginar2 = new runtime::ImageBox(panel, QStringLiteral("BotRepaginar2"));
  BotRepaginar2->setAccessibleName(QStringLiteral("Repaginar"));
  BotRepaginar2->setStretch(false);
  BotRepaginar2->setPixmapPicture(runtime::art(QStringLiteral("repaginar2"), QSize(20, 20)));
  runtime::place(BotRepaginar2, {855, 2775, 300, 300});
  BotRepaginar2->hide();

  LabelPesqEfectuada =
      resultLabel(panel, QStringLiteral("LabelPesqEfectuada"), QStringLiteral("Pesquisa efectuada !"),
                  0x00FFFFC0, {120, 3195, 1815, 255});
  LabelEncontra = resultLabel(panel, QStringLiteral("LabelEncontra"), QStringLiteral("Encontrada !"),
                              0x00C0FFFF, {105, 3465, 1815, 255});
  LabelNaoEncontra = resultLabel(panel, QStringLiteral("LabelNaoEncontra"),
                                 QStringLiteral("Não Encontrada !"), 0x000000FF, {120, 3750, 1815, 255});

  BotFechaPesquisa =
      new runtime::Command3D(panel, QStringLiteral("BotFechaPesquisa"), QStringLiteral("Fecha"));
  BotFechaPesquisa->setText(QStringLiteral(" "));
  BotFechaPesquisa->setFace(runtime::art(QStringLiteral("fecha"), QSize(32, 15)));
  runtime::place(BotFechaPesquisa, {735, 4140, 555, 285});

  runtime::onClick(LabelPesquisa, [this] { LabelPesquisa_Click(); });
  runtime::onClick(OptionNumPag, [this] { OptionNumPag_Click(); });
  runtime::onClick(OptionCapitulo, [this] { OptionCapitulo_Click(); });
  runtime::onClick(OptionSubCapitulo, [this] { OptionSubCapitulo_Click(); });
  runtime::onClick(BotaoPesquisa, [this] { BotaoPesquisa_Click(); });
  runtime::onClick(BotRepaginar2, [this] { BotRepaginar2_Click(); });
  runtime::onClick(BotFechaPesquisa, [this] { BotFechaPesquisa_Click(); });
}

// The data control is asked for on each call and not kept from construction.
runtime::DataControl& SearchPanel::data() const { return m_parts.pageData(); }

void SearchPanel::LabelPesquisa_Click() { SSPanelPesquisa->show(); }

void SearchPanel::OptionNumPag_Click() { optionChosen(); }
void SearchPanel::OptionCapitulo_Click() { optionChosen(); }
void SearchPanel::OptionSubCapitulo_Click() { optionChosen(); }

// Shared by the three options. It clears what the last search left, so an old result never stands
// beside a new choice, and only then offers the search button.
void SearchPanel::optionChosen() {
  LabelPesqEfectuada->hide();
  LabelEncontra->hide();
  LabelNaoEncontra->hide();
  BotRepaginar2->hide();
  BotaoPesquisa->show();
}

void SearchPanel::BotaoPesquisa_Click() {
  // Shown before anything can fail, so the way back to the stored order is there whether the
  // search finds a page, finds none or breaks off.
  BotRepaginar2->show();

  runtime::ErrorTrap trap;
  struct Choice {
    QString defaultText;
    QString index;
  };
  // Stays empty when no option is set; the search is then skipped and only the resetting at the
  // end runs. Each choice pairs the box's default text with the index to seek on: with
  // OptionCapitulo set, the box opens with "Por: Capitulo." and the answer is sought in CAP.
  std::optional<Choice> choice;
  if (OptionNumPag->Value())
    choice = Choice{QStringLiteral("Por: Nº de página."), QStringLiteral("Num")};
  else if (OptionCapitulo->Value())
    choice = Choice{QStringLiteral("Por: Capitulo."), QStringLiteral("CAP")};
  else if (OptionSubCapitulo->Value())
    choice = Choice{QStringLiteral("Por: Sub Capitulo."), QStringLiteral("SubCAP")};

  if (choice) {
    QString answer;
    trap.step([&] {
      answer = m_parts.dialogs->inputBox(QStringLiteral("Digite a palavra ou frase a encontrar."),
                                         QStringLiteral("Pesquisa activa"), choice->defaultText);
    });
    // The index has to be set before the seek, which compares the answer with the keys of the
    // current index. With Num set and the answer "12", the seek looks for the page whose Num key
    // equals 12.
    trap.step([&] { data().Recordset().setIndex(choice->index); });
    // The answer goes to the seek as the reader left it: the empty text of
    // Cancel and an untouched default text are sought like any other.
    // A seek that fails with an error (a page number that is no number, a
    // note the book refuses before the move) found nothing: the steps for
    // nothing found run, never "Encontrada !".
    bool sought = false;
    trap.step([&] {
      data().Recordset().seek(QStringLiteral("="), answer);
      sought = true;
    });
    // The flag is tested first, so after a failed seek noMatch is not read at all; it could not be
    // trusted to describe this search.
    if (trap.test([&] { return sought && !data().Recordset().noMatch(); })) {
      LabelPesqEfectuada->show();
      LabelEncontra->show();
    } else {
      // A seek without a match leaves no dependable current page, so the book goes back to its
      // first one. The Refresh then drops the search index and restores the stored order. After a
      // hit neither step runs, because both would move away from the page found.
      trap.step([&] { data().Recordset().moveFirst(); });
      trap.step([&] { data().Refresh(); });
      LabelPesqEfectuada->show();
      LabelNaoEncontra->show();
    }
  }

  // All options are cleared and the button hidden, so the next search has to begin with a fresh
  // choice.
  OptionNumPag->setValue(false);
  OptionCapitulo->setValue(false);
  OptionSubCapitulo->setValue(false);

  BotaoPesquisa->hide();
  // Errors held by the trap are reported last, in one box, when the panel is already back in its
  // resting state.
  if (trap.pending())
    m_parts.dialogs->msgBox(QStringLiteral("Não existente."), 48, QStringLiteral("Pesquisa invalida!"));
}

void SearchPanel::BotRepaginar2_Click() {
  try {
    data().Refresh();
  } catch (const book::Error& e) {
    // A note the book refused has been reported by the data control itself.
    if (m_parts.data && m_parts.data() && m_parts.data()->hasPendingChange()) return;
    m_parts.dialogs->msgBox(QStringLiteral("Não foi possível repaginar o eBook: %1").arg(e.description()), 48,
                            QStringLiteral("Repaginação invalida!"));
    return;
  }
  // Reached only when the Refresh succeeded. After a failure the button stays visible, so the
  // reader can try again.
  BotRepaginar2->hide();
}

// Hides the two action buttons along with the panel but leaves the result labels as they are, so a
// reopened panel still shows the last result until an option is chosen. The current page and its
// index are not touched.
void SearchPanel::BotFechaPesquisa_Click() {
  BotaoPesquisa->hide();
  BotRepaginar2->hide();
  SSPanelPesquisa->hide();
}

}  // namespace reader
