#pragma once

#include <QString>

#include <memory>

namespace rtf::detail {

// The Windows code page that a font's \fcharset selects. Charsets that name
// no particular code page (DEFAULT, and unknown numbers) give ansiCodePage.
int codePageForCharset(int charset, int ansiCodePage);

// Turns bytes of one Windows code page into UTF-16. Single-byte pages
// (437, 850, 852, 866, 874, 1250-1258, Mac Roman) come from built-in tables;
// UTF-8 (65001) keeps an incomplete sequence between calls; double-byte
// pages (932, 936, 949, 950, 1361) are decoded by the platform converter
// where there is one, keeping a lead byte that waits for its trail byte, and
// otherwise give U+FFFD per character. Unknown pages fall back to 1252.
class ByteDecoder {
 public:
  ByteDecoder();
  ~ByteDecoder();
  ByteDecoder(const ByteDecoder&) = delete;
  ByteDecoder& operator=(const ByteDecoder&) = delete;

  // Switches to another code page; a sequence left incomplete in the old one
  // is appended to out as U+FFFD.
  void setCodePage(int codePage, QString& out);
  int codePage() const { return m_codePage; }

  // Appends the characters of bytes [p, p + n) to out.
  void decode(const char* p, qsizetype n, QString& out);

  // Appends U+FFFD for a sequence left incomplete and resets the state.
  void finish(QString& out);

  // True while a multi-byte character waits for more bytes.
  bool pending() const;

 private:
  struct Multi;
  int m_codePage = 0;
  const char16_t* m_table = nullptr;  // upper half of a single-byte page
  std::unique_ptr<Multi> m_multi;
};

// The windows-1252 byte for c, or 0 when 1252 has no such character.
char cp1252ByteFor(char16_t c);

}  // namespace rtf::detail
