#pragma once

#include <QLineEdit>
#include <QString>
#include <QVariant>

#include "runtime/bound_control.h"

namespace runtime {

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

}  // namespace runtime
