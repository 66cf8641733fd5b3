// rtf2html FILE: reads an RTF file with the program's reader and prints the
// document as HTML on standard output; used to compare the reader's speed
// and output with other converters. The HTML is plain, as other converters
// write it: a paragraph per block, b/i/u/s/sup/sub and a span for colours,
// an img per picture; the text is exactly the document's.

#include "rtf/rtf.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

#include <cstdio>

namespace {

void appendEscaped(QByteArray& out, const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  const char* p = utf8.constData();
  const char* end = p + utf8.size();
  while (p < end) {
    const char* start = p;
    while (p < end && *p != '&' && *p != '<' && *p != '>' && *p != '\xE2') ++p;
    out.append(start, p - start);
    if (p == end) break;
    if (*p == '&') {
      out += "&amp;";
    } else if (*p == '<') {
      out += "&lt;";
    } else if (*p == '>') {
      out += "&gt;";
    } else if (end - p >= 3 && p[1] == '\x80' && p[2] == '\xA8') {  // U+2028, a line break
      out += "<br>";
      p += 2;
    } else {
      out += *p;
    }
    ++p;
  }
}

void appendFragment(QByteArray& out, const QTextFragment& fragment) {
  const QTextCharFormat f = fragment.charFormat();
  if (f.isImageFormat()) {
    const QTextImageFormat image = f.toImageFormat();
    out += "<img src=\"" + image.name().toUtf8() + "\" width=\"" + QByteArray::number(qRound(image.width())) +
           "\" height=\"" + QByteArray::number(qRound(image.height())) + "\">";
    return;
  }
  QByteArray open, close;
  auto tag = [&](bool on, const char* name) {
    if (!on) return;
    open += '<' + QByteArray(name) + '>';
    close.prepend("</" + QByteArray(name) + '>');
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
  if (f.hasProperty(QTextFormat::FontPointSize)) style += "font-size:" + QByteArray::number(f.fontPointSize()) + "pt;";
  if (!style.isEmpty()) {
    open += "<span style=\"" + style + "\">";
    close.prepend("</span>");
  }
  out += open;
  appendEscaped(out, fragment.text());
  out += close;
}

QByteArray html(const QTextDocument& doc) {
  static const char* const kAlign[] = {"left", "center", "right", "justify"};
  QByteArray out = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>\n";
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    const Qt::Alignment align = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    const int a = align & Qt::AlignHCenter ? 1 : align & Qt::AlignRight ? 2 : align & Qt::AlignJustify ? 3 : 0;
    out += a ? QByteArray("<p style=\"text-align:") + kAlign[a] + "\">" : QByteArray("<p>");
    for (auto it = block.begin(); !it.atEnd(); ++it) appendFragment(out, it.fragment());
    out += "</p>\n";
  }
  out += "</body></html>\n";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  // Fonts need a GUI application; no window is ever shown.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: rtf2html FILE.rtf\n");
    return 2;
  }
  QFile file(QString::fromLocal8Bit(argv[1]));
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "rtf2html: cannot open %s\n", argv[1]);
    return 1;
  }
  QByteArray bytes = file.readAll();
  file.close();
  QTextDocument doc;
  const bool ok = rtf::read(bytes, &doc);
  bytes = QByteArray();  // the document now holds the text
  if (!ok) {
    std::fprintf(stderr, "rtf2html: %s is not RTF\n", argv[1]);
    return 1;
  }
  const QByteArray out = html(doc);
  std::fwrite(out.constData(), 1, std::size_t(out.size()), stdout);
  return 0;
}
