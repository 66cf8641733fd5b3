#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "runtime/dialogs.h"

namespace testing_support {

// One box as the program showed it.
struct ShownBox {
  enum Kind { Message, Input } kind;
  QString prompt;
  int buttons = 0;  // message boxes
  QString title;    // as passed (empty: the application title stands)
  QString helpFile;
  int context = 0;
  QString defaultText;  // input boxes
};

// Dialogs that answer from a script and record every box shown.
// Message boxes answer with the next scripted answer, or vbOK (or the
// default button's answer for Yes/No boxes) when the script is empty; input
// boxes answer with the next scripted text, or the default text (OK on an
// untouched box) when the script is empty. An answer given as
// kCancelInput means Cancel ("").
class ScriptedDialogs : public runtime::Dialogs {
 public:
  int msgBox(const QString& prompt, int buttons, const QString& title, const QString& helpFile,
             int context) override;
  QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;

  void answerMessage(int answer) { m_messageAnswers.append(answer); }
  void answerInput(const QString& text) { m_inputAnswers.append(text); }
  void cancelInput() { m_inputAnswers.append(kCancelInput); }

  // Runs while a box is shown (after it is recorded), e.g. to check state.
  std::function<void(const ShownBox&)> onShow;

  const QList<ShownBox>& shown() const { return m_shown; }
  QStringList titles() const;
  QStringList prompts() const;
  void clear() {
    m_shown.clear();
    m_messageAnswers.clear();
    m_inputAnswers.clear();
  }

  static inline const QString kCancelInput = QStringLiteral("\x01cancel");

 private:
  QList<ShownBox> m_shown;
  QList<int> m_messageAnswers;
  QStringList m_inputAnswers;
};

}  // namespace testing_support
