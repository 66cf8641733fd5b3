#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace runtime {

// The program's artwork, drawn from the SVG resource ":/art/<name>.svg" at
// size (or at the drawing's own size when size is empty). A missing drawing
// gives a null pixmap. The pictures that the entry screen shows were drawn
// by the build the same way (assets/CMakeLists.txt) and are only copied.
QPixmap art(const QString& name, QSize size = QSize());

// The program's icon.
QIcon programIcon();

}  // namespace runtime
