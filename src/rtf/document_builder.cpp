/*
 * Turns the stream of bytes, characters, pictures and paragraph ends into the contents of a
 * QTextDocument. Text gathers in m_run for as long as its character properties stay the same;
 * flushRun inserts it with a format that formatFor builds or finds in a small cache. Bytes pass
 * through a decoder that syncCodePage keeps on the code page of the current font. A paragraph end
 * formats the current block and merely notes that another is due, which the next append creates.
 * finish must come last, as it closes the edit block the constructor opened.
 */
#include "rtf/document_builder.h"

#include "base/twips.h"

#include <QImage>
#include <QSizeF>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <cstdint>

namespace rtf::detail {
namespace {

// A text run is handed to the document when it grows past this many
// characters, so that no second copy of a long text builds up.
constexpr qsizetype kRunLimit = 1 << 16;
constexpr std::size_t kFormatCacheSize = 32;

}  // namespace

DocumentBuilder::DocumentBuilder(QTextDocument* doc) : m_doc(doc), m_cursor(doc) {
  m_cursor.beginEditBlock();
}

void DocumentBuilder::setAnsiCodePage(int codePage) {
  m_ansiCodePage = codePage;
  // A new generation makes syncCodePage work out the code page again even when the font number is
  // unchanged.
  ++m_fontGeneration;
}

void DocumentBuilder::setDefaultFont(int font) {
  m_defaultFont = font;
  ++m_fontGeneration;
}

void DocumentBuilder::addFont(int number, const FontEntry& entry) {
  m_fonts.insert(number, entry);
  ++m_fontGeneration;
  // Cached formats carry the family name looked up earlier, so they go when the font table
  // changes.
  m_formats.clear();
}

void DocumentBuilder::clearColors() { m_colors.clear(); }

void DocumentBuilder::addColor(const QColor& color) {
  m_colors.push_back(color);
  m_formats.clear();
}

void DocumentBuilder::syncCodePage(const State& s) {
  const int font = s.chars.font;
  // Runs for each piece of text, so it returns at once while neither the font nor the tables
  // behind it have changed.
  if (font == m_decoderFont && m_decoderGeneration == m_fontGeneration) return;
  m_decoderFont = font;
  m_decoderGeneration = m_fontGeneration;
  int codePage = m_ansiCodePage;
  const auto it = m_fonts.constFind(font < 0 ? m_defaultFont : font);
  if (it != m_fonts.cend()) {
    // A code page given for the font wins over its charset; a font that is not in the table keeps
    // the document's own page.
    codePage = it->codePage > 0 ? it->codePage : codePageForCharset(it->charset, m_ansiCodePage);
  }
  m_decoder.setCodePage(codePage, m_run);
}

// Starts the block a pending \par asked for and makes the run match the
// current character properties.
void DocumentBuilder::beginAppend(const State& s) {
  if (m_pendingPar) {
    flushRun();
    // Waiting until something follows keeps a closing \par from leaving an empty paragraph at the
    // end. The explicit empty block format stops the new block from inheriting the previous one's
    // alignment and margins.
    m_cursor.insertBlock(QTextBlockFormat(), formatFor(m_runProps));
    m_pendingPar = false;
    m_blockHasText = false;
    m_blockIsDefault = true;
  }
  if (!(s.chars == m_runProps)) {
    // The gathered text belongs to the old properties, so it must be inserted before m_runProps
    // changes.
    if (!m_run.isEmpty() || m_highSurrogate) flushRun();
    m_runProps = s.chars;
  }
  m_textPara = s.para;
  m_blockHasText = true;
  if (m_highSurrogate) {
    m_run += QChar(QChar::ReplacementCharacter);
    m_highSurrogate = 0;
  }
}

void DocumentBuilder::appendBytes(const State& s, const char* p, qsizetype n) {
  if (s.chars.hidden) return;
  beginAppend(s);
  syncCodePage(s);
  m_decoder.decode(p, n, m_run);
  // While a multi-byte character is incomplete the run is kept, even past the limit.
  if (m_run.size() > kRunLimit && !m_decoder.pending()) flushRun();
}

void DocumentBuilder::appendChar(const State& s, char16_t c) {
  if (s.dest != Dest::Text || s.chars.hidden) return;
  beginAppend(s);
  m_decoder.finish(m_run);
  m_run += QChar(c);
}

void DocumentBuilder::appendUnicode(const State& s, int value) {
  if (s.chars.hidden) return;
  if (value < 0) value += 0x10000;  // \u is a signed 16-bit number
  if (value < 0 || value > 0x10FFFF || value == QChar::ObjectReplacementCharacter) {
    value = QChar::ReplacementCharacter;
  }
  // Qt would start a block of its own for U+2029 inside inserted text, so it takes the same path
  // as \par.
  if (value == QChar::ParagraphSeparator) {
    endOfParagraph(s);
    return;
  }
  if (value < 0x20 && value != '\t') return;  // control characters would break blocks
  const char16_t pendingHigh = m_highSurrogate;
  m_highSurrogate = 0;
  beginAppend(s);
  m_decoder.finish(m_run);
  if (QChar::isHighSurrogate(char32_t(value))) {
    if (pendingHigh) m_run += QChar(QChar::ReplacementCharacter);
    m_highSurrogate = char16_t(value);
  } else if (QChar::isLowSurrogate(char32_t(value))) {
    if (pendingHigh) {
      m_run += QChar(pendingHigh);
      m_run += QChar(char16_t(value));
    } else {
      m_run += QChar(QChar::ReplacementCharacter);
    }
  } else {
    if (pendingHigh) m_run += QChar(QChar::ReplacementCharacter);
    if (value > 0xFFFF) {
      m_run += QChar(QChar::highSurrogate(char32_t(value)));
      m_run += QChar(QChar::lowSurrogate(char32_t(value)));
    } else {
      m_run += QChar(char16_t(value));
    }
  }
}

void DocumentBuilder::appendImage(const State& s, const QImage& image, const QSizeF& size) {
  if (image.isNull() || s.chars.hidden) return;
  const QUrl name(QStringLiteral("rtf-picture-%1.png").arg(++m_pictCount));
  // The image format refers to the picture by name only; the document finds the pixels through
  // this resource, hence the running number in the name.
  m_doc->addResource(QTextDocument::ImageResource, name, image);
  QTextImageFormat format;
  format.setName(name.toString());
  format.setWidth(size.width());
  format.setHeight(size.height());
  // First the due block is started, then the text before the picture is inserted, so that both
  // precede it.
  beginAppend(s);
  flushRun();
  m_cursor.insertImage(format);
}

void DocumentBuilder::flushRun() {
  if (m_highSurrogate) {
    m_run += QChar(QChar::ReplacementCharacter);
    m_highSurrogate = 0;
  }
  if (m_run.isEmpty()) return;
  m_cursor.insertText(m_run, formatFor(m_runProps));
  m_run.truncate(0);  // keeps the buffer for the next run
}

// The reference points into m_formats, so it holds only until the next call that adds a format or
// clears the cache.
const QTextCharFormat& DocumentBuilder::formatFor(const CharProps& p) {
  // Documents switch back and forth between a handful of formats; building
  // a QTextCharFormat each time would cost more than inserting the run.
  for (const auto& [props, format] : m_formats) {
    if (props == p) return format;
  }
  // At 32 entries the one added first makes room for the new one.
  if (m_formats.size() >= kFormatCacheSize) m_formats.erase(m_formats.begin());
  QTextCharFormat f;
  if (p.bold) f.setFontWeight(QFont::Bold);
  if (p.italic) f.setFontItalic(true);
  if (p.underline) f.setFontUnderline(true);
  if (p.strike) f.setFontStrikeOut(true);
  if (p.halfPoints > 0) f.setFontPointSize(p.halfPoints / 2.0);
  if (p.vertical != 0) {
    f.setVerticalAlignment(p.vertical > 0 ? QTextCharFormat::AlignSuperScript
                                          : QTextCharFormat::AlignSubScript);
  }
  if (p.caps != 0) f.setFontCapitalization(p.caps == 1 ? QFont::AllUppercase : QFont::SmallCaps);
  const auto font = m_fonts.constFind(p.font < 0 ? m_defaultFont : p.font);
  if (font != m_fonts.cend() && !font->name.isEmpty()) {
    f.setFontFamilies(QStringList{font->name});
  }
  auto color = [this](int index) {
    // Index 0 and numbers outside the table give an invalid colour, which leaves the property
    // unset and the text in its default colour.
    return index > 0 && index < int(m_colors.size()) ? m_colors[index] : QColor();
  };
  if (const QColor c = color(p.foreground); c.isValid()) f.setForeground(c);
  if (const QColor c = color(p.background); c.isValid()) f.setBackground(c);
  m_formats.emplace_back(p, f);
  return m_formats.back().second;
}

void DocumentBuilder::applyBlockFormat(const ParaProps& para) {
  if (para == ParaProps() && m_blockIsDefault) return;
  // Consecutive paragraphs often share their properties; the format built for the last one is then
  // used again.
  if (!(para == m_blockProps) || m_blockFormat.isEmpty()) {
    QTextBlockFormat f;
    static constexpr Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight,
                                               Qt::AlignJustify};
    if (para.align != 0) f.setAlignment(kAlign[para.align]);
    const double perPixel = base::kTwipsPerPixel;
    if (para.left) f.setLeftMargin(para.left / perPixel);
    if (para.right) f.setRightMargin(para.right / perPixel);
    if (para.first) f.setTextIndent(para.first / perPixel);
    if (para.before) f.setTopMargin(para.before / perPixel);
    if (para.after) f.setBottomMargin(para.after / perPixel);
    m_blockProps = para;
    m_blockFormat = f;
  }
  m_cursor.setBlockFormat(m_blockFormat);
  m_blockIsDefault = para == ParaProps();
}

void DocumentBuilder::endOfParagraph(const State& s) {
  // As with appendChar, the reader calls this from other destinations too, where a paragraph end
  // means nothing.
  if (s.dest != Dest::Text) return;
  if (m_pendingPar) beginAppend(s);  // the paragraph before this one was empty
  flushRun();
  // A lead byte still waiting in the decoder becomes U+FFFD, and the second flush puts it into
  // this paragraph rather than the next.
  m_decoder.finish(m_run);
  flushRun();
  applyBlockFormat(s.para);
  // With "a\par\par b" the second \par finds this flag set and inserts the empty block, and "b"
  // then starts a third one.
  m_pendingPar = true;
}

void DocumentBuilder::finish() {
  m_decoder.finish(m_run);
  flushRun();
  // The properties at the last \par already apply; the last paragraph
  // without one takes those of its text, since the closing braces of the
  // document have restored the outer state by now.
  if (!m_pendingPar && m_blockHasText) applyBlockFormat(m_textPara);
  m_cursor.endEditBlock();
}

}  // namespace rtf::detail
