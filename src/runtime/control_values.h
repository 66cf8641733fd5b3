#pragma once

#include <QString>
#include <QVariant>
#include <Qt>

namespace runtime {

// Alignment as the forms store it: 0 left, 1 right, 2 centred.
Qt::Alignment alignmentOf(int vbAlignment);

// The text a bound control shows for a field's value: dates as the program
// writes them, nothing for a null value.
QString valueText(const QVariant& value);

}  // namespace runtime
