#pragma once

#include <QByteArray>

class QTextDocument;

namespace rtf::detail {

// Writes doc as RTF: \ansicpg1252, a font and a colour table built from the
// document, one \par per block, runs of character formatting, images as
// PNG pictures. Every character outside ASCII is a \uN with a one-unit
// fallback.
QByteArray writeRtf(const QTextDocument& doc);

}  // namespace rtf::detail
