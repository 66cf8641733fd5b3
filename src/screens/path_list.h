#pragma once

#include <QString>
#include <QWidget>

namespace screens {

// A drive, folder or file list that is never shown and serves only to hold
// a path: the farewell screen's Drive1 (its Drive), Dir1 and File1 (their
// Path). It starts at the folder that is current when it is made (the
// drive list: that folder's drive, its root folder), as such lists do.
// Setting a different path raises Change; the same path raises nothing.
class PathList : public QWidget {
  Q_OBJECT
 public:
  enum class Kind { Drive, Folder, File };
  PathList(QWidget* parent, const QString& name, Kind kind);

  QString path() const { return m_path; }
  void setPath(const QString& path);

  // The file list's pattern, such as "*.url". Nothing reads the files.
  QString pattern() const { return m_pattern; }
  void setPattern(const QString& pattern) { m_pattern = pattern; }

  // The folder a folder list moves to when a drive is chosen: the current
  // folder when it lies on that drive, else the drive's root folder.
  static QString folderOnDrive(const QString& drive);

 signals:
  void Change();

 private:
  QString m_path;
  QString m_pattern;
};

}  // namespace screens
