#pragma once

#include <QByteArray>
#include <QImage>

namespace picture {

// Decodes the bytes of a picture file: a BMP, PNG, JPEG or GIF file as
// imported, or such a file wrapped in the OLE object header in which Access
// keeps a bitmap. Returns a null image when the bytes hold no picture.
// Never crashes on damaged input; pictures larger than the decoder limit
// are decoded scaled down or refused (null image).
QImage decodePicture(const QByteArray& bytes);

// Decodes a device-independent bitmap: a BMP file without its 14-byte file
// header, as rich text keeps one. The same limits as decodePicture.
QImage decodeDib(const QByteArray& dib);

// Decodes a device-dependent bitmap: bare rows of pixels, top row first,
// stride bytes each, at 1, 8, 24 or 32 bits per pixel. Null when the rows
// are not all there or the shape is not one of those.
QImage decodeBitmapRows(const QByteArray& rows, int width, int height, int bitsPerPixel, int stride);

}  // namespace picture
