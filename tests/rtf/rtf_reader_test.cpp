/*
 * Checks what rtf::read makes of well-formed RTF: code pages, Unicode fallbacks, fonts,
 * paragraphs, skipped destinations and pictures. Each table row holds RTF bytes, the expected text
 * and a few expected formats written in the notation of the rtf_test describe functions. The
 * parameterised test reads a row into a document with a fixed default font and compares those
 * strings. Two plain tests cover recognising RTF and refusing other input.
 */
#include "rtf/rtf.h"

#include "rtf/rtf_support.h"
#include "support/printers.h"

#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using rtf_test::formatAt;

struct ReadCase {
  const char* name;
  QByteArray rtf;
  QString text;  // blocks joined by '\n'
  // Selected formats: character position → described format, or, with a
  // negative position -(n+1), block n → described block format.
  std::vector<std::pair<int, QString>> formats = {};
};

// Makes googletest print the row's name as the parameter instead of its raw contents.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// `extra` is glued to the blip word, so it must begin with a backslash. The newline ends the last
// control word; without it the first hex digits could be taken as that word's number, as in
// \dibitmap0 followed by 28.
QByteArray hexPicture(const char* blip, const QByteArray& data, const QByteArray& extra = {}) {
  return "{\\pict\\" + QByteArray(blip) + extra + "\n" + data.toHex() + "}";
}

// A 24-bit DIB of the 3x2 test picture, rows bottom up (or top down, with
// a negative height).
QByteArray dibBytes(bool topDown = false) {
  const QImage image = rtf_test::testImage();
  // Header fields that are not set below stay zero.
  QByteArray dib(40, '\0');
  auto put32 = [&](int at, quint32 v) {
    // Little endian, lowest byte first: 40 is stored as 28 00 00 00.
    for (int i = 0; i < 4; ++i) dib[at + i] = char(v >> (8 * i));
  };
  put32(0, 40);
  put32(4, 3);
  // A negative height marks rows stored top down; the cast keeps its two's complement bits, so -2
  // is stored as fe ff ff ff.
  put32(8, topDown ? quint32(-2) : 2);
  dib[12] = 1;   // planes
  dib[14] = 24;  // bits per pixel
  for (int row = 0; row < image.height(); ++row) {
    // Bottom up, row 0 of the data is y = 1 of the two-row picture.
    const int y = topDown ? row : image.height() - 1 - row;
    for (int x = 0; x < 3; ++x) {
      const QRgb p = image.pixel(x, y);
      // A DIB stores blue first, so pure red goes out as 00 00 ff.
      dib += char(qBlue(p));
      dib += char(qGreen(p));
      dib += char(qRed(p));
    }
    // Three pixels take 9 bytes, and the padding brings the row to 12.
    dib += QByteArray(3, '\0');  // rows are padded to four bytes
  }
  return dib;
}

// %1 is the displayed size, filled in by each row. The pixels follow describeFormat, which prints
// hex without leading zeros: green 00ff00 is "ff00" and black is "0".
const QString kTestPicture = QStringLiteral("image 3x2 shown %1 [ff0000 ff00 ff a141e ffffff 0]");

// Units in the expectations: \fs counts half points, so \fs20 is 10pt. Twips become pixels at 15
// to one, so \li300 is l20 and \picwgoal90 by \pichgoal45 shows as 6x3. Without goals the scale
// applies to the pixel size: 200% of 3 and 50% of 2 give 6x1.
std::vector<ReadCase> readCases() {
  // The binary row takes its \bin count from this array's size; a wrong count would make the
  // reader treat picture bytes as markup or swallow the closing braces.
  const QByteArray png = rtf_test::pngBytes(rtf_test::testImage());
  const QString obj(QChar::ObjectReplacementCharacter);
  return {
      {"WordPadPortuguese",
       "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang2070{\\fonttbl{\\f0\\fswiss\\fcharset0 "
       "Arial;}}\r\n{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind4\\uc1\\pard\\f0\\fs20 "
       "A\\'e7\\'e3o, cora\\'e7\\'e3o, p\\'e3o, \\'c9vora, \\'e0\\par\r\n}\r\n",
       QStringLiteral(u"Ação, coração, pão, Évora, à"),
       {{1, "10pt Arial"}}},
      {"RawBytesInTheAnsiCodePage", "{\\rtf1\\ansi caf\xe9 \x80}", QStringLiteral(u"café €")},
      {"EuroAsUnicodeWithFallback", "{\\rtf1\\ansi\\uc1 Pre\\u8364?o \\u8364\\'80!}",
       QStringLiteral(u"Pre€o €!")},
      {"Uc2SkipsTwoUnits", "{\\rtf1\\uc2 a\\u8364\\'80\\'80b \\u1488 xyz}", QStringLiteral(u"a€b אz")},
      {"UcBelongsToTheGroup", "{\\rtf1\\uc1{\\uc2 \\u20013 AB}\\u20013 Cd}", QStringLiteral(u"中中d")},
      {"FallbackUnitsAreWordsAndBinBlocks",
       "{\\rtf1\\uc3 \\u8364\\b\\bin2 ab cd \\uc2\\u8364 {}e}",
       QStringLiteral(u"€cd €e"),
       {{0, "12pt Helvetica"}}},
      {"NegativeUnicodeAndSurrogatePair", "{\\rtf1 \\u-4064?\\u-10179?\\u-8704?!}",
       QString(QChar(0xF020)) + QStringLiteral(u"😀!")},
      {"NestedGroupsWithPlain",
       "{\\rtf1{\\fonttbl{\\f0 Times;}{\\f1 Courier;}}\\f1\\fs28{\\b B{\\i I{\\plain P}J}C}N}",
       "BIPJCN",
       {{0, "b 14pt Courier"},
        {1, "b i 14pt Courier"},
        {2, "12pt Times"},
        {3, "b i 14pt Courier"},
        {4, "b 14pt Courier"},
        {5, "14pt Courier"}}},
      {"CyrillicFontCharset",
       "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}"
       "{\\f1\\fnil\\fcharset204 Arial CYR;}}\\f1 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2\\f0  "
       "\\'e7}",
       QStringLiteral(u"Привет ç"),
       {{0, "12pt Arial CYR"}, {7, "12pt Arial"}}},
      {"AnsiCodePageWithoutFonts", "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'e8}", QStringLiteral(u"Пи")},
      {"GreekAndCentralEuropeanFonts",
       "{\\rtf1{\\fonttbl{\\f0\\fcharset161 A;}{\\f1\\fcharset238 B;}}\\f0\\'e1\\f1\\'9a}",
       QStringLiteral(u"αš")},
      {"ShiftJisPairs",
       "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fnil\\fcharset128 MS Gothic;}}\\f0 "
       "\\'82\\'a0\\'93\\'fa\\'96{\\'7b}a}",
       QStringLiteral(u"あ日本a")},
      {"ColourTable",
       "{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
       "\\cf1 r\\cf2\\highlight1 b\\cf0\\highlight0 a\\cb2 c}",
       "rbac",
       {{0, "12pt Helvetica fg#ff0000"},
        {1, "12pt Helvetica fg#0000ff bg#ff0000"},
        {2, "12pt Helvetica"},
        {3, "12pt Helvetica bg#0000ff"}}},
      {"CharacterFormatting",
       "{\\rtf1 \\b b\\b0\\i i\\i0\\ul u\\ulnone\\ul0 n\\strike s\\strike0\\fs40 x\\plain p}",
       "biunsxp",
       {{0, "b 12pt Helvetica"},
        {1, "i 12pt Helvetica"},
        {2, "u 12pt Helvetica"},
        {3, "12pt Helvetica"},
        {4, "s 12pt Helvetica"},
        {5, "20pt Helvetica"},
        {6, "12pt Helvetica"}}},
      {"Paragraphs",
       "{\\rtf1\\pard\\qc\\li300\\ri150\\fi-150\\sb75\\sa150 centre\\par\\pard\\qr right\\par"
       "\\pard\\qj just\\par\\pard last}",
       "centre\nright\njust\nlast",
       {{-1, "centre l20 r10 f-10 t5 b10"},
        {-2, "right l0 r0 f0 t0 b0"},
        {-3, "justify l0 r0 f0 t0 b0"},
        {-4, "left l0 r0 f0 t0 b0"}}},
      {"LastParagraphWithoutPar", "{\\rtf1\\pard\\qc centred}", "centred", {{-1, "centre l0 r0 f0 t0 b0"}}},
      {"EmptyParagraphsAndTheFinalPar", "{\\rtf1 a\\par\\par b\\par\\par}", "a\n\nb\n"},
      {"BackslashNewlineIsAParagraph", "{\\rtf1 a\\\nb}", "a\nb"},
      {"TabAndLine", "{\\rtf1 a\\tab b\\line c}", QStringLiteral("a\tb") + QChar(QChar::LineSeparator) + "c"},
      {"SpecialCharacters",
       "{\\rtf1 \\~\\-\\_\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote"
       "\\\\\\{\\}}",
       QStringLiteral(u"\u00a0\u00ad\u2011—–•‘’“”\\{}")},
      {"SkippedDestinations",
       "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}"
       "{\\author A}}{\\header head}{\\footer foot}{\\*\\unknown {nested} text}"
       "{\\*\\pn\\pnlvlblt{\\pntxtb B}}{\\*\\listtable{\\list x}}{\\*\\generator G;}"
       "{\\*\\fldinst HYPERLINK \"x\"}body}",
       "body"},
      {"FieldResultAndBulletText",
       "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}{\\field{\\*\\fldinst "
       "HYPERLINK \"http://x\"}{\\fldrslt link}} {\\pntext\\f1\\'b7\\tab}item}",
       QStringLiteral(u"link ·\titem")},
      {"UnicodeDestinationInUpr", "{\\rtf1{\\upr{ansi}{\\*\\ud{\\u231?}}}}", QStringLiteral(u"ç")},
      {"HiddenTextIsNotShown", "{\\rtf1 a{\\v hidden}b}", "ab"},
      {"PngPicture",
       "{\\rtf1 a" + hexPicture("pngblip", png, "\\picw3\\pich2\\picwgoal90\\pichgoal45{\\*\\blipuid 00}") +
           "b}",
       "a" + obj + "b",
       {{1, kTestPicture.arg("6x3")}}},
      {"PngPictureInBinaryWithScale",
       "{\\rtf1 {\\pict\\pngblip\\picscalex200\\picscaley50\\bin" + QByteArray::number(png.size()) + " " +
           png + "}}",
       obj,
       {{0, kTestPicture.arg("6x1")}}},
      {"DibPicture",
       "{\\rtf1 " + hexPicture("dibitmap0", dibBytes()) + "}",
       obj,
       {{0, kTestPicture.arg("3x2")}}},
      {"DibPictureTopDown",
       "{\\rtf1 " + hexPicture("dibitmap0", dibBytes(true)) + "}",
       obj,
       {{0, kTestPicture.arg("3x2")}}},
      {"ShapePictureWithoutItsFallback",
       "{\\rtf1 {\\*\\shppict" + hexPicture("pngblip", png) + "}{\\nonshppict" +
           hexPicture("dibitmap0", dibBytes()) + "}x}",
       obj + "x",
       {{0, kTestPicture.arg("3x2")}}},
      {"MetafileIsLeftOut", "{\\rtf1 a{\\pict\\wmetafile8 0102}b}", "ab"},
      {"UnknownWordsAreIgnored", "{\\rtf1\\viewkind4\\lang1033\\nowidctlpar x\\foo12 y}", "xy"},
  };
}

class RtfRead : public testing::TestWithParam<ReadCase> {};

TEST_P(RtfRead, GivesTextAndFormats) {
  const ReadCase& c = GetParam();
  QTextDocument doc;
  // Rows that name no font or size expect "12pt Helvetica", which comes from this default; the
  // machine's own default font would make them vary.
  QFont font("Helvetica");
  font.setPointSizeF(12);
  doc.setDefaultFont(font);
  ASSERT_TRUE(rtf::read(c.rtf, &doc));
  // The full description is printed on a mismatch, so the formats are visible even when the text
  // already differs.
  EXPECT_EQ(rtf_test::text(doc), c.text) << rtf_test::describe(doc).toStdString();
  for (const auto& [position, expected] : c.formats) {
    // -1 selects block 0 and -4 selects block 3. Zero is a character position, which is why block
    // numbers are shifted by one.
    if (position < 0) {
      const QTextBlock block = doc.findBlockByNumber(-position - 1);
      EXPECT_EQ(rtf_test::describeBlock(block.blockFormat()), expected) << "block " << -position - 1;
    } else {
      // Positions count UTF-16 units: in "Привет ç" the last letter is at 7, after six letters and
      // a space.
      EXPECT_EQ(formatAt(doc, position), expected) << "character " << position;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, RtfRead, testing::ValuesIn(readCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Leading white space is tolerated, but other text before the marker is not. "{\rtf" is enough
// without a version number; one character less is rejected.
TEST(RtfRead, LooksLikeRtf) {
  EXPECT_TRUE(rtf::looksLikeRtf("{\\rtf1 x}"));
  EXPECT_TRUE(rtf::looksLikeRtf(" \r\n{\\rtf"));
  EXPECT_FALSE(rtf::looksLikeRtf("plain text {\\rtf1}"));
  EXPECT_FALSE(rtf::looksLikeRtf(""));
  EXPECT_FALSE(rtf::looksLikeRtf("{\\rt"));
}

TEST(RtfRead, PlainTextIsRefusedAndLeavesTheDocumentEmpty) {
  QTextDocument doc;
  // Old content is needed here: on a new document the emptiness check would pass even if a refused
  // read had left the document untouched.
  doc.setPlainText("old content");
  EXPECT_FALSE(rtf::read("Just a line of text.\r\n", &doc));
  EXPECT_TRUE(doc.isEmpty());
  // The same document is reused to show that a refusal does not spoil it for a later read.
  EXPECT_TRUE(rtf::read("{\\rtf1 new}", &doc));
  EXPECT_EQ(doc.toPlainText(), "new");
}

}  // namespace
