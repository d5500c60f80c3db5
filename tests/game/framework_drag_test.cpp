// The drag shared by every level: lifting a tool, its icon by name, the flight home, the drop
// hooks, and the deep sprite copy.
#include <string>

#include "engine/scene/Sprite.h"
#include "game/core/GameOther.h"
#include "game/framework/GameDropMediator.h"
#include "tests/game/app_fixture.h"

namespace {

// Exposes the mediator's drop hooks and shelf setting to the tests. A test sets the target and
// calls the touch methods itself, so no hit test stands between it and the behaviour it checks.
class DragLayer : public GameDropMediator {
 public:
  // Two-step creation: init runs first, then autorelease hands the only reference to the pool, so
  // the caller must add the layer to a parent to keep it alive.
  static DragLayer* create() {
    auto* layer = new DragLayer();
    layer->init();
    layer->autorelease();
    return layer;
  }
  void setShelfAnchor(bool on) { _isShelfAnchor = on; }
  // Counts without calling the base, while onDropEndBegin below does pass the call on, so the
  // mediator's own drop handling still runs there.
  void onVirtualDropEnd(eng::Touch*) override { ++dropHooks; }
  void onDropEndBegin() override {
    ++dropHooks;
    GameDropMediator::onDropEndBegin();
  }
  // Both hooks share this counter: one complete drop adds 2, and the number alone does not tell
  // which hook ran.
  int dropHooks = 0;
};

class DragTest : public apptest::AppFixture {
 protected:
  // The window size is set before the base set-up runs. The shelf stands at (300, 200), so a
  // tool's position in its parent differs from its place on the layer: (50, 60) on the shelf is
  // (350, 260) on the layer. A mix-up of the two spaces therefore shows.
  void SetUp() override {
    // A wide window tells the big scale (2) from the small one (1).
    _winSize = {1536, 1024};
    AppFixture::SetUp();
    startEngine(_winSize);
    layer = add(DragLayer::create());
    shelf = add(eng::Node::create(), layer);
    shelf->setPosition(300, 200);
  }
  // Every tool gets the same picture whatever its name, so an icon with another picture can only
  // have got it through the name. Each call adds one more child to the shelf; earlier tools stay
  // there.
  eng::Sprite* tool(const std::string& name) {
    eng::Sprite* sprite = eng::Sprite::create("bingdai_guanka3.png");
    sprite->setName(name);
    sprite->setPosition(50, 60);
    shelf->addChild(sprite);
    return sprite;
  }
  eng::Touch touchAt(eng::Vec2 p) {
    eng::Touch touch;
    touch.start(0, p);
    return touch;
  }
  // The target must be set before onBegin, which is given only the touch. The touch is a local and
  // is gone once this returns, so later moves and releases need a touch of their own.
  void lift(eng::Node* node, eng::Vec2 at) {
    eng::Touch touch = touchAt(at);
    layer->setDropTargetNode(node);
    layer->onBegin(&touch);
  }
  // Looks only at the layer's direct children. The tools hang one level lower, under the shelf, so
  // a tool with the same name is not counted as an icon.
  int iconsNamed(const std::string& name) const {
    int n = 0;
    for (eng::Node* child : layer->getChildren()) n += child->getName() == name;
    return n;
  }
  // A null sprite or one without a texture gives an empty name, so a missing icon fails the
  // comparison instead of crashing the test.
  static std::string picture(const eng::Sprite* sprite) {
    return sprite && sprite->getTexture() ? sprite->getTexture()->getName() : "";
  }

  DragLayer* layer = nullptr;
  eng::Node* shelf = nullptr;
};

TEST_F(DragTest, TheIconTakesPictureAnchorRotationDepthAndScaleFromTheToolName) {
  struct Case {
    const char* name;
    const char* picture;  // the tool's own picture when copied
    eng::Vec2 anchor;
    float rotation;
    int z;
    float scale;
  };
  const float big = GameOther::getWindowBigScale();
  const float small = GameOther::getWindowSmallScale();
  // With equal scales the one row that expects the small scale could not be told from the others.
  ASSERT_NE(big, small);
  // Each row starts from the same bandage picture, so another file name means the icon's picture
  // was swapped. The scale is the final one: with a big scale of 2, "daizhuangwupin3" must give
  // 2.1. Anchors such as (9, 0) and (40, 0) lie far outside the picture, which keeps the icon away
  // from the finger.
  const Case cases[] = {
      {"bingdai", "bingdai_guanka3.png", {0.5f, 0.5f}, 0, 2, big},
      {"pentou", "dapentou_guanka3.png", {0.5f, 0.5f}, 40, 2, big},
      {"zhenxian", "zhen_guanka3.png", {9, 0}, 0, 2, big},
      {"button_maoshua", "maoshua_guanka6.png", {0.5f, 0.5f}, -25, 2, big},
      {"food_huluobo", "huluobo_guanka6.png", {1, 0}, 0, 2, big},
      {"food_tudou", "tudou_guanka6.png", {1, 0}, 0, 2, big},
      {"kou1_anquandai", "bingdai_guanka3.png", {0.5f, 0.5f}, 0, 2, big},
      {"red_yingbi", "bingdai_guanka3.png", {40, 0}, 0, 2, big},
      {"xguangpian_guanka6", "bingdai_guanka3.png", {0.5f, 0.5f}, 0, 2, small},
      {"daizhuangwupin3", "bingdai_guanka3.png", {0.5f, 0.5f}, 0, 2, big + 0.1f},
      {"", "bingdai_guanka3.png", {0.5f, 0.5f}, 0, 0, big},
      {"button_qianzi", "bingdai_guanka3.png", {0.5f, 0.5f}, 0, 2, big},
      {"yaoshui", "bingdai_guanka3.png", {1, 0}, 0, 2, big},
  };
  for (const Case& c : cases) {
    eng::Sprite* source = tool(c.name);
    lift(source, {400, 500});
    eng::Sprite* icon = layer->getDropIcon();
    ASSERT_NE(icon, nullptr) << c.name;
    EXPECT_EQ(picture(icon), c.picture) << c.name;
    EXPECT_EQ(icon->getAnchorPoint(), c.anchor) << c.name;
    EXPECT_FLOAT_EQ(icon->getRotation(), c.rotation) << c.name;
    EXPECT_EQ(icon->getLocalZOrder(), c.z) << c.name;
    EXPECT_FLOAT_EQ(icon->getScaleX(), c.scale) << c.name;
    EXPECT_EQ(icon->getPosition(), eng::Vec2(400, 500)) << c.name;
    EXPECT_EQ(icon->getName(), c.name) << c.name;
    EXPECT_EQ(icon->getParent(), layer) << c.name;
    // Ends the drag at once, without a flight, so the next row starts with no icon.
    layer->onEndCallBackManural();
    EXPECT_EQ(layer->getDropIcon(), nullptr) << c.name;
  }
}

TEST_F(DragTest, TheNeedleTurnsAndTheDressGrowsOverAFlightTime) {
  eng::Sprite* needle = tool("zhenxian");
  lift(needle, {400, 500});
  // Long enough for both animations to end: the needle goes from 0 to 52 degrees, and the dress
  // below from scale 0 to 0.5.
  stepSeconds(0.3);
  EXPECT_FLOAT_EQ(layer->getDropIcon()->getRotation(), 52);
  layer->onEndCallBackManural();

  eng::Sprite* dress = tool("dress");
  lift(dress, {400, 500});
  EXPECT_EQ(picture(layer->getDropIcon()), "hao_dress_teacher.png");
  EXPECT_FLOAT_EQ(layer->getDropIcon()->getScaleX(), 0);
  stepSeconds(0.3);
  EXPECT_FLOAT_EQ(layer->getDropIcon()->getScaleX(), 0.5f);
}

TEST_F(DragTest, GoodsHangFromTheirCornerOnlyWhereTheShelfSaysSo) {
  for (bool shelfAnchor : {true, false}) {
    layer->setShelfAnchor(shelfAnchor);
    eng::Sprite* apple = tool("shuiguo_3");
    lift(apple, {400, 500});
    eng::Sprite* icon = layer->getDropIcon();
    EXPECT_EQ(icon->getLocalZOrder(), 0);
    // Without the shelf setting the icon keeps the tool's own anchor, so the expected value is
    // read from the tool.
    EXPECT_EQ(icon->getAnchorPoint(), shelfAnchor ? eng::Vec2(1, 0) : apple->getAnchorPoint());
    layer->onEndCallBackManural();
  }
}

TEST_F(DragTest, LiftingHidesTheToolExceptTheStickerBoxAndASecondLiftReplacesTheIcon) {
  eng::Sprite* box = tool("bitiehe_JQ");
  lift(box, {400, 500});
  EXPECT_TRUE(box->isVisible());
  eng::Sprite* plaster = tool("bingdai");
  lift(plaster, {410, 500});
  lift(plaster, {420, 500});
  EXPECT_FALSE(plaster->isVisible());
  // Three lifts without a release leave one icon in total, so a lift clears the icon before it,
  // whether that belonged to another tool or to the same one.
  EXPECT_EQ(iconsNamed("bitiehe_JQ") + iconsNamed("bingdai"), 1);
  EXPECT_EQ(layer->getDropIcon()->getPosition(), eng::Vec2(420, 500));
}

TEST_F(DragTest, AReleaseFliesTheIconHomeInAThirdOfASecondAndShowsTheTool) {
  eng::Sprite* plaster = tool("bingdai");
  lift(plaster, {400, 500});
  eng::Touch touch = touchAt({700, 800});
  layer->onMove(&touch, 0, 0, nullptr);
  EXPECT_EQ(layer->getDropIcon()->getPosition(), eng::Vec2(700, 800));
  layer->onEnd(&touch);
  const eng::Vec2 home = shelf->convertToWorldSpace(plaster->getPosition());
  // Stops one frame short of the landing, to catch the state in which the icon still exists and
  // the tool is still hidden.
  step(framesIn(0.3) - 1);
  ASSERT_NE(layer->getDropIcon(), nullptr);
  EXPECT_EQ(layer->getDropTargetNode(), plaster) << "the flight is still part of the drag";
  EXPECT_FALSE(plaster->isVisible());
  // On this last frame the icon goes, the target is cleared and the tool reappears, all together.
  step();
  EXPECT_EQ(layer->getDropIcon(), nullptr);
  EXPECT_EQ(layer->getDropTargetNode(), nullptr);
  EXPECT_TRUE(plaster->isVisible());
  EXPECT_EQ(iconsNamed("bingdai"), 0);
  // Checks the set-up: the drop point is not the tool's home, so the icon had a distance to fly.
  EXPECT_NE(home, eng::Vec2(700, 800));
}

TEST_F(DragTest, SomeToolsEndWithoutAFlightOrStayHiddenAfterIt) {
  struct Case {
    const char* name;
    bool flies;
    bool visibleAfter;
    bool staysWhereDropped;
  };
  const Case cases[] = {
      {"PaperTowels", false, true, false},   {"left_erding", false, true, true},
      {"girl_kongbai_dressup", false, true, true}, {"chabei", true, false, false},
      {"guojiangban_cooking", true, false, false}, {"maojin", true, true, false},
  };
  for (const Case& c : cases) {
    eng::Sprite* source = tool(c.name);
    const eng::Vec2 start = source->getPosition();
    lift(source, {400, 500});
    eng::Touch touch = touchAt({600, 700});
    layer->onMove(&touch, 0, 0, nullptr);
    layer->onEnd(&touch);
    // Asked before any frame has run: a tool that does not fly must lose its icon inside onEnd
    // itself.
    EXPECT_EQ(layer->getDropIcon() != nullptr, c.flies) << c.name;
    stepSeconds(0.3);
    EXPECT_EQ(layer->getDropIcon(), nullptr) << c.name;
    EXPECT_EQ(layer->getDropTargetNode(), nullptr) << c.name;
    EXPECT_EQ(source->isVisible(), c.visibleAfter) << c.name;
    // The drop point is in world coordinates and the tool's position in the shelf's. With the
    // layer at the origin, (600, 700) becomes (300, 500).
    const eng::Vec2 expected = c.staysWhereDropped ? shelf->convertToNodeSpace({600, 700}) : start;
    EXPECT_EQ(source->getPosition(), expected) << c.name;
  }
}

TEST_F(DragTest, ADropCallsBothHooksOnlyWithAnIconAndEndsWithTheToolShown) {
  eng::Touch touch = touchAt({400, 500});
  eng::Sprite* plaster = tool("bingdai");
  // A target without onBegin has no icon, and then a drop must reach neither hook.
  layer->setDropTargetNode(plaster);
  layer->onDropEnd(&touch);
  EXPECT_EQ(layer->dropHooks, 0);

  lift(plaster, {400, 500});
  layer->onDropEnd(&touch);
  EXPECT_EQ(layer->dropHooks, 2);
  stepSeconds(0.3);
  EXPECT_EQ(layer->getDropIcon(), nullptr);
  EXPECT_TRUE(plaster->isVisible());
}

TEST_F(DragTest, AUsedUpToolStaysHiddenAndAVanishedToolTakesItsIconAlong) {
  eng::Sprite* plaster = tool("bingdai");
  lift(plaster, {400, 500});
  // Unlike a flight home, this way of ending a drag does not show the tool again.
  layer->onEndCallBackManural();
  EXPECT_FALSE(plaster->isVisible());
  EXPECT_EQ(iconsNamed("bingdai"), 0);

  eng::Sprite* towel = tool("maojin");
  lift(towel, {400, 500});
  towel->removeFromParent();
  // Removal gave up the shelf's reference and the drain gives up the pool's. The tool may be
  // destroyed here, so towel must not be read afterwards; the layer must still clear the icon.
  eng::AutoreleasePool::drain();
  eng::Touch touch = touchAt({400, 500});
  layer->onEnd(&touch);
  EXPECT_EQ(layer->getDropIcon(), nullptr);
  EXPECT_EQ(iconsNamed("maojin"), 0);
}

// The tree is root, then "shown" and "hidden", then "branch" and "hiddenBranch" under "shown",
// then "leaf", then "tooDeep". Visibility decides what is copied only at the second level; the
// copy ends after the third.
TEST_F(DragTest, TheDeepCopyKeepsFirstLevelChildrenAndSkipsHiddenBranchesBelow) {
  eng::Sprite* root = eng::Sprite::create("tray.png");
  root->setPosition(10, 20);
  // Unequal scales reveal a copy that uses one axis for both: Y must come out as 0.5, not 1.5.
  root->setScale(1.5f, 0.5f);
  root->setFlippedY(true);
  root->setAnchorPoint({0.2f, 0.8f});
  auto child = [](eng::Node* parent, const char* name, bool visible) {
    eng::Sprite* sprite = eng::Sprite::create(std::string(name) + ".png");
    sprite->setName(name);
    sprite->setVisible(visible);
    sprite->setPosition(3, 4);
    parent->addChild(sprite);
    return sprite;
  };
  eng::Sprite* shown = child(root, "shown", true);
  shown->setScale(2, 3);
  child(root, "hidden", false);
  eng::Sprite* branch = child(shown, "branch", true);
  child(shown, "hiddenBranch", false);
  eng::Sprite* leaf = child(branch, "leaf", false);
  child(leaf, "tooDeep", true);

  eng::Sprite* copy = GameDropMediator::cloneSprite(root);
  EXPECT_EQ(picture(copy), "tray.png");
  // The root's own position (10, 20) is not copied, while children keep their (3, 4).
  EXPECT_EQ(copy->getPosition(), eng::Vec2());
  EXPECT_EQ(copy->getAnchorPoint(), eng::Vec2(0.2f, 0.8f));
  EXPECT_TRUE(copy->isFlippedY());
  EXPECT_FLOAT_EQ(copy->getScaleY(), 0.5f);
  ASSERT_EQ(copy->getChildrenCount(), 2u);
  eng::Node* shownCopy = copy->getChildByName("shown");
  ASSERT_NE(shownCopy, nullptr);
  EXPECT_FLOAT_EQ(shownCopy->getScaleY(), 3);
  EXPECT_EQ(shownCopy->getPosition(), eng::Vec2(3, 4));
  ASSERT_NE(copy->getChildByName("hidden"), nullptr);
  EXPECT_FALSE(copy->getChildByName("hidden")->isVisible());
  // One child, not two: "hiddenBranch" was left out, although "hidden" one level up was copied and
  // kept hidden.
  ASSERT_EQ(shownCopy->getChildrenCount(), 1u);
  eng::Node* branchCopy = shownCopy->getChildByName("branch");
  ASSERT_NE(branchCopy, nullptr);
  ASSERT_NE(branchCopy->getChildByName("leaf"), nullptr) << "third level copied, hidden or not";
  EXPECT_EQ(branchCopy->getChildByName("leaf")->getChildrenCount(), 0u);
}

}  // namespace
