#pragma once

#include "runtime/dialogs.h"

#include <QString>

namespace bench {

// Dialogs that nobody sees: every message box is answered OK (Yes to a
// question) and every input box with the answer set, else its default
// text. Counts the message boxes, so a benchmark can tell that nothing went
// wrong on the way; input boxes are counted apart.
class QuietDialogs : public runtime::Dialogs {
 public:
  int msgBox(const QString& prompt, int buttons, const QString& title, const QString& helpFile,
             int context) override;
  QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;

  // What every later input box answers.
  void setAnswer(const QString& answer) { m_answer = answer; }

  int boxes() const { return m_boxes; }
  int inputs() const { return m_inputs; }
  const QString& lastPrompt() const { return m_lastPrompt; }

 private:
  int m_boxes = 0;
  int m_inputs = 0;
  QString m_answer;
  QString m_lastPrompt;
};

}  // namespace bench
