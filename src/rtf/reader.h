#pragma once

class QByteArray;
class QTextDocument;

namespace rtf::detail {

// Reads the RTF of bytes (which starts with "{\rtf") into doc, which the
// caller has cleared. Never fails: malformed parts are skipped and what
// could be read is kept.
void readRtf(const QByteArray& bytes, QTextDocument* doc);

}  // namespace rtf::detail
