#include "game/automation/ScriptWords.h"

#include <cstdio>

namespace automation {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A `#` at the start of a word is a tag target when a number follows it ("#12", "#-1").
bool startsComment(const std::string& line, std::size_t at) {
  std::size_t next = at + 1;
  if (next < line.size() && line[next] == '-') ++next;
  return !(next < line.size() && isDigit(line[next]));
}

// What may follow each lead byte of well-formed UTF-8: the sequence's length and the range of
// its second byte (which rules out overlong forms, encoded surrogates and code points above
// U+10FFFF); the later bytes are all 0x80 to 0xBF.
struct Utf8Lead {
  unsigned char first, last;
  std::size_t length;
  unsigned char secondLow, secondHigh;
};
constexpr Utf8Lead Utf8Leads[] = {
    {0x00, 0x7F, 1, 0, 0},       {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF},
    {0xE1, 0xEC, 3, 0x80, 0xBF}, {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF},
    {0xF0, 0xF0, 4, 0x90, 0xBF}, {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

// Length of the UTF-8 sequence starting at `at`, or 0 when the bytes are not UTF-8.
std::size_t utf8Length(const std::string& line, std::size_t at) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(line[i]); };
  const unsigned char lead = byte(at);
  for (const Utf8Lead& form : Utf8Leads) {
    if (lead < form.first || lead > form.last) continue;
    if (at + form.length > line.size()) return 0;
    if (form.length > 1 && (byte(at + 1) < form.secondLow || byte(at + 1) > form.secondHigh)) return 0;
    for (std::size_t i = 2; i < form.length; ++i) {
      if ((byte(at + i) & 0xC0) != 0x80) return 0;
    }
    return form.length;
  }
  return 0;
}

std::string badByte(const std::string& line, std::size_t at) {
  char text[64];
  std::snprintf(text, sizeof text, "unreadable byte 0x%02X at column %zu",
                static_cast<unsigned>(static_cast<unsigned char>(line[at])), at + 1);
  return text;
}

}  // namespace

std::optional<std::vector<std::string>> splitWords(const std::string& line, std::string& error) {
  // Every byte is checked first, so that a comment cannot hide garbage either.
  for (std::size_t i = 0; i < line.size();) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if ((c < 0x20 && c != '\t') || c == 0x7F) {
      error = badByte(line, i);
      return std::nullopt;
    }
    std::size_t length = utf8Length(line, i);
    if (length == 0) {
      error = badByte(line, i);
      return std::nullopt;
    }
    i += length;
  }

  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isSpace(line[i])) ++i;
    if (i >= line.size()) break;
    if (line[i] == '#' && (words.empty() || startsComment(line, i))) break;
    std::string word;
    bool quoted = false;
    while (i < line.size() && (quoted || !isSpace(line[i]))) {
      char c = line[i];
      if (c == '"') {
        quoted = !quoted;
        ++i;
      } else if (quoted && c == '\\' && i + 1 < line.size() &&
                 (line[i + 1] == '"' || line[i + 1] == '\\')) {
        word += line[i + 1];
        i += 2;
      } else {
        word += c;
        ++i;
      }
    }
    if (quoted) {
      error = "a quote is not closed";
      return std::nullopt;
    }
    words.push_back(std::move(word));
  }
  return words;
}

}  // namespace automation
