// The atlas of a skeleton: which picture (by asset name) each region name stands for.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>

namespace eng::detail {

using SkeletonAtlas = std::unordered_map<std::string, std::string>;

// Lines "region = picture.png"; blank lines and lines starting with '#' are skipped.
// nullopt with `error` naming the first bad line.
std::optional<SkeletonAtlas> parseSkeletonAtlas(const std::string& text, std::string& error);

}  // namespace eng::detail
