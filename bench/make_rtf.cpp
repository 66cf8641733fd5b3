// bench_make_rtf OUT BYTES: writes a long RTF document of at least BYTES
// bytes to OUT (kept when it exists) for timing whole-file converters.

#include "page_content.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bench_make_rtf OUT BYTES\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  bool ok = false;
  const qint64 bytes = QString::fromLocal8Bit(argv[2]).toLongLong(&ok);
  if (!ok || bytes < 1) {
    std::fprintf(stderr, "bench_make_rtf: BYTES must be a whole number above 0\n");
    return 2;
  }
  if (QFileInfo::exists(out)) return 0;
  QFile file(out + QStringLiteral(".part"));
  if (!file.open(QIODevice::WriteOnly) || file.write(bench::longRtf(bytes)) < 0 || !file.flush()) {
    std::fprintf(stderr, "bench_make_rtf: cannot write %s\n", argv[1]);
    return 1;
  }
  file.close();
  if (!QFile::rename(file.fileName(), out)) {
    std::fprintf(stderr, "bench_make_rtf: cannot rename to %s\n", argv[1]);
    return 1;
  }
  return 0;
}
