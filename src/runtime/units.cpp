/*
 * Rounds twips to the nearest whole pixel and unpacks colours whose lowest byte is red.
 */
#include "runtime/units.h"

#include <cmath>

namespace runtime {

int px(int twips) { return static_cast<int>(std::lround(twips / double(kTwipsPerPixel))); }

QRect px(const TwipsRect& twips) {
  return QRect(px(twips.left), px(twips.top), px(twips.width), px(twips.height));
}

// 0x00FFFFC0 gives red 0xC0, green 0xFF and blue 0xFF.
QColor bgr(quint32 value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

}  // namespace runtime
