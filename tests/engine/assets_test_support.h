// Scratch folders and log capture for the asset tests.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace assets_test {

// A fresh folder under the system temp folder, removed with everything in it afterwards.
class TempFolder {
 public:
  explicit TempFolder(const std::string& label)
      : _path(std::filesystem::temp_directory_path() /
              ("st_assets_" + label + "_" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  std::string path() const { return _path.string(); }
  std::string file(const std::string& relative) const { return (_path / relative).string(); }
  // Writes the bytes, making any folders on the way.
  std::string write(const std::string& relative, const std::string& bytes) const {
    std::filesystem::path p = _path / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  std::vector<std::string> fileNames() const {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(_path)) names.push_back(e.path().filename().string());
    return names;
  }

 private:
  std::filesystem::path _path;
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
