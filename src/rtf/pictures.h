#pragma once

#include "rtf/keywords.h"
#include "rtf/tokenizer.h"

#include <QByteArray>
#include <QImage>
#include <QSizeF>

#include <cstdint>

namespace rtf::detail {

// A \pict group as it is read: its kind, its sizes and its data, which
// come as hex digits or as \bin bytes.
class Picture {
 public:
  // Takes a picture word (Kw::Pngblip .. Kw::Wbmwidthbytes).
  void keyword(Kw kw, int param);
  // The hex digits that follow in the file, up to the next special byte.
  void takeHex(Tokenizer& in) { in.hexSpan(m_data, m_nibble); }
  void appendBinary(const char* p, qsizetype n) { m_data.append(p, n); }

  // The picture, decoded by the program's picture decoder; null for a kind
  // with no decoder (metafiles) or damaged data.
  QImage decode() const;
  // The size in pixels at which the decoded image is shown.
  QSizeF shownSize(const QImage& image) const;

 private:
  enum class Kind : std::uint8_t { Unknown, Png, Jpeg, Dib, Ddb };
  Kind m_kind = Kind::Unknown;
  int m_picw = 0, m_pich = 0, m_goalw = 0, m_goalh = 0, m_scalex = 100, m_scaley = 100;
  int m_bitsPixel = 1, m_widthBytes = 0;
  QByteArray m_data;
  int m_nibble = -1;  // a high half waiting for its low half
};

}  // namespace rtf::detail
