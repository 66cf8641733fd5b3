#include "runtime/control_values.h"

#include "book/dates.h"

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
  if (value.isNull() || !value.isValid()) return QString();
  switch (value.metaType().id()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
      return book::formatDate(value);
    default:
      return value.toString();
  }
}

}  // namespace runtime
