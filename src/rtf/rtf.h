#pragma once

#include <QByteArray>

class QTextDocument;

namespace rtf {

// True when the bytes start (after optional blanks) with "{\rtf".
bool looksLikeRtf(const QByteArray& bytes);

// Reads Rich Text Format into doc, replacing its content. Malformed input
// (unbalanced braces, truncation, huge \bin counts, deep nesting) never
// crashes or hangs: whatever could be read is kept. Returns false only when
// the bytes are not RTF at all (doc is then left empty).
bool read(const QByteArray& bytes, QTextDocument* doc);

// Writes doc as RTF (\rtf1\ansi\ansicpg1252 with a font and colour table)
// that read() turns back into the same text and formatting.
QByteArray write(const QTextDocument& doc);

}  // namespace rtf
