/*
 * Splits the folder off a path and passes both to the shell, turning failures into an empty
 * result.
 */
#include "screens/mod_shell.h"

#include "book/error.h"
#include "runtime/error_trap.h"
#include "runtime/services/paths.h"
#include "runtime/services/shell.h"

#include <limits>

namespace screens::ModShell {

std::optional<QString> ExtraiPasta(const QString& path) {
  if (path.size() > std::numeric_limits<qint16>::max())
    throw book::Error(book::err::kOverflow, QStringLiteral("Capacidade excedida."));
  const int last = runtime::lastSeparator(path);
  if (last < 0) return std::nullopt;
  return path.left(last + 1);
}

std::optional<qint32> AbreDocumento(runtime::Shell& shell, const QString& path) noexcept {
  runtime::ErrorTrap trap;
  int showCommand = 0;
  QString folder;
  std::optional<qint32> result;
  trap.step([&] { showCommand = 1; });
  // A step of its own: when ExtraiPasta throws on an overlong path, folder stays empty and the
  // shell is still asked to open the document.
  trap.step([&] { folder = ExtraiPasta(path).value_or(QString()); });
  trap.step([&] { result = shell.shellExecute(QString(), path, QString(), folder, showCommand); });
  return result;
}

}  // namespace screens::ModShell
