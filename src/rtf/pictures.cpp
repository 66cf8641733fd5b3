/*
 * Collects what a picture group says about its format, size and scaling, then decodes the gathered
 * bytes and works out the size to show. keyword only stores values, so the words may come in any
 * order before decode and shownSize are called.
 */
#include "rtf/pictures.h"

#include "base/twips.h"
#include "picture/picture.h"
#include "rtf/tokenizer.h"

#include <algorithm>

namespace rtf::detail {

void Picture::keyword(Kw kw, int param) {
  switch (kw) {
    case Kw::Pngblip:
      m_kind = Kind::Png;
      break;
    case Kw::Jpegblip:
      m_kind = Kind::Jpeg;
      break;
    case Kw::Dibitmap:
      m_kind = Kind::Dib;
      break;
    case Kw::Wbitmap:
      m_kind = Kind::Ddb;
      break;
    case Kw::OtherBlip:
      m_kind = Kind::Unknown;
      break;
    case Kw::Picw:
      // The limits keep negative and absurd sizes from the file out of the arithmetic that
      // follows.
      m_picw = std::clamp(param, 0, 1 << 20);
      break;
    case Kw::Pich:
      m_pich = std::clamp(param, 0, 1 << 20);
      break;
    case Kw::Picwgoal:
      m_goalw = std::clamp(param, 0, 1 << 24);
      break;
    case Kw::Pichgoal:
      m_goalh = std::clamp(param, 0, 1 << 24);
      break;
    case Kw::Picscalex:
      m_scalex = std::clamp(param, 1, 10000);
      break;
    case Kw::Picscaley:
      m_scaley = std::clamp(param, 1, 10000);
      break;
    case Kw::Wbmbitspixel:
      m_bitsPixel = param;
      break;
    case Kw::Wbmwidthbytes:
      m_widthBytes = std::clamp(param, 0, 1 << 20);
      break;
    default:
      break;
  }
}

QImage Picture::decode() const {
  switch (m_kind) {
    case Kind::Png:
    case Kind::Jpeg:
      return picture::decodePicture(m_data);
    case Kind::Dib:
      return picture::decodeDib(m_data);
    case Kind::Ddb:
      // The data is given to the decoder together with the width, height, depth and row length
      // read from the words.
      return picture::decodeBitmapRows(m_data, m_picw, m_pich, m_bitsPixel, m_widthBytes);
    case Kind::Unknown:
      break;
  }
  return {};  // metafiles have no decoder here
}

QSizeF Picture::shownSize(const QImage& image) const {
  const double perPixel = base::kTwipsPerPixel;
  // The goal size, in twips, wins over the pixel size, and the percentage applies to either:
  // without a goal, an image 200 pixels wide at \picscalex50 is shown 100 wide.
  const double width = (m_goalw > 0 ? m_goalw / perPixel : image.width()) * m_scalex / 100;
  const double height = (m_goalh > 0 ? m_goalh / perPixel : image.height()) * m_scaley / 100;
  return {std::clamp(width, 1.0, 32767.0), std::clamp(height, 1.0, 32767.0)};
}

}  // namespace rtf::detail
