// render_art SVG WIDTH HEIGHT OUT.png: draws the SVG picture at that size
// with Qt's SVG renderer, as the program draws its artwork, and writes it
// as PNG. The build uses it for the pictures of the entry screen, so that
// the program decodes a bitmap at start-up instead of drawing vectors.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: render_art SVG WIDTH HEIGHT OUT.png\n");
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
  if (!image.save(QString::fromLocal8Bit(argv[4]), "PNG")) {
    std::fprintf(stderr, "render_art: cannot write %s\n", argv[4]);
    return 1;
  }
  return 0;
}
