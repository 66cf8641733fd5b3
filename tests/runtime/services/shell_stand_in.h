#pragma once

// A stand-in `xdg-open` for shell tests: a script put first on PATH that
// records its working folder and arguments, one per line, and exits with a
// chosen code.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

namespace test {

class XdgOpenStandIn {
 public:
  struct Options {
    int exitCode = 0;
    int sleepSeconds = 0;             // keeps running after recording
    QString interpreter = "/bin/sh";  // a missing one makes it unstartable
    bool installed = true;            // false: PATH holds no xdg-open
  };

  explicit XdgOpenStandIn(const Options& options) : m_oldPath(qgetenv("PATH")) {
    const QString bin = m_dir.filePath("bin");
    QDir().mkpath(bin);
    if (options.installed) {
      QFile script(bin + "/xdg-open");
      script.open(QIODevice::WriteOnly);
      script.write(QStringLiteral("#!%1\n"
                                  "PATH=/usr/bin:/bin\n"
                                  "{ pwd -P; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '%2'\n"
                                  "sleep %3\n"
                                  "exit %4\n")
                       .arg(options.interpreter, recordPath())
                       .arg(options.sleepSeconds)
                       .arg(options.exitCode)
                       .toUtf8());
      script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Only the stand-in's folder: no real xdg-open can be found.
    qputenv("PATH", bin.toUtf8());
  }
  ~XdgOpenStandIn() { qputenv("PATH", m_oldPath); }

  // A scratch folder for the documents of the test, canonical.
  QString documents() const {
    const QString docs = m_dir.filePath("docs");
    QDir().mkpath(docs);
    return QFileInfo(docs).canonicalFilePath();
  }

  // Working folder then arguments of the last run, or nothing if it never ran.
  std::optional<QStringList> record() const {
    QFile file(recordPath());
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
  }

 private:
  QString recordPath() const { return m_dir.filePath("record.txt"); }
  QTemporaryDir m_dir;
  QByteArray m_oldPath;
};

}  // namespace test
