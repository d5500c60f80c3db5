// Turns a parser's byte offset into the line and column a person looks for in an editor.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace eng::detail {

struct TextPosition {
  std::size_t line = 1, column = 1;  // both count from 1
};

// `offset` counts bytes from 0; an offset past the end points just after the last character.
TextPosition textPositionAt(std::string_view text, std::size_t offset);

// nlohmann::json's parse errors give the 1-based index of the byte that broke the parse.
inline TextPosition textPositionOfParseError(std::string_view text, std::size_t errorByte) {
  return textPositionAt(text, errorByte > 0 ? errorByte - 1 : 0);
}

}  // namespace eng::detail
