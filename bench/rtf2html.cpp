// rtf2html FILE: reads an RTF file with the program's reader and prints the
// document as HTML on standard output; used to compare the reader's speed
// and output with other converters. The HTML is plain, as other converters
// write it: a paragraph per block, b/i/u/s/sup/sub and a span for colours,
// an img per picture; the text is exactly the document's.

#include "rtf/rtf.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Appends text as UTF-8 with &, < and > escaped and line separators
// (U+2028) as <br>.
void appendEscaped(QByteArray& out, QStringView text) {
  qsizetype at = out.size();
  out.resize(at + text.size() * 3);  // room for every character
  char* p = out.data() + at;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c < 0x80) {
      if (c == '&' || c == '<' || c == '>') {
        const char* entity = c == '&' ? "&amp;" : c == '<' ? "&lt;" : "&gt;";
        const qsizetype n = qsizetype(std::strlen(entity));
        at = p - out.data();
        out.resize(out.size() + n);
        p = out.data() + at;
        std::memcpy(p, entity, std::size_t(n));
        p += n;
      } else {
        *p++ = char(c);
      }
    } else if (c < 0x800) {
      *p++ = char(0xC0 | c >> 6);
      *p++ = char(0x80 | (c & 0x3F));
    } else if (c == 0x2028) {
      at = p - out.data();
      out.resize(out.size() + 1);
      p = out.data() + at;
      std::memcpy(p, "<br>", 4);
      p += 4;
    } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
               QChar::isLowSurrogate(text[i + 1].unicode())) {
      const char32_t u = QChar::surrogateToUcs4(c, text[++i].unicode());
      at = p - out.data();
      out.resize(out.size() + 1);
      p = out.data() + at;
      *p++ = char(0xF0 | u >> 18);
      *p++ = char(0x80 | ((u >> 12) & 0x3F));
      *p++ = char(0x80 | ((u >> 6) & 0x3F));
      *p++ = char(0x80 | (u & 0x3F));
    } else {
      *p++ = char(0xE0 | c >> 12);
      *p++ = char(0x80 | ((c >> 6) & 0x3F));
      *p++ = char(0x80 | (c & 0x3F));
    }
  }
  out.resize(p - out.constData());
}

// The tags that open and close the text of a character format.
struct Tags {
  QByteArray open, close;
};

Tags tagsFor(const QTextCharFormat& f) {
  Tags t;
  auto tag = [&t](bool on, const char* name) {
    if (!on) return;
    t.open += '<' + QByteArray(name) + '>';
    t.close.prepend("</" + QByteArray(name) + '>');
  };
  tag(f.fontWeight() > QFont::Normal, "b");
  tag(f.fontItalic(), "i");
  tag(f.fontUnderline(), "u");
  tag(f.fontStrikeOut(), "s");
  tag(f.verticalAlignment() == QTextCharFormat::AlignSuperScript, "sup");
  tag(f.verticalAlignment() == QTextCharFormat::AlignSubScript, "sub");
  QByteArray style;
  if (f.hasProperty(QTextFormat::ForegroundBrush))
    style += "color:" + f.foreground().color().name().toLatin1() + ';';
  if (f.hasProperty(QTextFormat::BackgroundBrush))
    style += "background:" + f.background().color().name().toLatin1() + ';';
  if (f.hasProperty(QTextFormat::FontPointSize))
    style += "font-size:" + QByteArray::number(f.fontPointSize()) + "pt;";
  if (!style.isEmpty()) {
    t.open += "<span style=\"" + style + "\">";
    t.close.prepend("</span>");
  }
  return t;
}

// Writes the HTML of a document; the tags of each character format are
// made once.
class HtmlWriter {
 public:
  QByteArray write(const QTextDocument& doc);

 private:
  void fragment(const QTextFragment& fragment);
  QByteArray m_out;
  QHash<int, Tags> m_tags;
};

void HtmlWriter::fragment(const QTextFragment& fragment) {
  const int index = fragment.charFormatIndex();
  auto it = m_tags.find(index);
  if (it == m_tags.end()) {
    const QTextCharFormat f = fragment.charFormat();
    if (f.isImageFormat()) {
      const QTextImageFormat image = f.toImageFormat();
      m_out += "<img src=\"" + image.name().toUtf8() + "\" width=\"" +
               QByteArray::number(qRound(image.width())) + "\" height=\"" +
               QByteArray::number(qRound(image.height())) + "\">";
      return;
    }
    it = m_tags.insert(index, tagsFor(f));
  }
  m_out += it->open;
  appendEscaped(m_out, fragment.text());
  m_out += it->close;
}

QByteArray HtmlWriter::write(const QTextDocument& doc) {
  static const char* const kAlign[] = {"left", "center", "right", "justify"};
  m_out = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>\n";
  m_out.reserve(doc.characterCount() * 3 / 2);
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    const Qt::Alignment align = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    const int a = align & Qt::AlignHCenter   ? 1
                  : align & Qt::AlignRight   ? 2
                  : align & Qt::AlignJustify ? 3
                                             : 0;
    m_out += a ? QByteArray("<p style=\"text-align:") + kAlign[a] + "\">" : QByteArray("<p>");
    for (auto it = block.begin(); !it.atEnd(); ++it) fragment(it.fragment());
    m_out += "</p>\n";
  }
  m_out += "</body></html>\n";
  return std::move(m_out);
}

}  // namespace
int main(int argc, char** argv) {
  // Nothing is laid out or shown: no GUI application is needed.
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: rtf2html FILE.rtf\n");
    return 2;
  }
  QFile file(QString::fromLocal8Bit(argv[1]));
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "rtf2html: cannot open %s\n", argv[1]);
    return 1;
  }
  // Mapped rather than read: the reader needs the bytes, not a copy.
  uchar* mapped = file.size() > 0 ? file.map(0, file.size()) : nullptr;
  const QByteArray bytes =
      mapped ? QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), file.size()) : file.readAll();
  QTextDocument doc;
  const bool ok = rtf::read(bytes, &doc);
  if (!ok) {
    std::fprintf(stderr, "rtf2html: %s is not RTF\n", argv[1]);
    return 1;
  }
  const QByteArray out = HtmlWriter().write(doc);
  std::fwrite(out.constData(), 1, std::size_t(out.size()), stdout);
  std::fflush(stdout);
  // The document and the file are let go with the process, not one
  // fragment at a time.
  std::_Exit(ferror(stdout) ? 1 : 0);
}
