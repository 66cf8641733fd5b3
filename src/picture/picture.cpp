#include "picture/picture.h"

#include "base/little_endian.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace picture {

namespace {

// Pictures are shown stretched into a page frame: nothing is gained by
// keeping more than this many pixels on the long side.
constexpr int kMaxSide = 4096;
// Largest picture decoded at full size before it is scaled down (about
// 200 MB at 32 bits per pixel). Larger ones are decoded scaled by formats
// that can (JPEG), and refused by the others.
constexpr qint64 kMaxPixels = 50'000'000;
// Bitmaps kept in rich text with a side longer than this are refused
// before anything is decoded.
constexpr int kMaxBitmapSide = 16384;

using base::le16;
using base::le32;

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

// The rows of an uncompressed 24-bit DIB copied as they are, in the same
// byte order: word processors keep pasted pictures this way, often many to
// a document. Null when the bitmap is of another kind or too large to be
// taken whole; those go through the image reader.
QImage plainDib24(const QByteArray& dib, quint32 headerSize) {
  if (headerSize < 40 || le16(dib, 12) != 1 || le16(dib, 14) != 24 || le32(dib, 16) != 0) return {};
  const qint64 width = qint32(le32(dib, 4));
  const qint64 height = qint32(le32(dib, 8));
  const qint64 rows = std::abs(height);
  if (width <= 0 || rows == 0 || std::max(width, rows) > kMaxSide) return {};
  const qint64 stride = (width * 24 + 31) / 32 * 4;
  if (qint64(headerSize) + stride * rows > dib.size()) return {};
  QImage image(int(width), int(rows), QImage::Format_BGR888);
  if (image.isNull()) return {};
  const char* pixels = dib.constData() + headerSize;
  for (qint64 y = 0; y < rows; ++y) {
    // Rows are kept bottom up unless the height is negative.
    const qint64 from = height > 0 ? rows - 1 - y : y;
    std::memcpy(image.scanLine(int(y)), pixels + from * stride, std::size_t(width * 3));
  }
  return image;
}

QImage decodeDib(const QByteArray& dib) {
  const quint32 headerSize = le32(dib, 0);
  if (QImage plain = plainDib24(dib, headerSize); !plain.isNull()) return plain;
  if (headerSize < 12 || headerSize > quint32(dib.size())) return {};
  quint32 palette = 0;
  quint32 masks = 0;
  if (headerSize == 12) {  // the old core header, 3-byte palette entries
    const int bits = le16(dib, 10);
    if (bits <= 8) palette = (1u << bits) * 3;
  } else if (headerSize >= 40) {
    const int bits = le16(dib, 14);
    const quint32 compression = le32(dib, 16);
    const qint64 width = qint32(le32(dib, 4));
    const qint64 height = std::abs(qint64(qint32(le32(dib, 8))));
    if (width <= 0 || height == 0 || width > kMaxBitmapSide || height > kMaxBitmapSide) return {};
    // Uncompressed rows must all be there; the decoder would invent them.
    const qint64 stride = (width * bits + 31) / 32 * 4;
    if ((compression == 0 || compression == 3) && stride * height > dib.size()) return {};
    quint32 used = le32(dib, 32);
    if (used == 0 && bits <= 8) used = 1u << bits;
    palette = std::min<quint32>(used, 256) * 4;
    if (headerSize == 40 && compression == 3) masks = 12;
    if (headerSize == 40 && compression == 6) masks = 16;
  }
  const quint32 offset = 14 + headerSize + masks + palette;
  const quint32 total = quint32(dib.size()) + 14;
  const char header[14] = {
      'B', 'M', char(total), char(total >> 8), char(total >> 16), char(total >> 24),  0,
      0,   0,   0,           char(offset),     char(offset >> 8), char(offset >> 16), char(offset >> 24)};
  QByteArray file;
  file.reserve(dib.size() + 14);
  file.append(header, 14);
  file.append(dib);
  return readImage(file);
}

QImage decodeBitmapRows(const QByteArray& rows, int width, int height, int bitsPerPixel, int stride) {
  if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide || stride <= 0)
    return {};
  if (qint64(stride) * height > rows.size()) return {};
  QImage::Format format;
  switch (bitsPerPixel) {
    case 1:
      format = QImage::Format_Mono;
      break;
    case 8:
      format = QImage::Format_Grayscale8;
      break;
    case 24:
      format = QImage::Format_BGR888;
      break;
    case 32:
      format = QImage::Format_RGB32;
      break;
    default:
      return {};
  }
  if (qint64(width) * bitsPerPixel > qint64(stride) * 8) return {};
  QImage image(width, height, format);
  if (image.isNull()) return {};
  if (format == QImage::Format_Mono) image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  const int rowBytes = std::min<int>(stride, int(image.bytesPerLine()));
  for (int y = 0; y < height; ++y) {
    std::memcpy(image.scanLine(y), rows.constData() + qint64(y) * stride, rowBytes);
  }
  return image;
}

}  // namespace picture
