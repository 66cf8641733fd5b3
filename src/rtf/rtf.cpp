/*
 * Entry points that check the signature before handing bytes to the reader; the document is
 * emptied first, so a refusal leaves it blank.
 */
#include "rtf/rtf.h"

#include "rtf/reader.h"
#include "rtf/writer.h"

#include <QTextDocument>

namespace rtf {

bool looksLikeRtf(const QByteArray& bytes) {
  qsizetype i = 0;
  if (bytes.startsWith("\xEF\xBB\xBF")) i = 3;  // a UTF-8 mark left by some editors
  while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n')) {
    ++i;
  }
  // i stops at the size at most, so empty or all-blank input gives an empty view.
  return QByteArrayView(bytes).sliced(i).startsWith("{\\rtf");
}

bool read(const QByteArray& bytes, QTextDocument* doc) {
  doc->clear();
  if (!looksLikeRtf(bytes)) return false;
  detail::readRtf(bytes, doc);
  return true;
}

QByteArray write(const QTextDocument& doc) { return detail::writeRtf(doc); }

}  // namespace rtf
