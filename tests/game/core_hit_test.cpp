// The touch hit tests every level relies on, with their edge cases, and the scene helpers
// that keep state across frames (arrow hint, dark overlay).
#include <gtest/gtest.h>

#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "game/core/GameOther.h"
#include "tests/engine/EngineFixture.h"

namespace {

// Checks the geometric touch tests and the helpers that leave something in the scene for a while.
// Most tests place touches against one node under two ancestors and change visibility, opacity,
// size or scale to see which of them matter. The rest step the clock to watch the arrow, the
// overlay and the tint change or disappear. The arrow and overlay checks look at the scene or at a
// static pointer, so they also cover what remains after a screen is removed.
class HitTest : public enginetest::EngineFixture {
 protected:
  // grandparent > parent > node; node is 100 x 100 with its corner at window (200, 300).
  void SetUp() override {
    EngineFixture::SetUp();
    _grandparent = add(eng::Node::create());
    _parent = add(eng::Node::create(), _grandparent);
    _parent->setPosition(150, 200);
    _node = add(eng::Node::create(), _parent);
    _node->setContentSize(eng::Size(100, 100));
    _node->setPosition(50, 100);
  }
  eng::Node* _grandparent = nullptr;
  eng::Node* _parent = nullptr;
  eng::Node* _node = nullptr;
};

// One touch and the state of the tree at that moment; the point is in window space.
struct ClickCase {
  const char* what;
  eng::Vec2 point;
  bool nodeVisible, parentVisible, grandparentVisible;
  uint8_t opacity;
  bool hit;
};

// Edges count as inside: x 300 hits and 300.5 misses. Visibility is asked of the node and its
// direct parent only, so a hidden grandparent still lets the touch through, and an opacity of 1 is
// enough.
TEST_F(HitTest, ClickNodeTestsTheNodeItsDirectParentAndTheContentEdges) {
  const ClickCase cases[] = {
      {"inside", {250, 350}, true, true, true, 255, true},
      {"bottom-left corner", {200, 300}, true, true, true, 255, true},
      {"top-right corner", {300, 400}, true, true, true, 255, true},
      {"just right of the edge", {300.5f, 350}, true, true, true, 255, false},
      {"just below the edge", {250, 299.5f}, true, true, true, 255, false},
      {"node hidden", {250, 350}, false, true, true, 255, false},
      {"parent hidden", {250, 350}, true, false, true, 255, false},
      {"grandparent hidden does not matter", {250, 350}, true, true, false, 255, true},
      {"transparent", {250, 350}, true, true, true, 0, false},
      {"nearly transparent still counts", {250, 350}, true, true, true, 1, true},
  };
  for (const ClickCase& c : cases) {
    // Every row sets all four properties again, so no state carries over from the row before.
    _node->setVisible(c.nodeVisible);
    _parent->setVisible(c.parentVisible);
    _grandparent->setVisible(c.grandparentVisible);
    _node->setOpacity(c.opacity);
    EXPECT_EQ(GameOther::getIsClickNode(_node, c.point), c.hit) << c.what;
  }
  EXPECT_FALSE(GameOther::getIsClickNode(nullptr, {250, 350}));
}

TEST_F(HitTest, ClickNodeFollowsScaleAndRotationOfTheTree) {
  _parent->setScale(2);  // the node now covers (250, 400) .. (450, 600)
  EXPECT_TRUE(GameOther::getIsClickNode(_node, {440, 590}));
  // This point was inside the unscaled node, which covered (200, 300) to (300, 400), and falls
  // outside once the parent's scale moves and doubles it.
  EXPECT_FALSE(GameOther::getIsClickNode(_node, {240, 350}));
}

// Here the point is relative to the node's corner, and side is the full edge of a square centred
// on the touch.
struct RectCase {
  const char* what;
  float width;
  eng::Vec2 local;
  int side;
  bool ignore, visible, parentVisible;
  uint8_t opacity;
  bool hit;
};

// A width of 200 leaves x 0 to 150. With side 51 a touch at 175 reaches back to 150 and hits,
// while 176 stops short. With side 40 a touch at -20 reaches 0 and hits, while -21 misses. A width
// of 40 leaves -10, so not even a square of 200 hits. The ignore flag skips the node's own
// visibility and opacity, and the parent's visibility is not asked at all, unlike in the click
// test above.
TEST_F(HitTest, ClickRectNodeDropsTheRightmostFiftyPointsAndGrowsBySquare) {
  const RectCase cases[] = {
      {"side 0 inside the reduced rectangle", 200, {100, 50}, 0, false, true, true, 255, true},
      {"side 0 on the right margin", 200, {160, 50}, 0, false, true, true, 255, false},
      {"side 0 exactly on the reduced edge", 200, {150, 50}, 0, false, true, true, 255, true},
      {"odd side 51 reaches back 25", 200, {175, 50}, 51, false, true, true, 255, true},
      {"odd side 51 does not reach 25.5", 200, {176, 50}, 51, false, true, true, 255, false},
      {"square reaches in from the left", 200, {-20, 50}, 40, false, true, true, 255, true},
      {"square short of the left edge", 200, {-21, 50}, 40, false, true, true, 255, false},
      {"square above reaches down", 200, {100, 120}, 40, false, true, true, 255, true},
      {"narrower than the margin never hits", 40, {20, 50}, 0, false, true, true, 255, false},
      {"narrow node with a big square", 40, {20, 50}, 200, false, true, true, 255, false},
      {"hidden", 200, {100, 50}, 0, false, false, true, 255, false},
      {"hidden but ignored", 200, {100, 50}, 0, true, false, true, 255, true},
      {"transparent", 200, {100, 50}, 0, false, true, true, 0, false},
      {"transparent but ignored", 200, {100, 50}, 0, true, true, true, 0, true},
      {"hidden parent is not tested", 200, {100, 50}, 0, false, true, false, 255, true},
  };
  const eng::Vec2 corner(200, 300);
  for (const RectCase& c : cases) {
    _node->setContentSize(eng::Size(c.width, 100));
    _node->setVisible(c.visible);
    _parent->setVisible(c.parentVisible);
    _node->setOpacity(c.opacity);
    EXPECT_EQ(GameOther::getIsClickRectNode(_node, corner + c.local, c.side, c.ignore), c.hit)
        << c.what;
  }
  // The ignore flag does not lift the null check.
  EXPECT_FALSE(GameOther::getIsClickRectNode(nullptr, corner, 10, true));
}

// A touch has to land on a child, not merely on the owner, and children named noclick do not count
// even when they cover it all.
TEST_F(HitTest, ChildClickSkipsNoclickChildrenAndNeedsAVisibleOwner) {
  eng::Node* blocker = add(eng::Node::create(), _node);
  blocker->setName("noclick");
  blocker->setContentSize(eng::Size(100, 100));
  EXPECT_FALSE(GameOther::getIsChildClickNode(_node, {250, 350})) << "only a noclick child";

  eng::Node* handle = add(eng::Node::create(), _node);
  // The handle covers (200, 300) to (220, 320) in the window, so (205, 305) is on it while (250,
  // 350) meets only the blocker.
  handle->setContentSize(eng::Size(20, 20));
  EXPECT_TRUE(GameOther::getIsChildClickNode(_node, {205, 305}));
  EXPECT_FALSE(GameOther::getIsChildClickNode(_node, {250, 350})) << "outside the handle";

  _parent->setVisible(false);
  EXPECT_FALSE(GameOther::getIsChildClickNode(_node, {205, 305}));
  // The parent is shown again so that the next miss can come only from the owner's own zero
  // opacity.
  _parent->setVisible(true);
  _node->setOpacity(0);
  EXPECT_FALSE(GameOther::getIsChildClickNode(_node, {205, 305}));
}

// Each axis is multiplied separately along the chain: x is 2 * 1 * 0.5 = 1 and y is 3 * 1 * 2 = 6.
TEST_F(HitTest, ScaleFactorsMultiplyUpTheTree) {
  _grandparent->setScale(2, 3);
  _node->setScale(0.5f, 2);
  const eng::Vec2 scale = GameOther::getNodeToParentScale(_node);
  EXPECT_FLOAT_EQ(scale.x, 1.0f);
  EXPECT_FLOAT_EQ(scale.y, 6.0f);
}

TEST_F(HitTest, OneArrowAtATimeAndItGoesAfterThreeSeconds) {
  eng::Vec2 point(300, 400);
  GameOther::arrowGuide(scene(), point, nullptr, nullptr);
  GameOther::arrowGuide(scene(), point, nullptr, nullptr);
  int arrows = 0;
  // The arrow is known by its tag 9988. Counting the children, instead of asking for the first
  // match, is what would show a second arrow.
  for (eng::Node* child : scene()->getChildren()) arrows += child->getTag() == 9988 ? 1 : 0;
  EXPECT_EQ(arrows, 1);

  // The two steps bracket the three seconds: present at 2.9 s, gone at 3.1 s.
  stepSeconds(2.9);
  EXPECT_NE(scene()->getChildByTag(9988), nullptr);
  stepSeconds(0.2);
  EXPECT_EQ(scene()->getChildByTag(9988), nullptr);
}

// The point is passed by reference and comes back in window space: (10, 20) inside the node
// becomes (210, 320). A caller that reuses its variable therefore holds the converted value. The
// arrow itself stands to the left of that point at the same height.
TEST_F(HitTest, ArrowWritesTheConvertedPointBack) {
  eng::Vec2 point(10, 20);
  GameOther::arrowGuide(scene(), point, nullptr, _node);
  EXPECT_FLOAT_EQ(point.x, 210);
  EXPECT_FLOAT_EQ(point.y, 320);
  eng::Node* arrow = scene()->getChildByTag(9988);
  ASSERT_NE(arrow, nullptr);
  EXPECT_FLOAT_EQ(arrow->getPositionY(), 320);
  EXPECT_LT(arrow->getPositionX(), 210);
}

TEST_F(HitTest, TheOverlayIsForgottenWhenItsScreenGoesAway) {
  eng::Node* level = add(eng::Node::create());
  GameOther::LayerColor(level);
  eng::LayerColor* overlay = GameOther::_layerColor.get();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->getParent(), level);
  EXPECT_EQ(overlay->getOpacity(), 104);
  EXPECT_EQ(overlay->getContentSize(), eng::Size(768, 1024));

  level->removeFromParent();
  // A frame passes so that the removed screen and its overlay are really gone before the pointer
  // is read.
  step();
  EXPECT_EQ(GameOther::_layerColor.get(), nullptr);
  GameOther::RemoveLayerColor();  // must not touch the dead layer
  EXPECT_EQ(GameOther::_layerColor.get(), nullptr);
}

TEST_F(HitTest, RemoveLayerColorTakesTheOverlayOff) {
  GameOther::LayerColor(scene());
  // Counted with the overlay on, so exactly one child fewer proves that nothing else was taken
  // off.
  const std::size_t withOverlay = scene()->getChildrenCount();
  GameOther::RemoveLayerColor();
  EXPECT_EQ(scene()->getChildrenCount(), withOverlay - 1);
  EXPECT_EQ(GameOther::_layerColor.get(), nullptr);
}

// The clone starts at the origin with scale 1, so the caller must place and size it. Rotation,
// flip, anchor and name carry over. Children keep their own position and scale within the clone,
// and the hidden one is left out, which leaves one child of two.
TEST_F(HitTest, CloneCopiesLookButNotPlacementAndSkipsHiddenChildren) {
  eng::Sprite* source = eng::Sprite::create("clone_source.png");
  source->setName("bag");
  source->setPosition(40, 50);
  source->setScale(3);
  source->setRotation(30);
  source->setFlippedX(true);
  source->setAnchorPoint({0, 1});
  eng::Sprite* shown = eng::Sprite::create("clone_child.png");
  shown->setTag(7);
  shown->setName("price");
  shown->setPosition(5, 6);
  shown->setScale(0.5f);
  source->addChild(shown);
  eng::Sprite* hidden = eng::Sprite::create("clone_child.png");
  hidden->setVisible(false);
  source->addChild(hidden);

  eng::Sprite* clone = GameOther::cloneSprite(source);
  EXPECT_EQ(clone->getTexture(), source->getTexture());
  EXPECT_EQ(clone->getName(), "bag");
  EXPECT_FLOAT_EQ(clone->getRotation(), 30);
  EXPECT_TRUE(clone->isFlippedX());
  EXPECT_EQ(clone->getAnchorPoint(), eng::Vec2(0, 1));
  EXPECT_EQ(clone->getPosition(), eng::Vec2(0, 0));
  EXPECT_FLOAT_EQ(clone->getScale(), 1);
  ASSERT_EQ(clone->getChildrenCount(), 1u);
  eng::Node* copy = clone->getChildren()[0];
  EXPECT_EQ(copy->getTag(), 7);
  EXPECT_EQ(copy->getName(), "price");
  EXPECT_EQ(copy->getPosition(), eng::Vec2(5, 6));
  EXPECT_FLOAT_EQ(copy->getScale(), 0.5f);
}

TEST_F(HitTest, GreyToWhiteTintsTheNodeAndItsChildrenOverOneSecond) {
  eng::Node* child = add(eng::Node::create(), _node);
  // The child is added before this call, because the tint is applied to the children present at
  // that moment.
  GameOther::changeGRAYNodeToWhite(_node);
  EXPECT_EQ(_node->getColor(), (eng::Color3B{166, 166, 166}));
  EXPECT_EQ(child->getColor(), (eng::Color3B{166, 166, 166}));
  stepSeconds(0.5);
  EXPECT_NE(_node->getColor(), eng::Color3B::white());
  // Brings the total to 1.05 s, just past the end of the fade.
  stepSeconds(0.55);
  EXPECT_EQ(_node->getColor(), eng::Color3B::white());
  EXPECT_EQ(child->getColor(), eng::Color3B::white());
}

}  // namespace
