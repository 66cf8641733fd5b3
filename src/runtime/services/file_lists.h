#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QString>
#include <QStringList>

class QFocusEvent;
class QKeyEvent;
class QMouseEvent;

namespace runtime {

// The drive, folder and file lists of a form: the classic trio that lets the
// user walk the machine's volumes and folders and pick a file.
//
// A drive is one of the machine's mounted volumes. Its text (Drive) is the
// volume's root path followed by a blank and its label in brackets, as
// "/ [ext4]" or "C:/ [SISTEMA]"; a volume without a label shows its file
// system type there instead. DirList::setPath tells a drive text from a
// folder path by that bracketed tail.

// Drive list: a drop-down of the mounted volumes. Starts on the volume that
// holds the process's current folder. The user's choice of another drive
// raises Change; choosing the drive already shown again raises none.
class DriveList : public QComboBox {
  Q_OBJECT
 public:
  DriveList(QWidget* parent, const QString& name);

  // The chosen drive as text.
  QString Drive() const { return currentText(); }
  // Chooses the drive whose text is `drive`, or the volume that holds the
  // path `drive`, and raises Change. Throws book::Error(68) when no mounted
  // volume matches.
  void setDrive(const QString& drive);
  void setColors(quint32 backBgr, quint32 foreBgr);

  // The text of the volume that holds `path` (empty when none does).
  static QString driveOf(const QString& path);
  // The root folder named by a drive text (empty when the text is none).
  static QString rootOfDrive(const QString& driveText);

 signals:
  // The user chose another drive, or code set one.
  void Change();

 private:
  void fill();
  int m_shown = -1;  // the drive whose folders the set shows
};

// Folder list: the folders from the root of the current folder's volume down
// to the current folder, each indented under its parent, then the current
// folder's subfolders (by name, regardless of letter case). Double-click or
// Enter on an entry opens that folder.
class DirList : public QListWidget {
  Q_OBJECT
 public:
  DirList(QWidget* parent, const QString& name);

  // The current folder, a full path in the platform's form.
  QString Path() const { return m_path; }
  // Shows the folder `path` and raises Change. Given a drive text, takes
  // that drive's current folder: the process's current folder when it lies
  // on that volume, else the volume's root. Throws book::Error(76) when the
  // folder does not exist (the list then stays as it was).
  void setPath(const QString& path);
  void setColors(quint32 backBgr, quint32 foreBgr);

  // The full folder path of entry `row`.
  QString entryPath(int row) const;

 signals:
  void Change();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void fill();
  void open(QListWidgetItem* item);
  QString m_path;
};

// File list: the files of one folder that match its pattern. A change of
// the chosen entry, by a click or the arrow keys, raises Click; so does a
// click on the entry already chosen. Taking the keyboard focus (Tab) chooses
// nothing and raises no Click.
class FileList : public QListWidget {
  Q_OBJECT
 public:
  FileList(QWidget* parent, const QString& name);

  // The folder listed. Setting it lists that folder with no entry chosen
  // (no Click). Throws book::Error(76) when the folder does not exist.
  QString Path() const { return m_path; }
  void setPath(const QString& path);
  // Patterns separated by ";" ("*.rtf;*.txt"), matched regardless of
  // letter case. Setting it lists the folder again.
  QString Pattern() const { return m_pattern; }
  void setPattern(const QString& pattern);
  // The chosen file's name without its folder; empty when none is chosen.
  QString FileName() const;
  void setColors(quint32 backBgr, quint32 foreBgr);

  // True when `fileName` matches `pattern` as the list matches it.
  static bool matches(const QString& pattern, const QString& fileName);

 signals:
  void Click();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void fill();
  QString m_path;
  QString m_pattern = QStringLiteral("*.*");
  bool m_filling = false;
  int m_rowAtPress = -1;
};

}  // namespace runtime
