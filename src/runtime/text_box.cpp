/*
 * Edits one line of text and tells a user's or code's change from a value loaded out of a row. A
 * loaded value goes through showValue, which keeps m_filling set so that the textChanged handler
 * leaves m_changed alone. clearChanged then records the text that isChanged compares with.
 */
#include "runtime/text_box.h"

#include "runtime/control_values.h"
#include "runtime/units.h"

namespace runtime {

TextBox::TextBox(QWidget* parent, const QString& name) : QLineEdit(parent) {
  setObjectName(name);
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (!m_filling) m_changed = true;
  });
}

void TextBox::setText(const QString& text) { QLineEdit::setText(text); }

void TextBox::setLocked(bool locked) {
  m_locked = locked;
  applyReadOnly();
}

// The two reasons are kept apart, so a row arriving does not unlock a box that code has locked.
void TextBox::applyReadOnly() { setReadOnly(m_locked || m_noRow); }

void TextBox::setColors(quint32 backBgr, quint32 foreBgr) {
  setPalette(withTextColors(palette(), backBgr, foreBgr));
}

void TextBox::setAlignment(int vbAlignment) {
  QLineEdit::setAlignment(alignmentOf(vbAlignment) | Qt::AlignVCenter);
}

void TextBox::setBorder(bool single) { setFrame(single); }

void TextBox::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (isReadOnly()) deselect();
}

void TextBox::showValue(const QVariant& value) {
  m_filling = true;
  QLineEdit::setText(valueText(value));
  // QLineEdit leaves the cursor after the new text, so a long value would otherwise show its tail.
  setCursorPosition(0);
  m_filling = false;
  clearChanged();
}

void TextBox::clearChanged() {
  m_changed = false;
  m_shown = QLineEdit::text();
}

void TextBox::setNoRow(bool noRow) {
  m_noRow = noRow;
  applyReadOnly();
}

}  // namespace runtime
