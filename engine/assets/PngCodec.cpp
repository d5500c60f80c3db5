/*
 * Converts between PNG bytes and packed 8-bit RGBA pixels through libpng's simplified png_image
 * interface. Both directions check their input, then make two library calls on one png_image; a
 * failure leaves its reason in `error` and returns nothing.
 */
#include <png.h>

#include <cstring>

#include "engine/assets/ImageCodecs.h"

namespace eng::detail {

bool looksLikePng(std::string_view bytes) {
  static constexpr unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  return bytes.size() >= sizeof Signature && std::memcmp(bytes.data(), Signature, sizeof Signature) == 0;
}

std::optional<Image> decodePng(std::string_view bytes, std::string& error) {
  if (!looksLikePng(bytes)) {
    error = "not a PNG file";
    return std::nullopt;
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  // Reads the header only, so the size is known before any pixel memory is taken.
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
    error = png.message;
    png_image_free(&png);
    return std::nullopt;
  }
  // Checked before the allocation below: a tiny file can claim an enormous picture.
  if (png.width == 0 || png.height == 0 || png.width > MaxImageSide || png.height > MaxImageSide) {
    error = "unreasonable picture size " + std::to_string(png.width) + "x" + std::to_string(png.height);
    png_image_free(&png);
    return std::nullopt;
  }
  png.format = PNG_FORMAT_RGBA;
  Image image = Image::unset(int(png.width), int(png.height));
  // A row stride of 0 means rows packed without padding, width * 4 bytes each.
  if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
    error = png.message;
    png_image_free(&png);
    return std::nullopt;
  }
  return image;
}

std::optional<std::string> encodePng(const Image& image, std::string& error) {
  // libpng gets a bare pointer and trusts width and height: a 2x3 picture must hold 24 bytes or it
  // would read past the end.
  if (image.empty() || image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) {
    error = "empty or inconsistent picture";
    return std::nullopt;
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = png_uint_32(image.width);
  png.height = png_uint_32(image.height);
  png.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With no buffer given, this only measures the output.
  if (!png_image_write_get_memory_size(png, size, 0, image.rgba.data(), 0, nullptr)) {
    error = png.message;
    png_image_free(&png);
    return std::nullopt;
  }
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.rgba.data(), 0, nullptr)) {
    error = png.message;
    png_image_free(&png);
    return std::nullopt;
  }
  out.resize(size);
  return out;
}

}  // namespace eng::detail
