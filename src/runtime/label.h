#pragma once

#include <QLabel>
#include <QString>
#include <QVariant>

#include "runtime/bound_control.h"

namespace runtime {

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

}  // namespace runtime
