/*
 * Keeps a picture and a background colour for a form and draws both on each repaint.
 */
#include "screens/picture_form.h"

#include <QPainter>

#include "runtime/units.h"

namespace screens {

PictureForm::PictureForm(const runtime::Services& services, const QString& name) : Form(services, name) {}

void PictureForm::setPicture(const QPixmap& picture) {
  m_picture = picture;
  update();
}

void PictureForm::setBackColor(quint32 value) {
  QPalette p = palette();
  p.setColor(QPalette::Window, runtime::bgr(value));
  setPalette(p);
  setAutoFillBackground(true);
}

void PictureForm::paintEvent(QPaintEvent* event) {
  // The base paints first; called later, it could cover the picture.
  Form::paintEvent(event);
  if (m_picture.isNull()) return;
  QPainter painter(this);
  // Drawn unscaled, so a larger picture is clipped.
  painter.drawPixmap(0, 0, m_picture);
}

}  // namespace screens
