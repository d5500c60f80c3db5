/*
 * Finds a line and column by counting newlines up to an offset; columns count bytes, so "é" in
 * UTF-8 takes two.
 */
#include "engine/assets/TextPosition.h"

namespace eng::detail {

TextPosition textPositionAt(std::string_view text, std::size_t offset) {
  if (offset > text.size()) offset = text.size();
  TextPosition pos;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++pos.line;
      pos.column = 1;
    } else {
      ++pos.column;
    }
  }
  return pos;
}

}  // namespace eng::detail
