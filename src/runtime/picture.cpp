#include "runtime/picture.h"

#include "book/error.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace runtime {

namespace {

// Pictures are shown stretched into a page frame: nothing is gained by
// keeping more than this many pixels on the long side.
constexpr int kMaxSide = 4096;
// Largest picture decoded at full size before it is scaled down (about
// 200 MB at 32 bits per pixel). Larger ones are decoded scaled by formats
// that can (JPEG), and refused by the others.
constexpr qint64 kMaxPixels = 50'000'000;
// Largest picture file that loadPicture reads.
constexpr qint64 kMaxFileBytes = 256LL * 1024 * 1024;

quint32 le16(const QByteArray& b, qint64 at) {
  if (at < 0 || at + 2 > b.size()) return 0;
  return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8;
}

quint32 le32(const QByteArray& b, qint64 at) {
  if (at < 0 || at + 4 > b.size()) return 0;
  return le16(b, at) | le16(b, at + 2) << 16;
}

bool isDibHeaderSize(quint32 n) {
  static constexpr std::array<quint32, 6> sizes = {12, 40, 52, 56, 108, 124};
  return std::find(sizes.begin(), sizes.end(), n) != sizes.end() || n == 64;
}

// Length of a plausible BMP file starting at at: its header sizes agree with
// each other and with the bytes that follow. 0 when there is none.
qint64 bitmapAt(const QByteArray& b, qint64 at) {
  if (at + 26 > b.size() || b[at] != 'B' || b[at + 1] != 'M') return 0;
  const qint64 rest = b.size() - at;
  const quint32 dib = le32(b, at + 14);
  const quint32 pixels = le32(b, at + 10);
  if (!isDibHeaderSize(dib) || pixels < 14 + dib || pixels >= rest) return 0;
  const quint32 declared = le32(b, at + 2);
  // Some writers leave the file size 0 or wrong; then everything that
  // follows is handed to the decoder.
  return declared > pixels && declared <= rest ? qint64(declared) : rest;
}

// Looks for a picture file inside bytes that aren't one: BMP, PNG or JPEG.
QByteArray findEmbeddedPicture(const QByteArray& b) {
  static const QByteArray png("\x89PNG\r\n\x1a\n", 8);
  static const QByteArray jpeg("\xFF\xD8\xFF", 3);
  for (qint64 i = 1; i + 3 < b.size(); ++i) {
    if (b[i] == 'B') {
      if (const qint64 n = bitmapAt(b, i)) return b.mid(i, n);
    } else if (b[i] == png[0] && b.mid(i, 8) == png) {
      return b.mid(i);
    } else if (b[i] == jpeg[0] && b.mid(i, 3) == jpeg) {
      return b.mid(i);
    }
  }
  return {};
}

// The native data of an object in Access's OLE wrapper: an Access package
// header (signature 0x1C15, its own length), then an OLE 1.0 embedded object
// (version, format 2, three length-prefixed names, the native data size,
// the data). Empty when the structure doesn't hold together.
QByteArray oleNativeData(const QByteArray& b) {
  qint64 pos = le16(b, 2);
  if (pos < 20 || pos + 12 > b.size()) return {};
  pos += 4;                          // OLE version
  if (le32(b, pos) != 2) return {};  // not an embedded object
  pos += 4;
  for (int name = 0; name < 3; ++name) {  // class, topic, item
    const quint32 n = le32(b, pos);
    pos += 4;
    if (pos + 4 > b.size() || n > quint32(b.size() - pos - 4)) return {};
    pos += n;
  }
  const quint32 size = le32(b, pos);
  pos += 4;
  if (size == 0 || size > quint32(b.size() - pos)) return {};
  return b.mid(pos, size);
}

// False for a BMP whose uncompressed pixel rows don't all fit in the bytes
// given (the decoder would fill the missing rows in).
bool bitmapComplete(const QByteArray& b) {
  if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') return true;
  const quint32 dib = le32(b, 14);
  qint64 width = 0;
  qint64 height = 0;
  quint32 bits = 0;
  quint32 compression = 0;
  if (dib == 12) {
    width = le16(b, 18);
    height = le16(b, 20);
    bits = le16(b, 24);
  } else if (dib >= 40 && b.size() >= 34) {
    width = qint32(le32(b, 18));
    height = qint32(le32(b, 22));
    bits = le16(b, 28);
    compression = le32(b, 30);
  } else {
    return false;
  }
  if (width <= 0 || height == 0 || bits == 0 || bits > 32) return false;
  if (compression != 0 && compression != 3 && compression != 6)
    return true;  // run-length and embedded formats
  const qint64 stride = (width * bits + 31) / 32 * 4;
  // One row longer than the bytes can't fit; checked first so that the
  // product below stays far from overflowing.
  if (stride > b.size()) return false;
  return qint64(le32(b, 10)) + stride * std::abs(height) <= b.size();
}

bool isOleWrapped(const QByteArray& b) {
  return b.size() >= 4 && quint8(b[0]) == 0x15 && quint8(b[1]) == 0x1C;
}

QImage readImage(const QByteArray& data) {
  if (data.isEmpty() || !bitmapComplete(data)) return {};
  QBuffer buffer;
  buffer.setData(data);
  if (!buffer.open(QIODevice::ReadOnly)) return {};
  QImageReader reader(&buffer);
  reader.setDecideFormatFromContent(true);
  reader.setAutoTransform(true);
  if (!reader.canRead()) return {};

  // The size comes from the header, before any pixel is decoded.
  const QSize size = reader.size();
  if (size.isValid()) {
    if (size.isEmpty()) return {};
    const qint64 pixels = qint64(size.width()) * size.height();
    if (std::max(size.width(), size.height()) > kMaxSide) {
      if (reader.supportsOption(QImageIOHandler::ScaledSize))
        reader.setScaledSize(size.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio));
      else if (pixels > kMaxPixels)
        return {};
    }
  }
  QImage image = reader.read();
  if (image.isNull()) return {};
  if (std::max(image.width(), image.height()) > kMaxSide)
    image = image.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  return image;
}

}  // namespace

QImage decodePicture(const QByteArray& bytes) {
  if (bytes.isEmpty()) return {};
  if (isOleWrapped(bytes)) {
    const QByteArray native = oleNativeData(bytes);
    if (!native.isEmpty()) {
      QImage image = readImage(native);
      if (!image.isNull()) return image;
    }
    // A wrapper of another shape (another class, a package of a file):
    // the picture file is somewhere inside.
    return readImage(findEmbeddedPicture(bytes));
  }
  return readImage(bytes);
}

LoadedPicture loadPicture(const QString& path) {
  const QFileInfo info(path);
  if (path.isEmpty() || !info.exists() || !info.isFile())
    throw book::Error(book::err::kFileNotFound, QStringLiteral("Ficheiro não encontrado."));
  QFile file(path);
  if (info.size() > kMaxFileBytes || !file.open(QIODevice::ReadOnly))
    throw book::Error(book::err::kInvalidPicture, QStringLiteral("Imagem inválida."));
  LoadedPicture loaded;
  loaded.bytes = file.readAll();
  loaded.image = decodePicture(loaded.bytes);
  if (loaded.image.isNull())
    throw book::Error(book::err::kInvalidPicture, QStringLiteral("Imagem inválida."));
  return loaded;
}

}  // namespace runtime
