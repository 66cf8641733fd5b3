#pragma once

#include <QRadioButton>
#include <QString>

namespace runtime {

// Option button; setting Value to false raises no Click.
class OptionButton : public QRadioButton {
  Q_OBJECT
 public:
  OptionButton(QWidget* parent, const QString& name, const QString& caption);
  bool Value() const { return isChecked(); }
  void setValue(bool value);
  void setColors(quint32 backBgr, quint32 foreBgr);
};

}  // namespace runtime
