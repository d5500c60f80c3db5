/*
 * Turns layout JSON into a tree of autoreleased nodes. A load reads the text, takes the parsed
 * document from a cache that the picture listing shares (or parses it within limits), and gives
 * both to a builder that goes depth first: factory by type name, then the field table, then the
 * children. The text travels with the document because places in log lines are looked up in it. A
 * bad field or a failed factory is logged and the walk goes on; a wrong structure or an unknown
 * type unwinds the whole recursion, and the caller gets an empty node.
 */
#include "engine/assets/LayoutReader.h"

#include <optional>
#include <string_view>
#include <unordered_map>

#include <climits>
#include <exception>

#include "engine/assets/AssetIndex.h"
#include "engine/assets/AssetLimits.h"
#include "engine/assets/BoundedJson.h"
#include "engine/assets/JsonPosition.h"
#include "engine/assets/ParsedFileCache.h"
#include "engine/base/Log.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

namespace eng {

namespace {

using Json = nlohmann::json;

// Built on the first call, so a type registered during another file's static initialisation
// already finds the built-in ones in place.
std::unordered_map<std::string, LayoutReader::Factory>& factories() {
  static std::unordered_map<std::string, LayoutReader::Factory> table = {
      {"Node", [](const Json&) -> Node* { return Node::create(); }},
      {"Sprite", [](const Json&) -> Node* { return Sprite::create(); }},
      {"Scale9Sprite", [](const Json&) -> Node* { return Scale9Sprite::create(); }},
      {"LayerColor", [](const Json&) -> Node* { return LayerColor::create(Color4B{255, 255, 255, 255}); }},
  };
  return table;
}

// A layout fault that makes the whole file unusable.
struct LayoutFault {
  // `at` holds the line and column words, `where` the node's path such as "root/menu/[2]", `what`
  // the complaint itself.
  std::string at, where, what;
};

// A number a node can take: finite and within the asset limits.
bool isSane(const Json& v) { return v.is_number() && limits::isSaneNumber(v.get<double>()); }

// Exactly two numbers, both checked before either is converted, so a caller never gets half a
// pair.
std::optional<Vec2> readPair(const Json& v) {
  if (!v.is_array() || v.size() != 2 || !isSane(v[0]) || !isSane(v[1])) return std::nullopt;
  return Vec2(v[0].get<float>(), v[1].get<float>());
}

// Whole numbers that fit an int. 3.0 is refused as well, since the parser stores it as a floating
// value.
std::optional<int> readInt(const Json& v) {
  if (!v.is_number_integer()) return std::nullopt;
  // The two storage kinds are compared apart: 18446744073709551615 is stored unsigned, and read as
  // int64 it would turn into -1 and pass the range test.
  if (v.is_number_unsigned() ? v.get<std::uint64_t>() > std::uint64_t(INT_MAX)
                             : (v.get<std::int64_t>() < INT_MIN || v.get<std::int64_t>() > INT_MAX))
    return std::nullopt;
  return int(v.get<std::int64_t>());
}

// Goes through int first so that 256 or -1 is refused instead of wrapping to 0 or 255.
std::optional<uint8_t> readByte(const Json& v) {
  std::optional<int> i = readInt(v);
  if (!i || *i < 0 || *i > 255) return std::nullopt;
  return uint8_t(*i);
}

// Each applier returns an empty view on success, else what the field should have been.
using Applier = std::string_view (*)(Node* node, const Json& value);

// The node's real class decides, not the entry's "type", so a registered type derived from Sprite
// takes a picture too, while a plain Node standing in for a failed Sprite gets the field reported.
std::string_view applyPicture(Node* node, const Json& v) {
  auto* sprite = dynamic_cast<Sprite*>(node);
  if (!sprite) return "only for Sprite and Scale9Sprite";
  if (!v.is_string()) return "a picture file name";
  sprite->setTexture(v.get<std::string>());
  return {};
}

// All four numbers are checked before the call, so one bad number leaves the insets as they were.
std::string_view applyCapInsets(Node* node, const Json& v) {
  auto* nine = dynamic_cast<Scale9Sprite*>(node);
  if (!nine) return "only for Scale9Sprite";
  if (!v.is_array() || v.size() != 4) return "[x, y, width, height]";
  for (const Json& n : v)
    if (!isSane(n)) return "[x, y, width, height]";
  nine->setCapInsets(Rect(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()));
  return {};
}

std::string_view applySize(Node* node, const Json& v) {
  auto p = readPair(v);
  if (!p) return "[width, height]";
  node->setContentSize(Size(p->x, p->y));
  return {};
}

std::string_view applyName(Node* node, const Json& v) {
  if (!v.is_string()) return "a string";
  node->setName(v.get<std::string>());
  return {};
}

std::string_view applyTag(Node* node, const Json& v) {
  std::optional<int> tag = readInt(v);
  if (!tag) return "a whole number";
  node->setTag(*tag);
  return {};
}

std::string_view applyZ(Node* node, const Json& v) {
  std::optional<int> z = readInt(v);
  if (!z) return "a whole number";
  node->setLocalZOrder(*z);
  return {};
}

std::string_view applyPos(Node* node, const Json& v) {
  auto p = readPair(v);
  if (!p) return "[x, y]";
  node->setPosition(*p);
  return {};
}

std::string_view applyAnchor(Node* node, const Json& v) {
  auto p = readPair(v);
  if (!p) return "[x, y]";
  node->setAnchorPoint(*p);
  return {};
}

// One number scales both axes. A number outside the limits falls through to the pair test, which
// refuses it too, so the single message has to cover both forms and the range.
std::string_view applyScale(Node* node, const Json& v) {
  if (isSane(v)) {
    node->setScale(v.get<float>());
    return {};
  }
  auto p = readPair(v);
  if (!p) return "a number or [sx, sy] within a million";
  node->setScale(p->x, p->y);
  return {};
}

std::string_view applyRotation(Node* node, const Json& v) {
  if (!isSane(v)) return "a number of degrees";
  node->setRotation(v.get<float>());
  return {};
}

std::string_view applyRotationSkew(Node* node, const Json& v) {
  auto p = readPair(v);
  if (!p) return "[x, y] in degrees";
  node->setRotationSkewX(p->x);
  node->setRotationSkewY(p->y);
  return {};
}

std::string_view applyVisible(Node* node, const Json& v) {
  if (!v.is_boolean()) return "true or false";
  node->setVisible(v.get<bool>());
  return {};
}

std::string_view applyOpacity(Node* node, const Json& v) {
  auto o = readByte(v);
  if (!o) return "a whole number from 0 to 255";
  node->setOpacity(*o);
  return {};
}

// The three channels are read before any is used; dereferencing them is valid only after the test
// below.
std::string_view applyColor(Node* node, const Json& v) {
  if (!v.is_array() || v.size() != 3) return "[r, g, b] with whole numbers from 0 to 255";
  auto r = readByte(v[0]), g = readByte(v[1]), b = readByte(v[2]);
  if (!r || !g || !b) return "[r, g, b] with whole numbers from 0 to 255";
  node->setColor(Color3B{*r, *g, *b});
  return {};
}

// Both flags are checked before either is set, so a bad second one cannot leave the sprite flipped
// on one axis only.
std::string_view applyFlip(Node* node, const Json& v) {
  auto* sprite = dynamic_cast<Sprite*>(node);
  if (!sprite) return "only for Sprite and Scale9Sprite";
  if (!v.is_array() || v.size() != 2 || !v[0].is_boolean() || !v[1].is_boolean())
    return "[flipX, flipY] as true or false";
  sprite->setFlippedX(v[0].get<bool>());
  sprite->setFlippedY(v[1].get<bool>());
  return {};
}

// One row ties a field's key to its applier. build() goes through the rows in table order,
// whatever order the file gives the fields in.
struct Field {
  std::string_view key;
  Applier apply;
};
// The picture comes first because it resets the content size; "size" then overrides it.
constexpr Field Fields[] = {
    {"picture", applyPicture},   {"capInsets", applyCapInsets}, {"size", applySize},
    {"name", applyName},         {"tag", applyTag},             {"z", applyZ},
    {"pos", applyPos},           {"anchor", applyAnchor},       {"scale", applyScale},
    {"rotation", applyRotation}, {"rotationSkew", applyRotationSkew},
    {"visible", applyVisible},   {"opacity", applyOpacity},     {"color", applyColor},
    {"flip", applyFlip},
};

// Builds one tree and keeps its first structural fault. It holds references to the file name, text
// and document, so all three must outlive it, and `root` must be the very object walked: places
// are found by the address of a value inside it.
class Builder {
 public:
  Builder(const std::string& file, std::string_view text, const Json& root)
      : _file(file), _text(text), _root(root) {}

  // An autoreleased subtree, or nullptr with `fault` set.
  Node* build(const Json& entry, const std::string& where) {
    if (!entry.is_object())
      return fail(entry, where, "a node must be an object, found " + typeOf(entry));
    std::string type = "Node";
    // What to point at if the type turns out unknown: the "type" value when there is one, else the
    // entry.
    const Json* typeField = &entry;
    // An entry without "type" is a plain Node, which is enough for grouping children.
    if (auto t = entry.find("type"); t != entry.end()) {
      typeField = &*t;
      if (!t->is_string())
        return fail(*t, where, "\"type\" must be a string, found " + detail::describeJson(*t));
      type = t->get<std::string>();
    }
    auto factory = factories().find(type);
    if (factory == factories().end())
      return fail(*typeField, where, "unknown node type \"" + type + "\"");
    Node* node = nullptr;
    try {
      node = factory->second(entry);
    } catch (const std::exception& e) {
      log("layout %s: %s: %s: a %s broke off: %s", _file.c_str(), at(entry).c_str(),
          where.c_str(), type.c_str(), e.what());
    }
    if (!node) {
      log("layout %s: %s: %s: a %s could not be made; an empty node stands in", _file.c_str(),
          at(entry).c_str(), where.c_str(), type.c_str());
      node = Node::create();
    }
    for (const Field& field : Fields) {
      auto value = entry.find(std::string(field.key));
      if (value == entry.end()) continue;
      std::string_view expected = field.apply(node, *value);
      if (expected.empty()) continue;
      // The count covers the whole tree, not one node. With a limit of 20, problems 1 to 20 are
      // listed, the 21st logs the closing line and later ones are silent. The test comes before
      // at(), so unlisted problems cost no walk through the text.
      if (++_fieldProblems > limits::MaxReportedProblems) {
        if (_fieldProblems == limits::MaxReportedProblems + 1)
          log("layout %s: more fields are ignored; they are not listed", _file.c_str());
        continue;
      }
      // The expected text is a view with no promised terminator, hence the explicit length.
      log("layout %s: %s: %s: field \"%s\" ignored: expected %.*s, found %s", _file.c_str(),
          at(*value).c_str(), where.c_str(), std::string(field.key).c_str(),
          int(expected.size()), expected.data(), detail::describeJson(*value).c_str());
    }
    auto children = entry.find("children");
    if (children == entry.end()) return node;
    if (!children->is_array())
      return fail(*children, where, "\"children\" must be an array, found " + typeOf(*children));
    for (size_t i = 0; i < children->size(); ++i) {
      const Json& child = (*children)[i];
      Node* built = build(child, where + "/" + childLabel(child, i));
      // The inner call has already recorded the fault; it is passed up untouched so the log names
      // the deepest place.
      if (!built) return nullptr;
      // The child's "z" was applied while it was being built, so the order is read back from it
      // here.
      node->addChild(built, built->getLocalZOrder());
    }
    return node;
  }

  const LayoutFault& fault() const { return _fault; }

 private:
  Node* fail(const Json& value, const std::string& where, std::string what) {
    // The place is worked out at once and kept as text. Returning a null Node* lets build() record
    // and leave in one statement.
    _fault = {at(value), where, std::move(what)};
    return nullptr;
  }
  // Only asked for a line to log: finding a value's place walks the text.
  std::string at(const Json& value) const { return detail::jsonValueAt(_text, _root, value); }
  static std::string typeOf(const Json& v) { return v.type_name(); }
  // Named children are easy to find in the file; unnamed ones are counted from 0.
  static std::string childLabel(const Json& child, size_t index) {
    // Siblings may share a name and so a label; the line and column in the log tell them apart.
    if (child.is_object())
      if (auto n = child.find("name"); n != child.end() && n->is_string() && !n->get<std::string>().empty())
        return n->get<std::string>();
    return "[" + std::to_string(index) + "]";
  }

  const std::string& _file;
  std::string_view _text;
  const Json& _root;
  LayoutFault _fault;
  int _fieldProblems = 0;
};

}  // namespace

namespace {

// Every layout of the game is a few hundred kilobytes at most; a pack far larger than the game's
// own starts the cache over rather than grow without bound.
constexpr std::size_t LayoutCacheBytes = 32u << 20;

// One cache for load() and picturesOf(). Its budget, 32 << 20 = 33554432 bytes, counts the text of
// the files, not the memory their parsed forms take.
ParsedFileCache<Json>& parsedLayouts() {
  static ParsedFileCache<Json> cache(LayoutCacheBytes);
  return cache;
}

// `root` was parsed from `text` (or kept from a parse of the same text): the problems' places
// are looked up there.
Node* buildTree(const Json& root, const std::string& text, const std::string& name) {
  Builder builder(name, text, root);
  // A factory of a registered type may throw (a bad value it reads, no memory): the layout is
  // then as broken as one that does not parse. What was built is autoreleased and goes.
  try {
    // Standard exceptions from a factory are caught inside build(); one that gets here came from
    // elsewhere in the walk, such as a field applier, and names no entry, hence the fixed place in
    // its log line.
    if (Node* node = builder.build(root, "root")) return node;
  } catch (const std::exception& e) {
    log("layout %s: line 1, column 1: the layout could not be built: %s", name.c_str(), e.what());
    return Node::create();
  }
  // Reached only when build() returned null, and each such return starts in fail(), so the fault
  // is filled in.
  const LayoutFault& fault = builder.fault();
  log("layout %s: %s: %s: %s", name.c_str(), fault.at.c_str(), fault.where.c_str(),
      fault.what.c_str());
  return Node::create();
}

}  // namespace

namespace {

// Bounded like the builder: nesting is limited by the bounded parse already.
void collectPictures(const Json& entry, std::vector<std::string>& out) {
  // Lists a parent's picture before its children's and keeps duplicates. Wrong shapes are passed
  // over silently, and the type is not looked at, so a picture on a plain Node is listed too.
  if (!entry.is_object()) return;
  auto picture = entry.find("picture");
  if (picture != entry.end() && picture->is_string() && !picture->get_ref<const std::string&>().empty())
    out.push_back(picture->get<std::string>());
  auto children = entry.find("children");
  if (children == entry.end() || !children->is_array()) return;
  for (const Json& child : *children) collectPictures(child, out);
}

// The parsed layout for the text just read: kept from before when the text is the same.
std::shared_ptr<const Json> parsedLayout(const std::string& name, const std::string& text,
                                         std::string& error) {
  // A hit leaves `error` untouched; only a null result means it was set.
  if (std::shared_ptr<const Json> kept = parsedLayouts().find(name, text)) return kept;
  std::optional<Json> root = detail::parseBoundedJson(text, error);
  if (!root) return nullptr;
  auto parsed = std::make_shared<const Json>(std::move(*root));
  // A text over the cache's budget is not kept, but the caller still gets its document.
  parsedLayouts().put(name, text, parsed);
  return parsed;
}

}  // namespace

// The file is read on each call, since its text is what proves a kept parse valid. Calling this
// before load() spares that load the parse while the text stays the same.
std::vector<std::string> LayoutReader::picturesOf(const std::string& name) {
  std::vector<std::string> pictures;
  std::optional<std::string> text = AssetIndex::getInstance().readText(name);
  if (!text) return pictures;
  std::string error;
  if (std::shared_ptr<const Json> root = parsedLayout(name, *text, error)) collectPictures(*root, pictures);
  return pictures;
}

Node* LayoutReader::load(const std::string& name) {
  std::optional<std::string> text = AssetIndex::getInstance().readText(name);
  if (!text) {
    log("layout %s: not found in the assets", name.c_str());
    return Node::create();
  }
  // A layout read before is built again from its parsed form.
  std::string error;
  // This share is held for the whole build: if a factory loads another layout and the cache starts
  // over, the document being walked stays alive.
  std::shared_ptr<const Json> root = parsedLayout(name, *text, error);
  if (!root) {
    log("layout %s: %s", name.c_str(), error.c_str());
    return Node::create();
  }
  return buildTree(*root, *text, name);
}

// Goes around the cache, so text passed under a real file's name does not displace that file's
// kept parse.
Node* LayoutReader::loadFromText(const std::string& text, const std::string& name) {
  std::string error;
  std::optional<Json> root = detail::parseBoundedJson(text, error);
  if (!root) {
    log("layout %s: %s", name.c_str(), error.c_str());
    return Node::create();
  }
  return buildTree(*root, text, name);
}

void LayoutReader::registerType(const std::string& type, Factory factory) {
  factories()[type] = std::move(factory);
}

bool LayoutReader::hasType(const std::string& type) { return factories().count(type) > 0; }

}  // namespace eng
