// Decoded RGBA pixels (straight alpha, rows top to bottom) and PNG/JPEG file I/O.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace eng {

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, first row is the top of the picture

  Image() = default;
  Image(int w, int h, Color4B fill = {0, 0, 0, 0});
  // A picture whose pixels the caller is about to write, every one of them: sized in one pass,
  // with no fill over it.
  static Image unset(int w, int h);
  Color4B pixel(int x, int y) const;  // x from the left, y from the top
  void setPixel(int x, int y, Color4B c);
  bool empty() const { return width <= 0 || height <= 0; }

  // Decode a PNG file; nullopt (and a log line naming the file) when it is missing or broken.
  static std::optional<Image> loadPng(const std::string& path);
  // Decode a PNG or JPEG file by sniffing its first bytes.
  static std::optional<Image> load(const std::string& path);
  // Same without the log line: the reason goes to `error` (callers that log their own line).
  static std::optional<Image> tryLoad(const std::string& path, std::string& error);
  // Write by the path's extension: ".jpg"/".jpeg" as JPEG, anything else as PNG.
  // Returns false (with a log line giving the reason) when the file cannot be written.
  bool save(const std::string& path) const;
  bool savePng(const std::string& path) const;
  bool saveJpeg(const std::string& path, int quality = 90) const;
};

}  // namespace eng
