/*
 * Feeds malformed, truncated and oversized RTF to rtf::read and checks that the readable text
 * comes through and that the output stays bounded. A table pairs input builders with expectations;
 * one parameterised test reads each input into a fresh document, flattens it with rtf_test::text
 * and compares. A second test starts from a document saved by rtf::write and then cuts or alters
 * its bytes in steps of 100.
 */
#include "rtf/rtf.h"

#include "rtf/rtf_support.h"
#include "support/printers.h"

#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Damaged {
  const char* name;
  // A builder, not the bytes themselves, so that the multi-megabyte inputs exist just while their
  // own case runs.
  std::function<QByteArray()> rtf;
  QString survives;     // text that must be read
  // Counted in UTF-16 units, including the '\n' that rtf_test::text puts between blocks. Where it
  // equals the length of `survives`, the two checks together pin the text exactly.
  qsizetype maxLength;  // bound on the length of what is read
  QString absent = {};  // text that must not appear
};

void PrintTo(const Damaged& c, std::ostream* os) { *os << c.name; }

// `depth` counts the groups inside the outer one. nested(2, "x", true) gives "{\rtf1 {{x}}
// after}", while the unclosed form leaves depth + 1 groups open.
QByteArray nested(int depth, const QByteArray& inner, bool closed) {
  QByteArray rtf = "{\\rtf1 ";
  rtf += QByteArray(depth, '{') + inner;
  if (closed) rtf += QByteArray(depth, '}') + " after}";
  return rtf;
}

// The loop overshoots 10 MiB by less than one 57-byte line, so the text stays under the 11 MiB
// bound of its row.
QByteArray tenMegabytes() {
  QByteArray rtf = "{\\rtf1\\ansi ";
  const QByteArray line = "The quick brown fox jumps over the lazy dog, 0123456789. ";
  while (rtf.size() < 10 * 1024 * 1024) rtf += line;
  return rtf + "}";
}

const Damaged kDamaged[] = {
    {"UnclosedGroups", [] { return QByteArray("{\\rtf1 abc {\\b def {\\i ghi"); }, "abc def ghi", 11},
    {"ExtraClosingBraces", [] { return QByteArray("{\\rtf1 abc}}}} def}}"); }, "abc def", 7},
    {"HugeBinCountEndsTheInput", [] { return QByteArray("{\\rtf1 before{\\bin999999999 abc}after}"); },
     "before", 6, "after"},
    {"NegativeBinCount", [] { return QByteArray("{\\rtf1 a\\bin-5 b}"); }, "ab", 2},
    {"MillionNestedGroups", [] { return nested(1'000'000, "deep", true); }, "deep after", 10},
    {"MillionUnclosedGroups", [] { return nested(1'000'000, "deep", false); }, "deep", 4},
    {"MillionNestedDestinations",
     [] { return nested(1'000'000, "{\\*\\unknown x}{\\pict\\pngblip 00}y", true); }, "y after", 7},
    {"NegativeUnicode", [] { return QByteArray("{\\rtf1 \\u-4064?}"); }, QString(QChar(0xF020)), 1},
    {"LoneSurrogates", [] { return QByteArray("{\\rtf1 a\\u-10179?b\\u-8704?c\\u-10179?}"); },
     QStringLiteral(u"a\ufffdb\ufffdc\ufffd"), 6},
    {"BrokenHexEscape", [] { return QByteArray("{\\rtf1 a\\'zzb\\'4}"); }, "azzb4", 5},
    {"LoneBackslashAtTheEnd", [] { return QByteArray("{\\rtf1 abc\\"); }, "abc", 3},
    {"HeaderOnly", [] { return QByteArray("{\\rtf"); }, "", 0},
    {"NumbersOutOfRange",
     [] {
       // Several of these numbers do not fit in 32 bits, and \cf points into a colour table that
       // does not exist. The bound of 2 leaves room for one character besides "y".
       return QByteArray(
           "{\\rtf1{\\uc99999999999 \\u99999999999 x}\\fs99999999999999"
           "\\li-9999999999\\cf99999999 \\f-99999 y}");
     },
     "y", 2},
    {"TenMegabytesInOneGroup", tenMegabytes, "The quick brown fox", 11 * 1024 * 1024},
    {"DamagedPictures",
     [] {
       // One picture contains the non-hex digits "zz", and another claims 99999 by 99999 pixels
       // but brings two bytes. None may leave an object character behind, since "a" and "b" must
       // end up adjacent.
       return QByteArray(
           "{\\rtf1 a{\\pict\\pngblip 89504e470d0a1a0a00zz}{\\pict\\dibitmap0 "
           "28000000ffffff7fffffff7f0100200000000000}{\\pict\\wbitmap0\\picw99999\\pich99999"
           "\\wbmbitspixel1\\wbmwidthbytes2 00ff}{\\pict\\jpegblip\\bin3 xyz}b");
     },
     "ab", 2},
    {"DoubleByteLeadAtTheEnd",
     [] { return QByteArray("{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset134 SimSun;}}\\f0 a\\'b0"); },
     "a", 2},
    {"NulBytesAndControlCharacters", [] { return QByteArray("{\\rtf1 a\0\x01\x1f b}", 14); }, "a b", 3},
};

class RtfDamaged : public testing::TestWithParam<Damaged> {};

TEST_P(RtfDamaged, KeepsWhatCanBeRead) {
  const Damaged& c = GetParam();
  QTextDocument doc;
  // Damage is not a refusal: read must still return true, because each input opens with the RTF
  // marker.
  ASSERT_TRUE(rtf::read(c.rtf(), &doc));
  const QString text = rtf_test::text(doc);
  EXPECT_TRUE(text.contains(c.survives)) << text.left(200).toStdString();
  EXPECT_LE(text.size(), c.maxLength);
  // An empty string is contained in any string, so rows without `absent` must skip this check.
  if (!c.absent.isEmpty()) {
    EXPECT_FALSE(text.contains(c.absent));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, RtfDamaged, testing::ValuesIn(kDamaged),
                         [](const auto& info) { return std::string(info.param.name); });

// A real document cut after every 100th byte, and with every 100th byte
// changed: each piece reads without harm; a cut one gives no more text than
// the whole and keeps the first paragraph once it is complete; a changed
// byte may turn markup into text, but never more text than there are bytes.
TEST(RtfDamaged, TruncatedAndAlteredDocuments) {
  QTextDocument original;
  QTextCursor cursor(&original);
  cursor.insertText(QStringLiteral(u"Primeiro parágrafo completo."));
  cursor.insertBlock();
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  bold.setForeground(QColor(10, 100, 200));
  cursor.insertText(QStringLiteral(u"Ação {negrito} 😀\tfim"), bold);
  original.addResource(QTextDocument::ImageResource, QUrl("p"), rtf_test::testImage());
  QTextImageFormat image;
  image.setName("p");
  cursor.insertImage(image);
  cursor.insertBlock();
  cursor.insertText(QStringLiteral(u"Último."));
  const QByteArray rtf = rtf::write(original);
  const QString full = rtf_test::text(original);
  // The first paragraph's text lies wholly before this offset, so a cut even one byte into \par
  // must still yield it.
  const qsizetype firstEnd = rtf.indexOf("\\par\r\n");
  ASSERT_GT(firstEnd, 0);

  for (qsizetype cut = 1; cut < rtf.size(); cut += 100) {
    QTextDocument doc;
    // The marker "{\rtf" takes five bytes, so a shorter piece may be refused. With this step that
    // concerns just the first cut, of one byte.
    ASSERT_TRUE(rtf::read(rtf.left(cut), &doc) || cut < 5);
    const QString text = rtf_test::text(doc);
    EXPECT_LE(text.size(), full.size()) << "cut at " << cut;
    if (cut > firstEnd) {
      EXPECT_TRUE(text.startsWith(original.begin().text())) << cut;
    }
  }
  // Starting at 5 leaves the marker intact, which is why read must succeed for each altered copy.
  for (qsizetype at = 5; at < rtf.size(); at += 100) {
    for (const char replacement : {'{', '}', '\\', '\'', 'x', '\x80'}) {
      QByteArray altered = rtf;
      altered[at] = replacement;
      QTextDocument doc;
      ASSERT_TRUE(rtf::read(altered, &doc));
      EXPECT_LE(rtf_test::text(doc).size(), altered.size()) << at;
    }
  }
}

}  // namespace
