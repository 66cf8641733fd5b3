/*
 * Turns a QTextDocument into RTF in two walks over its blocks. The first gathers fonts and
 * colours, whose positions become the numbers used in the text, so it must finish before anything
 * is written. The second writes each block as paragraph words, then its fragments, then \par.
 * Character formatting is written as differences from m_written, which mirrors what a reader has
 * in force at that point. The blank that ends a control word is held back in m_needSpace until
 * text follows, so code that appends to m_out directly has to keep that flag right.
 */
#include "rtf/writer.h"

#include "base/twips.h"
#include "picture/picture.h"
#include "rtf/codepage.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace rtf::detail {
namespace {

// The character properties as written, in the reader's terms.
struct Props {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  // 1 superscript, -1 subscript.
  int vertical = 0;
  // 1 all capitals, 2 small capitals; the two exclude each other here.
  int caps = 0;
  int halfPoints = 0;  // 0: not given
  int font = -1;       // -1: the default font \f0
  int foreground = 0;  // colour table index, 0 automatic
  int background = 0;
  bool operator==(const Props&) const = default;
};

// The family list wins over the single family property, and only its first name is used. An empty
// result means the format names no font.
QString familyOf(const QTextCharFormat& f) {
  if (f.hasProperty(QTextFormat::FontFamilies)) {
    const QStringList families = f.property(QTextFormat::FontFamilies).toStringList();
    if (!families.isEmpty()) return families.first();
  }
  if (f.hasProperty(QTextFormat::FontFamily)) return f.stringProperty(QTextFormat::FontFamily);
  return {};
}

int twips(double pixels) { return int(std::lround(pixels * base::kTwipsPerPixel)); }

class Writer {
 public:
  explicit Writer(const QTextDocument& doc) : m_doc(doc) {}
  QByteArray run();

 private:
  void collectTables();
  int fontIndex(const QString& family) const;
  int colorIndex(const QBrush& brush) const;
  Props propsOf(const QTextCharFormat& f) const;
  void writeProps(const Props& p);
  void writeBlockFormat(const QTextBlock& block);
  // inFontTable: ';' ends a font name there, so it is written as \u59.
  void writeText(const QString& text, bool inFontTable = false);
  void writeImage(const QTextImageFormat& f);
  void word(const char* w, int param);
  void word(const char* w);

  // Held by reference: the document must outlive the Writer and stay unchanged between the two
  // walks.
  const QTextDocument& m_doc;
  QByteArray m_out;
  // The position is the N of \fN.
  QStringList m_fonts;
  // Entry i has colour table index i + 1, because 0 is the automatic colour.
  std::vector<QRgb> m_colors;
  // Starts at the defaults, which are in force when the body begins.
  Props m_written;
  bool m_needSpace = false;  // a control word was written just before
};

void Writer::word(const char* w, int param) {
  m_out += '\\';
  m_out += w;
  m_out += QByteArray::number(param);
  m_needSpace = true;
}

void Writer::word(const char* w) {
  m_out += '\\';
  m_out += w;
  // No blank yet: a following backslash ends the word by itself, and only text needs one.
  m_needSpace = true;
}

void Writer::collectTables() {
  // The default font goes first so that it becomes \f0, which \deff0 names.
  m_fonts.append(m_doc.defaultFont().family());
  for (QTextBlock b = m_doc.begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      const QString family = familyOf(f);
      if (!family.isEmpty() && !m_fonts.contains(family)) m_fonts.append(family);
      for (const QBrush& brush : {f.foreground(), f.background()}) {
        if (brush.style() == Qt::NoBrush) continue;
        // rgb() drops transparency, so colours that differ only in alpha share an entry.
        // colorIndex() must compare the same way to find them.
        const QRgb rgb = brush.color().rgb();
        if (std::find(m_colors.begin(), m_colors.end(), rgb) == m_colors.end()) {
          m_colors.push_back(rgb);
        }
      }
    }
  }
}

int Writer::fontIndex(const QString& family) const {
  // A family missing from the table also gives -1, the default font.
  return family.isEmpty() ? -1 : int(m_fonts.indexOf(family));
}

int Writer::colorIndex(const QBrush& brush) const {
  if (brush.style() == Qt::NoBrush) return 0;
  const auto it = std::find(m_colors.begin(), m_colors.end(), brush.color().rgb());
  return it == m_colors.end() ? 0 : int(it - m_colors.begin()) + 1;
}

Props Writer::propsOf(const QTextCharFormat& f) const {
  Props p;
  // RTF's \b is on or off, so weights above Medium all become plain bold.
  p.bold = f.fontWeight() > QFont::Medium;
  p.italic = f.fontItalic();
  p.underline = f.fontUnderline();
  p.strike = f.fontStrikeOut();
  if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) p.vertical = 1;
  if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) p.vertical = -1;
  if (f.hasProperty(QTextFormat::FontCapitalization)) {
    if (f.fontCapitalization() == QFont::AllUppercase) p.caps = 1;
    if (f.fontCapitalization() == QFont::SmallCaps) p.caps = 2;
  }
  if (f.hasProperty(QTextFormat::FontPointSize)) {
    // 10.5 points become 21.
    p.halfPoints = int(std::lround(f.fontPointSize() * 2));
  } else if (f.hasProperty(QTextFormat::FontPixelSize)) {
    // At 96 dots per inch a pixel is 0.75 point, or 1.5 half points: 16 pixels give 24, which is
    // 12 points.
    p.halfPoints = int(std::lround(f.intProperty(QTextFormat::FontPixelSize) * 1.5));
  }
  // The top is 1638 points; a negative size becomes 0, not given.
  p.halfPoints = std::clamp(p.halfPoints, 0, 3276);
  const int font = fontIndex(familyOf(f));
  // A run that names the default font outright then equals one that names none, and no switch is
  // written between them.
  p.font = font == 0 ? -1 : font;
  p.foreground = colorIndex(f.foreground());
  p.background = colorIndex(f.background());
  return p;
}

void Writer::writeProps(const Props& p) {
  if (p == m_written) return;
  // Font and size have no "off" word: \plain returns to the defaults.
  if ((m_written.font >= 0 && p.font < 0) || (m_written.halfPoints > 0 && p.halfPoints == 0)) {
    word("plain");
    // \plain clears the other properties too, so the comparisons below start from the defaults and
    // write again what still holds: bold 12 point to bold without a size gives \plain\b.
    m_written = Props();
  }
  Props& w = m_written;
  if (p.bold != w.bold) p.bold ? word("b") : word("b", 0);
  if (p.italic != w.italic) p.italic ? word("i") : word("i", 0);
  if (p.underline != w.underline) p.underline ? word("ul") : word("ulnone");
  if (p.strike != w.strike) p.strike ? word("strike") : word("strike", 0);
  if (p.vertical != w.vertical) {
    // These words replace one another, so going from super to sub needs no step between.
    word(p.vertical > 0 ? "super" : p.vertical < 0 ? "sub" : "nosupersub");
  }
  if (p.caps != w.caps) {
    // Two separate switches: the old one goes off before the new one goes on, as in \caps0\scaps.
    if (w.caps == 1) word("caps", 0);
    if (w.caps == 2) word("scaps", 0);
    if (p.caps == 1) word("caps");
    if (p.caps == 2) word("scaps");
  }
  if (p.font != w.font) word("f", p.font < 0 ? 0 : p.font);
  if (p.halfPoints != w.halfPoints) word("fs", p.halfPoints);
  if (p.foreground != w.foreground) word("cf", p.foreground);
  if (p.background != w.background) word("highlight", p.background);
  w = p;
}

void Writer::writeBlockFormat(const QTextBlock& block) {
  const QTextBlockFormat f = block.blockFormat();
  // \pard resets the paragraph properties, so left alignment and zero margins below need no word.
  // Character formatting is untouched by it, which is why m_written carries over from block to
  // block.
  word("pard");
  const Qt::Alignment align = f.alignment() & Qt::AlignHorizontal_Mask;
  if (align & Qt::AlignHCenter)
    word("qc");
  else if (align & Qt::AlignJustify)
    word("qj");
  else if (align & (Qt::AlignRight | Qt::AlignTrailing))
    word("qr");
  // Indent levels are folded into the margin: level 2 at an indent width of 40 with a margin of 10
  // gives 90 pixels.
  const double left = f.leftMargin() + f.indent() * m_doc.indentWidth();
  if (const int v = twips(left)) word("li", v);
  if (const int v = twips(f.rightMargin())) word("ri", v);
  // Negative for a hanging first line.
  if (const int v = twips(f.textIndent())) word("fi", v);
  if (const int v = twips(f.topMargin())) word("sb", v);
  if (const int v = twips(f.bottomMargin())) word("sa", v);
}

void Writer::writeText(const QString& text, bool inFontTable) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    const char* symbol = nullptr;
    switch (c) {
      case '\t':
        word("tab");
        continue;
      // A line break inside the block, which must not become a \par.
      case QChar::LineSeparator:
        word("line");
        continue;
      case '\\':
        symbol = "\\\\";
        break;
      case '{':
        symbol = "\\{";
        break;
      case '}':
        symbol = "\\}";
        break;
      default:
        break;
    }
    // Without the blank, \b before "old" would read as the word \bold. A reader swallows just this
    // one, so a text that starts with a space keeps its own.
    if (m_needSpace) {
      m_out += ' ';
      m_needSpace = false;
    }
    if (symbol) {
      m_out += symbol;
    } else if (c >= 0x20 && c < 0x80 && !(inFontTable && c == ';')) {
      m_out += char(c);
    } else if (c >= 0x80 || c == ';') {
      // \u takes a signed 16-bit number; the fallback is one unit (\uc1).
      m_out += "\\u";
      m_out += QByteArray::number(int(std::int16_t(c)));
      if (const char b = cp1252ByteFor(c)) {
        static const char kHex[] = "0123456789abcdef";
        m_out += "\\'";
        m_out += kHex[uchar(b) >> 4];
        m_out += kHex[uchar(b) & 15];
      } else {
        m_out += '?';
      }
    }
    // Other control characters have no place in a paragraph.
  }
}

void Writer::writeImage(const QTextImageFormat& f) {
  // The resource may be an image, a pixmap or the bytes of an encoded picture. Any other kind, or
  // none, leaves the image null and the picture is left out.
  const QVariant resource = m_doc.resource(QTextDocument::ImageResource, QUrl(f.name()));
  QImage image;
  if (resource.canConvert<QImage>() && resource.typeId() == QMetaType::QImage) {
    image = resource.value<QImage>();
  } else if (resource.typeId() == QMetaType::QPixmap) {
    image = resource.value<QPixmap>().toImage();
  } else if (resource.typeId() == QMetaType::QByteArray) {
    image = picture::decodePicture(resource.toByteArray());
  }
  if (image.isNull()) return;
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return;
  // A width or height that isn't set falls back to the image's own, each separately.
  const double width = f.width() > 0 ? f.width() : image.width();
  const double height = f.height() > 0 ? f.height() : image.height();
  // picw and pich are in pixels, the goals in twips. The line break after the last number keeps
  // the first hex digits from being read as part of it.
  m_out += "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich" +
           QByteArray::number(image.height()) + "\\picwgoal" + QByteArray::number(twips(width)) +
           "\\pichgoal" + QByteArray::number(twips(height)) + "\r\n";
  const QByteArray hex = png.toHex();
  // 128 digits are 64 whole bytes, so no pair is split between lines.
  for (qsizetype i = 0; i < hex.size(); i += 128) {
    m_out += QByteArrayView(hex).sliced(i, std::min<qsizetype>(128, hex.size() - i));
    m_out += "\r\n";
  }
  m_out += '}';
  // The brace has ended any word before it; a blank written now would show up as text.
  m_needSpace = false;
}

QByteArray Writer::run() {
  collectTables();
  m_out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
  for (qsizetype i = 0; i < m_fonts.size(); ++i) {
    m_out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
    // The blank after \fcharset0 is already there, and a second one would become part of the font
    // name.
    m_needSpace = false;
    writeText(m_fonts[i], true);
    m_out += ";}";
  }
  // The lone ';' is entry 0, the automatic colour.
  m_out += "}\r\n{\\colortbl ;";
  for (const QRgb rgb : m_colors) {
    m_out += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb)) +
             "\\blue" + QByteArray::number(qBlue(rgb)) + ';';
  }
  m_out += "}\r\n";
  for (QTextBlock b = m_doc.begin(); b.isValid(); b = b.next()) {
    writeBlockFormat(b);
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const QTextCharFormat f = fragment.charFormat();
      if (f.isImageFormat()) {
        // Equal images side by side share one fragment, with one character for each of them.
        for (qsizetype i = 0; i < fragment.length(); ++i) writeImage(f.toImageFormat());
        continue;
      }
      writeProps(propsOf(f));
      writeText(fragment.text());
    }
    word("par");
    m_out += "\r\n";
    m_needSpace = false;
  }
  m_out += "}\r\n";
  return m_out;
}

}  // namespace

QByteArray writeRtf(const QTextDocument& doc) { return Writer(doc).run(); }

}  // namespace rtf::detail
