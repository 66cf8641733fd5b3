/*
 * Lays out the common parts of the card screens and ties their controls to one hidden data
 * control. The helpers create a control, place it and, for a field, pass it to bindField, which
 * also notes the text to show without a row. Form_Load falls back on those notes when no row is
 * current, so the helpers that bind fields have to run before the form loads.
 */
#include "screens/card_screen.h"

#include "book/recordset.h"
#include "runtime/art.h"
#include "runtime/data_control.h"
#include "runtime/events.h"
#include "runtime/forms.h"
#include "runtime/label.h"
#include "runtime/placement.h"
#include "runtime/services/fonts.h"
#include "runtime/text_area.h"
#include "runtime/units.h"

namespace screens {

namespace {
// Colours hold blue above green above red: kHeading is red 0xC0 with full green and blue, a pale
// cyan, and kText is a pale green.
constexpr quint32 kGrey = 0x00808080;
constexpr quint32 kHeading = 0x00FFFFC0;
constexpr quint32 kText = 0x00C0FFC0;
}  // namespace

const QString CardScreen::kCaption = QStringLiteral("Ficha do Autor");

CardScreen::CardScreen(const runtime::Services& services, const QString& name, const QString& table)
    : PictureForm(services, name) {
  setBorder(Border::None);
  setFormGeometry({285, 540, 4710, 6030});
  setWindowTitle(kCaption);
  // The picture is as wide as the form: 4710 twips at 15 to the pixel are 314 px.
  setPicture(runtime::art(QStringLiteral("ficha"), QSize(314, 404)));

  DataFAutor = new runtime::DataControl(this, this, QStringLiteral("DataFAutor"), services.dialogs);
  DataFAutor->setRecordSource(table);
  DataFAutor->setAccessibleName(QStringLiteral("Dados do ecrã"));
  DataFAutor->hide();
}

runtime::Label* CardScreen::addLabel(const QString& name, const QString& caption, runtime::TwipsRect rect,
                                     quint32 foreBgr, bool border) {
  auto* label = new runtime::Label(this, name, caption);
  label->setFont(runtime::formFont(QStringLiteral("Arial"), 8.25));
  label->setAlignment(2);
  label->setForeColor(foreBgr);
  label->setBorder(border);
  runtime::place(label, rect);
  return label;
}

void CardScreen::bindField(runtime::BoundControl* control, const QString& field, const QString& design) {
  DataFAutor->bind(control, field);
  // The list only points at the control and does not own it; the control has to live until
  // Form_Load has run.
  m_designs.append({control, design});
}

// The heading is a fixed caption and is not bound, so neither a row nor the fallback in Form_Load
// replaces it.
runtime::Label* CardScreen::addHeading(const QString& heading) {
  return addLabel(QStringLiteral("Label1Autor"), heading, {375, 120, 645, 255}, kHeading);
}

runtime::TextArea* CardScreen::addTextBox(const QString& name, const QString& field) {
  auto* text = new runtime::TextArea(this, name);
  text->setFont(runtime::formFont(QStringLiteral("Arial"), 9));
  text->setColors(0x00000000, kText);
  text->setVerticalScrollBar(true);
  text->setLocked(true);
  // The same text is shown now and handed to bindField, so the box reads alike before loading and
  // when no row is found.
  const QString design = QStringLiteral("Resumo\n");
  text->showValue(design);
  runtime::place(text, {345, 390, 4305, 3180});
  bindField(text, field, design);
  return text;
}

void CardScreen::placeClosing(int closeTop) {
  LabelFichaEncerra = addLabel(QStringLiteral("LabelFichaEncerra"), QStringLiteral("Fecha"),
                               {405, closeTop, 1155, 1020}, kGrey);
  runtime::onClick(LabelFichaEncerra, [this] { LabelFichaEncerra_Click(); });
}

void CardScreen::Form_Load() {
  // The recordset is asked for its row only once the control is known to be open; a failed open
  // therefore takes the same path as an empty table.
  const bool row = DataFAutor->isOpen() && DataFAutor->Recordset().hasCurrent();
  // With a row current the controls hold its values, which the design texts would overwrite.
  if (row) return;
  // Not a change of the bound control: nothing is ever written back.
  for (const Design& d : m_designs) d.control->showValue(d.text);
}

void CardScreen::LabelFichaEncerra_Click() {
  if (services().forms) services().forms->unload(this);
}

}  // namespace screens
