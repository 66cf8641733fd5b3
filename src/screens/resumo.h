#pragma once

#include "screens/card_screen.h"

namespace runtime {
class Label;
class TextArea;
}  // namespace runtime

namespace screens {

// The summary screen: field Sumario of the first row of Resumo, under the
// heading "Resumo", in a locked box that scrolls.
class Resumo : public CardScreen {
  Q_OBJECT
 public:
  explicit Resumo(const runtime::Services& services);

  runtime::Label* Label1Autor = nullptr;
  runtime::TextArea* TextResumo = nullptr;
};

}  // namespace screens
