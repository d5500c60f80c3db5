// Draws an SVG drawing into a picture of a given size with librsvg and cairo: the drawing's own
// view box is fitted into the picture, keeping its proportions, centred.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/Image.h"

namespace placeholders {

// The picture, or nullopt with `error` saying what is wrong with the drawing (with its line and
// column where the SVG does not parse).
std::optional<eng::Image> rasterizeSvg(std::string_view svg, int width, int height, std::string& error);

// A template filled in: every "{{name}}" replaced by its parameter. A placeholder without a
// parameter is left in and named in `missing` (the drawing then most likely fails to parse).
std::string fillSvgTemplate(std::string_view svg, const std::map<std::string, std::string>& params,
                            std::string& missing);

}  // namespace placeholders
