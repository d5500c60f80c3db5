/*
 * Builds a lookup from bare file names to full paths by walking asset folders, then answers
 * queries from that map without searching the disk again. scan() fills the map and collects name
 * clashes in _error; find() is the exact lookup on which findAnyExtension() and readText() rest.
 * The shared instance starts empty, so names are found only after scan() or add().
 */
#include "engine/assets/AssetIndex.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/assets/FileBytes.h"
#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace eng {

namespace {

// Extensions that may stand in for each other, in order of preference.
constexpr std::string_view SoundExtensions[] = {".mp3", ".wav", ".ogg", ".flac"};
constexpr std::string_view PictureExtensions[] = {".png", ".jpg", ".jpeg"};

struct ExtensionFamily {
  const std::string_view* begin;
  const std::string_view* end;
};
constexpr ExtensionFamily Families[] = {
    {std::begin(SoundExtensions), std::end(SoundExtensions)},
    {std::begin(PictureExtensions), std::end(PictureExtensions)},
};

// ".partial" is the ending writeFileAtomically() gives its temporary files, so one left behind or
// still being written does not become an asset.
constexpr std::string_view IgnoredSuffixes[] = {".art.json", ".sounds.json", ".partial"};
constexpr std::string_view IgnoredNames[] = {"README.md"};

bool endsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Matches the extension with its dot and by exact case, so ".PNG" has no family. The result points
// into the static table and stays valid.
const ExtensionFamily* familyOf(std::string_view ext) {
  for (const ExtensionFamily& f : Families)
    if (std::find(f.begin, f.end, ext) != f.end) return &f;
  return nullptr;
}

// A variable that is set but empty counts as unset.
std::string folderFromEnv(const char* var, const char* fallback) {
  const char* value = std::getenv(var);
  return value && *value ? value : fallback;
}

}  // namespace

AssetIndex& AssetIndex::getInstance() {
  static AssetIndex index;
  return index;
}

// Looks at the file's own name only: a file inside a dot folder is still indexed unless its own
// name is ignored.
bool AssetIndex::isIgnoredFile(const std::string& bareName) {
  if (bareName.empty() || bareName[0] == '.') return true;
  for (std::string_view n : IgnoredNames)
    if (bareName == n) return true;
  for (std::string_view s : IgnoredSuffixes)
    if (endsWith(bareName, s)) return true;
  return false;
}

bool AssetIndex::scan(const std::vector<std::string>& folders) {
  clear();
  for (const std::string& folder : folders) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
      log("asset folder %s not found, skipped", folder.c_str());
      continue;
    }
    // Sorted so that the same pack always gives the same index and the same error text.
    std::vector<fs::path> files;
    // The error_code overloads keep a failed walk from throwing. It ends the loop instead, and the
    // files gathered so far are still indexed.
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied,
                                             ec),
         end;
         !ec && it != end; it.increment(ec)) {
      if (it->is_regular_file(ec)) files.push_back(it->path());
    }
    if (ec) log("asset folder %s could not be read fully: %s", folder.c_str(), ec.message().c_str());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      std::string name = file.filename().string();
      if (isIgnoredFile(name)) continue;
      // emplace leaves an existing entry alone, so the earlier folder wins, and within one folder
      // the path that sorts first. The scan goes on after a clash so that error() lists them all.
      auto [it, inserted] = _paths.emplace(name, file.string());
      if (inserted) continue;
      if (!_error.empty()) _error += "; ";
      _error += "two files named " + name + ": " + it->second + " and " + file.string();
    }
  }
  // Only name clashes fail the scan; missing or partly read folders are just logged.
  return _error.empty();
}

std::optional<std::string> AssetIndex::find(const std::string& name) const {
  auto it = _paths.find(name);
  if (it == _paths.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> AssetIndex::findAnyExtension(const std::string& name) const {
  if (auto exact = find(name)) return exact;
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return std::nullopt;
  const ExtensionFamily* family = familyOf(std::string_view(name).substr(dot));
  if (!family) return std::nullopt;
  std::string stem = name.substr(0, dot);
  // The order is the family's, whatever extension was asked for: with "a.ogg" absent, "a.mp3" is
  // tried before "a.wav".
  for (const std::string_view* ext = family->begin; ext != family->end; ++ext)
    if (auto other = find(stem + std::string(*ext))) return other;
  return std::nullopt;
}

std::optional<std::string> AssetIndex::readText(const std::string& name) const {
  std::optional<std::string> path = find(name);
  if (!path) return std::nullopt;
  std::string error;
  std::optional<std::string> bytes = detail::readFileBytes(*path, error);
  // A name not in the index returns quietly above; a log line appears only when an indexed file
  // cannot be read.
  if (!bytes) log("cannot read %s: %s", path->c_str(), error.c_str());
  return bytes;
}

void AssetIndex::clear() {
  _paths.clear();
  _error.clear();
}

// Replaces an existing entry without reporting a clash, unlike scan().
void AssetIndex::add(const std::string& name, const std::string& path) { _paths[name] = path; }

std::vector<std::string> defaultAssetFolders() {
  return {folderFromEnv("SCHOOLTRIP_SOURCE_ASSETS", SCHOOLTRIP_SOURCE_ASSETS_DIR),
          folderFromEnv("SCHOOLTRIP_GENERATED_ASSETS", SCHOOLTRIP_GENERATED_ASSETS_DIR)};
}

}  // namespace eng
