/*
 * Builds a card with one heading and one bound text box, then positions the inherited closing part
 * and data control.
 */
#include "screens/prefacio.h"

#include "runtime/data_control.h"
#include "runtime/placement.h"
#include "runtime/text_area.h"
#include "runtime/units.h"

namespace screens {

Prefacio::Prefacio(const runtime::Services& services)
    : CardScreen(services, QStringLiteral("Prefacio"), QStringLiteral("Prefacio")) {
  Label1Autor = addHeading(QStringLiteral("Epilogo"));
  TextEpilogo = addTextBox(QStringLiteral("TextEpilogo"), QStringLiteral("Epilogo"));
  // The accessible name carries the accent that the field name lacks.
  TextEpilogo->setAccessibleName(QStringLiteral("Epílogo"));
  placeClosing(4680);
  runtime::place(DataFAutor, {2520, 5655, 2115, 300});
}

}  // namespace screens
