#pragma once

#include "runtime/units.h"

class QWidget;

namespace runtime {

// Places a control inside its container at a rectangle in twips and puts it
// under the controls placed before it (a control stored earlier lies on top).
void place(QWidget* control, const TwipsRect& twips);

}  // namespace runtime
