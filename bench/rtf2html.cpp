// rtf2html FILE: reads an RTF file with the program's reader and prints the
// document as HTML on standard output; used to compare the reader's speed
// and output with other converters.

#include "rtf/rtf.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdio>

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
  const QByteArray html = doc.toHtml().toUtf8();
  std::fwrite(html.constData(), 1, std::size_t(html.size()), stdout);
  return 0;
}
