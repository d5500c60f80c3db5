// Scratch folders and log capture for the asset tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "tests/support/TempFolder.h"

namespace assets_test {

// A fresh folder of its own under the system temp folder, removed with everything in it
// afterwards.
class TempFolder {
 public:
  explicit TempFolder(const std::string& label) : _folder("assets_" + label) {}
  std::string path() const { return _folder.str(); }
  std::string file(const std::string& relative) const { return (_folder / relative).string(); }
  // Writes the bytes, making any folders on the way.
  std::string write(const std::string& relative, const std::string& bytes) const {
    return _folder.write(relative, bytes);
  }
  std::vector<std::string> fileNames() const {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(_folder.path())) {
      names.push_back(e.path().filename().string());
    }
    return names;
  }

 private:
  testsupport::TempFolder _folder;
};

// Collects every engine log line while alive.
class LogCapture {
 public:
  LogCapture() : _id(eng::addLogListener([this](const std::string& l) { _lines.push_back(l); })) {}
  ~LogCapture() { eng::removeLogListener(_id); }
  const std::vector<std::string>& lines() const { return _lines; }

 private:
  int _id;
  std::vector<std::string> _lines;
};

inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace assets_test
