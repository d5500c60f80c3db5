#include "tools/ArtManifest.h"

namespace placeholders {

namespace {

constexpr int MaxSide = 4096;

using Json = nlohmann::json;

bool readColor(const Json& v, eng::Color4B& out) {
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
  int c[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number_integer() || v[i].get<int>() < 0 || v[i].get<int>() > 255) return false;
    c[i] = v[i].get<int>();
  }
  out = {uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]), uint8_t(c[3])};
  return true;
}

bool readSize(const Json& v, PictureSpec& picture) {
  if (!v.is_array() || v.size() != 2) return false;
  for (const Json& side : v)
    if (!side.is_number_integer() || side.get<int>() < 1 || side.get<int>() > MaxSide) return false;
  picture.width = v[0].get<int>();
  picture.height = v[1].get<int>();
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
  picture.hasLabelColor = readColor(v, picture.labelColor);
  return picture.hasLabelColor;
}

bool readOutlineWidth(const Json& v, PictureSpec& picture) {
  if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > MaxSide) return false;
  picture.outlineWidth = v.get<int>();
  return true;
}

bool readSvg(const Json& v, PictureSpec& picture) {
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
      problems.push_back(file + ": entry \"" + name +
                         "\" skipped: needs a bare file name and an object of fields");
      continue;
    }
    PictureSpec picture;
    picture.name = name;
    for (const Field& field : Fields) {
      auto it = entry.find(std::string(field.key));
      if (it == entry.end() || field.read(*it, picture)) continue;
      std::string expected(field.expected);
      if (field.key == "shape") expected += " (" + ArtPainter::shapeNames() + ")";
      problems.push_back(file + ": \"" + name + "\": field \"" + std::string(field.key) +
                         "\" ignored: expected " + expected + ", found " + it->dump());
    }
    specs.push_back(std::move(picture));
  }
  return specs;
}

}  // namespace placeholders
