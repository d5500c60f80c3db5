// A folder of this test's own under the system temp folder, removed with everything in it at the
// end. Its name is made unique by the system (mkdtemp), so tests of one suite run in parallel,
// and two suites of two builds run at once, never write each other's files.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace testsupport {

class TempFolder {
 public:
  // `label` only helps a reader of the temp folder tell whose folder it is.
  explicit TempFolder(const std::string& label = "test") {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / ("st_" + label + "_XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) throw std::runtime_error("no temp folder from " + pattern);
    _path = name.data();
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return _path; }
  std::string str() const { return _path.string(); }
  // `relative` inside the folder (nothing is made).
  std::filesystem::path operator/(const std::string& relative) const { return _path / relative; }
  // Writes the bytes into `relative`, making any folders on the way; the file's path.
  std::string write(const std::string& relative, const std::string& bytes) const {
    std::filesystem::path file = _path / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
  }

 private:
  std::filesystem::path _path;
};

}  // namespace testsupport
