/*
 * Turns RTF bytes into the text, formatting and pictures of a QTextDocument in one forward pass.
 * run() splits the input into braces, control words and text spans. A stack of State, one per open
 * group, gives formatting its scope and tells where text goes: the page, a table, a picture or
 * nowhere. Page text gathers in m_run until its character properties change, and flushRun() then
 * inserts it. Fonts and colours are looked up when a run is inserted, so their tables must come
 * before the text that uses them. A paragraph break is held back until more content follows it.
 */
#include "runtime/rtf_reader.h"

#include "runtime/rtf_codepage.h"
#include "runtime/units.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace runtime::rtf::detail {
namespace {

// Deeper groups share the state of the deepest kept one; their braces are
// only counted.
constexpr std::size_t kMaxDepth = 4096;
// A text run is handed to the document when it grows past this many
// characters, so that no second copy of a long text builds up.
constexpr qsizetype kRunLimit = 1 << 16;
// Longer words are cut to this length for the lookup. Every name in the table is shorter, so a cut
// word matches nothing.
constexpr int kMaxWordLength = 32;
constexpr int kMaxTwips = 31680;  // 22 inches, the largest page RTF knows
// formatFor() searches the cache from front to back, so it has to stay small.
constexpr std::size_t kFormatCacheSize = 32;
// Bounds the memory that the sizes stated in a bitmap can make the reader allocate.
constexpr int kMaxPictureSide = 16384;

enum class Dest : std::uint8_t { Text, FontTable, ColorTable, Pict, Ignore };

// The defaults are the state that \plain restores. Equality decides whether text can join the
// current run, and it is also how formatFor() finds a cached format, so a new field takes part in
// both.
struct CharProps {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  bool hidden = false;
  std::int8_t vertical = 0;  // 1 superscript, -1 subscript
  std::int8_t caps = 0;      // 1 all capitals, 2 small capitals
  int halfPoints = 0;        // 0: the document's size
  int font = -1;             // -1: the \deff font
  int foreground = 0;        // colour table index, 0 automatic
  int background = 0;
  bool operator==(const CharProps&) const = default;
};

// The defaults are the state that \pard restores, and applyBlockFormat() leaves a block that is
// still default untouched for them.
struct ParaProps {
  std::int8_t align = 0;  // 0 left, 1 centre, 2 right, 3 justified
  int left = 0;           // twips
  int right = 0;
  int first = 0;
  int before = 0;
  int after = 0;
  bool operator==(const ParaProps&) const = default;
};

// Everything a group inherits from the one around it: copied at the opening brace and dropped at
// the closing one.
struct State {
  Dest dest = Dest::Text;
  CharProps chars;
  ParaProps para;
  int uc = 1;
};

// A codePage above 0 wins over charset when the bytes of this font are decoded.
struct FontEntry {
  QString name;
  int charset = -1;
  int codePage = 0;  // \cpg, 0 when not given
};

enum class Pict : std::uint8_t { Unknown, Png, Jpeg, Dib, Ddb };

// Gathers one \pict group: control words fill in the kind and sizes, pictText() and \bin add to
// data, and finishPicture() decodes it all once the group closes.
struct Picture {
  Pict kind = Pict::Unknown;
  // picw and pich count pixels and size a Ddb. goalw and goalh are twips, where 0 means the
  // decoded image's own size. The scales are percentages.
  int picw = 0, pich = 0, goalw = 0, goalh = 0, scalex = 100, scaley = 100;
  int bitsPixel = 1, widthBytes = 0;
  QByteArray data;
  int nibble = -1;  // a high half waiting for its low half
};

// What a control word does. Words with the same effect here share a value, as \sect, \page and
// \row do with \par.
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
  Fonttbl,
  F,
  Fcharset,
  Cpg,
  Colortbl,
  Red,
  Green,
  Blue,
  // destinations with special handling
  Skip,
  Pict,
  Upr,
  Ud,
  Shppict,
  TextDest,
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
  // paragraphs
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
  Char,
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

// Built once, on first use. The keys are views of string literals, so they stay valid as long as
// the program runs. emplace keeps the first entry for a name, so listing one twice does no harm.
const std::unordered_map<std::string_view, Keyword>& keywords() {
  static const std::unordered_map<std::string_view, Keyword> table = [] {
    std::unordered_map<std::string_view, Keyword> t;
    const std::pair<const char*, Kw> simple[] = {
        {"ansi", Kw::Ansi},
        {"mac", Kw::Mac},
        {"pc", Kw::Pc},
        {"pca", Kw::Pca},
        {"ansicpg", Kw::Ansicpg},
        {"deff", Kw::Deff},
        {"uc", Kw::Uc},
        {"u", Kw::U},
        {"fonttbl", Kw::Fonttbl},
        {"f", Kw::F},
        {"fcharset", Kw::Fcharset},
        {"cpg", Kw::Cpg},
        {"colortbl", Kw::Colortbl},
        {"red", Kw::Red},
        {"green", Kw::Green},
        {"blue", Kw::Blue},
        {"pict", Kw::Pict},
        {"upr", Kw::Upr},
        {"ud", Kw::Ud},
        {"shppict", Kw::Shppict},
        {"pntext", Kw::TextDest},
        {"listtext", Kw::TextDest},
        {"fldrslt", Kw::TextDest},
        {"field", Kw::TextDest},
        {"result", Kw::TextDest},
        {"shprslt", Kw::TextDest},
        {"object", Kw::TextDest},
        {"shp", Kw::TextDest},
        {"plain", Kw::Plain},
        {"b", Kw::B},
        {"i", Kw::I},
        {"ul", Kw::Ul},
        {"uld", Kw::Ul},
        {"uldb", Kw::Ul},
        {"ulw", Kw::Ul},
        {"ulwave", Kw::Ul},
        {"uldash", Kw::Ul},
        {"uldashd", Kw::Ul},
        {"uldashdd", Kw::Ul},
        {"ulth", Kw::Ul},
        {"ulhwave", Kw::Ul},
        {"ululdbwave", Kw::Ul},
        {"ulthd", Kw::Ul},
        {"ulthdash", Kw::Ul},
        {"ulldash", Kw::Ul},
        {"ulnone", Kw::Ulnone},
        {"strike", Kw::Strike},
        {"striked", Kw::Strike},
        {"fs", Kw::Fs},
        {"cf", Kw::Cf},
        {"cb", Kw::Cb},
        {"chcbpat", Kw::Cb},
        {"highlight", Kw::Highlight},
        {"v", Kw::V},
        {"super", Kw::Super},
        {"sub", Kw::Sub},
        {"nosupersub", Kw::NoSuperSub},
        {"up", Kw::Up},
        {"dn", Kw::Dn},
        {"caps", Kw::Caps},
        {"scaps", Kw::Scaps},
        {"pard", Kw::Pard},
        {"ql", Kw::Ql},
        {"qc", Kw::Qc},
        {"qr", Kw::Qr},
        {"qj", Kw::Qj},
        {"qd", Kw::Qj},
        {"li", Kw::Li},
        {"lin", Kw::Li},
        {"ri", Kw::Ri},
        {"rin", Kw::Ri},
        {"fi", Kw::Fi},
        {"sb", Kw::Sb},
        {"sa", Kw::Sa},
        {"par", Kw::Par},
        {"sect", Kw::Par},
        {"page", Kw::Par},
        {"row", Kw::Par},
        {"nestrow", Kw::Par},
        {"line", Kw::Line},
        {"tab", Kw::Tab},
        {"cell", Kw::Cell},
        {"nestcell", Kw::Cell},
        {"pngblip", Kw::Pngblip},
        {"jpegblip", Kw::Jpegblip},
        {"dibitmap", Kw::Dibitmap},
        {"wbitmap", Kw::Wbitmap},
        {"emfblip", Kw::OtherBlip},
        {"wmetafile", Kw::OtherBlip},
        {"macpict", Kw::OtherBlip},
        {"pmmetafile", Kw::OtherBlip},
        {"picw", Kw::Picw},
        {"pich", Kw::Pich},
        {"picwgoal", Kw::Picwgoal},
        {"pichgoal", Kw::Pichgoal},
        {"picscalex", Kw::Picscalex},
        {"picscaley", Kw::Picscaley},
        {"wbmbitspixel", Kw::Wbmbitspixel},
        {"wbmwidthbytes", Kw::Wbmwidthbytes},
        {"bin", Kw::Bin},
    };
    for (const auto& [name, kw] : simple) t.emplace(name, Keyword{kw});
    const std::pair<const char*, char16_t> chars[] = {
        {"emdash", 0x2014},  {"endash", 0x2013},    {"bullet", 0x2022},    {"lquote", 0x2018},
        {"rquote", 0x2019},  {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", 0x2003},
        {"enspace", 0x2002}, {"qmspace", 0x2005},   {"zwj", 0x200D},       {"zwnj", 0x200C},
        {"zwbo", 0x200B},    {"ltrmark", 0x200E},   {"rtlmark", 0x200F},
    };
    for (const auto& [name, ch] : chars) t.emplace(name, Keyword{Kw::Char, ch});
    // Destinations that hold no page text.
    const char* skipped[] = {
        "stylesheet",
        "info",
        "header",
        "headerl",
        "headerr",
        "headerf",
        "footer",
        "footerl",
        "footerr",
        "footerf",
        "footnote",
        "pn",
        "pnseclvl",
        "pntxta",
        "pntxtb",
        "listtable",
        "listoverridetable",
        "revtbl",
        "rsidtbl",
        "generator",
        "filetbl",
        "xmlnstbl",
        "fldinst",
        "nonshppict",
        "comment",
        "private",
        "template",
        "docvar",
        "ftnsep",
        "ftnsepc",
        "ftncn",
        "aftnsep",
        "aftnsepc",
        "aftncn",
        "annotation",
        "atnid",
        "atnauthor",
        "atndate",
        "atnicn",
        "atnref",
        "atntime",
        "atrfstart",
        "atrfend",
        "background",
        "do",
        "xe",
        "tc",
        "tcn",
        "txe",
        "userprops",
        "pgdsctbl",
        "themedata",
        "colorschememapping",
        "datastore",
        "latentstyles",
        "mmathPr",
        "bkmkstart",
        "bkmkend",
        "nonesttables",
        "picprop",
        "blipuid",
        "objclass",
        "objname",
        "objdata",
        "listpicture",
        "passwordhash",
        "author",
        "operator",
        "title",
        "subject",
        "keywords",
        "doccomm",
        "company",
        "creatim",
        "revtim",
        "printim",
        "buptim",
        "fchars",
        "lchars",
        "falt",
        "panose",
        "shpinst",
        "sp",
        "sn",
        "sv",
        "objalias",
        "objsect",
        "fontemb",
        "fontfile",
        "leveltext",
        "levelnumbers",
        "pgp",
        "oleclsid",
        "hlinkbase",
        "protusertbl",
        "htmltag",
        "mhtmltag",
        "xmlopen",
        "xmlclose",
        "xmlattrname",
        "xmlattrvalue",
        "factoidname",
        "formfield",
        "datafield",
        "ffdeftext",
        "fname",
        "wgrffmtfilter",
        "ebcstart",
        "ebcend",
        "category",
        "manager",
        "hlinkbase",
        "dptxbxtext",
        "shptxt",
        "nextfile",
        "password",
        "ftnalt",
    };
    for (const char* name : skipped) t.emplace(name, Keyword{Kw::Skip});
    return t;
  }();
  return table;
}

// Bytes that end a span of plain text.
constexpr std::array<bool, 256> kSpecial = [] {
  std::array<bool, 256> s{};
  for (int c = 0; c < 0x20; ++c) s[c] = true;
  // A tab is ordinary text and stays inside its span.
  s['\t'] = false;
  s['\\'] = s['{'] = s['}'] = true;
  return s;
}();

// Returns -1 for anything that is no hex digit; callers use that to reject an escape or to step
// over blanks in picture data.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Needs four readable bytes at p. Each goes through uchar because a signed char such as 0xFF would
// otherwise widen to a negative number and set the higher bits.
quint32 le32(const char* p) {
  return quint32(uchar(p[0])) | quint32(uchar(p[1])) << 8 | quint32(uchar(p[2])) << 16 |
         quint32(uchar(p[3])) << 24;
}

// A device-independent bitmap is a BMP file without its 14-byte file header.
QImage decodeDib(const QByteArray& dib) {
  if (dib.size() < 12) return {};
  const quint32 headerSize = le32(dib.constData());
  // The header has to fit in the data, since the fields below are read on the strength of
  // headerSize alone.
  if (headerSize < 12 || headerSize > quint32(dib.size())) return {};
  quint32 palette = 0;
  quint32 masks = 0;
  if (headerSize == 12) {  // the old core header, 3-byte palette entries
    const int bits = uchar(dib[10]) | uchar(dib[11]) << 8;
    // A 4-bit image has 16 colours, so 48 bytes of palette.
    if (bits <= 8) palette = (1u << bits) * 3;
  } else if (headerSize >= 40) {
    const int bits = uchar(dib[14]) | uchar(dib[15]) << 8;
    const quint32 compression = le32(dib.constData() + 16);
    const qint64 width = qint32(le32(dib.constData() + 4));
    // A negative height marks rows stored from the top down. Widening before abs() keeps the
    // smallest 32-bit value from overflowing.
    const qint64 height = std::abs(qint64(qint32(le32(dib.constData() + 8))));
    if (width <= 0 || height == 0 || width > kMaxPictureSide || height > kMaxPictureSide) return {};
    // Uncompressed rows must all be there; the decoder would invent them.
    const qint64 stride = (width * bits + 31) / 32 * 4;
    // Rows are padded to four bytes: 10 pixels of 24 bits are 240 bits, hence 8 words or 32 bytes.
    // Compressed rows may be shorter, so their length is not tested.
    if ((compression == 0 || compression == 3) && stride * height > dib.size()) return {};
    quint32 used = le32(dib.constData() + 32);
    // A count of zero stands for the full palette of that depth, 256 entries at 8 bits.
    if (used == 0 && bits <= 8) used = 1u << bits;
    palette = std::min<quint32>(used, 256) * 4;
    // After a 40-byte header the colour masks follow as separate words, three or four of them;
    // longer headers contain them, so nothing is added.
    if (headerSize == 40 && compression == 3) masks = 12;
    if (headerSize == 40 && compression == 6) masks = 16;
  }
  // Where the pixels begin in the rebuilt file. An 8-bit image with a 40-byte header and a full
  // palette gives 14 + 40 + 0 + 1024 = 1078.
  const quint32 offset = 14 + headerSize + masks + palette;
  QByteArray file;
  file.reserve(dib.size() + 14);
  const quint32 total = quint32(dib.size()) + 14;
  // The BMP file header: its mark, the file size, four reserved bytes and the pixel offset, both
  // numbers with the low byte first.
  const char header[14] = {
      'B', 'M', char(total), char(total >> 8), char(total >> 16), char(total >> 24),  0,
      0,   0,   0,           char(offset),     char(offset >> 8), char(offset >> 16), char(offset >> 24)};
  file.append(header, 14);
  file.append(dib);
  return QImage::fromData(file, "BMP");
}

// A device-dependent bitmap is bare rows of pixels, top row first.
QImage decodeDdb(const Picture& pict) {
  const int w = pict.picw, h = pict.pich, stride = pict.widthBytes;
  if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide || stride <= 0) return {};
  // Guarantees that the row copies below stay inside the data; the product is taken in 64 bits so
  // that it cannot wrap.
  if (qint64(stride) * h > pict.data.size()) return {};
  QImage::Format format;
  switch (pict.bitsPixel) {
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
  // A row's pixels must fit in its stated width: 10 pixels of 24 bits need at least 30 bytes.
  if (qint64(w) * pict.bitsPixel > qint64(stride) * 8) return {};
  QImage image(w, h, format);
  if (image.isNull()) return {};
  // A mono image needs a colour table; here a 0 bit is black and a 1 bit white.
  if (format == QImage::Format_Mono) image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  // QImage pads its rows to four bytes, while the data has its own padding. Ten mono pixels may
  // take 2 bytes there and 4 here, and copying the smaller count stays within both rows.
  const int rowBytes = std::min<int>(stride, int(image.bytesPerLine()));
  for (int y = 0; y < h; ++y) {
    std::memcpy(image.scanLine(y), pict.data.constData() + qint64(y) * stride, rowBytes);
  }
  return image;
}

// Reads one document, once. The bytes are borrowed, not copied, so they must outlive the reader.
class Reader {
 public:
  Reader(const QByteArray& bytes, QTextDocument* doc)
      : m_pos(bytes.constData()), m_end(bytes.constData() + bytes.size()), m_doc(doc), m_cursor(doc) {
    m_stack.reserve(64);
    // The outermost state is never popped, so state() is valid at any time, even with text outside
    // all braces or too many closing ones.
    m_stack.emplace_back();
  }

  void run();

 private:
  // Opening or closing a group can invalidate the returned reference, so fetch it again after
  // pushGroup(), popGroup() or skipGroup().
  State& state() { return m_stack.back(); }

  void pushGroup();
  void popGroup();
  void skipGroup();
  void controlWord();
  void controlSymbol(char c);
  void keyword(std::string_view word, bool hasParam, int param);
  void destination(const Keyword& kw);
  void textSpan();
  void skipBinary(qint64 count, bool keep);

  // Text sinks.
  void appendBytes(const char* p, qsizetype n);
  void appendChar(char16_t c);
  void appendUnicode(int value);
  void beginAppend();
  void flushRun();
  void endOfParagraph();
  void finishDocument();
  void applyBlockFormat(const ParaProps& para);
  void syncCodePage();
  const QTextCharFormat& formatFor(const CharProps& props);

  void fontTableText(const char* p, qsizetype n);
  void commitFont();
  void colorTableText(const char* p, qsizetype n);
  void pictText(const char* p, qsizetype n);
  void finishPicture();

  // Moves forward only and never passes m_end; code that reads ahead checks the distance first.
  const char* m_pos;
  const char* m_end;
  QTextDocument* m_doc;
  QTextCursor m_cursor;

  std::vector<State> m_stack;
  std::size_t m_overflow = 0;  // groups opened beyond kMaxDepth
  int m_skipUnits = 0;         // \u fallback still to skip
  bool m_starred = false;      // the next control word follows \*
  bool m_groupStart = false;   // nothing but \* since the last {

  // Used for text whose font is not in the table, and handed to codePageForCharset() as its
  // fallback argument.
  int m_ansiCodePage = 1252;
  int m_defaultFont = 0;
  QHash<int, FontEntry> m_fonts;
  int m_fontNumber = -1;  // the entry of the font table being read
  FontEntry m_fontEntry;
  bool m_fontOpen = false;
  // Kept apart from m_decoder so that reading font names does not disturb the decoding of page
  // text.
  ByteDecoder m_nameDecoder;

  std::vector<QColor> m_colors;
  int m_red = 0, m_green = 0, m_blue = 0;
  // Tells a black entry, whose three components are given as 0, from an empty one, which means the
  // automatic colour.
  bool m_colorSet = false;

  Picture m_pict;
  int m_pictCount = 0;

  // The run being gathered and the properties it was gathered under.
  QString m_run;
  CharProps m_runProps;
  ByteDecoder m_decoder;
  // The start value is one that no \f can produce, because controlWord() limits numbers to plus or
  // minus INT32_MAX. The first text therefore always selects a code page.
  int m_decoderFont = INT32_MIN;
  // m_fontGeneration grows whenever a font or a default changes; a decoder set up under an older
  // number is chosen afresh by syncCodePage().
  int m_fontGeneration = 0, m_decoderGeneration = -1;
  char16_t m_highSurrogate = 0;

  bool m_pendingPar = false;  // a \par whose new block is not inserted yet
  bool m_blockHasText = false;
  bool m_blockIsDefault = true;
  ParaProps m_textPara;  // the paragraph properties of the last text

  std::vector<std::pair<CharProps, QTextCharFormat>> m_formats;
  // The properties m_blockFormat was built from, so that like paragraphs in a row reuse it.
  ParaProps m_blockProps;
  QTextBlockFormat m_blockFormat;
};

void Reader::run() {
  // Groups all insertions into one edit, so the document does not react to each run separately.
  m_cursor.beginEditBlock();
  while (m_pos < m_end) {
    const char c = *m_pos;
    switch (c) {
      case '{':
        ++m_pos;
        m_skipUnits = 0;
        pushGroup();
        break;
      case '}':
        ++m_pos;
        m_skipUnits = 0;
        popGroup();
        break;
      case '\\':
        ++m_pos;
        controlWord();
        break;
      default:
        if (kSpecial[uchar(c)]) {
          ++m_pos;  // line breaks and other control bytes are not text
        } else {
          textSpan();
        }
    }
  }
  finishDocument();
  m_cursor.endEditBlock();
}

void Reader::pushGroup() {
  m_starred = false;
  m_groupStart = true;
  // Past the limit only the count grows. The matching closing braces then lower it and leave the
  // stack alone, so the outer groups still pair up correctly.
  if (m_stack.size() >= kMaxDepth || m_overflow > 0) {
    ++m_overflow;
    return;
  }
  // The new group starts with all properties of its parent. push_back() may be given an element of
  // the same vector, even when it has to reallocate.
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
  // Covers an entry that lacks its closing semicolon. After a semicolon the entry is closed
  // already and the call does nothing.
  if (closed == Dest::FontTable) commitFont();
  // Groups nested in a picture inherit its destination, so only the close that leaves Pict
  // finishes it. The state is popped first, so the picture is placed under the properties of the
  // text around it.
  if (closed == Dest::Pict && state().dest != Dest::Pict) finishPicture();
}

// Consumes the rest of the current group, nested groups and \bin data
// included, without looking at its words.
void Reader::skipGroup() {
  m_starred = false;
  // The group's own opening brace has been read already, hence 1. The loop leaves m_pos just
  // behind the matching closing brace, so popGroup() is not called for it.
  qint64 depth = 1;
  while (m_pos < m_end) {
    const char c = *m_pos++;
    if (c == '{') {
      ++depth;
    } else if (c == '}') {
      if (--depth == 0) break;
    } else if (c == '\\' && m_pos < m_end) {
      if (!isLetter(*m_pos)) {
        ++m_pos;  // \{ \} \\ and the other symbols
        continue;
      }
      const char* word = m_pos;
      while (m_pos < m_end && isLetter(*m_pos)) ++m_pos;
      // Binary data may contain bytes that look like braces or backslashes, so it is jumped over
      // by its count.
      if (m_pos - word == 3 && std::memcmp(word, "bin", 3) == 0) {
        qint64 count = 0;
        while (m_pos < m_end && isDigit(*m_pos)) {
          count = std::min<qint64>(count * 10 + (*m_pos++ - '0'), INT32_MAX);
        }
        if (m_pos < m_end && *m_pos == ' ') ++m_pos;
        m_pos += std::min<qint64>(count, m_end - m_pos);
      }
    }
  }
  // The group's state was pushed at its brace; drop it.
  if (m_overflow > 0) {
    --m_overflow;
  } else if (m_stack.size() > 1) {
    m_stack.pop_back();
  }
}

void Reader::controlWord() {
  if (m_pos >= m_end) return;  // a lone backslash at the end
  if (!isLetter(*m_pos)) {
    controlSymbol(*m_pos++);
    return;
  }
  const char* start = m_pos;
  while (m_pos < m_end && isLetter(*m_pos)) ++m_pos;
  const std::string_view word(start, std::min<std::size_t>(m_pos - start, kMaxWordLength));
  bool negative = false;
  // The minus sign belongs to the word only when a digit follows. In \par-x the text goes on with
  // the hyphen.
  if (m_pos + 1 < m_end && *m_pos == '-' && isDigit(m_pos[1])) {
    negative = true;
    ++m_pos;
  }
  bool hasParam = false;
  qint64 value = 0;
  while (m_pos < m_end && isDigit(*m_pos)) {
    hasParam = true;
    // Capping at each digit keeps a very long number from overflowing, and the negated cap still
    // fits an int.
    value = std::min<qint64>(value * 10 + (*m_pos++ - '0'), INT32_MAX);
  }
  // One space ends the word and is part of it; a second one is text.
  if (m_pos < m_end && *m_pos == ' ') ++m_pos;
  const int param = int(negative ? -value : value);
  if (word == "bin") {
    // Binary data is one fallback unit and is skipped by its count either way.
    const bool keep = m_skipUnits == 0 && state().dest == Dest::Pict;
    if (m_skipUnits > 0) --m_skipUnits;
    skipBinary(hasParam ? param : 0, keep);
    return;
  }
  // A whole control word, number and space included, counts as one fallback unit and has no
  // effect.
  if (m_skipUnits > 0) {
    --m_skipUnits;
    return;
  }
  keyword(word, hasParam, param);
}

void Reader::skipBinary(qint64 count, bool keep) {
  // A negative count skips nothing, and one larger than the remaining input stops at its end.
  count = std::clamp<qint64>(count, 0, m_end - m_pos);
  if (keep) m_pict.data.append(m_pos, count);
  m_pos += count;
}

void Reader::controlSymbol(char c) {
  if (c == '\'') {
    int byte = -1;
    // An escaped byte such as \'e9 gives 14 * 16 + 9 = 233. Both digits are checked before m_pos
    // moves, so a broken escape consumes neither.
    if (m_end - m_pos >= 2) {
      const int hi = hexValue(m_pos[0]), lo = hexValue(m_pos[1]);
      if (hi >= 0 && lo >= 0) {
        byte = hi * 16 + lo;
        m_pos += 2;
      }
    }
    if (byte < 0) return;                     // a broken escape; what follows is read as text
    if (byte < 0x20 && byte != '\t') return;  // control bytes are no text, as in a span
    if (m_skipUnits > 0) {
      --m_skipUnits;
      return;
    }
    const char b = char(byte);
    // Passed on as a raw byte, so the code page treats it like a byte that stands unescaped in the
    // text.
    switch (state().dest) {
      case Dest::Text:
        appendBytes(&b, 1);
        break;
      case Dest::FontTable:
        fontTableText(&b, 1);
        break;
      default:
        break;
    }
    return;
  }
  if (m_skipUnits > 0) {
    --m_skipUnits;
    return;
  }
  // Once another symbol has come, a skipped destination's word is no longer the first in its group
  // and keyword() ignores it.
  if (c != '*') m_groupStart = false;
  switch (c) {
    case '*':
      m_starred = true;
      return;  // keeps m_groupStart
    case '\\':
    case '{':
    case '}': {
      switch (state().dest) {
        case Dest::Text:
          appendBytes(&c, 1);
          break;
        case Dest::FontTable:
          fontTableText(&c, 1);
          break;
        default:
          break;
      }
      return;
    }
    // A backslash in front of a line break means the same as \par, although a bare line break
    // means nothing.
    case '\r':
    case '\n':
      endOfParagraph();
      return;
    case '\t':
      appendChar(u'\t');
      return;
    // The three characters are a no-break space, a soft hyphen and a non-breaking hyphen.
    case '~':
      appendChar(0x00A0);
      return;
    case '-':
      appendChar(0x00AD);
      return;
    case '_':
      appendChar(0x2011);
      return;
    default:
      return;  // \: \| and unknown symbols
  }
}

void Reader::keyword(std::string_view word, bool hasParam, int param) {
  const auto& table = keywords();
  const auto it = table.find(word);
  // Both flags are taken and cleared up front, before any return, so they describe this word alone
  // and cannot carry over to a later one.
  const bool starred = std::exchange(m_starred, false);
  const bool groupStart = std::exchange(m_groupStart, false);
  if (it == table.end()) {
    if (starred) skipGroup();  // an optional destination this reader does not know
    // Without \* an unknown word is dropped by itself, and the text of its group is still read.
    return;
  }
  const Keyword& kw = it->second;
  // A starred group is read only if it can lead to page content; for any other word the whole
  // group goes, even when the word is known.
  if (starred && kw.kw != Kw::Ud && kw.kw != Kw::Shppict && kw.kw != Kw::TextDest && kw.kw != Kw::Pict) {
    skipGroup();
    return;
  }
  State& s = state();
  CharProps& ch = s.chars;
  ParaProps& pa = s.para;
  // A switch without a number turns on, as does any number but 0: \b and \b1 start bold, \b0 ends
  // it.
  const bool on = !hasParam || param != 0;
  const int twips = std::clamp(param, -kMaxTwips, kMaxTwips);
  switch (kw.kw) {
    case Kw::Ansi:
      m_ansiCodePage = 1252;
      ++m_fontGeneration;
      break;
    case Kw::Mac:
      m_ansiCodePage = 10000;
      ++m_fontGeneration;
      break;
    case Kw::Pc:
      m_ansiCodePage = 437;
      ++m_fontGeneration;
      break;
    case Kw::Pca:
      m_ansiCodePage = 850;
      ++m_fontGeneration;
      break;
    case Kw::Ansicpg:
      // A missing or zero number keeps the code page that was set before.
      if (hasParam && param > 0) m_ansiCodePage = param;
      ++m_fontGeneration;
      break;
    case Kw::Deff:
      m_defaultFont = param;
      ++m_fontGeneration;
      break;
    case Kw::Uc:
      s.uc = std::clamp(param, 0, 16);
      break;
    case Kw::U: {
      if (s.dest == Dest::Text) {
        appendUnicode(param);
      } else if (s.dest == Dest::FontTable && m_fontOpen && param > 0) {
        m_fontEntry.name += QChar(char16_t(param));
      }
      m_skipUnits = s.uc;
      break;
    }
    // Just the Skip words have to stand first in the group; the others here act wherever they
    // come.
    case Kw::Fonttbl:
    case Kw::Colortbl:
    case Kw::Pict:
    case Kw::Upr:
    case Kw::Ud:
    case Kw::Skip:
      // A destination word only opens a destination as the group's first
      // word; elsewhere it is a stray word.
      if (groupStart || kw.kw != Kw::Skip) destination(kw);
      break;
    // Nothing changes: the group keeps the destination it inherited, so its content is read as
    // part of the text around it.
    case Kw::Shppict:
    case Kw::TextDest:
      break;
    case Kw::F:
      // Inside the font table \f opens a new entry, after storing one that is still open;
      // elsewhere it selects a font for the text.
      if (s.dest == Dest::FontTable) {
        commitFont();
        m_fontNumber = param;
        m_fontEntry = FontEntry();
        m_fontOpen = true;
      } else {
        ch.font = param;
      }
      break;
    case Kw::Fcharset:
      if (s.dest == Dest::FontTable) m_fontEntry.charset = param;
      break;
    case Kw::Cpg:
      if (s.dest == Dest::FontTable) m_fontEntry.codePage = param;
      break;
    case Kw::Red:
      m_red = std::clamp(param, 0, 255);
      m_colorSet = true;
      break;
    case Kw::Green:
      m_green = std::clamp(param, 0, 255);
      m_colorSet = true;
      break;
    case Kw::Blue:
      m_blue = std::clamp(param, 0, 255);
      m_colorSet = true;
      break;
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
      // The number counts half points, so the default of 24 is 12 points; 0 leaves the size to the
      // document.
      ch.halfPoints = std::clamp(hasParam ? param : 24, 0, 3276);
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
      ch.vertical = 1;
      break;
    case Kw::Sub:
      ch.vertical = -1;
      break;
    case Kw::NoSuperSub:
      ch.vertical = 0;
      break;
    case Kw::Up:
      ch.vertical = param > 0 || !hasParam ? 1 : 0;
      break;
    case Kw::Dn:
      ch.vertical = param > 0 || !hasParam ? -1 : 0;
      break;
    case Kw::Caps:
      ch.caps = on ? 1 : 0;
      break;
    case Kw::Scaps:
      ch.caps = on ? 2 : 0;
      break;
    case Kw::Pard:
      pa = ParaProps();
      break;
    case Kw::Ql:
      pa.align = 0;
      break;
    case Kw::Qc:
      pa.align = 1;
      break;
    case Kw::Qr:
      pa.align = 2;
      break;
    case Kw::Qj:
      pa.align = 3;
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
      // Spacing cannot go below zero, whereas the indents above may, as a hanging first line
      // needs.
      pa.before = std::max(twips, 0);
      break;
    case Kw::Sa:
      pa.after = std::max(twips, 0);
      break;
    case Kw::Par:
      endOfParagraph();
      break;
    case Kw::Line:
      // Breaks the line within the same block, so the paragraph and its format go on.
      appendChar(QChar::LineSeparator);
      break;
    // Tables are flattened: each cell ends in a tab, and \row ends the paragraph.
    case Kw::Tab:
    case Kw::Cell:
      appendChar(u'\t');
      break;
    case Kw::Char:
      appendChar(kw.ch);
      break;
    case Kw::Pngblip:
      m_pict.kind = Pict::Png;
      break;
    case Kw::Jpegblip:
      m_pict.kind = Pict::Jpeg;
      break;
    case Kw::Dibitmap:
      m_pict.kind = Pict::Dib;
      break;
    case Kw::Wbitmap:
      m_pict.kind = Pict::Ddb;
      break;
    case Kw::OtherBlip:
      m_pict.kind = Pict::Unknown;
      break;
    case Kw::Picw:
      m_pict.picw = std::clamp(param, 0, 1 << 20);
      break;
    case Kw::Pich:
      m_pict.pich = std::clamp(param, 0, 1 << 20);
      break;
    case Kw::Picwgoal:
      m_pict.goalw = std::clamp(param, 0, 1 << 24);
      break;
    case Kw::Pichgoal:
      m_pict.goalh = std::clamp(param, 0, 1 << 24);
      break;
    case Kw::Picscalex:
      m_pict.scalex = std::clamp(param, 1, 10000);
      break;
    case Kw::Picscaley:
      m_pict.scaley = std::clamp(param, 1, 10000);
      break;
    case Kw::Wbmbitspixel:
      // Stored unchecked, because decodeDdb() refuses every depth it has no format for.
      m_pict.bitsPixel = param;
      break;
    case Kw::Wbmwidthbytes:
      m_pict.widthBytes = std::clamp(param, 0, 1 << 20);
      break;
    case Kw::Bin:
      break;  // handled by controlWord
  }
}

void Reader::destination(const Keyword& kw) {
  // Beyond the depth limit a group has no state of its own to change.
  if (m_overflow > 0 && kw.kw != Kw::Ud) {
    skipGroup();
    return;
  }
  State& s = state();
  switch (kw.kw) {
    case Kw::Fonttbl:
      s.dest = Dest::FontTable;
      // Text in front of the first \f belongs to no entry and is dropped.
      m_fontOpen = false;
      break;
    case Kw::Colortbl:
      s.dest = Dest::ColorTable;
      // A later colour table replaces the earlier one instead of adding to it.
      m_colors.clear();
      m_red = m_green = m_blue = 0;
      m_colorSet = false;
      break;
    case Kw::Pict:
      // A picture counts only in page text; inside a table, an ignored group or another picture it
      // is skipped whole.
      if (s.dest != Dest::Text) {
        skipGroup();
        return;
      }
      flushRun();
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
  const char* start = m_pos;
  while (m_pos < m_end && !kSpecial[uchar(*m_pos)]) ++m_pos;
  const char* p = start;
  qsizetype n = m_pos - start;
  if (m_skipUnits > 0) {
    const qsizetype skipped = std::min<qsizetype>(n, m_skipUnits);
    m_skipUnits -= int(skipped);
    p += skipped;
    n -= skipped;
    if (n == 0) return;
  }
  switch (state().dest) {
    case Dest::Text:
      appendBytes(p, n);
      break;
    case Dest::FontTable:
      fontTableText(p, n);
      break;
    case Dest::ColorTable:
      colorTableText(p, n);
      break;
    case Dest::Pict:
      pictText(p, n);
      break;
    case Dest::Ignore:
      break;
  }
}

void Reader::syncCodePage() {
  const int font = state().chars.font;
  // Called for each piece of text, so it returns at once unless the font, the table or a default
  // has changed.
  if (font == m_decoderFont && m_decoderGeneration == m_fontGeneration) return;
  m_decoderFont = font;
  m_decoderGeneration = m_fontGeneration;
  int codePage = m_ansiCodePage;
  // A negative number means that no \f has been given, so the \deff font applies.
  const auto it = m_fonts.constFind(font < 0 ? m_defaultFont : font);
  if (it != m_fonts.cend()) {
    codePage = it->codePage > 0 ? it->codePage : codePageForCharset(it->charset, m_ansiCodePage);
  }
  m_decoder.setCodePage(codePage, m_run);
}

// Starts the block a pending \par asked for and makes the run match the
// current character properties.
void Reader::beginAppend() {
  if (m_pendingPar) {
    flushRun();
    // The block starts out with a plain format; applyBlockFormat() sets the real one when the
    // paragraph ends.
    m_cursor.insertBlock(QTextBlockFormat(), formatFor(m_runProps));
    m_pendingPar = false;
    m_blockHasText = false;
    m_blockIsDefault = true;
  }
  const State& s = state();
  // The old run has to be inserted before m_runProps changes, because flushRun() formats it with
  // that field.
  if (!(s.chars == m_runProps)) {
    if (!m_run.isEmpty() || m_highSurrogate) flushRun();
    m_runProps = s.chars;
  }
  // Remembered for a last paragraph without \par, which finishDocument() formats after the closing
  // braces have dropped the state.
  m_textPara = s.para;
  m_blockHasText = true;
  // A first half still waiting here has lost its partner. appendUnicode() takes its own out
  // beforehand, so a proper pair is not broken up.
  if (m_highSurrogate) {
    m_run += QChar(QChar::ReplacementCharacter);
    m_highSurrogate = 0;
  }
}

void Reader::appendBytes(const char* p, qsizetype n) {
  if (state().chars.hidden) return;
  // Goes before syncCodePage(), so that text of the previous format is flushed before the decoder
  // changes for a new font.
  beginAppend();
  syncCodePage();
  m_decoder.decode(p, n, m_run);
  if (m_run.size() > kRunLimit && !m_decoder.pending()) flushRun();
}

void Reader::appendChar(char16_t c) {
  // Tests the destination itself, since keyword() and controlSymbol() call it for any group; the
  // callers of appendBytes() and appendUnicode() have tested it already.
  if (state().dest != Dest::Text || state().chars.hidden) return;
  beginAppend();
  // The decoder is finished first, so that anything it still adds to the run stands before the new
  // character.
  m_decoder.finish(m_run);
  m_run += QChar(c);
}

void Reader::appendUnicode(int value) {
  if (state().chars.hidden) return;
  if (value < 0) value += 0x10000;  // \u is a signed 16-bit number
  // Qt uses the object replacement character to mark inline pictures in a document, so one found
  // in the text must not get in as it is.
  if (value < 0 || value > 0x10FFFF || value == QChar::ObjectReplacementCharacter) {
    value = QChar::ReplacementCharacter;
  }
  // Qt treats this character as the end of a block, so it takes the same path as \par.
  if (value == QChar::ParagraphSeparator) {
    endOfParagraph();
    return;
  }
  if (value < 0x20 && value != '\t') return;  // control characters would break blocks
  const char16_t pendingHigh = m_highSurrogate;
  m_highSurrogate = 0;
  beginAppend();
  m_decoder.finish(m_run);
  if (QChar::isHighSurrogate(char32_t(value))) {
    if (pendingHigh) m_run += QChar(QChar::ReplacementCharacter);
    // Held back from the run until the next character shows whether the pair is complete. 0xD83D
    // followed by 0xDE00 gives U+1F600; a half without its partner becomes U+FFFD.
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
    // A value beyond 16 bits does not fit one QChar and is split into its two halves.
    if (value > 0xFFFF) {
      m_run += QChar(QChar::highSurrogate(char32_t(value)));
      m_run += QChar(QChar::lowSurrogate(char32_t(value)));
    } else {
      m_run += QChar(char16_t(value));
    }
  }
}

void Reader::flushRun() {
  if (m_highSurrogate) {
    m_run += QChar(QChar::ReplacementCharacter);
    m_highSurrogate = 0;
  }
  if (m_run.isEmpty()) return;
  // Inserting moves the cursor behind the new text, so runs, pictures and blocks follow each other
  // in reading order.
  m_cursor.insertText(m_run, formatFor(m_runProps));
  m_run.clear();
}

const QTextCharFormat& Reader::formatFor(const CharProps& p) {
  // Documents switch back and forth between a handful of formats; building
  // a QTextCharFormat each time would cost more than inserting the run.
  for (const auto& [props, format] : m_formats) {
    if (props == p) return format;
  }
  // The oldest entry goes first, however often it is used. The returned reference points into this
  // vector and holds only until the next call or until a table change clears it.
  if (m_formats.size() >= kFormatCacheSize) m_formats.erase(m_formats.begin());
  // Only properties that differ from the defaults are set, so the document's own font and colours
  // show through everywhere else.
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
    // Index 0, an index beyond the table and an empty entry all give an invalid colour, which
    // leaves the property unset.
    return index > 0 && index < int(m_colors.size()) ? m_colors[index] : QColor();
  };
  if (const QColor c = color(p.foreground); c.isValid()) f.setForeground(c);
  if (const QColor c = color(p.background); c.isValid()) f.setBackground(c);
  m_formats.emplace_back(p, f);
  return m_formats.back().second;
}

void Reader::applyBlockFormat(const ParaProps& para) {
  // A fresh block has the default format already, so plain paragraphs cost nothing here.
  if (para == ParaProps() && m_blockIsDefault) return;
  // The empty test covers the first use, when nothing has been built yet.
  if (!(para == m_blockProps) || m_blockFormat.isEmpty()) {
    QTextBlockFormat f;
    static constexpr Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight,
                                               Qt::AlignJustify};
    if (para.align != 0) f.setAlignment(kAlign[para.align]);
    const double perPixel = kTwipsPerPixel;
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

void Reader::endOfParagraph() {
  if (state().dest != Dest::Text) return;
  // With two \par in a row, the second inserts the block that the first one only announced, and
  // that block stays empty.
  if (m_pendingPar) beginAppend();  // the paragraph before this one was empty
  flushRun();
  // What the decoder still owes belongs to this paragraph, so it is collected and flushed before
  // the break.
  m_decoder.finish(m_run);
  flushRun();
  // A paragraph takes the properties in force at its \par, even when they were set after its text.
  applyBlockFormat(state().para);
  // The next block is inserted only when something follows, so a document that ends in \par gets
  // no empty paragraph at its end.
  m_pendingPar = true;
}

void Reader::finishDocument() {
  // Input that breaks off inside a picture still gets a try with the data read so far.
  if (m_stack.back().dest == Dest::Pict) finishPicture();
  m_decoder.finish(m_run);
  flushRun();
  // The properties at the last \par already apply; the last paragraph
  // without one takes those of its text, since the closing braces of the
  // document have restored the outer state by now.
  if (!m_pendingPar && m_blockHasText) applyBlockFormat(m_textPara);
}

void Reader::fontTableText(const char* p, qsizetype n) {
  while (n > 0) {
    const char* semi = static_cast<const char*>(std::memchr(p, ';', std::size_t(n)));
    const qsizetype len = semi ? semi - p : n;
    // Text is kept only while an entry is open. After the semicolon in Arial; further text is
    // dropped until the next \f.
    if (m_fontOpen && len > 0) {
      QString none;
      const int cp = m_fontEntry.codePage > 0 ? m_fontEntry.codePage
                                              : codePageForCharset(m_fontEntry.charset, m_ansiCodePage);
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
  if (!m_fontOpen) return;
  m_fontOpen = false;
  m_fontEntry.name = m_fontEntry.name.trimmed();
  // A font number that is defined again replaces the earlier entry.
  m_fonts.insert(m_fontNumber, m_fontEntry);
  ++m_fontGeneration;
  // Cached formats may carry the family name of the replaced font.
  m_formats.clear();
}

void Reader::colorTableText(const char* p, qsizetype n) {
  for (qsizetype i = 0; i < n; ++i) {
    if (p[i] != ';') continue;
    // Each semicolon closes one entry. In ;\red255\green0\blue0; the first adds the automatic
    // colour as index 0 and the second adds red as index 1, which \cf1 then selects.
    m_colors.push_back(m_colorSet ? QColor(m_red, m_green, m_blue) : QColor());
    m_red = m_green = m_blue = 0;
    m_colorSet = false;
    m_formats.clear();
  }
}

void Reader::pictText(const char* p, qsizetype n) {
  QByteArray& data = m_pict.data;
  // Two hex digits make one byte. The extra room saves a reallocation for each short line of a
  // picture.
  if (data.capacity() - data.size() < n / 2 + 1) data.reserve(data.size() + n / 2 + 1024);
  int nibble = m_pict.nibble;
  for (qsizetype i = 0; i < n; ++i) {
    const int v = hexValue(p[i]);
    if (v < 0) continue;
    if (nibble < 0) {
      nibble = v;
    } else {
      data.append(char(nibble << 4 | v));
      nibble = -1;
    }
  }
  // A line break ends a span and can fall between two digits, so an unpaired half is kept for the
  // next call: a 4, then a D, still make 0x4D.
  m_pict.nibble = nibble;
}

void Reader::finishPicture() {
  Picture pict = std::move(m_pict);
  m_pict = Picture();
  QImage image;
  switch (pict.kind) {
    case Pict::Png:
    case Pict::Jpeg:
      // Qt recognises the format from the data itself, so it does not matter which of the two
      // words was given.
      image = QImage::fromData(pict.data);
      break;
    case Pict::Dib:
      image = decodeDib(pict.data);
      break;
    case Pict::Ddb:
      image = decodeDdb(pict);
      break;
    case Pict::Unknown:
      break;  // metafiles have no decoder here
  }
  // A picture that cannot be decoded or is hidden leaves the document and a pending \par as they
  // were.
  if (image.isNull() || state().chars.hidden) return;
  const double perPixel = kTwipsPerPixel;
  // The goal size in twips comes first, otherwise the image's width in pixels. An image 200 wide
  // without a goal, at a scale of 50, is shown 100 wide.
  const double width = (pict.goalw > 0 ? pict.goalw / perPixel : image.width()) * pict.scalex / 100;
  const double height = (pict.goalh > 0 ? pict.goalh / perPixel : image.height()) * pict.scaley / 100;
  // The document finds the image by this name, so the counter gives each picture a name of its
  // own.
  const QUrl name(QStringLiteral("rtf-picture-%1.png").arg(++m_pictCount));
  m_doc->addResource(QTextDocument::ImageResource, name, image);
  QTextImageFormat format;
  format.setName(name.toString());
  format.setWidth(std::clamp(width, 1.0, 32767.0));
  format.setHeight(std::clamp(height, 1.0, 32767.0));
  // Starts a pending paragraph first, then inserts the text gathered so far, so the picture lands
  // behind both.
  beginAppend();
  flushRun();
  m_cursor.insertImage(format);
}

}  // namespace

// Inserts at the start of doc and does not clear what is already there; that is up to the caller.
void readRtf(const QByteArray& bytes, QTextDocument* doc) {
  const bool undo = doc->isUndoRedoEnabled();
  // Without this the whole text would also be recorded as undo steps. Switching it off drops the
  // steps recorded so far, and the earlier setting returns afterwards.
  doc->setUndoRedoEnabled(false);
  Reader(bytes, doc).run();
  doc->setUndoRedoEnabled(undo);
}

}  // namespace runtime::rtf::detail
