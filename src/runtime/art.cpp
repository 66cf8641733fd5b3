#include "runtime/art.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QResource>
#include <QSvgRenderer>

static void initArtResources() {
  Q_INIT_RESOURCE(assets);
  Q_INIT_RESOURCE(drawn);
}

namespace runtime {

QPixmap art(const QString& name, QSize size) {
  static const bool once = (initArtResources(), true);
  (void)once;
  // Pictures that the build drew already (those of the entry screen), as
  // raw premultiplied pixels: shown as they are, nothing decoded.
  if (!size.isEmpty()) {
    const QResource drawn(
        QStringLiteral(":/drawn/%1-%2x%3.argb").arg(name).arg(size.width()).arg(size.height()));
    const qint64 bytes = qint64(size.width()) * size.height() * 4;
    if (drawn.isValid() && drawn.uncompressedSize() == bytes) {
      // Kept uncompressed, the pixels lie in the program itself for as long
      // as it runs; otherwise the image gets its own copy.
      const bool inPlace = drawn.compressionAlgorithm() == QResource::NoCompression;
      const QByteArray pixels = inPlace ? QByteArray() : drawn.uncompressedData();
      const uchar* data = inPlace ? drawn.data() : reinterpret_cast<const uchar*>(pixels.constData());
      QImage image(data, size.width(), size.height(), size.width() * 4, QImage::Format_ARGB32_Premultiplied);
      if (!inPlace) image = image.copy();
      QPixmap pixmap = QPixmap::fromImage(image);
      if (!pixmap.isNull()) return pixmap;
    }
  }
  QSvgRenderer renderer(QStringLiteral(":/art/%1.svg").arg(name));
  if (!renderer.isValid()) return QPixmap();
  if (size.isEmpty()) size = renderer.defaultSize();
  QPixmap pixmap(size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  renderer.render(&painter);
  return pixmap;
}

QIcon programIcon() { return QIcon(art("icone", QSize(32, 32))); }

}  // namespace runtime
