/*
 * Answers dialogs at once without showing them, and records the calls.
 */
#include "quiet_dialogs.h"

namespace bench {

int QuietDialogs::msgBox(const QString& prompt, int buttons, const QString&, const QString&, int) {
  ++m_boxes;
  m_lastPrompt = prompt;
  // The mask drops the icon bits: 36 & 7 is 4, so Yes.
  const int set = buttons & 7;
  return (set == 3 || set == 4) ? runtime::vbYes : runtime::vbOK;
}

QString QuietDialogs::inputBox(const QString&, const QString&, const QString& defaultText) {
  ++m_inputs;
  return m_answer.isNull() ? defaultText : m_answer;
}

}  // namespace bench
