#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace runtime {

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
