/*
 * Stamps an asset file with its resolved path, size and last write time, or gives nothing when any
 * of these lookups fails.
 */
#include "engine/assets/ParsedFileCache.h"

#include <system_error>

#include "engine/assets/AssetIndex.h"

namespace eng {

std::optional<FileStamp> stampOf(const std::string& name) {
  std::optional<std::string> path = AssetIndex::getInstance().find(name);
  if (!path) return std::nullopt;
  std::error_code error;
  FileStamp stamp;
  stamp.size = std::filesystem::file_size(*path, error);
  if (error) return std::nullopt;
  stamp.time = std::filesystem::last_write_time(*path, error);
  if (error) return std::nullopt;
  // Moved last, because both queries above still need the path.
  stamp.path = std::move(*path);
  return stamp;
}

}  // namespace eng
