#include "screens/prefacio.h"
#include "runtime/text_area.h"

namespace screens {

Prefacio::Prefacio(const runtime::Services& services)
    : CardScreen(services, QStringLiteral("Prefacio"), QStringLiteral("Prefacio")) {
  Label1Autor = addHeading(QStringLiteral("Epilogo"));
  TextEpilogo = addTextBox(QStringLiteral("TextEpilogo"), QStringLiteral("Epilogo"));
  TextEpilogo->setAccessibleName(QStringLiteral("Epílogo"));
  placeClosing(4680, 5655);
}

}  // namespace screens
