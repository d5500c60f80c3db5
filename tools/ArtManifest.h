// The art manifest ("*.art.json"): picture name -> size, shape, colours and label.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/ArtPainter.h"
#include "tools/ManifestJson.h"

namespace placeholders {

// Every well-formed entry; a bad field keeps its default and adds a problem, a bad entry is
// skipped with a problem, a file that is not a JSON object gives no entries.
std::vector<PictureSpec> parseArtManifest(std::string_view text, const std::string& file,
                                          Problems& problems);

}  // namespace placeholders
