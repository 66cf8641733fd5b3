#pragma once

#include "screens/card_screen.h"

namespace runtime {
class Label;
class TextArea;
}  // namespace runtime

namespace screens {

// The epilogue screen: field Epilogo of the first row of Prefacio, under the
// heading "Epilogo", in a locked box that scrolls.
class Prefacio : public CardScreen {
  Q_OBJECT
 public:
  explicit Prefacio(const runtime::Services& services);

  runtime::Label* Label1Autor = nullptr;
  runtime::TextArea* TextEpilogo = nullptr;
};

}  // namespace screens
