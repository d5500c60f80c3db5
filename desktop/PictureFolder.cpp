#include "desktop/PictureFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"

namespace desktop {

namespace {

constexpr const char* Subfolder = "School Trip";
namespace fs = std::filesystem;

std::string tempFolder() {
  std::error_code ec;
  fs::path temp = fs::temp_directory_path(ec);
  return (ec ? fs::path("/tmp") : temp).string();
}

std::string expandHome(const std::string& value, const EnvLookup& env) {
  constexpr std::string_view Home = "$HOME";
  if (value.compare(0, Home.size(), Home) != 0) return value;
  auto home = env("HOME");
  return home ? *home + value.substr(Home.size()) : value;
}

}  // namespace

EnvLookup processEnvironment() {
  return [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
  };
}

std::string picturesFolder(const EnvLookup& env) {
  fs::path base;
  if (auto xdg = env("XDG_PICTURES_DIR"); xdg && !xdg->empty()) {
    base = expandHome(*xdg, env);
  } else if (auto home = env("HOME"); home && !home->empty()) {
    base = fs::path(*home) / "Pictures";
  } else {
    base = tempFolder();
  }
  return (base / Subfolder).string();
}

std::string screenshotName(const std::tm& localTime, int counter) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &localTime);
  std::string name = std::string(Subfolder) + " " + stamp;
  if (counter > 1) name += " (" + std::to_string(counter) + ")";
  return name + ".png";
}

bool ensureFolder(const std::string& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!ec && fs::is_directory(folder, ec)) return true;
  eng::log("screenshots: cannot create the folder \"%s\": %s", folder.c_str(),
           ec ? ec.message().c_str() : "not a folder");
  return false;
}

std::string newScreenshotPath(const std::string& folder, std::time_t now) {
  fs::path dir = ensureFolder(folder) ? fs::path(folder) : fs::path(tempFolder());
  std::tm local{};
  localtime_r(&now, &local);
  std::error_code ec;
  for (int counter = 1;; ++counter) {
    fs::path candidate = dir / screenshotName(local, counter);
    if (!fs::exists(candidate, ec)) return candidate.string();
  }
}

}  // namespace desktop
