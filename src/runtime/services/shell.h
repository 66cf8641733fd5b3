#pragma once

#include <QString>

#include <optional>

namespace runtime {

// Hands a document to the program associated with its type, as the Windows
// shell's ShellExecute does. Result codes follow that call: a value above 32
// means the request was made; 2 the file does not exist; 3 a folder of the
// path (or the working folder) does not exist; 31 no program is associated
// with the file. std::nullopt means the call itself could not be made.
class Shell {
 public:
  virtual ~Shell() = default;

  // `operation` empty (or "open") asks for the default action; `parameters`
  // are for programs and ignored for documents; `directory` is the working
  // folder, empty for the current one; `showCommand` is the window state the
  // platform may honour. Never throws.
  virtual std::optional<qint32> shellExecute(const QString& operation, const QString& file,
                                             const QString& parameters, const QString& directory,
                                             int showCommand) = 0;
};

// The shell of a freedesktop system: starts `xdg-open FILE` (an argument
// vector, never a command line) in the working folder `directory`.
//
// It waits up to waitMs (on the calling thread, so the event loop pauses
// that long at most) for xdg-open to finish and maps its exit code:
// 0 gives 42; 2 (file not found) gives 2; any other failure (3: no program
// for the type, 4: the program failed, a crash) gives 31. When xdg-open is
// still running after waitMs, the associated program runs in its foreground:
// the document is open, the answer is 42 and xdg-open is left running on its
// own (never killed). When no `xdg-open` is found on PATH the answer is 31;
// when one is found but cannot be started, std::nullopt.
// Before starting anything: an empty file gives 2, a missing folder of the
// file or a missing working folder 3, a missing file 2, an operation other
// than the default 31. A relative file is looked up in the working folder
// (the current folder when that is empty) and handed over as given.
class XdgShell : public Shell {
 public:
  explicit XdgShell(QString program = QStringLiteral("xdg-open"), int waitMs = 3000);

  std::optional<qint32> shellExecute(const QString& operation, const QString& file, const QString& parameters,
                                     const QString& directory, int showCommand) override;

 private:
  QString m_program;
  int m_waitMs;
};

}  // namespace runtime
