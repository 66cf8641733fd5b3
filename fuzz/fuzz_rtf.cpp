// Reads arbitrary bytes as Rich Text Format into a text document, then writes
// the document back as RTF and reads that again: neither step may crash,
// hang or trip a sanitizer.
#include <QTextDocument>

#include "fuzz_app.h"
#include "rtf/rtf.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ensureFuzzApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QTextDocument doc;
  if (!rtf::read(bytes, &doc)) return 0;
  const QByteArray again = rtf::write(doc);
  QTextDocument back;
  rtf::read(again, &back);
  return 0;
}
