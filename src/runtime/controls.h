#pragma once

#include <QByteArray>
#include <QColor>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QString>
#include <QTextEdit>
#include <QToolButton>

#include "runtime/bound_control.h"

namespace runtime {

// Alignment as the forms store it: 0 left, 1 right, 2 centred.
Qt::Alignment alignmentOf(int vbAlignment);

// Places a control inside its container at a rectangle in twips and puts it
// under the controls placed before it (a control stored earlier lies on top).
void place(QWidget* control, int left, int top, int width, int height);

// Label: a caption, transparent unless given a back colour; wraps long
// captions inside its rectangle; may be bound (the caption shows the field).
class Label : public QLabel, public BoundControl {
  Q_OBJECT
 public:
  Label(QWidget* parent, const QString& name, const QString& caption = QString());
  // The caption is also the label's accessible name, so a screen reader
  // reads what the label shows, as it changes.
  void setCaption(const QString& caption);
  void setText(const QString& caption) { setCaption(caption); }
  QString caption() const { return text(); }
  // The accessible name while the caption is empty (a Portuguese name).
  void setEmptyName(const QString& name);
  void setForeColor(quint32 bgr);
  void setBackColor(quint32 bgr);  // opaque background
  void setAlignment(int vbAlignment);
  void setBorder(bool single);

  QWidget* widget() override { return this; }
  void showValue(const QVariant& value) override;
  QVariant boundValue() const override { return text(); }
  bool isChanged() const override { return false; }
  void clearChanged() override {}

 private:
  QString m_emptyName;
};

// Single-line text box.
class TextBox : public QLineEdit, public BoundControl {
  Q_OBJECT
 public:
  TextBox(QWidget* parent, const QString& name);
  // Code sets the text: counts as a change of a bound box.
  void setText(const QString& text);
  QString Text() const { return QLineEdit::text(); }
  void setLocked(bool locked);
  bool isLocked() const { return m_locked; }
  void setColors(quint32 backBgr, quint32 foreBgr);
  void setAlignment(int vbAlignment);
  void setBorder(bool single);

  QWidget* widget() override { return this; }
  void showValue(const QVariant& value) override;
  QVariant boundValue() const override { return QLineEdit::text(); }
  // A box whose text is again the one shown from the row is unchanged.
  bool isChanged() const override { return m_changed && QLineEdit::text() != m_shown; }
  void clearChanged() override;
  void setNoRow(bool noRow) override;

 protected:
  // A locked box shows no selection of its own: the focus that comes to it
  // by Tab or when a control before it is hidden leaves the text unselected.
  void focusInEvent(QFocusEvent* event) override;

 private:
  void applyReadOnly();
  bool m_locked = false;
  bool m_noRow = false;
  bool m_filling = false;
  bool m_changed = false;
  QString m_shown;  // the text as the row showed it, or as last stored
};

// Multi-line text box, with an optional vertical scroll bar and a length
// limit that also holds for pasted text. The limit refuses what typing or
// pasting would add past it; a longer text shown from the row stays whole.
class TextArea : public QTextEdit, public BoundControl {
  Q_OBJECT
 public:
  TextArea(QWidget* parent, const QString& name);
  void setText(const QString& text);  // by code: a change
  QString Text() const { return toPlainText(); }
  void setLocked(bool locked);
  bool isLocked() const { return m_locked; }
  void setMaxLength(int characters);
  void setColors(quint32 backBgr, quint32 foreBgr);
  void setAlignment(int vbAlignment);
  void setVerticalScrollBar(bool on);
  void setBorder(bool single);

  QWidget* widget() override { return this; }
  void showValue(const QVariant& value) override;
  // The text with the line breaks the stored value used ("\r\n" in a
  // note kept so), so that adding to a note keeps its line endings.
  QVariant boundValue() const override;
  // A box whose text is again the one shown from the row is unchanged.
  bool isChanged() const override { return m_changed && toPlainText() != m_shownText; }
  void clearChanged() override;
  void setNoRow(bool noRow) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // With no scroll bar the box shows whole lines only: the text area is as
  // many lines high as fit, centred in the box, and the text scrolls by
  // whole lines as the caret moves.
  void fitWholeLines();
  int lineHeight() const;
  void applyReadOnly();
  void applyAlignment();
  void enforceLimit();
  bool m_locked = false;
  bool m_noRow = false;
  bool m_filling = false;
  bool m_changed = false;
  QString m_shownText;  // the box's text as the row showed it, or as last stored
  bool m_crLf = false;  // the stored value breaks its lines with "\r\n"
  int m_maxLength = 0;
  int m_addedAt = 0;  // the last change of the content: where, and how much it added
  int m_added = 0;
  Qt::Alignment m_alignment = Qt::AlignLeft;
};

// Image: a picture drawn at its own size or stretched to the control; may be
// bound to a picture field (the bytes of the picture file are stored).
class ImageBox : public QLabel, public BoundControl {
  Q_OBJECT
 public:
  ImageBox(QWidget* parent, const QString& name);
  void setStretch(bool stretch);
  void setPixmapPicture(const QPixmap& pixmap);  // artwork, not bound content
  // By code (picture import): a change of a bound image.
  void setPicture(const QByteArray& bytes, const QImage& image);
  const QByteArray& pictureBytes() const { return m_bytes; }
  bool hasPicture() const { return !m_image.isNull(); }
  QImage image() const { return m_image; }

  QWidget* widget() override { return this; }
  void showValue(const QVariant& value) override;
  QVariant boundValue() const override;
  bool isChanged() const override { return m_changed; }
  void clearChanged() override { m_changed = false; }

 private:
  void display();
  QByteArray m_bytes;
  QImage m_image;
  bool m_stretch = false;
  bool m_changed = false;
};

// Option button; setting Value to false raises no Click.
class OptionButton : public QRadioButton {
  Q_OBJECT
 public:
  OptionButton(QWidget* parent, const QString& name, const QString& caption);
  bool Value() const { return isChecked(); }
  void setValue(bool value);
  void setColors(quint32 backBgr, quint32 foreBgr);
};

// 3-D panel: a bevelled container with its caption centred along the top.
class Panel3D : public QFrame {
  Q_OBJECT
 public:
  Panel3D(QWidget* parent, const QString& name, const QString& caption = QString());
  void setCaption(const QString& caption);
  QString caption() const { return m_caption; }
  void setColors(quint32 backBgr, quint32 foreBgr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString m_caption;
};

// 3-D command button with a picture as its face.
class Command3D : public QToolButton {
  Q_OBJECT
 public:
  Command3D(QWidget* parent, const QString& name, const QString& accessibleName = QString());
  void setFace(const QPixmap& picture);
};

// List box; ListIndex is the current entry (-1: none).
class ListBox : public QListWidget {
  Q_OBJECT
 public:
  ListBox(QWidget* parent, const QString& name);
  int ListIndex() const { return currentRow(); }
  void setExtendedSelection(bool on);
  void setColors(quint32 backBgr, quint32 foreBgr);
  // Shows this many whole entries at a time: the entries share the height
  // of the list (call after the entries are added).
  void setVisibleRows(int rows);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void applyRows();
  int m_rows = 0;
};

// The common-dialog holder: three plain values that read back as written.
class CommonDialog {
 public:
  QString Filter, InitDir, FileName;
};

}  // namespace runtime
