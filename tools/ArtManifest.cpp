/*
 * Reads an art manifest into PictureSpec values, one per usable entry. parseArtManifest walks the
 * root object and runs each entry through the Fields table, whose rows pair a key with the reader
 * that checks and stores its value. A reader that returns false leads to a problem giving the
 * place, the expected form and the value found, and the rest of the entry is still read.
 */
#include "tools/ArtManifest.h"

#include <cstdint>

namespace placeholders {

namespace {

// Bounds outline widths as well as both sides of a picture. The "size" text in Fields repeats the
// number and must change with it.
constexpr int MaxSide = 4096;

using Json = nlohmann::json;

// A whole number from lo to hi, read wide first: 2^32 + 1 must not pass as 1.
bool wholeIn(const Json& v, int lo, int hi, int& out) {
  // Floating-point numbers are refused even when whole, such as 3.0.
  if (!v.is_number_integer()) return false;
  if (v.is_number_unsigned() ? v.get<std::uint64_t>() > std::uint64_t(hi)
                             : (v.get<std::int64_t>() < lo || v.get<std::int64_t>() > hi))
    return false;
  out = static_cast<int>(v.get<std::int64_t>());
  // The unsigned branch above tests only the upper bound, so the lower one is tested here: a side
  // of 0 passes that branch, and fails against lo = 1. `out` is already overwritten by then, which
  // is why callers pass a local and copy it on success.
  return out >= lo;
}

bool readColor(const Json& v, eng::Color4B& out) {
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
  // Alpha starts at 255, so a three-number colour is opaque.
  int c[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < v.size(); ++i)
    if (!wholeIn(v[i], 0, 255, c[i])) return false;
  out = {uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]), uint8_t(c[3])};
  return true;
}

bool readSize(const Json& v, PictureSpec& picture) {
  if (!v.is_array() || v.size() != 2) return false;
  int width = 0, height = 0;
  if (!wholeIn(v[0], 1, MaxSide, width) || !wholeIn(v[1], 1, MaxSide, height)) return false;
  picture.width = width;
  picture.height = height;
  return true;
}

bool readShape(const Json& v, PictureSpec& picture) {
  if (!v.is_string() || !ArtPainter::knowsShape(v.get<std::string>())) return false;
  picture.shape = v.get<std::string>();
  return true;
}

bool readLabel(const Json& v, PictureSpec& picture) {
  if (!v.is_string()) return false;
  picture.label = v.get<std::string>();
  return true;
}

bool readFill(const Json& v, PictureSpec& picture) { return readColor(v, picture.fill); }
bool readOutline(const Json& v, PictureSpec& picture) { return readColor(v, picture.outline); }

bool readLabelColor(const Json& v, PictureSpec& picture) {
  // A refused colour leaves the flag false, and the painter then picks a contrasting colour
  // itself.
  picture.hasLabelColor = readColor(v, picture.labelColor);
  return picture.hasLabelColor;
}

bool readOutlineWidth(const Json& v, PictureSpec& picture) {
  int width = 0;
  // Zero is accepted and means a width chosen from the picture's size.
  if (!wholeIn(v, 0, MaxSide, width)) return false;
  picture.outlineWidth = width;
  return true;
}

bool readSvg(const Json& v, PictureSpec& picture) {
  // The name is later joined to the drawings folder, so it must be a bare file name.
  if (!v.is_string() || !isSafeBareName(v.get<std::string>())) return false;
  picture.svg = v.get<std::string>();
  return true;
}

bool readParams(const Json& v, PictureSpec& picture) {
  if (!v.is_object()) return false;
  for (const auto& [key, value] : v.items()) {
    if (value.is_string()) {
      picture.params[key] = value.get<std::string>();
    } else if (value.is_number()) {
      // Numbers become their JSON text, so 12 is stored as "12" and can fill a template like a
      // string.
      picture.params[key] = value.dump();
    } else {
      return false;
    }
  }
  return true;
}

struct Field {
  std::string_view key;
  bool (*read)(const Json&, PictureSpec&);
  std::string_view expected;
};
// A new manifest field needs a reader and a row here. Row order is also the order in which an
// entry's problems are reported.
constexpr Field Fields[] = {
    {"size", readSize, "[width, height] with whole numbers from 1 to 4096"},
    {"shape", readShape, "one of the shape names"},
    {"fill", readFill, "[r, g, b] or [r, g, b, a] with whole numbers from 0 to 255"},
    {"outline", readOutline, "[r, g, b] or [r, g, b, a] with whole numbers from 0 to 255"},
    {"outlineWidth", readOutlineWidth, "a whole number of pixels"},
    {"label", readLabel, "a string"},
    {"labelColor", readLabelColor, "[r, g, b] or [r, g, b, a] with whole numbers from 0 to 255"},
    {"svg", readSvg, "the bare file name of a drawing in art/svg"},
    {"params", readParams, "an object of texts or numbers"},
};

}  // namespace

std::vector<PictureSpec> parseArtManifest(std::string_view text, const std::string& file,
                                          Problems& problems) {
  std::vector<PictureSpec> specs;
  std::optional<Json> root = parseManifestObject(text, file, problems);
  if (!root) return specs;
  for (auto& [name, entry] : root->items()) {
    if (!isSafeBareName(name) || !entry.is_object()) {
      problems.push_back(manifestPlace(text, file, *root, entry) + ": entry \"" + name +
                         "\" skipped: needs a bare file name and an object of fields");
      continue;
    }
    PictureSpec picture;
    picture.name = name;
    // Looping over the table, not the entry, means that a key with no row is passed over without a
    // problem.
    for (const Field& field : Fields) {
      auto it = entry.find(std::string(field.key));
      // An absent field is no problem: PictureSpec's default stands.
      if (it == entry.end() || field.read(*it, picture)) continue;
      std::string expected(field.expected);
      if (field.key == "shape") expected += " (" + ArtPainter::shapeNames() + ")";
      problems.push_back(manifestPlace(text, file, *root, *it) + ": \"" + name + "\": field \"" +
                         std::string(field.key) +
                         "\" ignored: expected " + expected + ", found " + it->dump());
    }
    specs.push_back(std::move(picture));
  }
  return specs;
}

}  // namespace placeholders
