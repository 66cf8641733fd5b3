#pragma once

#include <QColor>
#include <QRect>

#include "base/twips.h"

namespace runtime {

// Places and sizes are kept in twips, as the forms were laid out; 1 px is
// 15 twips at 96 dpi. Every conversion goes through these functions.
inline constexpr int kTwipsPerPixel = base::kTwipsPerPixel;
int px(int twips);

// A control's or a form's place and size in twips, as the forms store them:
// written as {left, top, width, height}.
struct TwipsRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// The rectangle in pixels.
QRect px(const TwipsRect& twips);

// Colours are kept as &H00BBGGRR& values.
QColor bgr(quint32 value);

}  // namespace runtime
