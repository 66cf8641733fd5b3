#pragma once

#include <QPalette>
#include <QString>
#include <QVariant>
#include <Qt>

namespace runtime {

// Alignment as the forms store it: 0 left, 1 right, 2 centred.
Qt::Alignment alignmentOf(int vbAlignment);

// The text a bound control shows for a field's value: dates as the program
// writes them, nothing for a null value.
QString valueText(const QVariant& value);

// The palette p with a control's stored colours (&H00BBGGRR& values): on
// its face (Window, Button) and its ink (WindowText, ButtonText), or on
// the well and the text of a box one types in (Base, Text).
QPalette withFaceColors(QPalette p, quint32 backBgr, quint32 foreBgr);
QPalette withTextColors(QPalette p, quint32 backBgr, quint32 foreBgr);

}  // namespace runtime
