#pragma once

#include <QChar>
#include <QString>

namespace runtime {

// The separator of folders in a path on this platform: "\" on Windows, "/"
// elsewhere. Every path the program builds or takes apart goes through the
// two helpers below, so no other code names a separator.
QChar pathSeparator();

// The path of `name` inside `folder`: exactly folder + separator + name.
// A folder that already ends in a separator keeps it, so the result then
// holds the separator twice (as the program builds paths from a drive's root
// folder); such a path still names the same file. An empty folder gives
// separator + name.
QString joinPath(const QString& folder, const QString& name);

// The index (from 0) of the last separator in `path`, or -1 when it holds
// none. Only pathSeparator() counts.
int lastSeparator(const QString& path);

}  // namespace runtime
