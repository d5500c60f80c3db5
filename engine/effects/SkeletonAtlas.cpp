/*
 * Reads region and picture names line by line into a map and gives up at the first line that lacks
 * either.
 */
#include "engine/effects/SkeletonAtlas.h"

#include <sstream>

namespace eng::detail {

namespace {

std::string trim(const std::string& s) {
  // The "\r" is here for files with Windows line ends, since getline removes only the "\n".
  const char* space = " \t\r";
  std::size_t b = s.find_first_not_of(space);
  if (b == std::string::npos) return {};
  std::size_t e = s.find_last_not_of(space);
  return s.substr(b, e - b + 1);
}

}  // namespace

std::optional<SkeletonAtlas> parseSkeletonAtlas(const std::string& text, std::string& error) {
  SkeletonAtlas atlas;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string content = trim(line);
    if (content.empty() || content[0] == '#') continue;
    // The first "=" splits the line, so a picture name may contain further ones.
    std::size_t eq = content.find('=');
    std::string region = eq == std::string::npos ? std::string() : trim(content.substr(0, eq));
    std::string picture = eq == std::string::npos ? std::string() : trim(content.substr(eq + 1));
    if (region.empty() || picture.empty()) {
      // The column of what is missing: the region before the "=", else the picture after it.
      const std::size_t first = line.find_first_not_of(" \t\r");
      // Counted from 0 in the untrimmed line: "hero =" gives 6, reported as column 7.
      const std::size_t column =
          eq == std::string::npos || region.empty() ? first : line.find('=') + 1;
      error = "line " + std::to_string(number) + ", column " + std::to_string(column + 1) +
              ": not \"region = picture\"";
      return std::nullopt;
    }
    // A region listed twice keeps its last picture.
    atlas[region] = picture;
  }
  return atlas;
}

}  // namespace eng::detail
