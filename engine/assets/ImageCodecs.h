// PNG and JPEG byte-level codecs behind Image; each reports failure through `error`.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/Image.h"

namespace eng::detail {

// Larger pictures are refused: a broken header must not make us allocate gigabytes.
constexpr int MaxImageSide = 16384;

bool looksLikePng(std::string_view bytes);
bool looksLikeJpeg(std::string_view bytes);

std::optional<Image> decodePng(std::string_view bytes, std::string& error);
std::optional<Image> decodeJpeg(std::string_view bytes, std::string& error);
std::optional<std::string> encodePng(const Image& image, std::string& error);
// JPEG has no alpha channel: the colour is written as it is and alpha dropped.
std::optional<std::string> encodeJpeg(const Image& image, int quality, std::string& error);

}  // namespace eng::detail
