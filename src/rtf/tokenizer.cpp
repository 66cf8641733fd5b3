/*
 * Cuts RTF bytes into pieces by moving one cursor forward until it meets the end pointer, so calls
 * must follow the order of the bytes. Names and binary data are returned as views into the input,
 * which has to outlive them. Picture digits are decoded straight into the caller's array, in
 * blocks of 16 where SSE2 exists and through a lookup table otherwise. Each loop tests the end
 * before it reads, so truncated input just gives shorter results.
 */
#include "rtf/tokenizer.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstdint>
#include <cstring>

namespace rtf::detail {
namespace {

constexpr std::size_t kMaxWordLength = 32;

// Turns blocks of 16 hex digits into 8 bytes each, from p while every
// byte of a block is a digit; p is left at the first block that is not.
char* hexBlocks(const char*& p, const char* end, char* to) {
#if defined(__SSE2__)
  // The compares are signed: bytes from 0x80 up are negative and fail them. Setting 0x20 folds A-F
  // onto a-f, but digits are tested on the unfolded byte, since 0x10 would otherwise pass as '0'.
  const __m128i zero = _mm_set1_epi8('0' - 1), nine = _mm_set1_epi8('9' + 1);
  const __m128i a = _mm_set1_epi8('a' - 1), f = _mm_set1_epi8('f' + 1), lowerCase = _mm_set1_epi8(0x20);
  const __m128i digitBase = _mm_set1_epi8('0'), letterBase = _mm_set1_epi8('a' - 10);
  const __m128i lowByte = _mm_set1_epi16(0x00FF);
  while (end - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i lower = _mm_or_si128(v, lowerCase);
    const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(v, zero), _mm_cmplt_epi8(v, nine));
    const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(lower, a), _mm_cmplt_epi8(lower, f));
    if (_mm_movemask_epi8(_mm_or_si128(digit, letter)) != 0xFFFF) break;
    const __m128i value = _mm_or_si128(_mm_and_si128(digit, _mm_sub_epi8(v, digitBase)),
                                       _mm_and_si128(letter, _mm_sub_epi8(lower, letterBase)));
    // Each 16-bit lane holds a pair: the high half first.
    const __m128i pairs =
        _mm_or_si128(_mm_slli_epi16(_mm_and_si128(value, lowByte), 4), _mm_srli_epi16(value, 8));
    // For "4F" the lane holds 0x0F04: the 4 moves up to 0x40, the 0x0F comes down, and together
    // they make 0x4F. Eight bytes are stored, so the caller must have that much room.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to), _mm_packus_epi16(pairs, pairs));
    to += 8;
    p += 16;
  }
#else
  (void)p;
  (void)end;
#endif
  return to;
}

}  // namespace

ControlWord Tokenizer::controlWord() {
  const char* start = m_pos;
  while (m_pos < m_end && isLetter(*m_pos)) ++m_pos;
  ControlWord word;
  // Only the view is cut; the cursor has passed the whole word, so the excess letters don't turn
  // up as text.
  word.name = std::string_view(start, std::min<std::size_t>(m_pos - start, kMaxWordLength));
  bool negative = false;
  // A minus with no digit after it is left in place as text.
  if (m_pos + 1 < m_end && *m_pos == '-' && isDigit(m_pos[1])) {
    negative = true;
    ++m_pos;
  }
  qint64 value = 0;
  while (m_pos < m_end && isDigit(*m_pos)) {
    word.hasParam = true;
    // Capping at each step keeps the product from overflowing and lets the negated value fit an
    // int, while all the digits are still consumed.
    value = std::min<qint64>(value * 10 + (*m_pos++ - '0'), INT32_MAX);
  }
  if (m_pos < m_end && *m_pos == ' ') ++m_pos;
  word.param = int(negative ? -value : value);
  return word;
}

void Tokenizer::hexSpan(QByteArray& out, int& nibble) {
  // Pictures are most of the bytes of some files: the digits are turned
  // into bytes as they are scanned, with no call per byte.
  static constexpr std::uint8_t kSkip = 16, kStop = 32;
  // Digits map to 0-15 and both flags lie above them, so one OR of two entries tells whether a
  // pair is all digits.
  static constexpr std::array<std::uint8_t, 256> kValue = [] {
    std::array<std::uint8_t, 256> v{};
    for (int c = 0; c < 256; ++c) {
      const int hex = hexValue(char(c));
      v[c] = kSpecial[c] ? kStop : hex < 0 ? kSkip : std::uint8_t(hex);
    }
    return v;
  }();
  constexpr qint64 kChunk = 1 << 17;
  int high = nibble;
  bool stopped = false;
  while (!stopped && m_pos < m_end) {
    const char* const chunkEnd = m_pos + std::min<qint64>(m_end - m_pos, kChunk);
    const qsizetype size = out.size();
    // The extra byte covers a half left from before: a waiting half plus 5 digits makes 3 bytes,
    // which is 5 / 2 + 1.
    const qsizetype room = (chunkEnd - m_pos) / 2 + 1;
    // At least doubling the capacity keeps a long picture from being copied again for every chunk.
    if (out.capacity() < size + room) out.reserve(std::max(size + room, 2 * out.capacity()));
    out.resize(size + room);
    char* to = out.data() + size;
    while (m_pos < chunkEnd) {
      // Many digits at a time while they come in pairs.
      if (high < 0) {
        // Allowed only with no half waiting, or every pair would be off by one digit.
        to = hexBlocks(m_pos, chunkEnd, to);
        while (m_pos + 1 < chunkEnd) {
          const std::uint8_t a = kValue[uchar(m_pos[0])], b = kValue[uchar(m_pos[1])];
          if ((a | b) >= 16) break;
          *to++ = char(a << 4 | b);
          m_pos += 2;
        }
        // The pair loop may have used up the chunk, and the read below would then pass its end.
        if (m_pos >= chunkEnd) break;
      }
      const std::uint8_t v = kValue[uchar(*m_pos)];
      if (v == kStop) {
        // The stop byte stays unread for the caller to act on.
        stopped = true;
        break;
      }
      ++m_pos;
      if (v == kSkip) continue;
      if (high < 0) {
        high = v;
      } else {
        *to++ = char(high << 4 | v);
        high = -1;
      }
    }
    out.resize(to - out.constData());
  }
  nibble = high;
}

std::string_view Tokenizer::binary(qint64 count) {
  // A negative count gives an empty view.
  count = std::clamp<qint64>(count, 0, m_end - m_pos);
  const std::string_view data(m_pos, std::size_t(count));
  m_pos += count;
  return data;
}

void Tokenizer::skipGroup() {
  // Starts at 1 because the group's own opening brace is already consumed.
  qint64 depth = 1;
  while (m_pos < m_end) {
    const char c = *m_pos++;
    if (c == '{') {
      ++depth;
    } else if (c == '}') {
      if (--depth == 0) break;
    } else if (c == '\\' && m_pos < m_end) {
      if (!isLetter(*m_pos)) {
        ++m_pos;  // \{ \} \\ and the other symbols
        continue;
      }
      const char* word = m_pos;
      while (m_pos < m_end && isLetter(*m_pos)) ++m_pos;
      // Raw data may contain braces that must not count: in "\bin3 }}}}" three are data and the
      // fourth closes the group.
      if (m_pos - word == 3 && std::memcmp(word, "bin", 3) == 0) {
        qint64 count = 0;
        while (m_pos < m_end && isDigit(*m_pos)) {
          count = std::min<qint64>(count * 10 + (*m_pos++ - '0'), INT32_MAX);
        }
        if (m_pos < m_end && *m_pos == ' ') ++m_pos;
        m_pos += std::min<qint64>(count, m_end - m_pos);
      }
    }
  }
}

}  // namespace rtf::detail
