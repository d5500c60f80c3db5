// Where the program finds its pictures and sounds: beside itself. An installed program
// (PREFIX/games/schooltrip) reads PREFIX/share/games/schooltrip; a build tree reads the
// generated files beside the program and the source pack it was built from. The environment's
// folders (SCHOOLTRIP_SOURCE_ASSETS, SCHOOLTRIP_GENERATED_ASSETS) win over both, and --assets
// over everything (main).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace program {

// The data folder of an installed tree, relative to the program's folder.
inline constexpr const char* InstalledDataFolder = "../share/games/schooltrip";

struct AssetSearch {
  std::string programFolder;       // where the running program is
  std::string sourceEnv;           // SCHOOLTRIP_SOURCE_ASSETS, empty when unset
  std::string generatedEnv;        // SCHOOLTRIP_GENERATED_ASSETS, empty when unset
  std::string builtSource;         // the source pack known at build time
  std::string builtGenerated;      // the generated folder known at build time
  std::function<bool(const std::string&)> isFolder;
};

// The folders to scan, the source pack first.
std::vector<std::string> assetFoldersFor(const AssetSearch& search);

// The same for this process: its own location (/proc/self/exe) and environment.
std::vector<std::string> assetFolders();

// The window's icon beside a program in `programFolder`: the installed theme's 64 px picture,
// else the build tree's; the installed path when neither is there (so the line names it).
std::string iconFileFor(const std::string& programFolder,
                        const std::function<bool(const std::string&)>& isFile);
std::string iconFile();

}  // namespace program
