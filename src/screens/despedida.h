#pragma once

#include <QString>

#include "runtime/common_dialog.h"
#include "runtime/image_box.h"
#include "runtime/label.h"
#include "screens/picture_form.h"

namespace runtime {
class DirList;
class DriveList;
class FileList;
class ImageBox;
class Label;
}  // namespace runtime

namespace screens {

// The farewell screen: a sizable tool window at 1965,2475 (8400x4485
// twips), black under its 560x300 picture, with the card icon. It thanks the
// reader (Label1), opens the local page "redirecciona.htm" through the logo
// LogoLink, and ends the program through the exit area LabelSaida over the
// painted cross. The close box unloads this screen alone.
//
// File1.Path starts at the folder that is current when the screen loads,
// the folder in which the program started and opened "eBook.bkd".
class Despedida : public PictureForm {
  Q_OBJECT
 public:
  explicit Despedida(const runtime::Services& services);

  static QString caption();        // 27 blanks + "eBook-Bodrana uma produção da equipa Quorvel"
  static const QString kThanks;    // Label1's text
  static const QString kHint;      // Label3's starting text: "Visite a equipa Quorvel"
  static const QString kLoading;   // "A carregar página..."
  static const QString kPageName;  // "redirecciona.htm"

  // The form's Load and Click handlers do nothing.
  void Form_Load() override {}
  void Form_Click() {}
  // The pointer on the bare form hides the hint.
  void Form_MouseMove();
  // The pointer on the logo shows the hint.
  void LogoLink_MouseMove();
  // Shows the hint as kLoading (for as long as this screen lives), builds
  // File1.Path + separator + kPageName, keeps it in CommonDialog1 (Filter
  // "Dia: *.htm", InitDir File1.Path, FileName the path) and hands
  // CommonDialog1.FileName to ModShell::AbreDocumento, whose answer is not
  // looked at. No check that the page exists, no message.
  void LogoLink_Click();
  // Ends the program. A change still pending in a bound control of any open
  // form (a note typed in the main window) is stored first; when it cannot
  // be stored, its data control has said why and the program does not end,
  // so the note is not lost.
  void LabelSaida_Click();
  // Dir1.Path = Drive1.Drive (that drive's current folder); File1.Path =
  // Dir1.Path. The lists are hidden and nothing else sets them, so these
  // run only when code changes a list; a folder or drive that cannot be
  // reached leaves the lists as they were and says so in a box
  // kListFailed (48) with the reason appended.
  void Drive1_Change();
  void Dir1_Change();
  static const QString kListFailed;  // "Não foi possível mudar de pasta.\n%1"

  runtime::DirList* Dir1 = nullptr;
  runtime::FileList* File1 = nullptr;
  runtime::DriveList* Drive1 = nullptr;
  runtime::Label* LabelSaida = nullptr;
  runtime::CommonDialog CommonDialog1;
  runtime::Label* Label3 = nullptr;
  runtime::ImageBox* LogoLink = nullptr;
  runtime::Label* Label1 = nullptr;
};

}  // namespace screens
