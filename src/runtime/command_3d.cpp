/*
 * Builds a picture-faced tool button whose look comes from its style sheet: a black ground and a
 * raised edge that turns sunken while pressed.
 */
#include "runtime/command_3d.h"

#include <QIcon>

namespace runtime {

Command3D::Command3D(QWidget* parent, const QString& name, const QString& accessibleName)
    : QToolButton(parent) {
  setObjectName(name);
  setAccessibleName(accessibleName);
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  setFocusPolicy(Qt::StrongFocus);
  setStyleSheet(
      QStringLiteral("QToolButton { background: #000000; border: 2px outset #808080; }"
                     "QToolButton:pressed { border: 2px inset #808080; }"
                     "QToolButton:disabled { border: 2px outset #404040; }"));
}

void Command3D::setFace(const QPixmap& picture) {
  setIcon(QIcon(picture));
  // Without this the picture would be held to the style's default icon size.
  setIconSize(picture.size());
}

}  // namespace runtime
