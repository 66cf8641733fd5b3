/*
 * Treats paths as plain text, neither consulting the disk nor normalising separators.
 */
#include "runtime/services/paths.h"

namespace runtime {

QChar pathSeparator() {
#ifdef Q_OS_WIN
  return QLatin1Char('\\');
#else
  return QLatin1Char('/');
#endif
}

QString joinPath(const QString& folder, const QString& name) { return folder + pathSeparator() + name; }

// Qt 6 returns a qsizetype index, hence the cast.
int lastSeparator(const QString& path) { return static_cast<int>(path.lastIndexOf(pathSeparator())); }

}  // namespace runtime
