#include "runtime/text_area.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QtMath>

#include "runtime/control_values.h"
#include "runtime/units.h"

namespace runtime {

TextArea::TextArea(QWidget* parent, const QString& name) : QTextEdit(parent) {
  setObjectName(name);
  setAcceptRichText(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Scrolling by whole lines: the caret's line is brought in at a line
  // boundary, so the top line is never cut.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) return;
    const int line = lineHeight();
    const int snapped = (value + line - 1) / line * line;
    if (snapped != value && snapped <= verticalScrollBar()->maximum()) verticalScrollBar()->setValue(snapped);
  });
  fitWholeLines();
  // Where the last change put text in, so that the limit takes back only
  // what was just added.
  connect(document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
    m_addedAt = position;
    m_added = added;
  });
  connect(this, &QTextEdit::textChanged, this, [this] {
    if (m_filling) return;
    enforceLimit();
    m_changed = true;
  });
}

void TextArea::setText(const QString& text) {
  setPlainText(m_maxLength > 0 ? text.left(m_maxLength) : text);
  applyAlignment();
}

void TextArea::setLocked(bool locked) {
  m_locked = locked;
  applyReadOnly();
}

void TextArea::applyReadOnly() {
  setReadOnly(m_locked || m_noRow);
  // A locked box still lets the reader select and copy.
  setTextInteractionFlags(isReadOnly() ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                       : Qt::TextEditorInteraction);
}

void TextArea::setMaxLength(int characters) {
  // Holds for what is typed or pasted from now on; the text already shown
  // is not cut.
  m_maxLength = characters;
  m_added = 0;
}

void TextArea::enforceLimit() {
  if (m_maxLength <= 0) return;
  const int length = document()->characterCount() - 1;
  if (length <= m_maxLength) return;
  // Typing and pasting can't take the box past its limit: the part of the
  // text just added that goes past it is taken back. A text shown longer
  // than the limit (a note stored so elsewhere) keeps all it had, so typing
  // in it never cuts its stored tail off.
  const int end = qBound(0, m_addedAt + m_added, length);
  const int excess = qMin(length - m_maxLength, qMin(m_added, end));
  m_added = 0;
  if (excess <= 0) return;
  const bool filling = m_filling;
  m_filling = true;
  QTextCursor cursor(document());
  cursor.setPosition(end - excess);
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  m_filling = filling;
}

void TextArea::setColors(quint32 backBgr, quint32 foreBgr) {
  setPalette(withTextColors(palette(), backBgr, foreBgr));
}

void TextArea::setAlignment(int vbAlignment) {
  m_alignment = alignmentOf(vbAlignment);
  applyAlignment();
}

void TextArea::applyAlignment() {
  QTextOption option = document()->defaultTextOption();
  option.setAlignment(m_alignment);
  document()->setDefaultTextOption(option);
}

void TextArea::setVerticalScrollBar(bool on) {
  setVerticalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  fitWholeLines();
}

int TextArea::lineHeight() const {
  // The height of a laid-out line in this font, as the document lays it.
  QTextLayout layout(QStringLiteral("Xg"), font());
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLeadingIncluded(true);
  layout.endLayout();
  return qMax(1, qCeil(line.height()));
}

void TextArea::fitWholeLines() {
  if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) {
    setViewportMargins(0, 0, 0, 0);
    return;
  }
  document()->setDocumentMargin(0);
  const int line = lineHeight();
  const int inner = contentsRect().height();
  const int lines = qMax(1, inner / line);
  const int spare = qMax(0, inner - lines * line);
  setViewportMargins(0, spare / 2, 0, spare - spare / 2);
}

void TextArea::resizeEvent(QResizeEvent* event) {
  QTextEdit::resizeEvent(event);
  fitWholeLines();
}

void TextArea::changeEvent(QEvent* event) {
  QTextEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange) fitWholeLines();
}

void TextArea::setBorder(bool single) { setFrameShape(single ? QFrame::StyledPanel : QFrame::NoFrame); }

void TextArea::showValue(const QVariant& value) {
  const QString text = valueText(value);
  m_crLf = text.contains(QLatin1String("\r\n"));
  m_filling = true;
  setPlainText(text);
  applyAlignment();
  m_filling = false;
  clearChanged();
  m_added = 0;
}

void TextArea::clearChanged() {
  m_changed = false;
  m_shownText = toPlainText();
}

QVariant TextArea::boundValue() const {
  QString text = toPlainText();
  if (m_crLf) text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  return text;
}

void TextArea::setNoRow(bool noRow) {
  m_noRow = noRow;
  applyReadOnly();
}

}  // namespace runtime
