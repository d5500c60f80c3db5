// Parsed asset files kept for the run, so a screen built again reads its files but does not
// parse them again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

// Parsed forms by file name, each valid for the text it was parsed from: a file whose text
// changed (a test rewriting its fixture, another pack scanned) is parsed afresh. Within a budget
// of text bytes; past it the cache starts over (what a caller holds stays valid, it is shared).
template <class T>
class ParsedFileCache {
 public:
  explicit ParsedFileCache(std::size_t byteBudget) : _budget(byteBudget) {}

  std::shared_ptr<const T> find(const std::string& name, std::string_view text) const {
    auto it = _entries.find(name);
    if (it == _entries.end() || it->second.size != text.size() || it->second.hash != hashOf(text))
      return nullptr;
    return it->second.value;
  }

  void put(const std::string& name, std::string_view text, std::shared_ptr<const T> value) {
    if (text.size() > _budget) return;
    auto old = _entries.find(name);
    if (old != _entries.end()) {
      _bytes -= old->second.size;
      _entries.erase(old);
    }
    if (_bytes + text.size() > _budget) {
      _entries.clear();
      _bytes = 0;
    }
    _entries[name] = Entry{text.size(), hashOf(text), std::move(value)};
    _bytes += text.size();
  }

  std::size_t bytes() const { return _bytes; }

 private:
  static std::size_t hashOf(std::string_view text) { return std::hash<std::string_view>{}(text); }
  struct Entry {
    std::size_t size;
    std::size_t hash;
    std::shared_ptr<const T> value;
  };
  std::unordered_map<std::string, Entry> _entries;
  std::size_t _budget;
  std::size_t _bytes = 0;
};

}  // namespace eng
