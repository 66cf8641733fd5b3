#pragma once

#include <cstdint>
#include <string_view>

namespace rtf::detail {

// What a control word does, grouped as the reader handles them.
enum class Kw : std::uint8_t {
  // document and tables
  Ansi,
  Mac,
  Pc,
  Pca,
  Ansicpg,
  Deff,
  Uc,
  U,
  F,
  Fcharset,
  Cpg,
  Red,
  Green,
  Blue,
  // destinations
  Fonttbl,
  Colortbl,
  Pict,
  Upr,
  Ud,
  Skip,      // a destination that holds no page text
  Shppict,   // a group whose text is read as it comes
  TextDest,  // likewise
  // characters
  Plain,
  B,
  I,
  Ul,
  Ulnone,
  Strike,
  Fs,
  Cf,
  Cb,
  Highlight,
  V,
  Super,
  Sub,
  NoSuperSub,
  Up,
  Dn,
  Caps,
  Scaps,
  // paragraphs and breaks
  Pard,
  Ql,
  Qc,
  Qr,
  Qj,
  Li,
  Ri,
  Fi,
  Sb,
  Sa,
  Par,
  Line,
  Tab,
  Cell,
  Char,  // a character of its own, Keyword::ch
  // pictures
  Pngblip,
  Jpegblip,
  Dibitmap,
  Wbitmap,
  OtherBlip,
  Picw,
  Pich,
  Picwgoal,
  Pichgoal,
  Picscalex,
  Picscaley,
  Wbmbitspixel,
  Wbmwidthbytes,
  Bin
};

struct Keyword {
  Kw kw;
  char16_t ch = 0;  // the character of Kw::Char
};

// The control word named word; nullptr for one this reader doesn't know.
const Keyword* findKeyword(std::string_view word);

}  // namespace rtf::detail
