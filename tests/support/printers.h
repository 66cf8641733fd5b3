/*
 * Supplies PrintTo overloads that GoogleTest picks by argument type; a QVariant also shows its
 * type name.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <ostream>

// Readable QString and QVariant values in GoogleTest failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QVariant& v, std::ostream* os) {
  if (v.isNull()) {
    *os << "QVariant(null)";
    return;
  }
  *os << "QVariant(" << v.typeName() << ", ";
  // Only the size is printed, so large binary values don't flood the message.
  if (v.typeId() == QMetaType::QByteArray) {
    *os << v.toByteArray().size() << " bytes";
  } else {
    *os << v.toString().toStdString();
  }
  *os << ')';
}
