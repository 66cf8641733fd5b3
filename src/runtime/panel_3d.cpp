/*
 * Draws a raised frame with a caption painted over it; the caption is kept here because QFrame has
 * no text of its own.
 */
#include "runtime/panel_3d.h"

#include <QPainter>

#include "runtime/units.h"

namespace runtime {

Panel3D::Panel3D(QWidget* parent, const QString& name, const QString& caption) : QFrame(parent) {
  setObjectName(name);
  setAccessibleName(caption.trimmed());
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Raised);
  setLineWidth(2);
  setAutoFillBackground(true);
  m_caption = caption;
}

void Panel3D::setCaption(const QString& caption) {
  m_caption = caption;
  // A blank caption keeps the earlier accessible name, so the panel does not become nameless.
  if (!caption.trimmed().isEmpty()) setAccessibleName(caption.trimmed());
  update();
}

void Panel3D::setColors(quint32 backBgr, quint32 foreBgr) {
  QPalette p = palette();
  p.setColor(QPalette::Window, bgr(backBgr));
  p.setColor(QPalette::WindowText, bgr(foreBgr));
  setPalette(p);
}

void Panel3D::paintEvent(QPaintEvent* event) {
  // The frame goes first so that the caption lies on top of it.
  QFrame::paintEvent(event);
  if (m_caption.trimmed().isEmpty()) return;
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.setFont(font());
  painter.drawText(rect().adjusted(2, 3, -2, 0), Qt::AlignHCenter | Qt::AlignTop, m_caption);
}

}  // namespace runtime
