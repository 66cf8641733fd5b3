/*
 * Looks the page table's data control up anew on each call; an unset getter and a null result both
 * end in the same error.
 */
#include "reader/view_parts.h"

#include "book/error.h"

namespace reader {

runtime::DataControl& ViewParts::pageData() const {
  runtime::DataControl* control = data ? data() : nullptr;
  if (!control) throw book::Error(91, QStringLiteral("O livro não está aberto: não há tabela de páginas."));
  return *control;
}

}  // namespace reader
