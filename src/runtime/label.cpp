/*
 * Sends each caption change, bound values included, through setCaption(), which keeps the shown
 * text and the accessible name in step.
 */
#include "runtime/label.h"

#include "runtime/control_values.h"
#include "runtime/units.h"

namespace runtime {

Label::Label(QWidget* parent, const QString& name, const QString& caption) : QLabel(parent) {
  setObjectName(name);
  // Tags in a caption or field value show as typed.
  setTextFormat(Qt::PlainText);
  setWordWrap(true);
  setIndent(0);
  setAlignment(0);
  setCaption(caption);
}

void Label::setCaption(const QString& caption) {
  QLabel::setText(caption);
  setAccessibleName(caption.isEmpty() ? m_emptyName : caption);
}

void Label::setEmptyName(const QString& name) {
  m_emptyName = name;
  // Runs the current text through again, so the new fallback name applies at once if the caption
  // is empty.
  setCaption(text());
}

void Label::setForeColor(quint32 value) {
  QPalette p = palette();
  p.setColor(QPalette::WindowText, bgr(value));
  setPalette(p);
}

void Label::setBackColor(quint32 value) {
  QPalette p = palette();
  p.setColor(QPalette::Window, bgr(value));
  setPalette(p);
  // Without this the Window colour set above would not be painted.
  setAutoFillBackground(true);
}

void Label::setAlignment(int vbAlignment) { QLabel::setAlignment(alignmentOf(vbAlignment) | Qt::AlignTop); }

void Label::setBorder(bool single) {
  setFrameShape(single ? QFrame::Box : QFrame::NoFrame);
  setLineWidth(1);
}

void Label::showValue(const QVariant& value) { setCaption(valueText(value)); }

}  // namespace runtime
