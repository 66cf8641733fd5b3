#pragma once

#include "screens/picture_form.h"

namespace screens {

// The index picture "Indice": a fixed tool window (small title bar with the
// caption and a close box, no minimise or maximise box, not in the task
// bar) at 3495,2895 with 7650x4395 twips, black, showing the book's table of
// contents as a 510x292 picture from the top left. No controls and no
// handlers: its close box unloads it.
class Indice : public PictureForm {
  Q_OBJECT
 public:
  explicit Indice(const runtime::Services& services);
};

}  // namespace screens
