#include "runtime/services/fonts.h"

#include <QHash>

namespace runtime {

QString fontFamilyFor(const QString& family) {
  static const QHash<QString, QString> map = {
      {"Arial", "Liberation Sans"},
      {"Times New Roman", "Liberation Serif"},
      {"Verdana", "DejaVu Sans"},
      {"MS Sans Serif", "Liberation Sans"},
      {"Arial Narrow", "Liberation Sans Narrow"},
      {"Small Fonts", "Liberation Sans"},
      {"VictorianD", "Blankenburg_UNZ1A"},
  };
  return map.value(family, family);
}

int fontPixels(double points) { return qRound(points * 96.0 / 72.0); }

QFont formFont(const QString& family, double points, bool bold) {
  QFont font(fontFamilyFor(family));
  // The forms were laid out at 96 dpi, where 8.25 points is 11 pixels; the
  // size in pixels keeps every text the size its rectangle was drawn for,
  // whatever resolution the X server reports.
  font.setPixelSize(fontPixels(points));
  font.setBold(bold);
  if (family == QLatin1String("Arial Narrow")) font.setStretch(QFont::Condensed);
  if (family == QLatin1String("VictorianD")) font.setStyleHint(QFont::Decorative);
  return font;
}

QFont defaultFormFont() { return formFont("MS Sans Serif", 8.25); }

}  // namespace runtime
