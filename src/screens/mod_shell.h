#pragma once

#include <QString>

#include <optional>

namespace runtime {
class Shell;
}

// The document opener module: the folder part of a path, and handing a
// document to the shell with its own folder as the working folder. Keeps no
// state between calls.
namespace screens::ModShell {

// The folder part of `path`: its first characters up to and including the
// last separator (runtime::pathSeparator()), so a path ending in a separator
// comes back whole. std::nullopt when the path holds no separator, the empty
// path included.
// Throws book::Error(kOverflow, "Capacidade excedida.") when the path is
// longer than 32,767 characters: the position counter is 16 bits wide.
std::optional<QString> ExtraiPasta(const QString& path);

// Asks `shell` to open `path` with its associated program: default
// operation (empty), no parameters, show command 1, and as working folder
// the text of ExtraiPasta(path), empty when it has none or fails. Returns the
// shell's answer unchanged, or std::nullopt when the call itself failed.
// Never throws and shows nothing.
std::optional<qint32> AbreDocumento(runtime::Shell& shell, const QString& path) noexcept;

}  // namespace screens::ModShell
