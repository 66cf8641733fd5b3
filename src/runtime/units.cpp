#include "runtime/units.h"

#include <cmath>

namespace runtime {

int px(int twips) { return static_cast<int>(std::lround(twips / double(kTwipsPerPixel))); }

QRect twipsRect(int left, int top, int width, int height) {
  return QRect(px(left), px(top), px(width), px(height));
}

QColor bgr(quint32 value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

}  // namespace runtime
