#pragma once

#include "screens/card_screen.h"

namespace runtime {
class Label;
}

namespace screens {

// The book card: the first row of Ficha (TOriginal, Autor, Capa,
// Ilustracapa, Copyrigth) in bound labels beside their caption labels.
class FichaAutor : public CardScreen {
  Q_OBJECT
 public:
  explicit FichaAutor(const runtime::Services& services);

  // The graphics credit under the card.
  static const QString kCredit;

  runtime::Label* Label1TOriginal = nullptr;
  runtime::Label* Label2TOriginal = nullptr;
  runtime::Label* Label1Autor = nullptr;
  runtime::Label* Label2Autor = nullptr;
  runtime::Label* Label1Capa = nullptr;
  runtime::Label* Label2Capa = nullptr;
  runtime::Label* Label1IlustraCapa = nullptr;
  runtime::Label* Label2IlustraCapa = nullptr;
  runtime::Label* Label1Copyright = nullptr;
  runtime::Label* Label2Copyright = nullptr;
  runtime::Label* Label1 = nullptr;
};

}  // namespace screens
