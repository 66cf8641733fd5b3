#include "screens/path_list.h"

#include <QDir>

namespace screens {

namespace {
// The root folder of the drive that holds folder ("/" here, "C:/" there).
QString driveOf(const QString& folder) {
  QDir dir(folder);
  while (dir.cdUp()) {
  }
  return dir.absolutePath();
}
}  // namespace

PathList::PathList(QWidget* parent, const QString& name, Kind kind) : QWidget(parent) {
  setObjectName(name);
  hide();
  m_path = kind == Kind::Drive ? driveOf(QDir::currentPath()) : QDir::currentPath();
}

void PathList::setPath(const QString& path) {
  if (path == m_path) return;
  m_path = path;
  emit Change();
}

QString PathList::folderOnDrive(const QString& drive) {
  const QString current = QDir::currentPath();
  if (driveOf(current).compare(drive, Qt::CaseInsensitive) == 0) return current;
  return drive;
}

}  // namespace screens
