/*
 * Works out where a screenshot goes and makes sure the place can be used. picturesFolder chooses
 * the folder from the user-dirs file and the environment, and newScreenshotPath creates it, falls
 * back to the temp folder on failure and finds a free name. The environment comes in through an
 * EnvLookup, so the choice can be tried with made-up variables.
 */
#include "desktop/PictureFolder.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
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

// With HOME set to /home/user, "$HOME/Photos" becomes "/home/user/Photos". Only a leading $HOME is
// replaced, and without HOME the value stays as it is.
std::string expandHome(const std::string& value, const EnvLookup& env) {
  constexpr std::string_view Home = "$HOME";
  if (value.compare(0, Home.size(), Home) != 0) return value;
  auto home = env("HOME");
  return home ? *home + value.substr(Home.size()) : value;
}

std::optional<std::string> readUserDirsFile(const EnvLookup& env) {
  fs::path file;
  if (auto config = env("XDG_CONFIG_HOME"); config && !config->empty()) {
    file = fs::path(*config) / "user-dirs.dirs";
  } else if (auto home = env("HOME"); home && !home->empty()) {
    file = fs::path(*home) / ".config" / "user-dirs.dirs";
  } else {
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// The last usable line wins: a later folder replaces an earlier one, and a later switched-off
// entry clears it. Malformed lines are skipped and leave the earlier result alone.
std::optional<std::string> userDirsPictures(const std::string& text, const EnvLookup& env) {
  constexpr std::string_view Key = "XDG_PICTURES_DIR=";
  std::istringstream lines(text);
  std::optional<std::string> found;
  for (std::string line; std::getline(lines, line);) {
    std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    if (line.compare(start, Key.size(), Key) != 0) continue;
    std::string value = line.substr(start + Key.size());
    while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
    // At least two characters are needed, or a lone quote would pass as both the opening and the
    // closing one.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    value = value.substr(1, value.size() - 2);
    // "$HOME/" alone is the file's way of saying the folder is switched off.
    if (value.empty() || value == "$HOME/" || value == "$HOME") {
      found.reset();
      continue;
    }
    // Relative paths are ignored; a value must start with a slash or $HOME.
    if (value[0] != '/' && value.compare(0, 5, "$HOME") != 0) continue;
    found = expandHome(value, env);
  }
  return found;
}

EnvLookup processEnvironment() {
  return [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
  };
}

std::string picturesFolder(const EnvLookup& env) {
  fs::path base;
  std::optional<std::string> fromFile;
  // A missing file, one without the entry and a switched-off entry all leave fromFile empty and
  // move on to the environment.
  if (auto text = readUserDirsFile(env)) fromFile = userDirsPictures(*text, env);
  if (fromFile) {
    base = *fromFile;
  } else if (auto xdg = env("XDG_PICTURES_DIR"); xdg && !xdg->empty()) {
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
  // Dashes stand in for the colons of the time. The stamp takes 19 characters and a terminator,
  // well inside the buffer.
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &localTime);
  std::string name = std::string(Subfolder) + " " + stamp;
  if (counter > 1) name += " (" + std::to_string(counter) + ")";
  return name + ".png";
}

bool ensureFolder(const std::string& folder) {
  std::error_code ec;
  // A folder that already exists is no error here, so this can run before every picture.
  fs::create_directories(folder, ec);
  if (!ec && fs::is_directory(folder, ec)) {
    if (::access(folder.c_str(), W_OK) == 0) return true;
    eng::log("screenshots: cannot write to the folder \"%s\"; pictures go to %s instead",
             folder.c_str(), tempFolder().c_str());
    return false;
  }
  eng::log("screenshots: cannot create the folder \"%s\": %s", folder.c_str(),
           ec ? ec.message().c_str() : "not a folder");
  return false;
}

std::string newScreenshotPath(const std::string& folder, std::time_t now) {
  fs::path dir = ensureFolder(folder) ? fs::path(folder) : fs::path(tempFolder());
  std::tm local{};
  localtime_r(&now, &local);
  std::error_code ec;
  // Counts up until a name is free: if the plain name for this second is taken, the next try ends
  // in " (2).png".
  for (int counter = 1;; ++counter) {
    fs::path candidate = dir / screenshotName(local, counter);
    if (!fs::exists(candidate, ec)) return candidate.string();
  }
}

}  // namespace desktop
