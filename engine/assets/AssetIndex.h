// Maps each bare asset name ("map.csb", "Default.png") to the one file that holds it.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class AssetIndex {
 public:
  static AssetIndex& getInstance();

  // Forgets what it knew, then scans the folders recursively (in order); every file is known by
  // its bare file name. Two files with one name make the scan fail: returns false and `error()`
  // names both files (the first one found keeps the name). Art and sound manifests
  // ("*.art.json", "*.sounds.json"), README.md and hidden files are not assets and are skipped.
  // A folder that does not exist is logged and skipped.
  bool scan(const std::vector<std::string>& folders);
  const std::string& error() const { return _error; }

  // Full path of the file with that bare name, or nullopt.
  std::optional<std::string> find(const std::string& name) const;
  // Same, but when the name itself is absent accepts another extension of the same kind for the
  // same stem (sounds: "a.mp3" may be served by "a.wav" or "a.ogg"; pictures: ".png" by ".jpg").
  // A file of another kind never stands in: "a.json" does not answer for "a.mp3".
  std::optional<std::string> findAnyExtension(const std::string& name) const;
  // Reads the whole file; nullopt when missing or unreadable.
  std::optional<std::string> readText(const std::string& name) const;

  void clear();
  // Tests: register one name directly.
  void add(const std::string& name, const std::string& path);
  std::size_t size() const { return _paths.size(); }

  // The files that a scan skips.
  static bool isIgnoredFile(const std::string& bareName);

 private:
  std::unordered_map<std::string, std::string> _paths;
  std::string _error;
};

// The source pack (env SCHOOLTRIP_SOURCE_ASSETS, else the folder known at build time) followed by
// the build tree's generated files (env SCHOOLTRIP_GENERATED_ASSETS, else likewise).
std::vector<std::string> defaultAssetFolders();

}  // namespace eng
