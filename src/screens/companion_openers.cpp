/*
 * Puts the labels and picture buttons on the main window's frame and turns their clicks into
 * showing or unloading forms by name. Most clicks go through showScreen, which reports a failure
 * with its reason and lets the program go on. Starting the music has its own trap and a fixed
 * message instead. Leaving by the button or by closing the window leads to the same farewell
 * screen, whose exit label ends the program.
 */
#include "screens/companion_openers.h"

#include <QWidget>

#include "book/error.h"
#include "runtime/art.h"
#include "runtime/dialogs.h"
#include "runtime/error_trap.h"
#include "runtime/events.h"
#include "runtime/forms.h"
#include "runtime/image_box.h"
#include "runtime/label.h"
#include "runtime/placement.h"
#include "runtime/services/fonts.h"
#include "screens/screen_forms.h"

namespace screens {

namespace {

constexpr quint32 kGrey = 0x00808080;

// The label becomes a child of the frame, so Qt deletes it with the frame and the pointers kept
// here do not own it.
runtime::Label* openerLabel(QWidget* frame, const QString& name, const QString& caption, int alignment) {
  auto* label = new runtime::Label(frame, name, caption);
  label->setForeColor(kGrey);
  label->setAlignment(alignment);
  label->setFont(runtime::formFont(QStringLiteral("Arial"), 8.25));
  return label;
}

runtime::ImageBox* pictureButton(QWidget* frame, const QString& name, const QString& artName, QSize size,
                                 const QString& accessible) {
  auto* image = new runtime::ImageBox(frame, name);
  // With stretching off, the art is requested at the exact size of its place: BotIndice's 795 by
  // 540 twips are 53 by 36 px, and BotLabelSai's 465 by 390 are 31 by 26.
  image->setStretch(false);
  image->setPixmapPicture(runtime::art(artName, size));
  image->setAccessibleName(accessible);
  return image;
}

}  // namespace

const QString CompanionOpeners::kCorruptPrompt = QStringLiteral("Reinstale o eBook .");
const QString CompanionOpeners::kCorruptTitle = QStringLiteral("eBook corrompido!");
const QString CompanionOpeners::kShowFailed = QStringLiteral("Não foi possível abrir este ecrã.\n%1");

CompanionOpeners::CompanionOpeners(QWidget* frame, const runtime::Services& services)
    : QObject(frame), m_services(services) {
  // Placed top to bottom as the window stores them.
  LabelMusicaON = openerLabel(frame, QStringLiteral("LabelMusicaON"), QStringLiteral("Musica ON"), 1);
  // Places count from the frame's corner, not the window's: 690 and 1170 twips put this label 46
  // px across and 78 px down.
  runtime::place(LabelMusicaON, {690, 1170, 630, 495});
  LabelMusicaOFF = openerLabel(frame, QStringLiteral("LabelMusicaOFF"), QStringLiteral("Musica OFF"), 0);
  runtime::place(LabelMusicaOFF, {420, 1650, 645, 495});
  LabelPrefacio = openerLabel(frame, QStringLiteral("LabelPrefacio"), QStringLiteral("Prefácio"), 2);
  runtime::place(LabelPrefacio, {480, 3900, 945, 1020});
  LabelFicha = openerLabel(frame, QStringLiteral("LabelFicha"), QStringLiteral("Ficha"), 2);
  runtime::place(LabelFicha, {465, 5175, 945, 1020});
  LabelResumo = openerLabel(frame, QStringLiteral("LabelResumo"), QStringLiteral("Resumo"), 2);
  runtime::place(LabelResumo, {435, 6465, 945, 1020});
  BotIndice = pictureButton(frame, QStringLiteral("BotIndice"), QStringLiteral("botindice"), QSize(53, 36),
                            QStringLiteral("Indice"));
  runtime::place(BotIndice, {5130, 1860, 795, 540});
  BotLabelSai = pictureButton(frame, QStringLiteral("BotLabelSai"), QStringLiteral("sai"), QSize(31, 26),
                              QStringLiteral("Sai do eBook"));
  runtime::place(BotLabelSai, {2985, 8100, 465, 390});

  runtime::onClick(LabelPrefacio, [this] { LabelPrefacio_Click(); });
  runtime::onClick(LabelFicha, [this] { LabelFicha_Click(); });
  runtime::onClick(LabelResumo, [this] { LabelResumo_Click(); });
  runtime::onClick(BotIndice, [this] { BotIndice_Click(); });
  runtime::onClick(LabelMusicaON, [this] { LabelMusicaON_Click(); });
  runtime::onClick(LabelMusicaOFF, [this] { LabelMusicaOFF_Click(); });
  runtime::onClick(BotLabelSai, [this] { BotLabelSai_Click(); });
}

void CompanionOpeners::showScreen(const QString& name) {
  // Without a forms service the click does nothing, not even a message.
  if (!m_services.forms) return;
  try {
    m_services.forms->show(name);
  } catch (const book::Error& e) {
    if (m_services.dialogs) m_services.dialogs->msgBox(kShowFailed.arg(e.description()), 48);
  }
}

void CompanionOpeners::LabelPrefacio_Click() { showScreen(kPrefacio); }
void CompanionOpeners::LabelFicha_Click() { showScreen(kFichaAutor); }
void CompanionOpeners::LabelResumo_Click() { showScreen(kResumo); }
void CompanionOpeners::BotIndice_Click() { showScreen(kIndice); }

void CompanionOpeners::LabelMusicaON_Click() {
  runtime::ErrorTrap trap;
  trap.step([&] {
    // Throwing inside the step sends a missing forms service down the same path as a first track
    // that cannot be played: both leave the trap pending.
    if (!m_services.forms) throw book::Error(91, QStringLiteral("Formulários indisponíveis."));
    m_services.forms->show(kActivaKOVImusicas);
  });
  // The prompt is fixed and leaves out the reason held by the trap, unlike showScreen, which
  // appends it.
  if (trap.pending() && m_services.dialogs) m_services.dialogs->msgBox(kCorruptPrompt, 48, kCorruptTitle);
}

void CompanionOpeners::LabelMusicaOFF_Click() {
  // Nothing is stopped here directly: the chooser's own Form_Unload closes the clips, and that
  // ends the music.
  if (m_services.forms) m_services.forms->unload(kActivaKOVImusicas);
}

void CompanionOpeners::BotLabelSai_Click() { showScreen(kDespedida); }

void CompanionOpeners::eBView_Unload(int& cancel) {
  (void)cancel;  // left as it came: the window goes on closing
  // showScreen catches the book::Error of a failed show, so a farewell that cannot open does not
  // stop the window from closing.
  showScreen(kDespedida);
}

}  // namespace screens
