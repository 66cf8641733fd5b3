/*
 * Shows a picture and keeps its encoded bytes beside the decoded image, so a bound field gets back
 * the very bytes it supplied or an import set.
 */
#include "runtime/image_box.h"

#include "picture/picture.h"

namespace runtime {

ImageBox::ImageBox(QWidget* parent, const QString& name) : QLabel(parent) {
  setObjectName(name);
  QLabel::setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void ImageBox::setStretch(bool stretch) {
  m_stretch = stretch;
  setScaledContents(stretch);
  display();
}

// Leaves m_bytes alone, so boundValue() does not see artwork.
void ImageBox::setPixmapPicture(const QPixmap& pixmap) {
  m_image = pixmap.toImage();
  display();
}

void ImageBox::setPicture(const QByteArray& bytes, const QImage& image) {
  m_bytes = bytes;
  m_image = image;
  m_changed = true;
  display();
}

void ImageBox::showValue(const QVariant& value) {
  m_bytes = value.toByteArray();
  m_image = m_bytes.isEmpty() ? QImage() : picture::decodePicture(m_bytes);
  m_changed = false;
  display();
}

QVariant ImageBox::boundValue() const {
  // A typed null makes an empty picture a null value, not a zero-length one.
  if (m_bytes.isEmpty()) return QVariant(QMetaType(QMetaType::QByteArray));
  return m_bytes;
}

void ImageBox::display() {
  if (m_image.isNull()) {
    clear();
    return;
  }
  setPixmap(QPixmap::fromImage(m_image));
}

}  // namespace runtime
