/*
 * Checks that rtf::write and rtf::read are inverse for the formatting covered here. Each table row
 * edits an empty document through a cursor; the test writes it, reads the bytes into a second
 * document, and compares text, described formats and finally the bytes of a second write. A
 * separate test pins the exact Unicode escapes, which a round trip alone would not reveal.
 */
#include "rtf/rtf.h"

#include "rtf/rtf_support.h"
#include "support/printers.h"

#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct RoundTrip {
  const char* name;
  // Receives a cursor at the start of an empty document and may reach the document itself through
  // it, as the image row does to add its resource.
  std::function<void(QTextCursor&)> build;
};

void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }

// Returns a format holding just the properties that `set` assigns; the rest stay unset and are
// described from the document's default font.
QTextCharFormat charFormat(std::function<void(QTextCharFormat&)> set) {
  QTextCharFormat f;
  set(f);
  return f;
}

const RoundTrip kRoundTrips[] = {
    {"PlainParagraphs",
     [](QTextCursor& c) {
       c.insertText("First paragraph.");
       c.insertBlock();
       // The second break in a row leaves an empty paragraph between the two texts.
       c.insertBlock();
       c.insertText("Third, after an empty one.");
     }},
    {"EmptyDocument", [](QTextCursor&) {}},
    {"TrailingEmptyParagraph",
     [](QTextCursor& c) {
       c.insertText("text");
       // The document ends in an empty block, which the final \par must neither lose nor double.
       c.insertBlock();
     }},
    {"Portuguese", [](QTextCursor& c) { c.insertText(QStringLiteral(u"Ação, coração, pão, Évora, à")); }},
    {"MixedBoldAndItalic",
     [](QTextCursor& c) {
       c.insertText("plain ");
       c.insertText("bold ", charFormat([](auto& f) { f.setFontWeight(QFont::Bold); }));
       c.insertText("both ", charFormat([](auto& f) {
                      f.setFontWeight(QFont::Bold);
                      f.setFontItalic(true);
                    }));
       c.insertText("italic", charFormat([](auto& f) { f.setFontItalic(true); }));
       c.insertText(" under", charFormat([](auto& f) { f.setFontUnderline(true); }));
       c.insertText(" struck", charFormat([](auto& f) { f.setFontStrikeOut(true); }));
       c.insertText(" plain");
     }},
    {"Alignments",
     [](QTextCursor& c) {
       const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
       for (const Qt::Alignment a : aligns) {
         QTextBlockFormat f;
         f.setAlignment(a);
         // A new document already has one block, so the first alignment uses it; breaking there
         // too would add an empty paragraph in front.
         if (a != Qt::AlignLeft) c.insertBlock();
         c.setBlockFormat(f);
         c.insertText("aligned");
       }
     }},
    {"IndentsAndSpacing",
     [](QTextCursor& c) {
       QTextBlockFormat f;
       f.setLeftMargin(20);
       f.setRightMargin(10);
       // A negative first-line indent, which the writer must store as a signed number.
       f.setTextIndent(-8);
       f.setTopMargin(4);
       f.setBottomMargin(6);
       c.setBlockFormat(f);
       c.insertText("indented");
       // The explicit empty format matters: a plain insertBlock() would carry the margins over to
       // this paragraph.
       c.insertBlock(QTextBlockFormat());
       c.insertText("not indented");
     }},
    {"ColoursSizesAndFonts",
     [](QTextCursor& c) {
       c.insertText("red ", charFormat([](auto& f) { f.setForeground(QColor(200, 0, 0)); }));
       c.insertText("marked ", charFormat([](auto& f) { f.setBackground(QColor(255, 255, 0)); }));
       c.insertText("big ", charFormat([](auto& f) { f.setFontPointSize(18); }));
       // RTF sizes are in half points, so 10.5 is stored as the whole number 21.
       c.insertText("half ", charFormat([](auto& f) { f.setFontPointSize(10.5); }));
       c.insertText("courier ", charFormat([](auto& f) { f.setFontFamilies(QStringList{"Courier New"}); }));
       c.insertText("odd name ", charFormat([](auto& f) {
                      // A semicolon ends a font table entry and braces delimit groups, so this
                      // name survives only if it is escaped in the table.
                      f.setFontFamilies(QStringList{QStringLiteral(u"Fonte; Ação {x}")});
                    }));
       c.insertText("default");
       c.insertText(" both", charFormat([](auto& f) {
                      f.setForeground(QColor(0, 0, 255));
                      f.setBackground(QColor(200, 0, 0));
                      f.setFontPointSize(8);
                    }));
     }},
    {"TabsAndLineBreaks",
     [](QTextCursor& c) {
       c.insertText("a\tb");
       // A line separator stays within the block, so it must come back as a line break and not as
       // a new paragraph.
       c.insertText(QString(QChar::LineSeparator) + "next line\t");
     }},
    {"Image",
     [](QTextCursor& c) {
       QTextDocument* doc = c.document();
       // The resource is found by name, so this URL must match the name set on the image format.
       doc->addResource(QTextDocument::ImageResource, QUrl("picture"), rtf_test::testImage());
       QTextImageFormat f;
       f.setName("picture");
       // Shown at 30x20 although it has 3x2 pixels, so the picture's own size and its displayed
       // size are checked separately.
       f.setWidth(30);
       f.setHeight(20);
       c.insertText("before ");
       c.insertImage(f);
       c.insertText(" after");
     }},
    {"BeyondTheBasicPlane", [](QTextCursor& c) { c.insertText(QStringLiteral(u"smile 😀, 𝄞 and € ✓")); }},
    {"BracesAndBackslashes",
     [](QTextCursor& c) { c.insertText("{\\rtf1 not a group} \\par C:\\dir\\file {"); }},
    {"NonBreakingAndControlLikeText",
     [](QTextCursor& c) { c.insertText(QStringLiteral(u"a\u00a0b \\u8364? 12 \u00ad-")); }},
};

class RtfRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(RtfRoundTrip, KeepsTextAndFormatting) {
  QTextDocument original;
  // Both documents get the same default font because describe resolves unset families and sizes
  // against it; different defaults would show up as false differences.
  original.setDefaultFont(QFont("Helvetica", 11));
  QTextCursor cursor(&original);
  GetParam().build(cursor);

  const QByteArray rtf = rtf::write(original);
  ASSERT_TRUE(rtf::looksLikeRtf(rtf));
  ASSERT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0"));
  // The cast is needed where char is signed: a byte such as 0x80 would be negative there and pass
  // the comparison.
  for (const char c : rtf) ASSERT_TRUE(uchar(c) < 0x80) << "the writer keeps to ASCII";

  QTextDocument copy;
  copy.setDefaultFont(QFont("Helvetica", 11));
  ASSERT_TRUE(rtf::read(rtf, &copy));
  EXPECT_EQ(rtf_test::text(copy), rtf_test::text(original)) << rtf.toStdString();
  EXPECT_EQ(rtf_test::describe(copy), rtf_test::describe(original)) << rtf.toStdString();
  // A second pass writes the same bytes.
  EXPECT_EQ(rtf::write(copy), rtf);
}

INSTANTIATE_TEST_SUITE_P(Table, RtfRoundTrip, testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RtfWrite, EscapesUnicodeWithSignedValuesAndRealFallbacks) {
  QTextDocument doc;
  QTextCursor(&doc).insertText(QStringLiteral(u"ç€😀ж{\\}"));
  const QByteArray rtf = rtf::write(doc);
  EXPECT_TRUE(rtf.contains("\\uc1")) << rtf.toStdString();
  EXPECT_TRUE(rtf.contains("\\u231\\'e7\\u8364\\'80\\u-10179?\\u-8704?\\u1078?\\{\\\\\\}"))
      << rtf.toStdString();
}

}  // namespace
