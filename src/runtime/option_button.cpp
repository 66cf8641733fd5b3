#include "runtime/option_button.h"

#include "runtime/units.h"

namespace runtime {

namespace {

QString colorCss(quint32 value) { return bgr(value).name(); }

}  // namespace

OptionButton::OptionButton(QWidget* parent, const QString& name, const QString& caption)
    : QRadioButton(caption, parent) {
  setObjectName(name);
}

void OptionButton::setValue(bool value) {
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

}  // namespace runtime
