#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace runtime {

// Decodes the bytes kept in a picture field: a BMP, PNG, JPEG or GIF file
// as imported, or such a file wrapped in the OLE object header in which
// Access keeps a bitmap. Returns a null image when the bytes hold no
// picture. Never crashes on damaged input; pictures larger than the decoder
// limit are decoded scaled down or refused (null image).
QImage decodePicture(const QByteArray& bytes);

// Reads a picture file (LoadPicture). Returns the file's bytes as they are
// to be stored in the picture field, and the decoded image.
// Throws book::Error(kInvalidPicture / kFileNotFound) when the file is
// missing, unreadable or not a picture.
struct LoadedPicture {
  QByteArray bytes;
  QImage image;
};
LoadedPicture loadPicture(const QString& path);

}  // namespace runtime
