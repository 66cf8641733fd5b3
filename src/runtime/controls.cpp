/*
 * Implements the controls the forms are built from, as wrappers over Qt widgets that take stored
 * colours and numeric alignment codes. Label, TextBox, TextArea and ImageBox can be tied to a
 * field: showValue puts the row's value in and boundValue gives the content back. Except in Label,
 * a flag records changes made in between. The two text boxes raise m_filling while they show a
 * row, because Qt's textChanged signal doesn't tell code from typing. Their read-only state joins
 * two separate flags, the lock and the missing row.
 */
#include "runtime/controls.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QtMath>

#include "book/dates.h"
#include "runtime/services/fonts.h"
#include "runtime/picture.h"
#include "runtime/units.h"

namespace runtime {

namespace {

QString valueText(const QVariant& value) {
  if (value.isNull() || !value.isValid()) return QString();
  switch (value.metaType().id()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
      return book::formatDate(value);
    default:
      return value.toString();
  }
}

QString colorCss(quint32 value) { return bgr(value).name(); }

}  // namespace

// The result holds only the horizontal part; Label and TextBox add the vertical one. Codes other
// than 1 and 2, such as 0 or -1, fall to left.
Qt::Alignment alignmentOf(int vbAlignment) {
  switch (vbAlignment) {
    case 1:
      return Qt::AlignRight;
    case 2:
      return Qt::AlignHCenter;
    default:
      return Qt::AlignLeft;
  }
}

void place(QWidget* control, int left, int top, int width, int height) {
  control->setGeometry(twipsRect(left, top, width, height));
  control->lower();
}

// ---------------------------------------------------------------- Label

Label::Label(QWidget* parent, const QString& name, const QString& caption) : QLabel(parent) {
  setObjectName(name);
  // Plain text keeps a caption or field value that contains markup from being drawn as rich text.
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
  // QLabel leaves its background unpainted by default; without the auto fill the palette colour
  // wouldn't show.
  setAutoFillBackground(true);
}

void Label::setAlignment(int vbAlignment) { QLabel::setAlignment(alignmentOf(vbAlignment) | Qt::AlignTop); }

void Label::setBorder(bool single) {
  setFrameShape(single ? QFrame::Box : QFrame::NoFrame);
  setLineWidth(1);
}

void Label::showValue(const QVariant& value) { setCaption(valueText(value)); }

// ---------------------------------------------------------------- TextBox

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

// Either reason is enough: unlocking a box that has no row leaves it read-only, and a row arriving
// doesn't undo a lock.
void TextBox::applyReadOnly() { setReadOnly(m_locked || m_noRow); }

void TextBox::setColors(quint32 backBgr, quint32 foreBgr) {
  QPalette p = palette();
  p.setColor(QPalette::Base, bgr(backBgr));
  p.setColor(QPalette::Text, bgr(foreBgr));
  setPalette(p);
}

void TextBox::setAlignment(int vbAlignment) {
  QLineEdit::setAlignment(alignmentOf(vbAlignment) | Qt::AlignVCenter);
}

void TextBox::setBorder(bool single) { setFrame(single); }

void TextBox::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // The base class may select the whole text when focus arrives by Tab, so the selection is
  // dropped after it has run.
  if (isReadOnly()) deselect();
}

void TextBox::showValue(const QVariant& value) {
  m_filling = true;
  QLineEdit::setText(valueText(value));
  // setText leaves the cursor at the end; moving it to 0 shows the start of a text wider than the
  // box.
  setCursorPosition(0);
  m_filling = false;
  m_changed = false;
}

void TextBox::setNoRow(bool noRow) {
  m_noRow = noRow;
  applyReadOnly();
}

// ---------------------------------------------------------------- TextArea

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
    // Rounds up to a line boundary: with 16-pixel lines, 20 gives (20 + 15) / 16 * 16 = 32, while
    // 32 stays 32. The setValue below calls this handler again, and it ends there because the
    // value is already a multiple. When the boundary lies past the maximum the position is left as
    // it is, so the end of the text can still be reached.
    const int snapped = (value + line - 1) / line * line;
    if (snapped != value && snapped <= verticalScrollBar()->maximum()) verticalScrollBar()->setValue(snapped);
  });
  fitWholeLines();
  // Where the last change put text in, so that the limit takes back only
  // what was just added.
  connect(document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
    // The document emits contentsChange before the signal behind textChanged, so both values are
    // fresh when enforceLimit reads them.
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
  // setReadOnly installs interaction flags of its own, so the flags below must be set after it or
  // they would be overwritten.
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
  // characterCount includes the closing paragraph mark, so an empty document counts 1.
  const int length = document()->characterCount() - 1;
  if (length <= m_maxLength) return;
  // Typing and pasting can't take the box past its limit: the part of the
  // text just added that goes past it is taken back. A text shown longer
  // than the limit (a note stored so elsewhere) keeps all it had, so typing
  // in it never cuts its stored tail off.
  const int end = qBound(0, m_addedAt + m_added, length);
  // With a limit of 10, pasting 5 characters at the end of 8 gives length 13 and end 13; excess is
  // min(3, 5) = 3, and positions 10 to 13 go. In a stored text of 15, typing one character at
  // position 3 gives length 16 and end 4; excess is min(6, 1) = 1, and just that character goes.
  const int excess = qMin(length - m_maxLength, qMin(m_added, end));
  m_added = 0;
  if (excess <= 0) return;
  const bool filling = m_filling;
  // Removing the text emits textChanged again; the raised flag makes that nested call return at
  // once. Afterwards the former value is put back rather than false, so an outer fill would keep
  // its flag.
  m_filling = true;
  QTextCursor cursor(document());
  cursor.setPosition(end - excess);
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  m_filling = filling;
}

void TextArea::setColors(quint32 backBgr, quint32 foreBgr) {
  QPalette p = palette();
  p.setColor(QPalette::Base, bgr(backBgr));
  p.setColor(QPalette::Text, bgr(foreBgr));
  setPalette(p);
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
  // The floor of 1 matters because the scroll handler and fitWholeLines divide by this value.
  return qMax(1, qCeil(line.height()));
}

void TextArea::fitWholeLines() {
  if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) {
    setViewportMargins(0, 0, 0, 0);
    return;
  }
  // The document's own margin would shift the lines off the multiples of the line height that the
  // scroll handler snaps to.
  document()->setDocumentMargin(0);
  const int line = lineHeight();
  const int inner = contentsRect().height();
  const int lines = qMax(1, inner / line);
  // An inner height of 101 with 16-pixel lines holds 6 lines and leaves 5 spare: 2 go above and 3
  // below. A box lower than one line still counts as one, and spare is then 0. contentsRect
  // doesn't depend on the viewport margins, so running this again gives the same result.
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
  // With the flag up the textChanged handler skips enforceLimit as well, which is how a stored
  // text over the limit stays whole.
  m_filling = true;
  setPlainText(valueText(value));
  applyAlignment();
  m_filling = false;
  m_changed = false;
  m_added = 0;
}

void TextArea::setNoRow(bool noRow) {
  m_noRow = noRow;
  applyReadOnly();
}

// ---------------------------------------------------------------- ImageBox

ImageBox::ImageBox(QWidget* parent, const QString& name) : QLabel(parent) {
  setObjectName(name);
  QLabel::setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void ImageBox::setStretch(bool stretch) {
  m_stretch = stretch;
  setScaledContents(stretch);
  display();
}

void ImageBox::setPixmapPicture(const QPixmap& pixmap) {
  // Leaves m_bytes and the changed flag alone, so artwork set here is not returned by boundValue.
  m_image = pixmap.toImage();
  display();
}

void ImageBox::setPicture(const QByteArray& bytes, const QImage& image) {
  m_bytes = bytes;
  m_image = image;
  m_changed = true;
  display();
}

void ImageBox::showValue(const QVariant& value) {
  m_bytes = value.toByteArray();
  m_image = m_bytes.isEmpty() ? QImage() : decodePicture(m_bytes);
  m_changed = false;
  display();
}

QVariant ImageBox::boundValue() const {
  // A typed null rather than an empty byte array, so that an image without bytes reads as no
  // value.
  if (m_bytes.isEmpty()) return QVariant(QMetaType(QMetaType::QByteArray));
  return m_bytes;
}

void ImageBox::display() {
  if (m_image.isNull()) {
    clear();
    return;
  }
  setPixmap(QPixmap::fromImage(m_image));
}

// ---------------------------------------------------------------- OptionButton

OptionButton::OptionButton(QWidget* parent, const QString& name, const QString& caption)
    : QRadioButton(caption, parent) {
  setObjectName(name);
}

void OptionButton::setValue(bool value) {
  // setChecked emits toggled when the state changes but not clicked, so handlers of clicked don't
  // run for a value set by code.
  if (value) {
    setChecked(true);
    return;
  }
  // An exclusive group keeps one button checked; step out of it to clear.
  const bool exclusive = autoExclusive();
  setAutoExclusive(false);
  setChecked(false);
  setAutoExclusive(exclusive);
}

void OptionButton::setColors(quint32 backBgr, quint32 foreBgr) {
  QPalette p = palette();
  p.setColor(QPalette::Window, bgr(backBgr));
  p.setColor(QPalette::WindowText, bgr(foreBgr));
  p.setColor(QPalette::ButtonText, bgr(foreBgr));
  p.setColor(QPalette::Button, bgr(backBgr));
  setPalette(p);
  setAutoFillBackground(true);
  // Styles paint an option's face in colours of their own (Fusion takes
  // the Button colour); a style sheet makes them draw the stored ones.
  setStyleSheet(QStringLiteral("QRadioButton { color: %1; background-color: %2; }")
                    .arg(colorCss(foreBgr), colorCss(backBgr)));
}

// ---------------------------------------------------------------- Panel3D

Panel3D::Panel3D(QWidget* parent, const QString& name, const QString& caption) : QFrame(parent) {
  setObjectName(name);
  setAccessibleName(caption.trimmed());
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Raised);
  setLineWidth(2);
  setAutoFillBackground(true);
  m_caption = caption;
}

void Panel3D::setCaption(const QString& caption) {
  m_caption = caption;
  // A blank caption clears the drawn text but keeps the former accessible name.
  if (!caption.trimmed().isEmpty()) setAccessibleName(caption.trimmed());
  update();
}

void Panel3D::setColors(quint32 backBgr, quint32 foreBgr) {
  QPalette p = palette();
  p.setColor(QPalette::Window, bgr(backBgr));
  p.setColor(QPalette::WindowText, bgr(foreBgr));
  setPalette(p);
}

void Panel3D::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  if (m_caption.trimmed().isEmpty()) return;
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.setFont(font());
  // A panel 100 wide gives the caption 96: the inset of 2 on either side equals the line width of
  // the bevel.
  painter.drawText(rect().adjusted(2, 3, -2, 0), Qt::AlignHCenter | Qt::AlignTop, m_caption);
}

// ---------------------------------------------------------------- Command3D

Command3D::Command3D(QWidget* parent, const QString& name, const QString& accessibleName)
    : QToolButton(parent) {
  setObjectName(name);
  setAccessibleName(accessibleName);
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  setFocusPolicy(Qt::StrongFocus);
  setStyleSheet(
      QStringLiteral("QToolButton { background: #000000; border: 2px outset #808080; }"
                     "QToolButton:pressed { border: 2px inset #808080; }"
                     "QToolButton:disabled { border: 2px outset #404040; }"));
}

void Command3D::setFace(const QPixmap& picture) {
  setIcon(QIcon(picture));
  setIconSize(picture.size());
}

// ---------------------------------------------------------------- ListBox

ListBox::ListBox(QWidget* parent, const QString& name) : QListWidget(parent) { setObjectName(name); }

void ListBox::setExtendedSelection(bool on) {
  setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void ListBox::setVisibleRows(int rows) {
  m_rows = rows;
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  applyRows();
}

void ListBox::resizeEvent(QResizeEvent* event) {
  QListWidget::resizeEvent(event);
  applyRows();
}

void ListBox::applyRows() {
  if (m_rows <= 0) return;
  // A viewport 100 high with 6 rows gives 16 per entry and leaves 4 pixels over. The hints go to
  // the entries present now; one added later gets its height at the next resize or setVisibleRows
  // call.
  const int height = qMax(1, viewport()->height() / m_rows);
  for (int i = 0; i < count(); ++i) item(i)->setSizeHint(QSize(0, height));
}

void ListBox::setColors(quint32 backBgr, quint32 foreBgr) {
  QPalette p = palette();
  p.setColor(QPalette::Base, bgr(backBgr));
  p.setColor(QPalette::Text, bgr(foreBgr));
  setPalette(p);
}

}  // namespace runtime
