/*
 * Formats times and tests date text by parsing it.
 */
#include "runtime/services/clock.h"

#include "book/dates.h"

namespace runtime {

// An invalid time gives an empty text.
QString timeText(QTime time) { return time.toString(QStringLiteral("HH:mm:ss")); }

bool IsDate(const QString& text) { return book::parseDate(text).has_value(); }

}  // namespace runtime
