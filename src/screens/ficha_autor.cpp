/*
 * Builds a card of caption labels paired with value labels bound to fields. The constructor does
 * all the work: it adds the pairs from top to bottom, narrows one caption, adds an unbound credit,
 * then positions the closing part and the inherited data control. Rectangles are in twips, 15 to a
 * pixel.
 */
#include "screens/ficha_autor.h"

#include "runtime/data_control.h"
#include "runtime/label.h"
#include "runtime/placement.h"
#include "runtime/services/fonts.h"
#include "runtime/units.h"

namespace screens {

namespace {
constexpr quint32 kCaptionColor = 0x00FFFFC0;
constexpr quint32 kValueColor = 0x00C0FFC0;
constexpr quint32 kCreditColor = 0x00C0E0FF;
}  // namespace

const QString FichaAutor::kCredit = QStringLiteral("Grafismo:\nequipa Quorvel");

FichaAutor::FichaAutor(const runtime::Services& services)
    : CardScreen(services, QStringLiteral("FichaAutor"), QStringLiteral("Ficha")) {
  const QString design = QStringLiteral("Autor :");
  // Creates a value label and binds it in one step, so none is left unbound; the same design text
  // goes to both calls.
  const auto value = [&](const QString& name, const QString& field, runtime::TwipsRect rect, bool border) {
    runtime::Label* label = addLabel(name, design, rect, kValueColor, border);
    bindField(label, field, design);
    return label;
  };

  Label1TOriginal = addLabel("Label1TOriginal", "Titulo Original ", {75, 390, 1185, 255}, kCaptionColor);
  Label2TOriginal = value("Label2TOriginal", "TOriginal", {1320, 375, 3345, 255}, true);
  Label1Autor = addLabel("Label1Autor", "Autor ", {135, 1020, 645, 255}, kCaptionColor);
  Label2Autor = value("Label2Autor", "Autor", {1320, 990, 3315, 255}, true);
  Label1Capa = addLabel("Label1Capa", "Projecto", {135, 1665, 810, 255}, kCaptionColor);
  Label2Capa = value("Label2Capa", "Capa", {1320, 1620, 3315, 255}, true);
  Label1IlustraCapa = addLabel("Label1IlustraCapa", "Editado por", {-30, 2340, 1245, 255}, kCaptionColor);
  Label2IlustraCapa = value("Label2IlustraCapa", "Ilustracapa", {1425, 2325, 3180, 255}, true);
  Label1Copyright = addLabel("Label1Copyright", "Copyright :", {2610, 3570, 720, 255}, kCaptionColor);
  // "Copyright :" is wider in Arial's widths than its 48 pixels: condensed
  // just enough, it stays on its one line.
  QFont condensed = Label1Copyright->font();
  condensed.setStretch(85);
  // The stretch was set on a copy of the font, so the label changes only here.
  Label1Copyright->setFont(condensed);
  // The field name must keep the table's own spelling, Copyrigth, or the binding finds no such
  // field.
  Label2Copyright = value("Label2Copyright", "Copyrigth", {915, 3900, 3735, 525}, false);
  // The credit holds a line break, so its box is 495 twips, 33 pixels, high.
  Label1 = addLabel("Label1", kCredit, {2520, 4920, 1455, 495}, kCreditColor);
  Label1->setFont(runtime::defaultFormFont());
  placeClosing(4695);
  runtime::place(DataFAutor, {2520, 5670, 2115, 300});
}

}  // namespace screens
