#include "runtime/services/shell.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace runtime {

namespace {

constexpr qint32 kOpened = 42;
constexpr qint32 kFileNotFound = 2;
constexpr qint32 kPathNotFound = 3;
constexpr qint32 kNoAssociation = 31;

constexpr int kXdgFileNotFound = 2;

}  // namespace

XdgShell::XdgShell(QString program, int waitMs) : m_program(std::move(program)), m_waitMs(waitMs) {}

// xdg-open takes the document alone: no parameters, and the desktop's
// handler chooses how its window shows.
std::optional<qint32> XdgShell::shellExecute(const QString& operation, const QString& file,
                                             const QString& /*parameters*/, const QString& directory,
                                             int /*showCommand*/) {
  if (!operation.isEmpty() && operation.compare(QLatin1String("open"), Qt::CaseInsensitive) != 0)
    return kNoAssociation;
  if (file.isEmpty()) return kFileNotFound;

  const QDir base = directory.isEmpty() ? QDir::current() : QDir(directory);
  if (!directory.isEmpty() && !base.exists()) return kPathNotFound;
  const QFileInfo target(base.absoluteFilePath(file));
  if (!target.exists()) return target.absoluteDir().exists() ? kFileNotFound : kPathNotFound;

  const QString program = QStandardPaths::findExecutable(m_program);
  if (program.isEmpty()) return kNoAssociation;

  // Not parented: when xdg-open outlives the wait (its handler runs in the
  // foreground), nothing may kill it; the object deletes itself once done.
  auto* process = new QProcess;
  process->setProgram(program);
  process->setArguments({file});
  process->setWorkingDirectory(base.absolutePath());
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  process->setStandardInputFile(QProcess::nullDevice());
  process->start();
  if (!process->waitForStarted(m_waitMs)) {
    delete process;
    return std::nullopt;
  }
  if (!process->waitForFinished(m_waitMs)) {
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    return kOpened;
  }
  const bool normal = process->exitStatus() == QProcess::NormalExit;
  const int code = process->exitCode();
  delete process;
  if (normal && code == 0) return kOpened;
  if (normal && code == kXdgFileNotFound) return kFileNotFound;
  return kNoAssociation;
}

}  // namespace runtime
