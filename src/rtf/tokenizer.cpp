#include "rtf/tokenizer.h"

#include <algorithm>
#include <cstring>

namespace rtf::detail {
namespace {
constexpr std::size_t kMaxWordLength = 32;
}  // namespace

ControlWord Tokenizer::controlWord() {
  const char* start = m_pos;
  while (m_pos < m_end && isLetter(*m_pos)) ++m_pos;
  ControlWord word;
  word.name = std::string_view(start, std::min<std::size_t>(m_pos - start, kMaxWordLength));
  bool negative = false;
  if (m_pos + 1 < m_end && *m_pos == '-' && isDigit(m_pos[1])) {
    negative = true;
    ++m_pos;
  }
  qint64 value = 0;
  while (m_pos < m_end && isDigit(*m_pos)) {
    word.hasParam = true;
    value = std::min<qint64>(value * 10 + (*m_pos++ - '0'), INT32_MAX);
  }
  if (m_pos < m_end && *m_pos == ' ') ++m_pos;
  word.param = int(negative ? -value : value);
  return word;
}

std::string_view Tokenizer::binary(qint64 count) {
  count = std::clamp<qint64>(count, 0, m_end - m_pos);
  const std::string_view data(m_pos, std::size_t(count));
  m_pos += count;
  return data;
}

void Tokenizer::skipGroup() {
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
