/*
 * Each box is recorded first, then passed to onShow, and only then answered, so the callback can
 * still queue the answer for the box it is looking at.
 */
#include "support/scripted_dialogs.h"

namespace testing_support {

int ScriptedDialogs::msgBox(const QString& prompt, int buttons, const QString& title, const QString& helpFile,
                            int context) {
  ShownBox box{ShownBox::Message, prompt, buttons, title, helpFile, context, QString()};
  m_shown.append(box);
  if (onShow) onShow(box);
  if (!m_messageAnswers.isEmpty()) return m_messageAnswers.takeFirst();
  // The low three bits select the button set. With buttons 4 + 256 the second button is the
  // default and the answer is vbNo; 4 alone gives vbYes.
  switch (buttons & 7) {
    case 4:  // Yes/No: the default button
    case 3:
      return (buttons & 0x300) == 256 ? runtime::vbNo : runtime::vbYes;
    default:
      return runtime::vbOK;
  }
}

QString ScriptedDialogs::inputBox(const QString& prompt, const QString& title, const QString& defaultText) {
  ShownBox box{ShownBox::Input, prompt, 0, title, QString(), 0, defaultText};
  m_shown.append(box);
  if (onShow) onShow(box);
  if (m_inputAnswers.isEmpty()) return defaultText;
  const QString answer = m_inputAnswers.takeFirst();
  return answer == kCancelInput ? QString("") : answer;
}

QStringList ScriptedDialogs::titles() const {
  QStringList t;
  for (const auto& b : m_shown) t << b.title;
  return t;
}

QStringList ScriptedDialogs::prompts() const {
  QStringList t;
  for (const auto& b : m_shown) t << b.prompt;
  return t;
}

}  // namespace testing_support
