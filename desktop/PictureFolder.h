// Where the desktop keeps the game's screenshots: the user's pictures folder, in a
// "School Trip" subfolder, one timestamped file per picture.
#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace desktop {

// Reads an environment variable; nullopt when unset. Tests pass their own.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;
EnvLookup processEnvironment();

// The desktop's own choice first: XDG_PICTURES_DIR of the user-dirs file
// ($XDG_CONFIG_HOME/user-dirs.dirs, else HOME/.config/user-dirs.dirs), then the environment's
// XDG_PICTURES_DIR (a leading "$HOME" expanded either way), else HOME/Pictures, else the temp
// folder; always with the "School Trip" subfolder.
std::string picturesFolder(const EnvLookup& env);

// XDG_PICTURES_DIR of a user-dirs file's text ("$HOME" expanded), or nullopt. The file's
// own rules: one NAME="VALUE" a line, # comments, a value of "$HOME/" alone means none.
std::optional<std::string> userDirsPictures(const std::string& text, const EnvLookup& env);

// "School Trip 2024-05-01 14-03-59.png"; a counter above 1 is added before the extension so
// two pictures in one second get two names.
std::string screenshotName(const std::tm& localTime, int counter);

// Creates the folder (and its parents). On failure, or when it cannot be written to, logs one
// line naming the folder and the reason and returns false.
bool ensureFolder(const std::string& folder);

// A path for a new screenshot: in `folder` when it can be created, else in the temp folder
// (after the log line of ensureFolder). Never overwrites an existing file.
std::string newScreenshotPath(const std::string& folder, std::time_t now);

}  // namespace desktop
