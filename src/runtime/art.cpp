#include "runtime/art.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

static void initArtResources() {
  Q_INIT_RESOURCE(assets);
  Q_INIT_RESOURCE(drawn);
}

namespace runtime {

QPixmap art(const QString& name, QSize size) {
  static const bool once = (initArtResources(), true);
  (void)once;
  // Pictures that the build drew already (those of the entry screen).
  if (!size.isEmpty()) {
    QPixmap drawn(QStringLiteral(":/drawn/%1-%2x%3.png").arg(name).arg(size.width()).arg(size.height()));
    if (!drawn.isNull()) return drawn;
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
