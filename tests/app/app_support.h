#pragma once

// The whole program as the reader runs it (app::Program with scripted
// dialogs and a shell that opens nothing), started in the folder of a book,
// for the tests of bad book files, faults while running and limits.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <memory>
#include <optional>

#include "app/program.h"
#include "reader/ebview.h"
#include "runtime/data_control.h"
#include "runtime/forms.h"
#include "runtime/image_box.h"
#include "runtime/services/shell.h"
#include "runtime/text_area.h"
#include "support/printers.h"
#include "support/scripted_dialogs.h"
#include "support/temp_book.h"
#include "support/window_test.h"

namespace app_test {

// A shell that opens nothing and says it did.
class QuietShell : public runtime::Shell {
 public:
  std::optional<qint32> shellExecute(const QString&, const QString&, const QString&, const QString&,
                                     int) override {
    return 42;
  }
};

// A file's bytes and time of last change, to tell that nothing wrote to it.
struct FileState {
  bool exists = false;
  QByteArray bytes;
  QDateTime modified;

  static FileState of(const QString& path) {
    FileState s;
    QFile file(path);
    s.exists = file.exists();
    if (s.exists && file.open(QIODevice::ReadOnly)) s.bytes = file.readAll();
    if (s.exists) s.modified = QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
    return s;
  }
  bool operator==(const FileState& o) const {
    return exists == o.exists && bytes == o.bytes && modified == o.modified;
  }
};

// A child sqlite3 shell that holds an exclusive lock on a book until it is
// let go (or destroyed). The book is first put in rollback-journal mode, in
// which an exclusive lock keeps every other connection out.
class ExclusiveLock {
 public:
  // Returns false when the sqlite3 shell could not take the lock.
  bool take(const QString& path, bool rollbackMode = true) {
    m_process.setProgram(QStringLiteral("sqlite3"));
    m_process.setArguments({path});
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start();
    if (!m_process.waitForStarted(10000)) return false;
    QByteArray script;
    if (rollbackMode) script += "PRAGMA journal_mode = DELETE;\n";
    script += "BEGIN EXCLUSIVE;\nSELECT 'held';\n";
    m_process.write(script);
    QByteArray out;
    while (!out.contains("held") && m_process.waitForReadyRead(10000)) out += m_process.readAll();
    return out.contains("held");
  }
  void release() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.write("COMMIT;\n.quit\n");
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(10000)) {
      m_process.kill();
      m_process.waitForFinished(10000);
    }
  }
  ~ExclusiveLock() { release(); }

 private:
  QProcess m_process;
};

class ProgramTest : public testing_support::MainWindowTest {
 protected:
  // The program, started in folder, showing its main window eBView as the
  // entry screen's "Iniciar" does.
  void openIn(const QString& folder) override {
    QDir::setCurrent(folder);
    program = std::make_unique<app::Program>(&dialogs, &shell);
    takeWindow(program->forms().show(QStringLiteral("eBView")));
  }
  void closeProgram() {
    program.reset();
    view = nullptr;
    flushDeletes();
  }
  void closeWindow() override { closeProgram(); }

 public:
  // A left click through the window at the centre of control, as the
  // reader clicks; a disabled or hidden control takes no click.
  void click(QWidget* control) override { clickAt(control, control->rect().center()); }

 protected:
  QuietShell shell;
  std::unique_ptr<app::Program> program;
};

inline std::string boxesText(const QList<testing_support::ShownBox>& shown) {
  QStringList out;
  for (const auto& b : shown) out << QStringLiteral("[%1|%2|%3]").arg(b.prompt).arg(b.buttons).arg(b.title);
  return out.join(' ').toStdString();
}

}  // namespace app_test
