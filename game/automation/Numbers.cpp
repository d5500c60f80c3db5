/*
 * Turns script words into numbers, giving nullopt rather than a partial or clamped value. Integers
 * have their own character and range checks, while coordinates and pairs build on the
 * floating-point reader, so its rules hold for them too.
 */
#include "game/automation/Numbers.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace automation {

namespace {

bool startsLikeNumber(const std::string& word) {
  // strtod also reads "inf", "nan" and hexadecimal floats, which a script never means.
  for (char c : word) {
    bool allowed = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' ||
                   c == 'E';
    if (!allowed) return false;
  }
  return !word.empty();
}

}  // namespace

std::optional<double> parseNumber(const std::string& word) {
  if (!startsLikeNumber(word)) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  double value = std::strtod(word.c_str(), &end);
  // The end pointer catches words such as "1-2", whose characters are all allowed but where strtod
  // stops after the 1; ERANGE catches "1e999".
  if (end != word.c_str() + word.size() || errno == ERANGE || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<double> parseCoordinate(const std::string& word) {
  std::optional<double> value = parseNumber(word);
  if (!value || std::fabs(*value) > MaxCoordinate) return std::nullopt;
  return value;
}

std::optional<int> parseInteger(const std::string& word) {
  if (word.empty()) return std::nullopt;
  std::size_t start = word[0] == '-' || word[0] == '+' ? 1 : 0;
  if (start == word.size()) return std::nullopt;
  for (std::size_t i = start; i < word.size(); ++i) {
    if (word[i] < '0' || word[i] > '9') return std::nullopt;
  }
  errno = 0;
  long value = std::strtol(word.c_str(), nullptr, 10);
  // Where long is wider than int, 3000000000 converts without ERANGE and only the int bounds
  // refuse it.
  if (errno == ERANGE || value < INT_MIN || value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<std::pair<double, double>> parsePair(const std::string& word) {
  std::size_t comma = word.find(',');
  // A second comma is refused here; an empty side, as in "10,", fails in parseCoordinate.
  if (comma == std::string::npos || word.find(',', comma + 1) != std::string::npos) {
    return std::nullopt;
  }
  auto x = parseCoordinate(word.substr(0, comma));
  auto y = parseCoordinate(word.substr(comma + 1));
  if (!x || !y) return std::nullopt;
  return std::make_pair(*x, *y);
}

}  // namespace automation
