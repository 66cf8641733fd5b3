#pragma once

#include <QColor>
#include <QRect>

#include "base/twips.h"

namespace runtime {

// Places and sizes are kept in twips, as the forms were laid out; 1 px is
// 15 twips at 96 dpi. Every conversion goes through these functions.
inline constexpr int kTwipsPerPixel = base::kTwipsPerPixel;
int px(int twips);
QRect twipsRect(int left, int top, int width, int height);

// Colours are kept as &H00BBGGRR& values.
QColor bgr(quint32 value);

}  // namespace runtime
