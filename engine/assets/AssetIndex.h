// Maps each bare asset name ("map.csb", "Default.png") to the one file that holds it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace eng {

class AssetIndex {
 public:
  static AssetIndex& getInstance();

  // Scans the folders recursively (in order); every file is known by its bare file name.
  // Two files with one name make the scan fail: returns false and `error()` names both files.
  bool scan(const std::vector<std::string>& folders);
  const std::string& error() const { return _error; }

  // Full path of the file with that bare name, or nullopt.
  std::optional<std::string> find(const std::string& name) const;
  // Same, but when the name itself is absent accepts another extension for the same stem
  // (sounds: "a.mp3" may be served by "a.wav" or "a.ogg").
  std::optional<std::string> findAnyExtension(const std::string& name) const;
  // Reads the whole file; nullopt when missing or unreadable.
  std::optional<std::string> readText(const std::string& name) const;

  void clear();
  // Tests: register one name directly.
  void add(const std::string& name, const std::string& path);
};

}  // namespace eng
