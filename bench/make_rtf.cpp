// bench_make_rtf OUT BYTES [text|pictures]: writes a long RTF document of at
// least BYTES bytes to OUT for timing whole-file converters, and its words
// in order to OUT.words (UTF-8, one blank or line break between words), so
// that a converter's output can be checked word for word. "text" (the
// default) is prose; "pictures" is mostly hex-encoded bitmaps. Files that
// already exist are kept.

#include "page_content.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstring>

namespace {

bool writeWhole(const QString& path, const QByteArray& bytes) {
  QFile file(path + QStringLiteral(".part"));
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0 || !file.flush()) return false;
  file.close();
  QFile::remove(path);
  return QFile::rename(file.fileName(), path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: bench_make_rtf OUT BYTES [text|pictures]\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  bool ok = false;
  const qint64 bytes = QString::fromLocal8Bit(argv[2]).toLongLong(&ok);
  if (!ok || bytes < 1) {
    std::fprintf(stderr, "bench_make_rtf: BYTES must be a whole number above 0\n");
    return 2;
  }
  const bool pictures = argc == 4 && std::strcmp(argv[3], "pictures") == 0;
  if (argc == 4 && !pictures && std::strcmp(argv[3], "text") != 0) {
    std::fprintf(stderr, "bench_make_rtf: the kind is text or pictures\n");
    return 2;
  }
  const QString words = out + QStringLiteral(".words");
  if (QFileInfo::exists(out) && QFileInfo::exists(words)) return 0;
  QString text;
  const QByteArray rtf = pictures ? bench::picturesRtf(bytes, &text) : bench::longRtf(bytes, &text);
  // The words first: the document is what says both are there.
  if (!writeWhole(words, text.toUtf8()) || !writeWhole(out, rtf)) {
    std::fprintf(stderr, "bench_make_rtf: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
