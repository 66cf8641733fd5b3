/*
 * Reads an RTF byte stream and fills a QTextDocument from it. Reader::run takes the input apart at
 * braces and backslashes; each group gets a copy of the outer state on a stack, so its closing
 * brace brings the old formatting and destination back. Control words change the state on top or
 * go to the document builder, while plain text goes where the state's destination says. Fonts,
 * colours and pictures are gathered in members of the reader and handed over when their entry or
 * group ends. readRtf wraps one such pass with undo switched off.
 */
#include "rtf/reader.h"

#include "rtf/codepage.h"
#include "rtf/document_builder.h"
#include "rtf/keywords.h"
#include "rtf/pictures.h"
#include "rtf/state.h"
#include "rtf/tokenizer.h"

#include <QByteArray>
#include <QTextDocument>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace rtf::detail {
namespace {

// Deeper groups share the state of the deepest kept one; their braces are
// only counted.
constexpr std::size_t kMaxDepth = 4096;
constexpr int kMaxTwips = 31680;  // 22 inches, the largest page RTF knows

// Reads the groups of the file, each with the state it opens with, and
// sends their text where their destination says: the document, the font
// table, the colour table or a picture.
class Reader {
 public:
  Reader(const QByteArray& bytes, QTextDocument* doc)
      : m_in(bytes.constData(), bytes.constData() + bytes.size()), m_out(doc) {
    m_stack.reserve(64);
    // The outermost state is never popped, so state() has an entry to return even after surplus
    // closing braces.
    m_stack.emplace_back();
  }

  void run();

 private:
  State& state() { return m_stack.back(); }

  void pushGroup();
  void popGroup();
  void skipGroup();
  void controlWord();
  void controlSymbol(char c);
  void hexEscape();
  void keyword(const ControlWord& word);
  void documentWord(Kw kw, const ControlWord& word);
  void characterWord(Kw kw, const ControlWord& word);
  void paragraphWord(Kw kw, int param);
  void destination(Kw kw);
  void textSpan();
  void destinationText(const char* p, qsizetype n);

  void fontTableText(const char* p, qsizetype n);
  void commitFont();
  void colorTableText(const char* p, qsizetype n);
  void finishPicture();

  Tokenizer m_in;
  DocumentBuilder m_out;

  std::vector<State> m_stack;
  std::size_t m_overflow = 0;  // groups opened beyond kMaxDepth
  int m_skipUnits = 0;         // \u fallback still to skip
  bool m_starred = false;      // the next control word follows \*
  bool m_groupStart = false;   // nothing but \* since the last {

  // The entry of the font table being read.
  int m_fontNumber = -1;
  FontEntry m_fontEntry;
  bool m_fontOpen = false;
  ByteDecoder m_nameDecoder;

  // The colour of the colour table being read.
  int m_red = 0, m_green = 0, m_blue = 0;
  bool m_colorSet = false;

  Picture m_pict;
};

void Reader::run() {
  while (!m_in.atEnd()) {
    const char c = m_in.peek();
    switch (c) {
      case '{':
        m_in.take();
        m_skipUnits = 0;
        pushGroup();
        break;
      case '}':
        m_in.take();
        m_skipUnits = 0;
        popGroup();
        break;
      case '\\':
        m_in.take();
        controlWord();
        break;
      default:
        if (kSpecial[uchar(c)]) {
          m_in.take();  // line breaks and other control bytes are not text
        } else {
          textSpan();
        }
    }
  }
  // The data ended inside a picture group, so no closing brace has finished it; what was read so
  // far is tried.
  if (m_stack.back().dest == Dest::Pict) finishPicture();
  m_out.finish();
}

void Reader::pushGroup() {
  m_starred = false;
  m_groupStart = true;
  // With 4096 states on the stack, the next brace only raises m_overflow to 1, and its closing
  // brace lowers it again before any state is popped.
  if (m_stack.size() >= kMaxDepth || m_overflow > 0) {
    ++m_overflow;
    return;
  }
  // The copy lets a group inherit everything and change it without touching the outer group.
  m_stack.push_back(m_stack.back());
}

void Reader::popGroup() {
  m_starred = false;
  if (m_overflow > 0) {
    --m_overflow;
    return;
  }
  if (m_stack.size() <= 1) return;  // a closing brace too many
  const Dest closed = m_stack.back().dest;
  m_stack.pop_back();
  // Commits an entry whose closing semicolon is absent; one already committed is not added twice.
  if (closed == Dest::FontTable) commitFont();
  // A group nested in a picture inherits its destination, so only the brace that leaves the
  // picture finishes it. The state is popped by then, and the image takes the properties of the
  // text around it.
  if (closed == Dest::Pict && state().dest != Dest::Pict) finishPicture();
}

// Stands in for popGroup when a group is passed over whole: run() does not meet its closing brace,
// so the count or the stack entry is undone here.
void Reader::skipGroup() {
  m_starred = false;
  m_in.skipGroup();
  // The group's state was pushed at its brace; drop it.
  if (m_overflow > 0) {
    --m_overflow;
  } else if (m_stack.size() > 1) {
    m_stack.pop_back();
  }
}

void Reader::controlWord() {
  if (m_in.atEnd()) return;  // a lone backslash at the end
  if (!isLetter(m_in.peek())) {
    controlSymbol(m_in.take());
    return;
  }
  const ControlWord word = m_in.controlWord();
  if (word.name == "bin") {
    // Binary data is one fallback unit and is skipped by its count either way.
    const bool keep = m_skipUnits == 0 && state().dest == Dest::Pict;
    if (m_skipUnits > 0) --m_skipUnits;
    // Raw bytes may contain braces and backslashes. They are taken before the fallback test below,
    // which would drop the word alone and leave its data to be parsed as RTF.
    const std::string_view data = m_in.binary(word.hasParam ? word.param : 0);
    if (keep) m_pict.appendBinary(data.data(), qsizetype(data.size()));
    return;
  }
  // A whole control word, with its parameter, counts as one unit of the fallback.
  if (m_skipUnits > 0) {
    --m_skipUnits;
    return;
  }
  keyword(word);
}

void Reader::hexEscape() {
  const int byte = m_in.hexByte();
  if (byte < 0) return;                     // a broken escape; what follows is read as text
  if (byte < 0x20 && byte != '\t') return;  // control bytes are no text, as in a span
  if (m_skipUnits > 0) {
    --m_skipUnits;
    return;
  }
  const char b = char(byte);
  // A double-byte character written as two escapes arrives in two calls; the decoder behind this
  // keeps the first byte until the second comes.
  destinationText(&b, 1);
}

void Reader::controlSymbol(char c) {
  if (c == '\'') {
    hexEscape();
    return;
  }
  // An escaped symbol is one unit too, and when skipped it has no effect at all.
  if (m_skipUnits > 0) {
    --m_skipUnits;
    return;
  }
  if (c != '*') m_groupStart = false;
  switch (c) {
    case '*':
      m_starred = true;
      return;  // keeps m_groupStart
    case '\\':
    case '{':
    case '}':
      destinationText(&c, 1);
      return;
    // A backslash right before a line break means the same as \par.
    case '\r':
    case '\n':
      m_out.endOfParagraph(state());
      return;
    case '\t':
      m_out.appendChar(state(), u'\t');
      return;
    // This and the next two are the non-breaking space, the soft hyphen and the non-breaking
    // hyphen.
    case '~':
      m_out.appendChar(state(), 0x00A0);
      return;
    case '-':
      m_out.appendChar(state(), 0x00AD);
      return;
    case '_':
      m_out.appendChar(state(), 0x2011);
      return;
    default:
      return;  // \: \| and unknown symbols
  }
}

// An escaped byte goes to the text or a font name, nowhere else.
void Reader::destinationText(const char* p, qsizetype n) {
  switch (state().dest) {
    case Dest::Text:
      m_out.appendBytes(state(), p, n);
      break;
    case Dest::FontTable:
      fontTableText(p, n);
      break;
    default:
      break;
  }
}

void Reader::keyword(const ControlWord& word) {
  const Keyword* found = findKeyword(word.name);
  // Both flags hold for a single word, so they are cleared before any of the returns below.
  const bool starred = std::exchange(m_starred, false);
  const bool groupStart = std::exchange(m_groupStart, false);
  if (!found) {
    if (starred) skipGroup();  // an optional destination this reader does not know
    return;
  }
  const Kw kw = found->kw;
  // \* marks a destination that readers may ignore. Four kinds are read all the same, which lets
  // the picture inside {\*\shppict{\pict ...}} through; any other starred word drops its group.
  if (starred && kw != Kw::Ud && kw != Kw::Shppict && kw != Kw::TextDest && kw != Kw::Pict) {
    skipGroup();
    return;
  }
  // The ranges rest on the order of the Kw enumerators, so a new one has to be placed in its
  // section. Kw::Char lies within the paragraph section and is therefore tested before it.
  if (kw < Kw::Fonttbl) {
    documentWord(kw, word);
  } else if (kw < Kw::Plain) {
    // A destination word only opens a destination as the group's first
    // word; elsewhere it is a stray word.
    if (kw == Kw::Shppict || kw == Kw::TextDest) return;
    if (groupStart || kw != Kw::Skip) destination(kw);
  } else if (kw < Kw::Pard) {
    characterWord(kw, word);
  } else if (kw == Kw::Char) {
    m_out.appendChar(state(), found->ch);
  } else if (kw < Kw::Pngblip) {
    paragraphWord(kw, word.param);
  } else if (kw != Kw::Bin) {
    m_pict.keyword(kw, word.param);
  }
}

// The character set, the default font, \uc and \u, and the words of the
// font and colour tables.
void Reader::documentWord(Kw kw, const ControlWord& word) {
  State& s = state();
  const int param = word.param;
  switch (kw) {
    case Kw::Ansi:
      m_out.setAnsiCodePage(1252);
      break;
    case Kw::Mac:
      m_out.setAnsiCodePage(10000);
      break;
    case Kw::Pc:
      m_out.setAnsiCodePage(437);
      break;
    case Kw::Pca:
      m_out.setAnsiCodePage(850);
      break;
    case Kw::Ansicpg:
      m_out.setAnsiCodePage(word.hasParam && param > 0 ? param : m_out.ansiCodePage());
      break;
    case Kw::Deff:
      m_out.setDefaultFont(param);
      break;
    case Kw::Uc:
      // The count lives in the group's state, so the closing brace restores the outer value.
      s.uc = std::clamp(param, 0, 16);
      break;
    case Kw::U:
      if (s.dest == Dest::Text) {
        m_out.appendUnicode(s, param);
      } else if (s.dest == Dest::FontTable && m_fontOpen && param > 0) {
        m_fontEntry.name += QChar(char16_t(param));
      }
      m_skipUnits = s.uc;
      break;
    case Kw::F:
      // In the font table \f opens a new entry, after storing one that is still open; elsewhere it
      // selects the font for the text.
      if (s.dest == Dest::FontTable) {
        commitFont();
        m_fontNumber = param;
        m_fontEntry = FontEntry();
        m_fontOpen = true;
      } else {
        s.chars.font = param;
      }
      break;
    case Kw::Fcharset:
      if (s.dest == Dest::FontTable) m_fontEntry.charset = param;
      break;
    case Kw::Cpg:
      if (s.dest == Dest::FontTable) m_fontEntry.codePage = param;
      break;
    case Kw::Red:
    case Kw::Green:
    case Kw::Blue:
      (kw == Kw::Red ? m_red : kw == Kw::Green ? m_green : m_blue) = std::clamp(param, 0, 255);
      // Tells an entry with components from an empty one, which colorTableText stores as an
      // invalid colour.
      m_colorSet = true;
      break;
    default:
      break;
  }
}

void Reader::characterWord(Kw kw, const ControlWord& word) {
  CharProps& ch = state().chars;
  const int param = word.param;
  // A switch word without a number turns the property on: \b and \b1 set bold, \b0 ends it.
  const bool on = !word.hasParam || param != 0;
  switch (kw) {
    case Kw::Plain:
      ch = CharProps();
      break;
    case Kw::B:
      ch.bold = on;
      break;
    case Kw::I:
      ch.italic = on;
      break;
    case Kw::Ul:
      ch.underline = on;
      break;
    case Kw::Ulnone:
      ch.underline = false;
      break;
    case Kw::Strike:
      ch.strike = on;
      break;
    case Kw::Fs:
      // Sizes are in half points: \fs22 is 11 points, and a bare \fs means 24, which is 12 points.
      // With 0, formatFor sets no size.
      ch.halfPoints = std::clamp(word.hasParam ? param : 24, 0, 3276);
      break;
    case Kw::Cf:
      ch.foreground = std::max(param, 0);
      break;
    case Kw::Cb:
    case Kw::Highlight:
      ch.background = std::max(param, 0);
      break;
    case Kw::V:
      ch.hidden = on;
      break;
    case Kw::Super:
    case Kw::Sub:
    case Kw::NoSuperSub:
      ch.vertical = kw == Kw::Super ? 1 : kw == Kw::Sub ? -1 : 0;
      break;
    case Kw::Up:
      ch.vertical = param > 0 || !word.hasParam ? 1 : 0;
      break;
    case Kw::Dn:
      ch.vertical = param > 0 || !word.hasParam ? -1 : 0;
      break;
    case Kw::Caps:
      ch.caps = on ? 1 : 0;
      break;
    case Kw::Scaps:
      // The values 1 and 2 share one field, so capitals and small capitals replace each other.
      ch.caps = on ? 2 : 0;
      break;
    default:
      break;
  }
}

void Reader::paragraphWord(Kw kw, int param) {
  ParaProps& pa = state().para;
  // Negative indents stay possible, as in \fi-360 for a hanging first line; the space before and
  // after is held at 0 or more below.
  const int twips = std::clamp(param, -kMaxTwips, kMaxTwips);
  switch (kw) {
    case Kw::Pard:
      pa = ParaProps();
      break;
    case Kw::Ql:
    case Kw::Qc:
    case Kw::Qr:
    case Kw::Qj:
      // Depends on Ql, Qc, Qr and Qj following each other in Kw. \qr gives 2, which the builder
      // uses as an index into its alignment table, where 2 is right.
      pa.align = std::int8_t(int(kw) - int(Kw::Ql));
      break;
    case Kw::Li:
      pa.left = twips;
      break;
    case Kw::Ri:
      pa.right = twips;
      break;
    case Kw::Fi:
      pa.first = twips;
      break;
    case Kw::Sb:
      pa.before = std::max(twips, 0);
      break;
    case Kw::Sa:
      pa.after = std::max(twips, 0);
      break;
    case Kw::Par:
      m_out.endOfParagraph(state());
      break;
    case Kw::Line:
      m_out.appendChar(state(), QChar::LineSeparator);
      break;
    case Kw::Tab:
    // Table cells are not built as a table; the end of a cell becomes a tab between the texts.
    case Kw::Cell:
      m_out.appendChar(state(), u'\t');
      break;
    default:
      break;
  }
}

void Reader::destination(Kw kw) {
  // Beyond the depth limit a group has no state of its own to change.
  if (m_overflow > 0 && kw != Kw::Ud) {
    skipGroup();
    return;
  }
  State& s = state();
  switch (kw) {
    case Kw::Fonttbl:
      s.dest = Dest::FontTable;
      m_fontOpen = false;
      break;
    case Kw::Colortbl:
      s.dest = Dest::ColorTable;
      m_out.clearColors();
      m_red = m_green = m_blue = 0;
      m_colorSet = false;
      break;
    case Kw::Pict:
      // Pictures count only within page text. In an ignored group, a font table or another picture
      // the whole group is passed over.
      if (s.dest != Dest::Text) {
        skipGroup();
        return;
      }
      m_out.flushRun();
      s.dest = Dest::Pict;
      m_pict = Picture();
      break;
    case Kw::Upr:
      s.dest = Dest::Ignore;
      break;
    case Kw::Ud:
      s.dest = Dest::Text;
      break;
    default:
      skipGroup();
      break;
  }
}

void Reader::textSpan() {
  m_groupStart = false;
  if (state().dest == Dest::Pict) {
    // A \u fallback still to skip takes the first characters of the span.
    while (m_skipUnits > 0 && !m_in.atEnd() && !kSpecial[uchar(m_in.peek())]) {
      m_in.take();
      --m_skipUnits;
    }
    m_pict.takeHex(m_in);
    return;
  }
  const std::string_view span = m_in.span();
  const char* p = span.data();
  qsizetype n = qsizetype(span.size());
  if (m_skipUnits > 0) {
    // Each byte is one unit: with one left to skip, "?abc" yields "abc". If the span is shorter
    // than the count, the rest is skipped from what follows.
    const qsizetype skipped = std::min<qsizetype>(n, m_skipUnits);
    m_skipUnits -= int(skipped);
    p += skipped;
    n -= skipped;
    if (n == 0) return;
  }
  switch (state().dest) {
    case Dest::Text:
      m_out.appendBytes(state(), p, n);
      break;
    case Dest::FontTable:
      fontTableText(p, n);
      break;
    case Dest::ColorTable:
      colorTableText(p, n);
      break;
    case Dest::Pict:  // read above
    case Dest::Ignore:
      break;
  }
}

// A name may arrive in several pieces, which are appended to the open entry until a semicolon ends
// it. For "Arial;" five bytes are decoded, the entry is committed and n drops from 6 to 0.
void Reader::fontTableText(const char* p, qsizetype n) {
  while (n > 0) {
    const char* semi = static_cast<const char*>(std::memchr(p, ';', std::size_t(n)));
    const qsizetype len = semi ? semi - p : n;
    if (m_fontOpen && len > 0) {
      QString none;
      const int cp = m_fontEntry.codePage > 0 ? m_fontEntry.codePage
                                              : codePageForCharset(m_fontEntry.charset, m_out.ansiCodePage());
      // Changing the page may push out a U+FFFD for a character the previous name left incomplete;
      // it goes to a throwaway string, not into this name.
      m_nameDecoder.setCodePage(cp, none);
      m_nameDecoder.decode(p, len, m_fontEntry.name);
    }
    if (!semi) break;
    commitFont();
    p = semi + 1;
    n -= len + 1;
  }
}

void Reader::commitFont() {
  // A semicolon, the next \f and a closing brace may all end the same entry; the first to come
  // stores it and the others return here.
  if (!m_fontOpen) return;
  m_fontOpen = false;
  m_fontEntry.name = m_fontEntry.name.trimmed();
  m_out.addFont(m_fontNumber, m_fontEntry);
}

// Only semicolons matter here, as the components come as control words. ";\red255\green0\blue0;"
// stores an invalid colour at index 0 and red at index 1, so \cf1 selects red and \cf0 the
// default.
void Reader::colorTableText(const char* p, qsizetype n) {
  for (qsizetype i = 0; i < n; ++i) {
    if (p[i] != ';') continue;
    m_out.addColor(m_colorSet ? QColor(m_red, m_green, m_blue) : QColor());
    m_red = m_green = m_blue = 0;
    m_colorSet = false;
  }
}

void Reader::finishPicture() {
  // Moves the picture out and leaves an empty one, so its data is freed on return.
  const Picture pict = std::exchange(m_pict, Picture());
  const QImage image = pict.decode();
  // A picture that can't be decoded is left out, and the text goes on without a gap.
  if (!image.isNull()) m_out.appendImage(state(), image, pict.shownSize(image));
}

}  // namespace

void readRtf(const QByteArray& bytes, QTextDocument* doc) {
  const bool undo = doc->isUndoRedoEnabled();
  // Keeps the load from being recorded as undo steps. Qt also clears the document's existing undo
  // history here, and switching it on again does not bring that back.
  doc->setUndoRedoEnabled(false);
  Reader(bytes, doc).run();
  doc->setUndoRedoEnabled(undo);
}

}  // namespace rtf::detail
