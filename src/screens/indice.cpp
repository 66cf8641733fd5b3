/*
 * Sets up a window that only shows a picture, which PictureForm paints.
 */
#include "screens/indice.h"

#include "runtime/art.h"

namespace screens {

Indice::Indice(const runtime::Services& services) : PictureForm(services, QStringLiteral("Indice")) {
  setWindowTitle(QStringLiteral("Indice"));
  setBackColor(0x00000000);
  // 7650 twips at 15 per pixel equal the picture's 510.
  setFormGeometry({3495, 2895, 7650, 4395});
  setBorder(Border::FixedToolWindow);
  setPicture(runtime::art(QStringLiteral("indice"), QSize(510, 292)));
}

}  // namespace screens
