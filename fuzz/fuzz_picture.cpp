// Decodes arbitrary bytes as the contents of a picture field: bitmaps and
// other image files, bare or inside the OLE wrapper Access keeps them in.
#include <QImage>

#include "fuzz_app.h"
#include "picture/picture.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ensureFuzzApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QImage image = picture::decodePicture(bytes);
  if (!image.isNull()) (void)image.pixel(0, 0);
  return 0;
}
