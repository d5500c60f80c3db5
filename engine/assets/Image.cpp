/*
 * Holds RGBA pixels in memory and moves them to and from PNG and JPEG files. Loading reads the
 * whole file, picks the decoder from its first bytes and turns a failure into nullopt with a
 * reason; the public loaders differ in whether they accept JPEG and whether they log. Saving picks
 * the encoder from the path's extension, encodes in memory and then replaces the file in one step.
 */
#include "engine/assets/Image.h"

#include <algorithm>
#include <new>

#include "engine/assets/FileBytes.h"
#include "engine/assets/ImageCodecs.h"
#include "engine/base/Log.h"

namespace eng {

namespace {

std::string lowerExtension(const std::string& path) {
  size_t dot = path.rfind('.');
  size_t slash = path.find_last_of("/\\");
  // A dot before the last slash belongs to a folder: "pics.v2/cover" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return ext;
}

std::optional<Image> decodeFile(const std::string& path, bool pngOnly, std::string& error) {
  std::optional<std::string> bytes = detail::readFileBytes(path, error);
  if (!bytes) return std::nullopt;
  // The content decides, not the extension: a JPEG named "a.png" loads through load() but is
  // refused by loadPng().
  if (detail::looksLikePng(*bytes)) return detail::decodePng(*bytes, error);
  if (!pngOnly && detail::looksLikeJpeg(*bytes)) return detail::decodeJpeg(*bytes, error);
  error = pngOnly ? "not a PNG file" : "neither a PNG nor a JPEG file";
  return std::nullopt;
}

std::optional<Image> loadWith(const std::string& path, bool pngOnly, std::string& error) {
  // A picture as large as the decoders allow may still find no memory for its pixels.
  try {
    return decodeFile(path, pngOnly, error);
  } catch (const std::bad_alloc&) {
    error = "no memory for its pixels";
    return std::nullopt;
  }
}

std::optional<Image> loadLogged(const std::string& path, bool pngOnly) {
  std::string error;
  std::optional<Image> image = loadWith(path, pngOnly, error);
  if (!image) log("cannot load picture %s: %s", path.c_str(), error.c_str());
  return image;
}

bool saveEncoded(const std::string& path, const std::optional<std::string>& bytes,
                 std::string& error) {
  // Without bytes the encoder has failed and `error` already holds its reason; otherwise the write
  // fills it in. Both cases share the log line below.
  if (bytes && detail::writeFileAtomically(path, *bytes, error)) return true;
  log("cannot save picture %s: %s", path.c_str(), error.c_str());
  return false;
}

}  // namespace

Image::Image(int w, int h, Color4B fill) : width(std::max(w, 0)), height(std::max(h, 0)) {
  // Negative sides have become 0, giving an empty buffer. The sides are widened before multiplying
  // so that a large picture does not overflow int. resize() zeroes the bytes, which is already
  // transparent black.
  rgba.resize(size_t(width) * size_t(height) * 4);
  if (fill.r == 0 && fill.g == 0 && fill.b == 0 && fill.a == 0) return;  // sized clear already
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = fill.r;
    rgba[i + 1] = fill.g;
    rgba[i + 2] = fill.b;
    rgba[i + 3] = fill.a;
  }
}

Image Image::unset(int w, int h) {
  Image image;
  image.width = std::max(w, 0);
  image.height = std::max(h, 0);
  image.rgba.resize(size_t(image.width) * size_t(image.height) * 4);
  return image;
}

Color4B Image::pixel(int x, int y) const {
  // Reading outside the picture gives transparent black, so callers may probe past the edges;
  // setPixel() likewise ignores such positions.
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  // Four bytes a pixel, row after row: in a picture 10 wide, (3, 2) starts at byte (2 * 10 + 3) *
  // 4 = 92.
  const uint8_t* p = rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
  return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Color4B c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  uint8_t* p = rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
}

std::optional<Image> Image::loadPng(const std::string& path) { return loadLogged(path, true); }

std::optional<Image> Image::load(const std::string& path) { return loadLogged(path, false); }

std::optional<Image> Image::tryLoad(const std::string& path, std::string& error) {
  return loadWith(path, false, error);
}

bool Image::save(const std::string& path) const {
  std::string ext = lowerExtension(path);
  return ext == ".jpg" || ext == ".jpeg" ? saveJpeg(path) : savePng(path);
}

bool Image::savePng(const std::string& path) const {
  std::string error;
  // `error` is passed by reference, so saveEncoded() sees what the encoder wrote while the
  // arguments were evaluated.
  return saveEncoded(path, detail::encodePng(*this, error), error);
}

bool Image::saveJpeg(const std::string& path, int quality) const {
  std::string error;
  return saveEncoded(path, detail::encodeJpeg(*this, quality, error), error);
}

}  // namespace eng
