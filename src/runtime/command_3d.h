#pragma once

#include <QPixmap>
#include <QString>
#include <QToolButton>

namespace runtime {

// 3-D command button with a picture as its face.
class Command3D : public QToolButton {
  Q_OBJECT
 public:
  Command3D(QWidget* parent, const QString& name, const QString& accessibleName = QString());
  void setFace(const QPixmap& picture);
};

}  // namespace runtime
