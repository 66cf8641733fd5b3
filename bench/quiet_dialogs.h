#pragma once

#include "runtime/dialogs.h"

#include <QString>

namespace bench {

// Dialogs that nobody sees: every message box is answered OK (Yes to a
// question) and every input box with its default text. Counts the boxes,
// so a benchmark can tell that nothing went wrong on the way.
class QuietDialogs : public runtime::Dialogs {
 public:
  int msgBox(const QString& prompt, int buttons, const QString& title, const QString& helpFile,
             int context) override;
  QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;

  int boxes() const { return m_boxes; }
  const QString& lastPrompt() const { return m_lastPrompt; }

 private:
  int m_boxes = 0;
  QString m_lastPrompt;
};

}  // namespace bench
