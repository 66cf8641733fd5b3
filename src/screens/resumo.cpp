#include "screens/resumo.h"
#include "runtime/text_area.h"

namespace screens {

Resumo::Resumo(const runtime::Services& services)
    : CardScreen(services, QStringLiteral("Resumo"), QStringLiteral("Resumo")) {
  Label1Autor = addHeading(QStringLiteral("Resumo"));
  TextResumo = addTextBox(QStringLiteral("TextResumo"), QStringLiteral("Sumario"));
  TextResumo->setAccessibleName(QStringLiteral("Resumo"));
  placeClosing(4680, 5655);
}

}  // namespace screens
