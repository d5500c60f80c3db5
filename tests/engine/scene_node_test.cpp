// Node semantics: cascade, drawing order, conversions, ownership and refused values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/EngineFixture.h"

using namespace eng;

namespace {

// A game class in the global namespace, named as the game names its levels.
class LevelOne : public Node {
 public:
  // The caller gets a pointer it does not own: unless something retains the node, the pending
  // autorelease ends it.
  static LevelOne* create() {
    auto* n = new LevelOne();
    n->autorelease();
    return n;
  }
};

namespace deep::inner {
class Widget : public Node {
 public:
  static Widget* create() {
    auto* n = new Widget();
    n->autorelease();
    return n;
  }
};
}  // namespace deep::inner

// Collects log lines while alive.
class LogCapture {
 public:
  // The listener captures this, so the object must stay where it was built. lines is declared
  // before _id and therefore exists before the first log line can arrive.
  LogCapture() : _id(addLogListener([this](const std::string& l) { lines.push_back(l); })) {}
  // Without this, the next log line would be pushed into a destroyed vector.
  ~LogCapture() { removeLogListener(_id); }
  std::vector<std::string> lines;

 private:
  int _id;
};

void expectNear(Vec2 actual, Vec2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// Adds nothing of its own; add(), step(), scene() and director() come from the shared fixture.
class SceneNode : public enginetest::EngineFixture {};

TEST_F(SceneNode, OpacityAndColourMultiplyDownTheTree) {
  struct Case {
    uint8_t rootOpacity, midOpacity, leafOpacity, shown;
    Color3B rootColor, leafColor, shownColor;
  };
  // Each channel is multiplied as a fraction of 255. In the third row 128 * 128 / 255 gives
  // opacity 64; in the last, blue is 255 * 0 / 255 = 0. The row with opacity 0 shows that colour
  // still cascades when nothing is visible.
  const Case cases[] = {
      {255, 255, 255, 255, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}},
      {128, 255, 255, 128, {255, 0, 0}, {255, 255, 255}, {255, 0, 0}},
      {128, 128, 255, 64, {128, 255, 255}, {255, 128, 255}, {128, 128, 255}},
      {0, 255, 255, 0, {255, 255, 255}, {10, 20, 30}, {10, 20, 30}},
      {255, 255, 51, 51, {51, 102, 255}, {255, 255, 0}, {51, 102, 0}},
  };
  for (const Case& c : cases) {
    Node* root = add(Node::create());
    Node* mid = add(Node::create(), root);
    LayerColor* leaf = add(LayerColor::create({255, 255, 255, 255}, 10, 10), mid);
    // The values are set after the tree is built, so they have to reach children that are already
    // attached.
    root->setOpacity(c.rootOpacity);
    root->setColor(c.rootColor);
    mid->setOpacity(c.midOpacity);
    leaf->setOpacity(c.leafOpacity);
    leaf->setColor(c.leafColor);

    EXPECT_EQ(leaf->getDisplayedOpacity(), c.shown);
    EXPECT_EQ(leaf->getDisplayedColor(), c.shownColor);
    // What is drawn agrees: opacity premultiplied into the vertex colour.
    RenderQueue queue;
    director()->visitScene(queue);
    if (c.shown == 0) {
      EXPECT_EQ(queue.quadCount(), 0u) << "a fully transparent layer draws nothing";
    } else {
      ASSERT_EQ(queue.quadCount(), 1u);
      const Vertex& v = queue.commands()[0].v[0];
      EXPECT_EQ(v.a, c.shown);
      // The tolerance of 1 leaves room for rounding: red 128 at opacity 64 is 32.1 before it
      // becomes a byte.
      EXPECT_NEAR(v.r, c.shownColor.r * c.shown / 255.0, 1.0);
      EXPECT_NEAR(v.g, c.shownColor.g * c.shown / 255.0, 1.0);
      EXPECT_NEAR(v.b, c.shownColor.b * c.shown / 255.0, 1.0);
    }
    // The next case counts the quads of the whole scene, so this tree must be gone by then.
    root->removeFromParent();
  }
}

TEST_F(SceneNode, ChildrenSortByZThenOrderOfArrival) {
  struct Entry { const char* name; int z; };
  const Entry entries[] = {{"a", 0}, {"b", -1}, {"c", 2}, {"d", 0}, {"e", -1}, {"f", 2}};
  Node* parent = add(Node::create());
  for (const Entry& e : entries) parent->addChild(Node::create(), e.z, e.name);
  auto names = [&] {
    std::string s;
    for (Node* n : parent->getChildren()) s += n->getName();
    return s;
  };
  // z -1 holds b and e, z 0 holds a and d, z 2 holds c and f, each pair in the order it was added.
  EXPECT_EQ(names(), "beadcf");
  // A reordered child goes behind the others of its new z, as if it had just arrived.
  parent->reorderChild(parent->getChildByName("a"), 0);
  EXPECT_EQ(names(), "bedacf");
  // Setting z on the child itself must re-sort the parent's list too: f leaves the end and lands
  // behind b and e, the earlier arrivals at -1.
  parent->getChildByName("f")->setLocalZOrder(-1);
  EXPECT_EQ(names(), "befdac");
}

TEST_F(SceneNode, VisitDrawsNegativeZThenSelfThenTheRest) {
  LayerColor* parent = add(LayerColor::create({255, 255, 255, 255}, 10, 10));
  const int zs[] = {3, -2, 0, -5};
  // Red serves as a tag for each layer: i = 3 has z -5 and red 13, so 13 is expected first.
  for (int i = 0; i < 4; ++i) {
    parent->addChild(LayerColor::create({uint8_t(10 + i), 0, 0, 255}, 10, 10), zs[i]);
  }
  Node* hidden = add(LayerColor::create({99, 0, 0, 255}, 10, 10), parent, 1);
  // This child is itself visible, so it stays out of the queue only if the visit skips everything
  // below a hidden node.
  add(LayerColor::create({98, 0, 0, 255}, 10, 10), hidden);
  hidden->setVisible(false);

  RenderQueue queue;
  director()->visitScene(queue);
  std::vector<int> reds;
  for (const RenderCommand& c : queue.commands()) reds.push_back(c.v[0].r);
  // z -5, -2, the parent, 0, 3; the hidden subtree not at all.
  EXPECT_EQ(reds, (std::vector<int>{13, 11, 255, 12, 10}));

  // Front-most is drawn last and numbered highest.
  const std::vector<Node*>& kids = parent->getChildren();
  // The list is sorted by z as -5, -2, 0, 1, 3, so kids[2] is the first child drawn after the
  // parent. The hidden layer at index 3 is left out of the comparison.
  EXPECT_LT(kids[0]->getDrawOrder(), kids[1]->getDrawOrder());
  EXPECT_LT(kids[1]->getDrawOrder(), parent->getDrawOrder());
  EXPECT_LT(parent->getDrawOrder(), kids[2]->getDrawOrder());
}

TEST_F(SceneNode, ConversionsFollowScaleRotationAnchorAndNesting) {
  // One node of a chain. position places the node's anchor point in its parent, and anchor is a
  // fraction of size.
  struct Level {
    Vec2 position;
    Vec2 anchor;
    Size size;
    float scaleX, scaleY, rotation;
  };
  struct Case {
    const char* what;
    std::vector<Level> chain;  // outermost first
    Vec2 local;
    Vec2 world;
  };
  // A point is taken relative to the anchor, scaled, turned clockwise and moved by position, once
  // per level from the inside out. For the half turn, (10, 20) becomes (-10, -20), then (90, -20)
  // in the parent, and the parent's scale of 0.5 gives (45, -10). For "anchor with scale", (40,
  // 20) lies (20, 10) from the anchor, which scales to (40, 30) and lands at (140, 130).
  const Case cases[] = {
      {"translation", {{{100, 50}, {0, 0}, {}, 1, 1, 0}}, {3, 4}, {103, 54}},
      {"scaled parent", {{{100, 50}, {0, 0}, {}, 2, 2, 0}, {{10, 10}, {0, 0}, {}, 1, 1, 0}},
       {0, 0}, {120, 70}},
      {"quarter turn clockwise", {{{0, 0}, {0, 0}, {}, 1, 1, 90}}, {10, 0}, {0, -10}},
      {"centre anchor", {{{100, 100}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0}}, {0, 0}, {80, 90}},
      {"anchor with scale", {{{100, 100}, {0.5f, 0.5f}, {40, 20}, 2, 3, 0}}, {40, 20}, {140, 130}},
      {"half turn in a shrunk parent",
       {{{0, 0}, {0, 0}, {}, 0.5f, 0.5f, 0}, {{100, 0}, {0, 0}, {}, 1, 1, 180}}, {10, 20},
       {45, -10}},
      {"mirrored", {{{50, 0}, {0, 0}, {}, -1, 1, 0}}, {10, 5}, {40, 5}},
      {"turned about its anchor", {{{0, 0}, {0.5f, 0.5f}, {20, 20}, 1, 1, 90}}, {20, 10},
       {0, -10}},
  };
  for (const Case& c : cases) {
    Node* top = add(Node::create());
    Node* node = top;
    for (std::size_t i = 0; i < c.chain.size(); ++i) {
      // The first level configures top itself; each further one hangs a new node below the
      // previous, so node ends up as the innermost.
      if (i > 0) node = add(Node::create(), node);
      const Level& l = c.chain[i];
      node->setContentSize(l.size);
      node->setAnchorPoint(l.anchor);
      node->setPosition(l.position);
      node->setScale(l.scaleX, l.scaleY);
      node->setRotation(l.rotation);
    }
    expectNear(node->convertToWorldSpace(c.local), c.world, c.what);
    // The way back must undo the whole chain, so each row tests the inverse as well.
    expectNear(node->convertToNodeSpace(c.world), c.local, c.what);
    // The AR forms measure from the anchor point.
    const Vec2 ap = node->getAnchorPointInPoints();
    expectNear(node->convertToNodeSpaceAR(c.world), c.local - ap, c.what);
    expectNear(node->convertToWorldSpaceAR(c.local - ap), c.world, c.what);
    top->removeFromParent();
  }
}

TEST_F(SceneNode, BoundingBoxCoversTheTurnedContent) {
  Node* n = add(Node::create());
  n->setContentSize({40, 20});
  n->setAnchorPoint({0.5f, 0.5f});
  n->setPosition({100, 100});
  n->setRotation(90);
  // Content of 40x20 turned by 90 degrees covers 20x40 around the anchor at (100, 100): x from 90
  // to 110 and y from 80 to 120.
  const Rect box = n->getBoundingBox();
  EXPECT_NEAR(box.getMinX(), 90, 1e-3);
  EXPECT_NEAR(box.getMaxX(), 110, 1e-3);
  EXPECT_NEAR(box.getMinY(), 80, 1e-3);
  EXPECT_NEAR(box.getMaxY(), 120, 1e-3);
}

TEST_F(SceneNode, NonFiniteValuesAreRefusedWithALogLine) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*apply)(Node*, float);
  };
  // Some rows pair the bad value with a good one, such as setPosition(v, 1) or a content width of
  // 10. The good half must be refused as well: y has to stay 6, not become 1.
  const Case cases[] = {
      {"position x", [](Node* n, float v) { n->setPosition(v, 1); }},
      {"position y", [](Node* n, float v) { n->setPositionY(v); }},
      {"scale", [](Node* n, float v) { n->setScale(v); }},
      {"scale y", [](Node* n, float v) { n->setScaleY(v); }},
      {"rotation", [](Node* n, float v) { n->setRotation(v); }},
      {"skew x", [](Node* n, float v) { n->setRotationSkewX(v); }},
      {"anchor", [](Node* n, float v) { n->setAnchorPoint({v, 0}); }},
      {"content size", [](Node* n, float v) { n->setContentSize({10, v}); }},
  };
  for (float bad : {nan, inf, -inf}) {
    for (const Case& c : cases) {
      Node* n = add(Node::create());
      // The log line is searched for this name below, so a refusal has to say which node it
      // concerns.
      n->setName("victim");
      n->setPosition(5, 6);
      n->setScale(2, 3);
      n->setRotation(30);
      n->setAnchorPoint({0.25f, 0.75f});
      n->setContentSize({7, 8});
      // Created after the valid set-up, so that only the refused call can add lines.
      LogCapture logs;
      c.apply(n, bad);
      EXPECT_EQ(n->getPosition(), Vec2(5, 6)) << c.what;
      EXPECT_EQ(n->getScaleX(), 2) << c.what;
      EXPECT_EQ(n->getScaleY(), 3) << c.what;
      // setRotation(30) sets both skew values, so a half-applied rotation would show in one of
      // them.
      EXPECT_EQ(n->getRotationSkewX(), 30) << c.what;
      EXPECT_EQ(n->getRotationSkewY(), 30) << c.what;
      EXPECT_EQ(n->getAnchorPoint(), Vec2(0.25f, 0.75f)) << c.what;
      EXPECT_EQ(n->getContentSize(), Size(7, 8)) << c.what;
      // One refused call gives one line, even for setters that take two values. The assertion also
      // guards the access to lines[0] that follows.
      ASSERT_EQ(logs.lines.size(), 1u) << c.what;
      EXPECT_NE(logs.lines[0].find("victim"), std::string::npos) << logs.lines[0];
      n->removeFromParent();
    }
  }
}

TEST_F(SceneNode, RemovalHandsTheReferenceToTheEndOfTheFrame) {
  Node* parent = add(Node::create());
  Node* child = add(Node::create(), parent);
  step();  // the creation references are gone; only the parents hold them now
  ASSERT_EQ(child->getReferenceCount(), 1);
  // A weak reference adds nothing to the count and turns false once the node is destroyed, so it
  // can watch the node without prolonging its life.
  WeakRef<Node> weak(child);

  child->removeFromParent();
  ASSERT_TRUE(weak) << "removal must not destroy the node in the middle of a frame";
  EXPECT_EQ(weak->getParent(), nullptr);
  // Leaving the tree takes effect at once; only the destruction waits for the end of the frame.
  EXPECT_FALSE(weak->isRunning());
  EXPECT_EQ(parent->getChildrenCount(), 0u);
  step();
  EXPECT_FALSE(weak) << "the frame's end releases the removed node";
}

TEST_F(SceneNode, RemovingWhatIsNotAChildDoesNothing) {
  Node* parent = add(Node::create());
  Node* kept = add(Node::create(), parent);
  // Nothing else owns these two once the frame ends, so the RefPtr has to carry them through
  // step().
  RefPtr<Node> orphan(Node::create());
  RefPtr<Node> stranger(Node::create());
  step();
  // Taken after step() has cleared the pending creation references. It serves for stranger too, as
  // both are created and held in the same way.
  const int orphanCount = orphan->getReferenceCount();

  orphan->removeFromParent();
  parent->removeChild(stranger.get());
  parent->removeChild(nullptr);
  parent->removeChildByTag(12345);
  parent->removeChildByName("nobody");

  EXPECT_EQ(orphan->getReferenceCount(), orphanCount);
  EXPECT_EQ(stranger->getReferenceCount(), orphanCount);
  ASSERT_EQ(parent->getChildrenCount(), 1u);
  EXPECT_EQ(parent->getChildren()[0], kept);
  // A release that was wrongly queued would not show in the counts until the frame ends.
  step();
  EXPECT_EQ(orphan->getReferenceCount(), orphanCount) << "nothing was queued for release";
}

TEST_F(SceneNode, AddingAChildTwiceOrIntoItselfIsRefused) {
  Node* a = add(Node::create());
  Node* b = add(Node::create(), a);
  LogCapture logs;
  scene()->addChild(b);      // already has a parent
  b->addChild(a);            // a is b's parent (would be a cycle)
  a->addChild(nullptr);
  EXPECT_EQ(b->getParent(), a);
  EXPECT_EQ(a->getParent(), scene());
  // One line for each refused call: a second parent, a cycle and a null child.
  EXPECT_EQ(logs.lines.size(), 3u);
}

TEST_F(SceneNode, EnteringAndLeavingTheStageFollowsTheParent) {
  Node* outer = Node::create();
  // outer is not on the stage yet, so attaching a child to it must not start that child.
  Node* inner = add(Node::create(), outer);
  EXPECT_FALSE(inner->isRunning());
  // Adding the root of a subtree starts the nodes below it too, not just the one passed in.
  add(outer);
  EXPECT_TRUE(outer->isRunning());
  EXPECT_TRUE(inner->isRunning());
  outer->removeFromParent();
  EXPECT_FALSE(inner->isRunning());
}

// Leaving the stage, it takes a sibling along: what a level's clean-up code does.
class SiblingRemover : public Node {
 public:
  static SiblingRemover* create(Node* sibling) {
    auto* n = new SiblingRemover(sibling);
    n->autorelease();
    return n;
  }
  // Removes the sibling during the exit walk itself, which changes the parent's child list while
  // the parent may still be going through it.
  void onExit() override {
    Node::onExit();
    // The weak reference gives null if the sibling is already destroyed, in which case there is
    // nothing to remove.
    if (Node* s = _sibling.get()) s->removeFromParent();
  }

 private:
  explicit SiblingRemover(Node* sibling) : _sibling(sibling) {}
  WeakRef<Node> _sibling;
};

TEST_F(SceneNode, ChildrenMayRemoveEachOtherWhileTheTreeLeaves) {
  Node* parent = add(Node::create());
  Node* later = Node::create();
  WeakRef<Node> laterWeak(later);
  // Both children have z 0, so adding the remover first puts it ahead: it leaves while later still
  // waits for its turn.
  add(SiblingRemover::create(later), parent);
  add(later, parent);
  add(Node::create(), later);
  parent->removeFromParent();
  // The remover is still attached to the parent; later alone was taken out.
  EXPECT_EQ(parent->getChildrenCount(), 1u);
  ASSERT_TRUE(laterWeak);
  EXPECT_FALSE(laterWeak->isRunning());
  // The grandchild was never removed by hand, so it has to leave the stage along with later.
  EXPECT_FALSE(laterWeak->getChildren()[0]->isRunning());
  step();
  EXPECT_FALSE(laterWeak);
}

TEST_F(SceneNode, ChildLookupByNameAndTag) {
  Node* parent = add(Node::create());
  parent->addChild(Node::create(), 0, "first");
  // An integer as third argument sets the tag, while a string there sets the name.
  parent->addChild(Node::create(), 0, 7);
  Node* named = Node::create();
  named->setName("first");
  // Added last but with z -1, so it is sorted ahead of the other "first" and the lookup meets it
  // sooner.
  parent->addChild(named, -1);
  EXPECT_EQ(parent->getChildByName("first"), named) << "drawing order decides between two";
  ASSERT_NE(parent->getChildByTag(7), nullptr);
  EXPECT_EQ(parent->getChildByTag(7)->getTag(), 7);
  EXPECT_EQ(parent->getChildByName("none"), nullptr);
  EXPECT_EQ(parent->getChildByTag(8), nullptr);
}

TEST_F(SceneNode, TypeNamesCarryNoNamespace) {
  struct Case {
    Node* node;
    const char* expected;
  };
  // Except for scene(), these nodes are never added to a parent; their pending autorelease keeps
  // them alive, so the test must not step a frame. LevelOne sits in an unnamed namespace and
  // Widget in two more, and both kinds of prefix have to go.
  const Case cases[] = {
      {Node::create(), "Node"},
      {Sprite::create(), "Sprite"},
      {LayerColor::create(), "LayerColor"},
      {LevelOne::create(), "LevelOne"},
      {deep::inner::Widget::create(), "Widget"},
      {scene(), "Scene"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.node->getTypeName(), c.expected);
}

}  // namespace
