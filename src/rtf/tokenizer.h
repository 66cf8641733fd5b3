#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <array>
#include <string_view>

namespace rtf::detail {

// Bytes that end a span of plain text.
inline constexpr std::array<bool, 256> kSpecial = [] {
  std::array<bool, 256> s{};
  for (int c = 0; c < 0x20; ++c) s[c] = true;
  s['\t'] = false;
  s['\\'] = s['{'] = s['}'] = true;
  return s;
}();

constexpr int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A control word: its name (cut to 32 letters) and its numeric parameter.
struct ControlWord {
  std::string_view name;
  bool hasParam = false;
  int param = 0;
};

// The bytes of an RTF file cut into what the reader acts on: braces,
// control words and symbols, hex escapes, spans of text and \bin data.
// Never reads past the end, whatever the bytes.
class Tokenizer {
 public:
  Tokenizer(const char* begin, const char* end) : m_pos(begin), m_end(end) {}

  bool atEnd() const { return m_pos >= m_end; }
  char peek() const { return *m_pos; }
  char take() { return *m_pos++; }
  qint64 left() const { return m_end - m_pos; }

  // After a backslash whose next byte is a letter: the word, an optional
  // signed number and the one blank that ends it.
  ControlWord controlWord();

  // After \': the byte of the two hex digits that follow, or -1 (nothing
  // consumed) when they aren't two hex digits.
  int hexByte() {
    if (m_end - m_pos < 2) return -1;
    const int hi = hexValue(m_pos[0]), lo = hexValue(m_pos[1]);
    if (hi < 0 || lo < 0) return -1;
    m_pos += 2;
    return hi * 16 + lo;
  }

  // Plain text from here up to the next special byte.
  std::string_view span() {
    const char* start = m_pos;
    while (m_pos < m_end && !kSpecial[uchar(*m_pos)]) ++m_pos;
    return {start, std::size_t(m_pos - start)};
  }

  // Hex digits up to the next special byte, as bytes appended to out; other
  // bytes between them are skipped. nibble keeps a high half waiting for
  // its low half from one call to the next (-1: none).
  void hexSpan(QByteArray& out, int& nibble);

  // The next count bytes, fewer at the end of the file.
  std::string_view binary(qint64 count);

  // Consumes the rest of the current group, nested groups and \bin data
  // included, without looking at its words.
  void skipGroup();

 private:
  const char* m_pos;
  const char* m_end;
};

}  // namespace rtf::detail
