#pragma once

#include <QObject>
#include <QString>

#include "runtime/services/services.h"

class QWidget;

namespace runtime {
class ImageBox;
class Label;
}  // namespace runtime

namespace screens {

// The main window's controls that open the companion screens, start and
// stop the music and lead out of the program, with their Click handlers and
// the window's Unload handler. Built on the window's frame PainelEntrada
// (places within it); a child of that frame, so it goes with the window.
//
// - LabelPrefacio, LabelFicha, LabelResumo (grey transparent labels) and
//   the image BotIndice show Prefacio, FichaAutor, Resumo and Indice
//   modeless: a screen already open only comes to the front.
// - LabelMusicaON shows the music chooser under an error trap; a failure
//   (the first track cannot be played) shows "Reinstale o eBook ." (48)
//   titled "eBook corrompido!" and leaves the chooser closed.
// - LabelMusicaOFF unloads the chooser (nothing when it is closed).
// - BotLabelSai and the window's Unload show the farewell screen; the
//   window's cancel flag is left alone.
//
// The show handlers have no trap of their own: a screen that cannot be
// shown is reported in a box kShowFailed (48) with the reason appended,
// and the program goes on.
class CompanionOpeners : public QObject {
  Q_OBJECT
 public:
  // Requires: frame is the main window's frame; services.forms has the
  // companion forms registered (registerForms).
  CompanionOpeners(QWidget* frame, const runtime::Services& services);

  void LabelPrefacio_Click();
  void LabelFicha_Click();
  void LabelResumo_Click();
  void BotIndice_Click();
  void LabelMusicaON_Click();
  void LabelMusicaOFF_Click();
  void BotLabelSai_Click();
  void eBView_Unload(int& cancel);

  static const QString kCorruptPrompt;  // "Reinstale o eBook ."
  static const QString kCorruptTitle;   // "eBook corrompido!"
  static const QString kShowFailed;     // "Não foi possível abrir este ecrã.\n%1"

  runtime::Label* LabelPrefacio = nullptr;
  runtime::Label* LabelFicha = nullptr;
  runtime::Label* LabelResumo = nullptr;
  runtime::ImageBox* BotIndice = nullptr;
  runtime::Label* LabelMusicaON = nullptr;
  runtime::Label* LabelMusicaOFF = nullptr;
  runtime::ImageBox* BotLabelSai = nullptr;

 private:
  void showScreen(const QString& name);
  runtime::Services m_services;
};

}  // namespace screens
