#pragma once

#include <QString>

class QWidget;

namespace runtime {

class Shell;

// The application title, shown by a message box given no title.
inline const QString kAppTitle = QStringLiteral("eBook Bodrana");

// Answers of a message box.
enum MsgAnswer { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// Message and input boxes. Every box of the program goes through this one
// interface: production shows real Qt dialogs, tests answer from a script.
class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // Modal message box. buttons is the sum of a button set (0 OK, 1 OK and
  // Cancel, 2 Abort/Retry/Ignore, 3 Yes/No/Cancel, 4 Yes/No, 5 Retry and
  // Cancel), an icon (16 stop, 32 question, 48 exclamation, 64 information)
  // and a default button (0 first, 256 second, 512 third). An empty title
  // shows kAppTitle. With a help file, F1 opens that file. Returns the
  // answer (MsgAnswer).
  virtual int msgBox(const QString& prompt, int buttons = 0, const QString& title = QString(),
                     const QString& helpFile = QString(), int context = 0) = 0;

  // Modal input box with OK and Cancel. OK returns the text in the box (the
  // default when untouched); Cancel returns "".
  virtual QString inputBox(const QString& prompt, const QString& title = QString(),
                           const QString& defaultText = QString()) = 0;
};

// The production dialogs. F1 on a box that names a help file hands that
// file to the shell opener.
class QtDialogs : public Dialogs {
 public:
  explicit QtDialogs(Shell* shell) : m_shell(shell) {}
  int msgBox(const QString& prompt, int buttons, const QString& title, const QString& helpFile,
             int context) override;
  QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;

 private:
  Shell* m_shell;
};

}  // namespace runtime
