#pragma once

#include <QObject>
#include <QString>

#include "editor/page_controls.h"
#include "runtime/command_3d.h"
#include "runtime/common_dialog.h"
#include "runtime/image_box.h"
#include "runtime/panel_3d.h"
#include "runtime/text_box.h"

namespace runtime {
class Command3D;
class DirList;
class DriveList;
class FileList;
class ImageBox;
class Panel3D;
class TextBox;
}  // namespace runtime

namespace editor {

// The import panel of edit mode: an upper set of drive, folder and file
// lists offering rich-text and plain-text files ("*.rtf;*.txt"), whose
// click loads the file into the page body, and a lower set offering bitmaps
// ("*.bmp"), whose click loads the picture into the page picture. Both are
// bound controls of the current page, so what is imported is stored with
// the page by the next save or write-back. The lists start at the process's
// current drive and folder. The panel is hidden when built.
class ImportPanel : public QObject {
  Q_OBJECT
 public:
  // Requires: page.window, page.frame, page.DataGeral,
  // page.RichTextBoxDocumento, page.ImageFoto and the window's dialogs.
  // Parented to parent.
  ImportPanel(const PageControls& page, QObject* parent);

  // Hides the panel; nothing else changes.
  void BotaoFechaListaImagens_Click();
  // The folder list of the set goes to the chosen drive (which raises the
  // folder change). A drive that can't be entered shows
  // "Não foi possível abrir a unidade <drive>: <reason>" (48) titled
  // "Unidade invalida!" and the lists stay as they were.
  void Drive1_Change();
  void Drive2_Change();
  // The file list and the text box of the set go to the chosen folder.
  void Dir1_Change();
  void Dir2_Change();
  // Both imports go to the current page only. While no page is current (past
  // either end of the book, or no book open) the file is not loaded and a
  // box says so: kNoPagePrompt (48) titled "Importação invalida!". A change
  // held with no page to store it in could never be written back, and the
  // window could then neither move nor close.
  static const QString kNoPagePrompt;

  // Loads the chosen file into the page body through CommonDialog1. A file
  // that can't be read shows "Não foi possível ler o ficheiro <name>:
  // <reason>" (48) titled "Importação invalida!" and the body stays as it
  // was.
  void File1_Click();
  // Loads the chosen bitmap into the page picture under the error trap; a
  // file that is no picture shows "Não encontra o Ficheiro *.BMP" (0, the
  // application title) and the picture stays as it was.
  void File2_Click();

  // Controls (objectName = member name). SSPanelListaImagens lies in the
  // window's frame, the others in it.
  runtime::Panel3D* SSPanelListaImagens = nullptr;
  runtime::DriveList* Drive1 = nullptr;
  runtime::DirList* Dir1 = nullptr;
  runtime::FileList* File1 = nullptr;
  runtime::TextBox* Text1 = nullptr;
  runtime::DriveList* Drive2 = nullptr;
  runtime::DirList* Dir2 = nullptr;
  runtime::FileList* File2 = nullptr;
  runtime::TextBox* Text2 = nullptr;
  runtime::Command3D* BotaoFechaListaImagens = nullptr;
  runtime::ImageBox* ImageCaixa2 = nullptr;
  // The window's common dialog, used only to hold three values.
  runtime::CommonDialog CommonDialog1;

 private:
  void driveChange(runtime::DriveList* drive, runtime::DirList* dir);
  void dirChange(runtime::DirList* dir, runtime::FileList* file, runtime::TextBox* text);
  // True when a page is current; else shows kNoPagePrompt.
  bool pageIsCurrent() const;

  PageControls m_page;
};

}  // namespace editor
