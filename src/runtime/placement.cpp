/*
 * Converts twips to pixels, then lowers the control beneath its siblings.
 */
#include "runtime/placement.h"

#include <QWidget>

#include "runtime/units.h"

namespace runtime {

void place(QWidget* control, const TwipsRect& twips) {
  control->setGeometry(px(twips));
  control->lower();
}

}  // namespace runtime
