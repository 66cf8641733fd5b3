/*
 * Builds a card with one heading above one bound text box, using the helpers inherited from
 * CardScreen.
 */
#include "screens/resumo.h"

#include "runtime/data_control.h"
#include "runtime/placement.h"
#include "runtime/text_area.h"
#include "runtime/units.h"

namespace screens {

// The first name is the form's, the second its table's.
Resumo::Resumo(const runtime::Services& services)
    : CardScreen(services, QStringLiteral("Resumo"), QStringLiteral("Resumo")) {
  Label1Autor = addHeading(QStringLiteral("Resumo"));
  TextResumo = addTextBox(QStringLiteral("TextResumo"), QStringLiteral("Sumario"));
  TextResumo->setAccessibleName(QStringLiteral("Resumo"));
  placeClosing(4680);
  runtime::place(DataFAutor, {2520, 5655, 2115, 300});
}

}  // namespace screens
