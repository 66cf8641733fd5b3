#pragma once

#include <QByteArray>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QVariant>

#include "runtime/bound_control.h"

namespace runtime {

// Image: a picture drawn at its own size or stretched to the control; may be
// bound to a picture field (the bytes of the picture file are stored).
class ImageBox : public QLabel, public BoundControl {
  Q_OBJECT
 public:
  ImageBox(QWidget* parent, const QString& name);
  void setStretch(bool stretch);
  void setPixmapPicture(const QPixmap& pixmap);  // artwork, not bound content
  // By code (picture import): a change of a bound image.
  void setPicture(const QByteArray& bytes, const QImage& image);
  const QByteArray& pictureBytes() const { return m_bytes; }
  bool hasPicture() const { return !m_image.isNull(); }
  QImage image() const { return m_image; }

  QWidget* widget() override { return this; }
  void showValue(const QVariant& value) override;
  QVariant boundValue() const override;
  bool isChanged() const override { return m_changed; }
  void clearChanged() override { m_changed = false; }

 private:
  void display();
  QByteArray m_bytes;
  QImage m_image;
  bool m_stretch = false;
  bool m_changed = false;
};

}  // namespace runtime
