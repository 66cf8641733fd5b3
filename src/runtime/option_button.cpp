#include "runtime/option_button.h"

#include "runtime/control_values.h"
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
  setPalette(withFaceColors(palette(), backBgr, foreBgr));
  setAutoFillBackground(true);
  // Styles paint an option's face in colours of their own (Fusion takes
  // the Button colour); a style sheet makes them draw the stored ones. The
  // round mark keeps its own white well with a grey rim and a black dot,
  // so it stands out on any face, a dark one included.
  setStyleSheet(QStringLiteral("QRadioButton { color: %1; background-color: %2; }"
                               "QRadioButton::indicator { width: 10px; height: 10px; border-radius: 6px;"
                               " border: 1px solid #808080; background-color: #ffffff; }"
                               "QRadioButton::indicator:checked { background-color: qradialgradient(cx:0.5,"
                               " cy:0.5, radius:0.5, fx:0.5, fy:0.5, stop:0 #000000, stop:0.45 #000000,"
                               " stop:0.55 #ffffff, stop:1 #ffffff); }"
                               "QRadioButton::indicator:disabled { background-color: #c0c0c0; }")
                    .arg(colorCss(foreBgr), colorCss(backBgr)));
}

}  // namespace runtime
