#pragma once

#include <QByteArray>
#include <QtGlobal>

// Little-endian numbers as the file formats the program reads keep them:
// Windows bitmaps, Access's OLE wrapper, Jet pages, RTF pictures.
namespace base {

// The number at p; the caller has checked that the bytes are there.
inline quint16 le16(const char* p) { return quint16(quint8(p[0]) | quint8(p[1]) << 8); }
inline quint32 le32(const char* p) { return quint32(le16(p)) | quint32(le16(p + 2)) << 16; }
inline quint64 le64(const char* p) { return quint64(le32(p)) | quint64(le32(p + 4)) << 32; }

// The number at offset at of bytes; 0 when it doesn't fit in them.
inline quint16 le16(const QByteArray& bytes, qint64 at) {
  if (at < 0 || at + 2 > bytes.size()) return 0;
  return le16(bytes.constData() + at);
}
inline quint32 le32(const QByteArray& bytes, qint64 at) {
  if (at < 0 || at + 4 > bytes.size()) return 0;
  return le32(bytes.constData() + at);
}

// Writes v as a little-endian number at offset at of bytes; the caller has
// made room for it.
inline void putLe16(QByteArray& bytes, qint64 at, quint32 v) {
  bytes[at] = char(v & 0xFF);
  bytes[at + 1] = char((v >> 8) & 0xFF);
}
inline void putLe32(QByteArray& bytes, qint64 at, quint32 v) {
  putLe16(bytes, at, v & 0xFFFF);
  putLe16(bytes, at + 2, v >> 16);
}

}  // namespace base
