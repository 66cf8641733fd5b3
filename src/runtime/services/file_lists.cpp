#include "runtime/services/file_lists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QStorageInfo>

#include <algorithm>
#include <optional>

#include "book/error.h"
#include "runtime/control_values.h"
#include "runtime/services/paths.h"
#include "runtime/units.h"

namespace runtime {

namespace {

inline constexpr int kPathRole = Qt::UserRole + 1;

QString nativePath(const QString& path) { return QDir::toNativeSeparators(QDir::cleanPath(path)); }

struct Volume {
  QString root;  // native form
  QString text;
};

// The system's table of mounted volumes as it stands now, where the system
// has one to read (empty elsewhere).
QByteArray mountTable() {
  QFile table(QStringLiteral("/proc/self/mountinfo"));
  return table.open(QIODevice::ReadOnly) ? table.readAll() : QByteArray();
}

QList<Volume> listVolumes();

// The mounted volumes that are folders one can list, in root path order.
// Listing them costs a reading of the mount table per volume, and the lists
// ask for them several times as a panel opens; the last list is kept for as
// long as the mount table is the same, so a volume mounted or unmounted
// since shows at once.
QList<Volume> volumes() {
  static QByteArray seenTable;
  static QList<Volume> seenVolumes;
  const QByteArray table = mountTable();
  if (table.isEmpty()) return listVolumes();
  if (table != seenTable) {
    seenVolumes = listVolumes();
    seenTable = table;
  }
  return seenVolumes;
}

QList<Volume> listVolumes() {
  QList<Volume> result;
  QStringList seen;
  for (const QStorageInfo& info : QStorageInfo::mountedVolumes()) {
    if (!info.isValid() || !info.isReady()) continue;
    const QString root = nativePath(info.rootPath());
    if (seen.contains(root) || !QFileInfo(info.rootPath()).isDir()) continue;
    seen << root;
    QString label = info.name();
    if (label.isEmpty()) label = QString::fromUtf8(info.fileSystemType());
    if (label.isEmpty()) label = QStringLiteral("disco");
    result.append({root, root + QStringLiteral(" [") + label + QLatin1Char(']')});
  }
  std::sort(result.begin(), result.end(), [](const Volume& a, const Volume& b) { return a.root < b.root; });
  return result;
}

// The volume whose root is the longest prefix of path.
std::optional<Volume> volumeOf(const QString& path) {
  const QString p = nativePath(QFileInfo(path).absoluteFilePath());
  std::optional<Volume> best;
  for (const Volume& v : volumes()) {
    QString root = v.root;
    const bool isPrefix =
        p == root ||
        (root.endsWith(pathSeparator()) ? p.startsWith(root) : p.startsWith(root + pathSeparator()));
    if (isPrefix && (!best || v.root.size() > best->root.size())) best = v;
  }
  return best;
}

const QRegularExpression& driveTail() {
  static const QRegularExpression re(QStringLiteral("^(.*) \\[[^\\]]*\\]$"));
  return re;
}

[[noreturn]] void pathNotFound(const QString& path) {
  throw book::Error(76, QStringLiteral("Caminho não encontrado: %1").arg(path));
}

void applyColors(QWidget* w, quint32 backBgr, quint32 foreBgr) {
  w->setPalette(withTextColors(withFaceColors(w->palette(), backBgr, foreBgr), backBgr, foreBgr));
}

}  // namespace

// ---------------------------------------------------------------- DriveList

DriveList::DriveList(QWidget* parent, const QString& name) : QComboBox(parent) {
  setObjectName(name);
  setAccessibleName(name);
  fill();
  const QString current = driveOf(QDir::currentPath());
  const int index = findText(current);
  if (index >= 0) setCurrentIndex(index);
  m_shown = currentIndex();
  // Choosing the drive already shown again changes nothing.
  connect(this, &QComboBox::activated, this, [this](int index) {
    if (index == m_shown) return;
    m_shown = index;
    emit Change();
  });
}

void DriveList::fill() {
  clear();
  for (const Volume& v : volumes()) addItem(v.text, v.root);
}

void DriveList::setDrive(const QString& drive) {
  int index = findText(drive);
  if (index < 0) {
    // A drive text of a volume not listed, or a path on a listed volume.
    QString path = rootOfDrive(drive);
    if (path.isEmpty() && !driveTail().match(drive).hasMatch() && QFileInfo::exists(drive)) path = drive;
    const QString text = path.isEmpty() ? QString() : driveOf(path);
    index = text.isEmpty() ? -1 : findText(text);
  }
  if (index < 0) throw book::Error(68, QStringLiteral("Unidade não disponível: %1").arg(drive));
  setCurrentIndex(index);
  m_shown = index;
  emit Change();
}

void DriveList::setColors(quint32 backBgr, quint32 foreBgr) { applyColors(this, backBgr, foreBgr); }

QString DriveList::driveOf(const QString& path) {
  const auto v = volumeOf(path);
  return v ? v->text : QString();
}

QString DriveList::rootOfDrive(const QString& driveText) {
  const auto m = driveTail().match(driveText);
  if (!m.hasMatch()) return {};
  for (const Volume& v : volumes())
    if (v.text == driveText) return v.root;
  const QString root = m.captured(1);
  return QFileInfo(root).isDir() ? nativePath(root) : QString();
}

// ---------------------------------------------------------------- DirList

DirList::DirList(QWidget* parent, const QString& name) : QListWidget(parent) {
  setObjectName(name);
  setAccessibleName(name);
  m_path = nativePath(QDir::currentPath());
  fill();
  connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { open(item); });
}

void DirList::setPath(const QString& path) {
  QString folder = path;
  const QString root = DriveList::rootOfDrive(path);
  if (!root.isEmpty()) {
    // A drive: its current folder, which is the process's when it lies there.
    const QString current = nativePath(QDir::currentPath());
    const auto here = DriveList::driveOf(current);
    folder = here == DriveList::driveOf(root) ? current : root;
  }
  QFileInfo info(folder);
  if (folder.isEmpty() || !info.isDir()) pathNotFound(path);
  m_path = nativePath(info.absoluteFilePath());
  fill();
  emit Change();
}

void DirList::setColors(quint32 backBgr, quint32 foreBgr) { applyColors(this, backBgr, foreBgr); }

QString DirList::entryPath(int row) const {
  const QListWidgetItem* it = item(row);
  return it ? it->data(kPathRole).toString() : QString();
}

void DirList::fill() {
  clear();
  // The chain of folders from the volume's root down to the current one.
  const auto volume = volumeOf(m_path);
  QStringList chain;
  QDir dir(QDir::fromNativeSeparators(m_path));
  for (;;) {
    const QString p = nativePath(dir.absolutePath());
    chain.prepend(p);
    if ((volume && p == volume->root) || !dir.cdUp()) break;
  }
  int depth = 0;
  for (const QString& p : chain) {
    const QString name = depth == 0 ? p : QFileInfo(QDir::fromNativeSeparators(p)).fileName();
    auto* it = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, this);
    it->setData(kPathRole, p);
    it->setToolTip(p);
    ++depth;
  }
  QListWidgetItem* current = item(count() - 1);
  QFont bold = font();
  bold.setBold(true);
  current->setFont(bold);

  QDir here(QDir::fromNativeSeparators(m_path));
  const QFileInfoList subfolders =
      here.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& sub : subfolders) {
    auto* it = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + sub.fileName(), this);
    it->setData(kPathRole, nativePath(sub.absoluteFilePath()));
    it->setToolTip(it->data(kPathRole).toString());
  }
  setCurrentItem(current);
}

void DirList::open(QListWidgetItem* item) {
  if (!item) return;
  try {
    setPath(item->data(kPathRole).toString());
  } catch (const book::Error&) {
    // The folder went away since it was listed: show what is there now.
    fill();
  }
}

void DirList::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    open(currentItem());
    event->accept();
    return;
  }
  QListWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------- FileList

FileList::FileList(QWidget* parent, const QString& name) : QListWidget(parent) {
  setObjectName(name);
  setAccessibleName(name);
  m_path = nativePath(QDir::currentPath());
  fill();
  connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!m_filling && row >= 0) emit Click();
  });
  connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
    // A click that changed the entry has raised Click already.
    if (row(it) == m_rowAtPress) emit Click();
  });
}

void FileList::setPath(const QString& path) {
  QFileInfo info(path);
  if (path.isEmpty() || !info.isDir()) pathNotFound(path);
  m_path = nativePath(info.absoluteFilePath());
  fill();
}

void FileList::setPattern(const QString& pattern) {
  m_pattern = pattern;
  fill();
}

QString FileList::FileName() const {
  const QListWidgetItem* it = currentItem();
  return it ? it->text() : QString();
}

void FileList::setColors(quint32 backBgr, quint32 foreBgr) { applyColors(this, backBgr, foreBgr); }

bool FileList::matches(const QString& pattern, const QString& fileName) {
  for (const QString& part : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QString glob = part.trimmed();
    if (glob.isEmpty()) continue;
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(glob),
                                QRegularExpression::CaseInsensitiveOption);
    if (re.match(fileName).hasMatch()) return true;
  }
  return false;
}

void FileList::fill() {
  m_filling = true;
  clear();
  QDir dir(QDir::fromNativeSeparators(m_path));
  const QFileInfoList files = dir.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& f : files)
    if (matches(m_pattern, f.fileName())) addItem(f.fileName());
  setCurrentRow(-1);
  m_filling = false;
}

void FileList::focusInEvent(QFocusEvent* event) {
  // A list view makes its first entry current when it takes the focus with
  // none chosen. Focus alone chooses nothing: no Click, no entry chosen.
  const bool none = currentRow() < 0;
  m_filling = true;
  QListWidget::focusInEvent(event);
  if (none && currentRow() >= 0) setCurrentRow(-1);
  m_filling = false;
}

void FileList::mousePressEvent(QMouseEvent* event) {
  m_rowAtPress = currentRow();
  QListWidget::mousePressEvent(event);
}

}  // namespace runtime
