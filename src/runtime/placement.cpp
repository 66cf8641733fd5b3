#include "runtime/placement.h"

#include <QWidget>

#include "runtime/units.h"

namespace runtime {

void place(QWidget* control, int left, int top, int width, int height) {
  control->setGeometry(twipsRect(left, top, width, height));
  control->lower();
}

}  // namespace runtime
