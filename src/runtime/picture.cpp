/*
 * Loads a picture file whole and proves that it decodes before handing back its bytes, so a caller
 * gets either both parts or an exception.
 */
#include "runtime/picture.h"

#include "book/error.h"
#include "picture/picture.h"

#include <QFile>
#include <QFileInfo>

namespace runtime {

namespace {

// Largest picture file that loadPicture reads.
constexpr qint64 kMaxFileBytes = 256LL * 1024 * 1024;

}  // namespace

LoadedPicture loadPicture(const QString& path) {
  const QFileInfo info(path);
  if (path.isEmpty() || !info.exists() || !info.isFile())
    throw book::Error(book::err::kFileNotFound, QStringLiteral("Ficheiro não encontrado."));
  QFile file(path);
  // The size is tested before opening, so an oversized file is refused without being read into
  // memory.
  if (info.size() > kMaxFileBytes || !file.open(QIODevice::ReadOnly))
    throw book::Error(book::err::kInvalidPicture, QStringLiteral("Imagem inválida."));
  LoadedPicture loaded;
  loaded.bytes = file.readAll();
  loaded.image = picture::decodePicture(loaded.bytes);
  if (loaded.image.isNull())
    throw book::Error(book::err::kInvalidPicture, QStringLiteral("Imagem inválida."));
  return loaded;
}

}  // namespace runtime
