// render_art SVG WIDTH HEIGHT OUT.argb: draws the SVG picture at that size
// with Qt's SVG renderer, as the program draws its artwork, and writes its
// pixels as they lie in memory: premultiplied ARGB32, row after row, with
// no header (the size is in the resource's name). The build uses it for
// the pictures of the entry screen, so that the program neither draws
// vectors nor decodes an image at start-up. The pixels are in this
// machine's byte order, the order of the program built beside it.

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: render_art SVG WIDTH HEIGHT OUT.argb\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
  const QSize size(QByteArray(argv[2]).toInt(), QByteArray(argv[3]).toInt());
  if (!renderer.isValid() || size.isEmpty()) {
    std::fprintf(stderr, "render_art: cannot draw %s at %sx%s\n", argv[1], argv[2], argv[3]);
    return 1;
  }
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    renderer.render(&painter);
  }
  QFile out(QString::fromLocal8Bit(argv[4]));
  const qint64 bytes = qint64(image.bytesPerLine()) * image.height();
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      out.write(reinterpret_cast<const char*>(image.constBits()), bytes) != bytes || !out.flush()) {
    std::fprintf(stderr, "render_art: cannot write %s\n", argv[4]);
    return 1;
  }
  return 0;
}
