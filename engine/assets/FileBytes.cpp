#include "engine/assets/FileBytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/assets/AssetLimits.h"

namespace eng::detail {

namespace {
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::string reasonFromErrno() { return std::strerror(errno); }
}  // namespace

std::optional<std::string> readFileBytes(const std::string& path, std::string& error) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (std::filesystem::is_directory(status)) {
    error = "is a folder";
    return std::nullopt;
  }
  // A FIFO or a device would block the game or never end.
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    error = "is not a regular file";
    return std::nullopt;
  }
  FilePtr f(std::fopen(path.c_str(), "rb"));
  if (!f) {
    error = reasonFromErrno();
    return std::nullopt;
  }
  std::string bytes;
  char buf[64 * 1024];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) {
    if (bytes.size() + n > limits::MaxFileBytes) {
      error = "larger than " + std::to_string(limits::MaxFileBytes >> 20) + " MiB";
      return std::nullopt;
    }
    bytes.append(buf, n);
  }
  if (std::ferror(f.get())) {
    error = reasonFromErrno();
    return std::nullopt;
  }
  return bytes;
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
  // Only a regular file is replaced: a FIFO, a device, a folder or a link at the path is left
  // alone (the rename would put our file in its place).
  std::error_code statError;
  const std::filesystem::file_status status = std::filesystem::symlink_status(path, statError);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    error = "something other than a regular file is there; it is left alone";
    return false;
  }
  // Named per process: two programs saving the same picture must not write into one temp file.
  std::string temp = path + "." + std::to_string(::getpid()) + ".partial";
  {
    FilePtr f(std::fopen(temp.c_str(), "wb"));
    if (!f) {
      error = reasonFromErrno();
      return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
    ok = std::fflush(f.get()) == 0 && ok;
    if (!ok) {
      error = reasonFromErrno();
      f.reset();
      std::remove(temp.c_str());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    error = ec.message();
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace eng::detail
