// Parsed asset files kept for the run, so a screen built again does not read and parse again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace eng {

// Which file a bare name stands for now, and which version of it: a file that changed on disk
// (a test writing its fixtures, a pack rescanned) is a different key.
struct FileStamp {
  std::string path;
  std::uintmax_t size = 0;
  std::filesystem::file_time_type time{};
};

// The stamp of the asset with that bare name, or nullopt where there is no such readable file.
std::optional<FileStamp> stampOf(const std::string& name);

// Parsed forms of files by stamp, within a budget of file bytes: past it, the cache starts over
// (what a level holds stays valid, it shares what it got).
template <class T>
class ParsedFileCache {
 public:
  explicit ParsedFileCache(std::uintmax_t byteBudget) : _budget(byteBudget) {}

  std::shared_ptr<const T> find(const FileStamp& stamp) const {
    auto it = _entries.find(stamp.path);
    if (it == _entries.end() || it->second.size != stamp.size || it->second.time != stamp.time)
      return nullptr;
    return it->second.value;
  }

  void put(const FileStamp& stamp, std::shared_ptr<const T> value) {
    if (stamp.size > _budget) return;
    auto old = _entries.find(stamp.path);
    if (old != _entries.end()) {
      _bytes -= old->second.size;
      _entries.erase(old);
    }
    if (_bytes + stamp.size > _budget) {
      _entries.clear();
      _bytes = 0;
    }
    _entries[stamp.path] = Entry{stamp.size, stamp.time, std::move(value)};
    _bytes += stamp.size;
  }

  std::uintmax_t bytes() const { return _bytes; }

 private:
  struct Entry {
    std::uintmax_t size;
    std::filesystem::file_time_type time;
    std::shared_ptr<const T> value;
  };
  std::unordered_map<std::string, Entry> _entries;
  std::uintmax_t _budget;
  std::uintmax_t _bytes = 0;
};

}  // namespace eng
