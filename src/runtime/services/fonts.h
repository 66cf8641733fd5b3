#pragma once

#include <QFont>
#include <QString>

namespace runtime {

// The font a form names (Arial, Times New Roman, Verdana, MS Sans Serif,
// Arial Narrow, Small Fonts, VictorianD), mapped once to an installed free
// font of the same kind. Sizes are in points as the forms give them.
QFont formFont(const QString& family, double points, bool bold = false);

// Pixels of a size in points at 96 dpi (8.25 -> 11).
int fontPixels(double points);

// The family that stands in for a form's font name.
QString fontFamilyFor(const QString& family);

// The font of controls that name none: "MS Sans Serif" 8.25.
QFont defaultFormFont();

}  // namespace runtime
