/*
 * Turns stored alignment codes, field values and colours into Qt values; it keeps no state, and
 * the palette functions change only the copy they return.
 */
#include "runtime/control_values.h"

#include "book/dates.h"
#include "runtime/units.h"

namespace runtime {

Qt::Alignment alignmentOf(int vbAlignment) {
  switch (vbAlignment) {
    case 1:
      return Qt::AlignRight;
    case 2:
      return Qt::AlignHCenter;
    default:
      return Qt::AlignLeft;
  }
}

QString valueText(const QVariant& value) {
  // A null variant, typed or not, gives empty text before its type is looked at, so formatDate
  // never receives one from here.
  if (value.isNull() || !value.isValid()) return QString();
  switch (value.metaType().id()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
      return book::formatDate(value);
    default:
      return value.toString();
  }
}

QPalette withFaceColors(QPalette p, quint32 backBgr, quint32 foreBgr) {
  p.setColor(QPalette::Window, bgr(backBgr));
  p.setColor(QPalette::WindowText, bgr(foreBgr));
  p.setColor(QPalette::Button, bgr(backBgr));
  p.setColor(QPalette::ButtonText, bgr(foreBgr));
  return p;
}

QPalette withTextColors(QPalette p, quint32 backBgr, quint32 foreBgr) {
  p.setColor(QPalette::Base, bgr(backBgr));
  p.setColor(QPalette::Text, bgr(foreBgr));
  return p;
}

}  // namespace runtime
