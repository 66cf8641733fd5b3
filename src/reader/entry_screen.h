#pragma once

#include <QPixmap>

#include "runtime/form.h"

namespace runtime {
class Label;
}

namespace reader {

// The start form "PainelEntrada": the entry screen with its artwork, the
// title "Bodrana", the credit line and two labels lying over the artwork's
// start and exit areas. "Iniciar" unloads this screen and shows the main
// window eBView; "Sair" ends the program; the close box unloads the only
// form, which ends the program too.
class EntryScreen : public runtime::Form {
  Q_OBJECT
 public:
  // Requires: services.forms is set when the labels are clicked.
  explicit EntryScreen(const runtime::Services& services);

  // "Iniciar": unloads this form, then shows "eBView" modeless. The program
  // does not end in between, although for a moment no form is loaded.
  // A main window that cannot be loaded is reported in a box ("Não foi
  // possível abrir o eBook: ..." (48), "eBook invalido!"); with no form left
  // the program then ends.
  void Label2_Click();
  // "Sair": ends the program at once.
  void Label3_Click();

  // Controls (objectName = member name).
  runtime::Label* Label4 = nullptr;  // "Bodrana"
  runtime::Label* Label2 = nullptr;  // "Iniciar"
  runtime::Label* Label3 = nullptr;  // "Sair"
  runtime::Label* Label1 = nullptr;  // credit line

  // The form's picture, drawn unscaled from the top left of the client area.
  const QPixmap& picture() const { return m_picture; }

  static const QString kCaption;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap m_picture;
};

}  // namespace reader
