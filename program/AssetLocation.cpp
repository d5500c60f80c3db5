/*
 * Works out where the program's asset folders and icon file are. The choice itself is made by
 * functions that receive their paths and file tests as arguments, while thin wrappers supply the
 * real environment, disk and executable location. For assets, an environment setting beats what is
 * found near the program, which beats the paths built in.
 */
#include "program/AssetLocation.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>


namespace program {

namespace {

namespace fs = std::filesystem;

// An unset variable and an empty one look the same to the caller: no override.
std::string envOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The dots are resolved in the text alone, without touching the disk: "/opt/game/bin" with
// "../assets" gives "/opt/game/assets".
std::string join(const std::string& folder, const char* relative) {
  return (fs::path(folder) / relative).lexically_normal().string();
}

}  // namespace

// The result has two entries, source first and generated second. Each is settled separately, so
// overriding one leaves the other as found.
std::vector<std::string> assetFoldersFor(const AssetSearch& search) {
  std::string source, generated;
  if (!search.programFolder.empty()) {
    const std::string data = join(search.programFolder, InstalledDataFolder);
    // Only "assets" is tested; its presence decides for the generated folder too.
    if (search.isFolder(join(data, "assets"))) {
      source = join(data, "assets");
      generated = join(data, "generated_assets");
    } else if (search.isFolder(join(search.programFolder, "generated_assets"))) {
      // A build tree, wherever it was moved: its generated files sit beside the program.
      generated = join(search.programFolder, "generated_assets");
      source = search.isFolder(search.builtSource) ? search.builtSource
                                                   : join(search.programFolder, "../assets");
    }
  }
  if (source.empty()) source = search.builtSource;
  if (generated.empty()) generated = search.builtGenerated;
  if (!search.sourceEnv.empty()) source = search.sourceEnv;
  if (!search.generatedEnv.empty()) generated = search.generatedEnv;
  return {source, generated};
}

namespace {
// Empty when the link cannot be read, which makes assetFoldersFor skip its search near the
// program.
std::string programFolder() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.parent_path().string();
}
}  // namespace

// With neither file present the installed path is still returned, so a result does not prove that
// the file exists.
std::string iconFileFor(const std::string& folder,
                        const std::function<bool(const std::string&)>& isFile) {
  const std::string installed = join(folder, "../share/icons/hicolor/64x64/apps/schooltrip.png");
  const std::string built = join(folder, "icons/schooltrip-64.png");
  if (isFile(installed)) return installed;
  if (isFile(built)) return built;
  return installed;
}

std::string iconFile() {
  return iconFileFor(programFolder(), [](const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
  });
}

std::vector<std::string> assetFolders() {
  AssetSearch search;
  search.programFolder = programFolder();
  search.sourceEnv = envOrEmpty("SCHOOLTRIP_SOURCE_ASSETS");
  search.generatedEnv = envOrEmpty("SCHOOLTRIP_GENERATED_ASSETS");
  search.builtSource = SCHOOLTRIP_BUILT_SOURCE_ASSETS;
  search.builtGenerated = SCHOOLTRIP_BUILT_GENERATED_ASSETS;
  search.isFolder = [](const std::string& path) {
    // Passing an error code makes a failed lookup count as "not a folder" instead of throwing.
    std::error_code error;
    return fs::is_directory(path, error);
  };
  return assetFoldersFor(search);
}

}  // namespace program
