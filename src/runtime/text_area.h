#pragma once

#include <QString>
#include <QTextEdit>
#include <QVariant>

#include "runtime/bound_control.h"

namespace runtime {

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

}  // namespace runtime
