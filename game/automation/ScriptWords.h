// Splits one play-script line into words: spaces separate, double quotes keep spaces inside a
// word, and a `#` that begins a word (and is not a tag such as `#12`) starts a comment.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace automation {

// The words of the line, or nullopt with the reason in `error` (unterminated quote, a control
// character or bytes that are not UTF-8). An empty or comment-only line has no words.
std::optional<std::vector<std::string>> splitWords(const std::string& line, std::string& error);

}  // namespace automation
