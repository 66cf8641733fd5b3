#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include "runtime/units.h"
#include "screens/picture_form.h"

namespace runtime {
class BoundControl;
class DataControl;
class Label;
class TextArea;
}  // namespace runtime

namespace screens {

// What the book card, the summary and the epilogue screens share: no border
// and no title bar, not in the task bar, at 285,540 with 4710x6030 twips,
// the card picture from the top left, caption "Ficha do Autor" (never drawn),
// a hidden data control DataFAutor on the screen's own table, and the label
// LabelFichaEncerra ("Fecha") that unloads the screen.
//
// The screen shows the first row of its table, the row the data control
// makes current when the screen loads; nothing moves, refreshes or writes
// it (labels cannot be edited and the text boxes are locked).
//
// When the book or the table cannot be opened, the data control says why in
// its own box as the screen loads; when the table holds no row, or after
// such a failure, every bound control shows its design-time caption or
// text ("Autor :", "Resumo" and a line break), as it would before a row is
// bound. The screen stays usable and "Fecha" closes it.
class CardScreen : public PictureForm {
  Q_OBJECT
 public:
  // Requires: table is Ficha, Resumo or Prefacio.
  CardScreen(const runtime::Services& services, const QString& name, const QString& table);

  static const QString kCaption;  // "Ficha do Autor"

  // Unloads this screen.
  void LabelFichaEncerra_Click();

  // Shows the design-time captions when no row is current.
  void Form_Load() override;

  runtime::DataControl* DataFAutor = nullptr;
  runtime::Label* LabelFichaEncerra = nullptr;

 protected:
  // A transparent, centred "Arial" 8.25 label placed at its twips rectangle
  // (a label placed later lies under those placed before it).
  runtime::Label* addLabel(const QString& name, const QString& caption, runtime::TwipsRect rect,
                           quint32 foreBgr, bool border = false);
  // Binds control to field of the first row; design is what it shows when
  // there is no row.
  void bindField(runtime::BoundControl* control, const QString& field, const QString& design);
  // The heading Label1Autor of the summary and epilogue screens.
  runtime::Label* addHeading(const QString& heading);
  // Their locked, scrollable text box at 345,390 (4305x3180), black with
  // &H00C0FFC0& "Arial" 9 text, bound to field.
  runtime::TextArea* addTextBox(const QString& name, const QString& field);
  // "Fecha" at left 405 and the given top (each screen then places
  // DataFAutor under it).
  void placeClosing(int closeTop);

 private:
  struct Design {
    runtime::BoundControl* control;
    QString text;
  };
  QList<Design> m_designs;
};

}  // namespace screens
