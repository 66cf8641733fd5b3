#pragma once

namespace base {

// Forms and rich text measure in twips; 1 px is 15 twips at 96 dpi.
inline constexpr int kTwipsPerPixel = 15;

}  // namespace base
