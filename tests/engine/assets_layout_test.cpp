/*
 * Checks how a JSON layout becomes a tree of nodes. Text goes into a scratch pack, the shared
 * AssetIndex is scanned so the reader can find it by name, and LayoutReader::load returns an
 * autoreleased root that the tests walk with at() or getChildByName. Errors fall into two classes:
 * a bad field is skipped and the rest kept, while broken text or a malformed tree gives one log
 * line and an empty node, never null. The index, the texture cache and the autorelease pool are
 * shared by the whole process, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetIndex.h"
#include "engine/assets/LayoutReader.h"
#include "engine/assets/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/assets_test_support.h"

namespace {

using assets_test::LogCapture;
using assets_test::TempFolder;

// Climbs from this source file to the tests folder and down again:
// tests/engine/assets_layout_test.cpp leads to tests/fixtures/assets. It relies on the path the
// compiler was given, so a relative one only works from the matching working directory.
const std::string FixtureFolder =
    (std::filesystem::path(__FILE__).parent_path().parent_path() / "fixtures" / "assets").string();

// Gives each test an empty index, an empty texture cache and its own pack. Clearing on both sides
// protects these tests from whatever ran before and later tests from names that point into a pack
// about to be deleted.
class LayoutReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::AssetIndex::getInstance().clear();
    eng::TextureCache::getInstance().removeAll();
  }
  void TearDown() override {
    eng::TextureCache::getInstance().removeAll();
    eng::AssetIndex::getInstance().clear();
    // Trees returned by load stay alive until the pool drains, so a test may use them freely
    // without holding a reference, and they do not pile up into the next test.
    eng::AutoreleasePool::drain();
  }
  // A layout file written to a scratch pack and read by name, as the game does.
  eng::Node* loadText(const std::string& name, const std::string& text) {
    // The pack keeps what earlier calls in the same test wrote, and the rescan replaces the index.
    // Writing the same name again therefore changes the file behind it without causing a
    // duplicate.
    _pack.write(name, text);
    eng::AssetIndex::getInstance().scan({_pack.path()});
    return eng::LayoutReader::load(name);
  }
  // GoogleTest builds a new fixture object for each test, so the pack lasts exactly as long as one
  // test.
  TempFolder _pack{"layouts"};
};

// Follows child names separated by '/'.
eng::Node* at(eng::Node* root, const std::string& path) {
  eng::Node* node = root;
  size_t start = 0;
  // For "button/panel" the first pass takes characters 0 to 5 and moves start to 7, the second
  // takes "panel", finds no further slash and ends. A missing child makes node null, which stops
  // the walk and is returned to the caller.
  while (node && start <= path.size()) {
    size_t slash = path.find('/', start);
    node = node->getChildByName(path.substr(start, slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return node;
}

TEST_F(LayoutReaderTest, PlacesTheNodesOfALayout) {
  ASSERT_TRUE(eng::AssetIndex::getInstance().scan({FixtureFolder}));
  // Opened before the load, because missing pictures are logged while the tree is being built.
  LogCapture log;
  eng::Node* root = eng::LayoutReader::load("placement.csb");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->getName(), "stage");
  EXPECT_EQ(root->getContentSize(), eng::Size(768, 1024));

  struct Expect {
    const char* path;
    const char* type;
    eng::Vec2 pos, anchor;
    int z, tag;
    bool visible;
    uint8_t opacity;
  };
  // The rows give positions, anchors and order as read from the file, including values that were
  // left at their defaults; a tag of -1 means none was set. "button/shade" shows that a hidden
  // node is still created and can be found.
  const Expect cases[] = {
      {"button", "Node", {100, 200}, {0, 0}, 3, 7, true, 255},
      {"button/begin1", "Sprite", {10, 20}, {0, 1}, 0, 11, true, 128},
      {"button/panel", "Scale9Sprite", {0, 0}, {0.5f, 0.5f}, -2, -1, true, 255},
      {"button/shade", "LayerColor", {0, 0}, {0, 0}, 0, -1, false, 100},
      {"bg", "Sprite", {384, 512}, {0.5f, 0.5f}, -1, -1, true, 255},
      {"turned", "Node", {-5.5f, 7.25f}, {0.25f, 0.75f}, 0, -1, true, 255},
  };
  for (const Expect& e : cases) {
    SCOPED_TRACE(e.path);
    eng::Node* n = at(root, e.path);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->getTypeName(), e.type);
    EXPECT_EQ(n->getPosition(), e.pos);
    EXPECT_EQ(n->getAnchorPoint(), e.anchor);
    EXPECT_EQ(n->getLocalZOrder(), e.z);
    EXPECT_EQ(n->getTag(), e.tag);
    EXPECT_EQ(n->isVisible(), e.visible);
    EXPECT_EQ(n->getOpacity(), e.opacity);
  }

  // Drawing order follows z: the background comes before the layout's other nodes.
  ASSERT_EQ(root->getChildrenCount(), 4u);
  EXPECT_EQ(root->getChildren()[0]->getName(), "bg");
  // panel has z -2 while its siblings begin1 and shade have 0, so it moves to the front of the
  // list.
  EXPECT_EQ(at(root, "button")->getChildren()[0]->getName(), "panel");
  EXPECT_EQ(root->getChildByTag(7), at(root, "button"));

  // button has the same scale on both axes; "turned" below has 2 and 3, which shows that the axes
  // can also be set apart.
  EXPECT_FLOAT_EQ(at(root, "button")->getScaleX(), 0.5f);
  EXPECT_FLOAT_EQ(at(root, "button")->getScaleY(), 0.5f);
  eng::Node* turned = at(root, "turned");
  EXPECT_FLOAT_EQ(turned->getRotation(), 30);
  EXPECT_FLOAT_EQ(turned->getScaleX(), 2);
  EXPECT_FLOAT_EQ(turned->getScaleY(), 3);
  eng::Node* skewed = at(root, "skewed");
  EXPECT_FLOAT_EQ(skewed->getRotationSkewX(), 10);
  EXPECT_FLOAT_EQ(skewed->getRotationSkewY(), 20);

  auto* begin1 = dynamic_cast<eng::Sprite*>(at(root, "button/begin1"));
  ASSERT_NE(begin1, nullptr);
  // A missing picture still yields a texture object that carries the requested name, so the sprite
  // is never left without one.
  ASSERT_NE(begin1->getTexture(), nullptr);
  EXPECT_EQ(begin1->getTexture()->getName(), "begin1.png");
  EXPECT_TRUE(begin1->isFlippedX());
  EXPECT_FALSE(begin1->isFlippedY());

  auto* panel = dynamic_cast<eng::Scale9Sprite*>(at(root, "button/panel"));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getTexture()->getName(), "panel.png");
  EXPECT_EQ(panel->getCapInsets(), eng::Rect(10, 12, 20, 24));
  // The size given overrides the picture's own size.
  EXPECT_EQ(panel->getContentSize(), eng::Size(300, 120));
  EXPECT_EQ(panel->getColor(), (eng::Color3B{255, 0, 0}));

  eng::Node* shade = at(root, "button/shade");
  EXPECT_EQ(shade->getContentSize(), eng::Size(50, 60));
  EXPECT_EQ(shade->getColor(), (eng::Color3B{0, 0, 255}));

  // The pictures are absent from this pack: only their own lines, nothing from the reader.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"missing picture begin1.png", "missing picture panel.png",
                                                   "missing picture bg.png"}));
}

TEST_F(LayoutReaderTest, ResultIsAutoreleased) {
  // The weak references watch the nodes without keeping them alive, so they show the moment each
  // one is freed.
  eng::WeakRef<eng::Node> kept, dropped;
  {
    eng::RefPtr<eng::Node> hold(loadText("a.csb", R"({"children": [{"name": "c"}]})"));
    kept = hold.get();
    // Nothing but the pool holds this second tree, so the drain on the next line frees it, while
    // the first survives through hold.
    dropped = loadText("b.csb", "{}");
    eng::AutoreleasePool::drain();
    EXPECT_TRUE(kept);
    EXPECT_FALSE(dropped);
    // The drain has given back the pool's reference, leaving only the one hold took. A count of 2
    // here would mean that load leaked a reference.
    EXPECT_EQ(hold->getReferenceCount(), 1);
  }
  EXPECT_FALSE(kept);
}

TEST_F(LayoutReaderTest, TextThatDoesNotParseNamesFileLineAndColumn) {
  struct Case {
    const char* name;
    const char* text;
    int line, column;
  };
  const Case cases[] = {
      {"truncated.csb", "{\n  \"type\": \"Node\",\n  \"children\": [\n    {\"type\": \"Sprite\"", 4, 22},
      {"badliteral.csb", "{\n  \"pos\": [1, 2],\n  \"name\": oops\n}", 3, 11},
      {"trailing.csb", "{}\n]", 2, 1},
      {"empty.csb", "", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    eng::Node* node = loadText(c.name, c.text);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getTypeName(), "Node");
    EXPECT_EQ(node->getChildrenCount(), 0u);
    ASSERT_EQ(log.lines().size(), 1u);
    std::string expected = std::string("layout ") + c.name + ": line " + std::to_string(c.line) +
                           ", column " + std::to_string(c.column) + ": ";
    // rfind with position 0 can only match at the very start, so this is a test for the prefix.
    EXPECT_EQ(log.lines()[0].rfind(expected, 0), 0u) << log.lines()[0];
    EXPECT_GT(log.lines()[0].size(), expected.size()) << "no reason given";
  }
}

// A number too large for a double used to throw past the reader and end the program, and deep
// nesting overflowed the stack of the builder (and of the log line's dump of a bad field).
TEST_F(LayoutReaderTest, TextBeyondTheLimitsNamesLineAndColumnAndGivesAnEmptyNode) {
  // Each repeated piece is 14 characters long and opens two levels, an object and an array. 32
  // pieces reach level 64 in 32 * 14 = 448 characters, so the brace at column 449 is the first one
  // too deep.
  std::string deep = "{\"children\": [";
  for (int i = 0; i < 5000; ++i) deep += "{\"children\": [";
  // Here the nesting sits inside an ordinary field. The opening text takes 8 characters and one
  // level, 63 brackets fill columns 9 to 71, and the one at column 72 is level 65. The limit has
  // to apply to the whole text, not just to child nodes.
  std::string deepField = "{\"pos\": ";
  for (int i = 0; i < 100000; ++i) deepField += "[";
  struct Case {
    const char* name;
    std::string text;
    const char* expected;  // the start of the one log line
  };
  // 1e400 is beyond the largest double, about 1.8e308. Column 27 is the last digit of that number,
  // where the parser has read it whole.
  const Case cases[] = {
      {"huge.csb", R"({"type":"Node","pos":[1e400,0]})", "layout huge.csb: line 1, column 27: number overflow"},
      {"deep.csb", deep, "layout deep.csb: line 1, column 449: nested deeper than 64"},
      {"deepfield.csb", deepField, "layout deepfield.csb: line 1, column 72: nested deeper than 64"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    eng::Node* node = loadText(c.name, c.text);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getChildrenCount(), 0u);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].rfind(c.expected, 0), 0u) << log.lines()[0];
  }
}

// These numbers are valid JSON and fit in a double, yet not in the field they are meant for. Each
// bad field keeps its default and adds one line.
TEST_F(LayoutReaderTest, NumbersOutOfRangeAreRefusedFieldByField) {
  LogCapture log;
  eng::Node* root = loadText("range.csb", R"({"children": [
      {"name": "a", "scale": 1e39, "pos": [3, 4]},
      {"name": "b", "pos": [1e7, 0], "rotation": -1e300, "tag": 4294967296}
  ]})");
  eng::Node* a = root->getChildByName("a");
  eng::Node* b = root->getChildByName("b");
  ASSERT_TRUE(a && b);
  // 1e39 exceeds the largest float, about 3.4e38, and would become infinity if it were simply
  // converted. The position on the same node is still applied.
  EXPECT_FLOAT_EQ(a->getScaleX(), 1);
  EXPECT_EQ(a->getPosition(), eng::Vec2(3, 4));
  // 1e7 would fit in a float, so positions have a tighter limit of their own. The whole pair is
  // refused, not just the x value.
  EXPECT_EQ(b->getPosition(), eng::Vec2(0, 0));
  EXPECT_FLOAT_EQ(b->getRotation(), 0);
  // 4294967296 is 2 to the power 32; cut to 32 bits it would turn into tag 0, so the default of -1
  // shows that it was refused.
  EXPECT_EQ(b->getTag(), -1);
  // One line each for scale, pos, rotation and tag.
  EXPECT_EQ(log.lines().size(), 4u);
}

TEST_F(LayoutReaderTest, MalformedTreeGivesAnEmptyNodeAndOneLine) {
  struct Case {
    const char* name;
    const char* text;
    const char* mentions;  // what the line must point at
  };
  // The line names the place as a path from the root, using a child's name where it has one and
  // its index otherwise: the bare 5 is "root/[1]", the entry named n is "root/n". The unknown type
  // lies two levels down, so the check reaches nested children.
  const Case cases[] = {
      {"array.csb", "[1, 2]", "root"},
      {"childrenobject.csb", R"({"children": {"a": 1}})", "children"},
      {"childnumber.csb", R"({"children": [{"name": "ok"}, 5]})", "root/[1]"},
      {"typenumber.csb", R"({"children": [{"name": "n", "type": 5}]})", "root/n"},
      {"unknown.csb", R"({"children": [{"name": "x", "children": [{"type": "Gizmo", "name": "g"}]}]})",
       "Gizmo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    eng::Node* node = loadText(c.name, c.text);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getTypeName(), "Node");
    // No partial tree comes back: in "childnumber.csb" the valid child "ok" is dropped along with
    // the bad one.
    EXPECT_EQ(node->getChildrenCount(), 0u);
    EXPECT_TRUE(node->getName().empty());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].rfind(std::string("layout ") + c.name + ": ", 0), 0u) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(c.mentions), std::string::npos) << log.lines()[0];
  }
  eng::AutoreleasePool::drain();
}

TEST_F(LayoutReaderTest, MissingFileGivesAnEmptyNodeAndOneLine) {
  LogCapture log;
  // SetUp has emptied the index and nothing was scanned, so the name cannot be found.
  eng::Node* node = eng::LayoutReader::load("absent.csb");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->getChildrenCount(), 0u);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].rfind("layout absent.csb: ", 0), 0u) << log.lines()[0];
}

TEST_F(LayoutReaderTest, WrongFieldTypeSkipsOnlyThatField) {
  LogCapture log;
  eng::Node* root = loadText("fields.csb", R"({"children": [
      {"name": "a", "pos": "left", "tag": 3},
      {"name": "b", "scale": "big", "opacity": 300, "pos": [4, 5]},
      {"name": "c", "flip": [true, false], "color": [1, 2]}
  ]})");
  ASSERT_EQ(root->getChildrenCount(), 3u);
  eng::Node* a = root->getChildByName("a");
  eng::Node* b = root->getChildByName("b");
  ASSERT_TRUE(a && b && root->getChildByName("c"));
  // The tag comes after the bad position in the same entry, so this shows that reading goes on
  // past a refused field.
  EXPECT_EQ(a->getTag(), 3);
  EXPECT_EQ(a->getPosition(), eng::Vec2(0, 0));
  EXPECT_EQ(b->getPosition(), eng::Vec2(4, 5));
  EXPECT_FLOAT_EQ(b->getScaleX(), 1);
  // 300 does not fit in 8 bits and would wrap to 300 - 256 = 44. The node stays fully opaque, and
  // the list below requires a line for the field.
  EXPECT_EQ(b->getOpacity(), 255);
  // One line per bad field (a flip on a plain node is one too), each naming file, node and field.
  struct Line {
    const char* node;
    const char* field;
  };
  const Line expected[] = {{"root/a", "\"pos\""}, {"root/b", "\"scale\""}, {"root/b", "\"opacity\""},
                           {"root/c", "\"color\""}, {"root/c", "\"flip\""}};
  // The exact count rules out extra lines; the loop after it then looks for each expected line in
  // whatever order they were logged.
  ASSERT_EQ(log.lines().size(), std::size(expected));
  for (const Line& l : expected) {
    bool found = false;
    for (const std::string& line : log.lines())
      found = found || (line.rfind("layout fields.csb: ", 0) == 0 && line.find(l.node) != std::string::npos &&
                        line.find(l.field) != std::string::npos);
    EXPECT_TRUE(found) << l.node << " " << l.field;
  }
}

TEST_F(LayoutReaderTest, RegisteredTypesGetTheirEntryAndTheCommonFields) {
  std::string seenKind;
  // The factory sees the raw JSON entry, so it can read keys of its own such as "kind". It only
  // creates the node; the reader applies name, position and z afterwards, as the checks on g
  // confirm.
  eng::LayoutReader::registerType("Gadget", [&seenKind](const nlohmann::json& entry) -> eng::Node* {
    seenKind = entry.value("kind", "");
    return eng::Sprite::create();
  });
  // Returning null is how a factory reports failure.
  eng::LayoutReader::registerType("Broken", [](const nlohmann::json&) -> eng::Node* { return nullptr; });
  EXPECT_TRUE(eng::LayoutReader::hasType("Gadget"));
  EXPECT_FALSE(eng::LayoutReader::hasType("Gizmo"));
  LogCapture log;
  eng::Node* root = loadText("custom.csb", R"({"children": [
      {"type": "Gadget", "name": "g", "kind": "sparkles", "pos": [3, 4], "z": 2},
      {"type": "Broken", "name": "b", "children": [{"name": "inner"}]}
  ]})");
  eng::Node* g = root->getChildByName("g");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(seenKind, "sparkles");
  // The type name is that of the node the factory made, not the name it was registered under.
  EXPECT_EQ(g->getTypeName(), "Sprite");
  EXPECT_EQ(g->getPosition(), eng::Vec2(3, 4));
  EXPECT_EQ(g->getLocalZOrder(), 2);
  // A factory that fails leaves a plain node holding the rest of the layout.
  eng::Node* b = root->getChildByName("b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->getTypeName(), "Node");
  EXPECT_NE(b->getChildByName("inner"), nullptr);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("custom.csb"), std::string::npos);
  EXPECT_NE(log.lines()[0].find("Broken"), std::string::npos);
}

}  // namespace

namespace {

// A layout read again is built from what was parsed before only while its text is the same:
// rewritten in place, even to the same length, it is read afresh.
TEST_F(LayoutReaderTest, ALayoutReadAgainFollowsItsFile) {
  // Both texts have the same length, so a reader that compared only file sizes would return the
  // old tree.
  const char* first = R"({"name": "aa", "children": [{"name": "one"}]})";
  const char* same = R"({"name": "bb", "children": [{"name": "two"}]})";
  eng::Node* a = loadText("again.csb", first);
  eng::Node* b = eng::LayoutReader::load("again.csb");
  // Neither tree has been drained yet, so both are alive and different pointers really mean two
  // trees.
  ASSERT_NE(a, b);  // a fresh tree each time
  EXPECT_EQ(b->getName(), "aa");
  ASSERT_NE(b->getChildByName("one"), nullptr);
  b->getChildByName("one")->setName("changed");  // nothing a caller does reaches the next tree
  // A third load still finds "one", so renaming the child touched that one tree and not the parsed
  // text that is kept for reuse.
  EXPECT_NE(eng::LayoutReader::load("again.csb")->getChildByName("one"), nullptr);
  // Rewrites the same file name and rescans; the new names must now come from the new text.
  eng::Node* c = loadText("again.csb", same);
  EXPECT_EQ(c->getName(), "bb");
  EXPECT_NE(c->getChildByName("two"), nullptr);
  eng::AutoreleasePool::drain();
}

TEST_F(LayoutReaderTest, PicturesOfNamesEveryPictureAndIsSilentOnBadFiles) {
  // Pictures sit at three depths, and the root names one without being a sprite, so the search
  // must go by the key and not by the node's type.
  _pack.write("pics.csb", R"({"picture": "a.png", "children": [{"type": "Sprite", "picture": "b.png",
      "children": [{"type": "Scale9Sprite", "picture": "c.png"}]}, {"name": "plain"}]})");
  _pack.write("broken.csb", "{\"children\": [");
  eng::AssetIndex::getInstance().scan({_pack.path()});
  LogCapture log;
  // A node's picture comes before those of its children, which gives the order a, b, c.
  EXPECT_EQ(eng::LayoutReader::picturesOf("pics.csb"), (std::vector<std::string>{"a.png", "b.png", "c.png"}));
  EXPECT_TRUE(eng::LayoutReader::picturesOf("broken.csb").empty());
  EXPECT_TRUE(eng::LayoutReader::picturesOf("absent.csb").empty());
  EXPECT_TRUE(log.lines().empty());
  // The broken file still reports itself when it is loaded.
  eng::LayoutReader::load("broken.csb");
  // The capture was empty until load ran, so this line comes from load alone. The silent
  // picturesOf call must not make a later load skip its report.
  EXPECT_EQ(log.lines().size(), 1u);
  eng::AutoreleasePool::drain();
}

}  // namespace
