/*
 * Makes a generator's output folder and clears out the files it should no longer hold.
 */
#include "tools/GeneratedFolder.h"

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace placeholders {

bool prepareFolder(const std::string& folder, std::string& error) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) error = ec.message();
  // The error code decides, because create_directories also returns false for an existing folder.
  return !ec;
}

int removeFilesExcept(const std::string& folder, const std::set<std::string>& keep) {
  std::error_code ec;
  // Names are collected first, so nothing is deleted while the folder is being iterated.
  std::vector<fs::path> stale;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && !keep.count(it->path().filename().string()))
      stale.push_back(it->path());
  int removed = 0;
  for (const fs::path& p : stale) removed += fs::remove(p, ec) ? 1 : 0;
  return removed;
}

}  // namespace placeholders
