#include "runtime/art.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

static void initArtResources() { Q_INIT_RESOURCE(assets); }

namespace runtime {

QPixmap art(const QString& name, QSize size) {
  static const bool once = (initArtResources(), true);
  (void)once;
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
