#pragma once

#include <cstdint>

namespace rtf::detail {

// Where the text of a group goes.
enum class Dest : std::uint8_t { Text, FontTable, ColorTable, Pict, Ignore };

struct CharProps {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  bool hidden = false;
  std::int8_t vertical = 0;  // 1 superscript, -1 subscript
  std::int8_t caps = 0;      // 1 all capitals, 2 small capitals
  int halfPoints = 0;        // 0: the document's size
  int font = -1;             // -1: the \deff font
  int foreground = 0;        // colour table index, 0 automatic
  int background = 0;
  bool operator==(const CharProps&) const = default;
};

struct ParaProps {
  std::int8_t align = 0;  // 0 left, 1 centre, 2 right, 3 justified
  int left = 0;           // twips
  int right = 0;
  int first = 0;
  int before = 0;
  int after = 0;
  bool operator==(const ParaProps&) const = default;
};

// The state a group opens with a copy of and restores at its end.
struct State {
  Dest dest = Dest::Text;
  CharProps chars;
  ParaProps para;
  int uc = 1;
};

}  // namespace rtf::detail
