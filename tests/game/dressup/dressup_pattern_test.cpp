// Pattern stamping: a pattern pulled out of the list sticks to the garment worn last, clipped to
// its picture by stencil pieces cut from the garment under the pattern.
#include <algorithm>

#include "engine/input/KeyCode.h"
#include "game/framework/GameListIconMediator.h"
#include "tests/game/dressup/dressup_fixture.h"

namespace {

using dressuptest::DressUpFixture;

// Pulls icons out of the pattern list with the fixture's touch calls, then reads the result off
// the node tree. The layer "shangyi_huawen" holds the clips: a clip's stencil has one child per
// stamped piece, and the stamped patterns are its own children named "content". Each test that
// uses this fixture first puts a top on and opens the pattern list, because a pattern needs a
// garment to stick to. Where a piece must lie is worked out separately, from picture sizes and the
// window scale, and compared in world points.
class DressUpPatternTest : public DressUpFixture {
 protected:
  // The studio with a top (and the first bottoms) on, and the pattern list open.
  void wearTopThenOpenPatterns(int top = 0) {
    openStudio();
    // Category 1 is the tops, 5 the patterns. The garment has to be worn before the second list
    // opens.
    openCategory(1);
    tapIcon(top);
    openCategory(5);
  }
  eng::Node* holder(const char* name) const { return layer(name); }
  // Null stands for a missing holder, an empty one, or a first child that is no clip. Only the
  // first clip is seen, so a test that may have several walks the holder's children itself.
  eng::ClippingNode* clipIn(const char* name) const {
    eng::Node* h = holder(name);
    return h && !h->getChildren().empty() ? dynamic_cast<eng::ClippingNode*>(h->getChildren().front()) : nullptr;
  }
  // A null clip or one without a stencil gives an empty list. Sizes can be checked straight away,
  // but front() and back() need a piece to be there.
  static std::vector<eng::Node*> pieces(eng::ClippingNode* clip) {
    return clip && clip->getStencil() ? clip->getStencil()->getChildren() : std::vector<eng::Node*>{};
  }
  static int patterns(eng::ClippingNode* clip) {
    if (!clip) return 0;
    int n = 0;
    // The comparison adds 1 or 0, so children with other names are passed over.
    for (eng::Node* child : clip->getChildren()) n += child->getName() == "content";
    return n;
  }
  // The world rectangle a node covers.
  static eng::Rect worldRect(eng::Node* node) {
    const eng::Size s = node->getContentSize();
    // Two opposite corners are converted instead of one corner and a size, so the scale of every
    // parent is counted in.
    const eng::Vec2 a = node->convertToWorldSpace({0, 0});
    const eng::Vec2 b = node->convertToWorldSpace({s.width, s.height});
    // A mirrored node has its corners swapped, hence min and abs: corners at x 300 and 200 give a
    // left edge of 200 and a width of 100.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  }
  static void expectRectNear(const eng::Rect& a, const eng::Rect& b) {
    SCOPED_TRACE(::testing::Message() << a.getMinX() << "," << a.getMinY() << " " << a.size.width << "x" << a.size.height
                                      << " vs " << b.getMinX() << "," << b.getMinY() << " " << b.size.width << "x" << b.size.height);
    // Edges are compared, not sizes, so each side may be off by one point at most.
    EXPECT_NEAR(a.getMinX(), b.getMinX(), 1.0f);
    EXPECT_NEAR(a.getMinY(), b.getMinY(), 1.0f);
    EXPECT_NEAR(a.getMaxX(), b.getMaxX(), 1.0f);
    EXPECT_NEAR(a.getMaxY(), b.getMaxY(), 1.0f);
  }
  // Where a full pattern dropped at `point` would cover.
  eng::Rect patternRect(int position, eng::Vec2 point) const {
    // List positions start at 0 and picture numbers at 1: position 2 is huawen3_dressup.png. The
    // sprite is made only to learn the picture's size.
    eng::Sprite* probe = eng::Sprite::create("huawen" + std::to_string(position + 1) + "_dressup.png");
    const eng::Size s = probe->getContentSize();
    const float k = GameOther::getWindowSmallScale();
    // Centred on the point after scaling. A 100x60 picture at scale 0.5 dropped at (300, 400)
    // covers (275, 385, 50, 30).
    return {point.x - s.width * 0.5f * k, point.y - s.height * 0.5f * k, s.width * k, s.height * k};
  }
};

// The overlap runs from the larger of the low edges to the smaller of the high ones. In the last
// case x goes from 20 to 10, a width of -10, and y from 30 to 10, a height of -20. A negative size
// therefore means the rectangles are apart, and touching edges give a size of 0.
TEST(DressUpRectTest, TheOverlapOfTwoRectanglesIsNotClamped) {
  const struct {
    eng::Rect a, b, overlap;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
      {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
      {{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 5}},
      {{0, 0, 10, 10}, {20, 30, 5, 5}, {20, 30, -10, -20}},
  };
  for (const auto& c : cases) {
    const eng::Rect r = DressUpMediator::Tow_Rect_Intersection1(c.a, c.b);
    EXPECT_FLOAT_EQ(r.getMinX(), c.overlap.getMinX());
    EXPECT_FLOAT_EQ(r.getMinY(), c.overlap.getMinY());
    EXPECT_FLOAT_EQ(r.size.width, c.overlap.size.width);
    EXPECT_FLOAT_EQ(r.size.height, c.overlap.size.height);
  }
}

// Inside the top, across its right edge, across its bottom-left corner: the piece is always the
// top's picture under the pattern, standing where it was cut.
TEST_F(DressUpPatternTest, ThePieceIsCutFromTheGarmentUnderThePatternAndStandsWhereItWasCut) {
  wearTopThenOpenPatterns();
  eng::Node* top = layer("shangyi_3dressup");
  const eng::Rect garment = worldRect(top);
  const eng::Vec2 centre(garment.getMidX(), garment.getMidY());
  const eng::Vec2 drops[] = {centre + eng::Vec2(10, 5), {garment.getMaxX(), centre.y},
                             {garment.getMinX(), garment.getMinY()}};
  int stamped = 0;
  for (const eng::Vec2& drop : drops) {
    SCOPED_TRACE(stamped);
    pullIcon(2, drop);
    // Counted before the checks, so the one clip must hold 1, 2 and then 3 pieces.
    ++stamped;
    eng::ClippingNode* clip = clipIn("shangyi_huawen");
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.5f);
    EXPECT_FALSE(clip->isInverted());
    ASSERT_EQ(int(pieces(clip).size()), stamped) << "every stamp of one garment shares its clip";
    EXPECT_EQ(patterns(clip), stamped);
    // New pieces are added at the end, so the last one belongs to this drop.
    auto* piece = dynamic_cast<eng::Sprite*>(pieces(clip).back());
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(pictureOf(piece), "shangyi1_2dressup.png");
    const eng::Rect overlap = DressUpMediator::Tow_Rect_Intersection1(patternRect(2, drop), garment);
    // The stencil is drawn in the clip's space.
    const eng::Rect box = piece->getBoundingBox();
    const eng::Vec2 low = clip->convertToWorldSpace(box.origin);
    const eng::Vec2 high = clip->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
    expectRectNear({low.x, low.y, high.x - low.x, high.y - low.y}, overlap);
    // The same pixels: the texture rectangle is the overlap in the picture (rows from the top).
    const eng::Rect texture = piece->getTextureRect();
    EXPECT_NEAR(texture.getMinX(), overlap.getMinX() - garment.getMinX(), 1.0f);
    // World y goes up while picture rows go down, so the distance is taken from the top edges: a
    // garment top at 700 and an overlap top at 650 give row 50.
    EXPECT_NEAR(texture.getMinY(), garment.getMaxY() - overlap.getMaxY(), 1.0f);
    EXPECT_EQ(level()->getDropIcon(), nullptr);
    EXPECT_TRUE(iconPicture(2)->isVisible());
  }
  EXPECT_EQ(countAudio("effect", "play tiedongxi.mp3"), 3);
}

TEST_F(DressUpPatternTest, ADropBesideTheGarmentStampsNothingAndPlaysNoSound) {
  wearTopThenOpenPatterns();
  pullIcon(0, {120, 950});
  // Not even an empty clip may be left behind by a miss.
  EXPECT_EQ(clipIn("shangyi_huawen"), nullptr);
  EXPECT_EQ(level()->getDropIcon(), nullptr);
  EXPECT_EQ(countAudio("effect", "play tiedongxi.mp3"), 0);
  EXPECT_TRUE(iconPicture(0)->isVisible());
  EXPECT_EQ(GameOther::listTouchingNode.get(), nullptr);
}

TEST_F(DressUpPatternTest, AfterAnOuterLayerOrButtonsPatternsGoOnTheGarmentBelowAndTheEarlierOnesStay) {
  wearTopThenOpenPatterns();
  const eng::Vec2 onTop = layerPoint("shangyi_3dressup");
  pullIcon(1, onTop);
  ASSERT_NE(clipIn("shangyi_huawen"), nullptr);
  openCategory(4);
  tapIcon(0);
  openCategory(5);
  pullIcon(3, onTop + eng::Vec2(30, 20));
  EXPECT_TRUE(level()->isSubstitute());
  EXPECT_EQ(level()->getLastGarment(), layer("shangyi_3dressup"));
  // Summed over all clips, since it is the number of patterns that must survive, whichever clip
  // each is in. A child that is no clip counts as 0.
  int total = 0;
  for (eng::Node* child : holder("shangyi_huawen")->getChildren()) {
    total += patterns(dynamic_cast<eng::ClippingNode*>(child));
  }
  EXPECT_EQ(total, 2);
}

TEST_F(DressUpPatternTest, AnotherTopTakesThePatternsOffAndTheNextStampStartsANewClip) {
  wearTopThenOpenPatterns();
  pullIcon(1, layerPoint("shangyi_3dressup"));
  eng::ClippingNode* first = clipIn("shangyi_huawen");
  ASSERT_NE(first, nullptr);
  // The weak reference does not keep the clip alive, so a null later on shows that it was freed
  // and not merely taken out of its holder.
  eng::WeakRef<eng::ClippingNode> gone(first);
  openCategory(1);
  tapIcon(2);
  step();
  EXPECT_TRUE(holder("shangyi_huawen")->getChildren().empty());
  EXPECT_EQ(level()->getPatternClip(), nullptr);
  openCategory(5);
  pullIcon(1, layerPoint("shangyi_3dressup"));
  EXPECT_NE(clipIn("shangyi_huawen"), nullptr);
  EXPECT_EQ(gone.get(), nullptr);
  // Top position 2 is picture 3: the new piece is cut from the new top, not from the one worn at
  // the first stamp.
  EXPECT_EQ(pictureOf(pieces(clipIn("shangyi_huawen")).front()), "shangyi3_2dressup.png");
}

TEST_F(DressUpPatternTest, MovingOnlyUpAndDownScrollsWithAPreviewAndATapLeavesNothing) {
  wearTopThenOpenPatterns();
  const eng::Vec2 from = bringIconIntoView(1);
  touchDown(from);
  // 10 across against 30 down keeps this a scroll, but the preview already floats and the icon in
  // the list is hidden in its place.
  touchMove(from + eng::Vec2(10, -30));
  eng::Sprite* first = level()->getDropIcon();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getName(), "huawen");
  EXPECT_FALSE(iconPicture(1)->isVisible());
  eng::WeakRef<eng::Sprite> old(first);
  touchMove(from + eng::Vec2(-10, -60));
  step();
  EXPECT_EQ(old.get(), nullptr) << "the preview is made afresh under the finger";
  ASSERT_NE(level()->getDropIcon(), nullptr);
  touchUp(from + eng::Vec2(-10, -60));
  EXPECT_EQ(level()->getDropIcon(), nullptr);
  EXPECT_EQ(clipIn("shangyi_huawen"), nullptr);
  EXPECT_EQ(GameOther::listTouchingNode.get(), nullptr);
  EXPECT_TRUE(GameOther::listSpriteFrameMap.empty());
}

// The system takes the touch away mid-pull, or the child presses back mid-pull: nothing sticks,
// nothing floats, and nothing of the strip is left held.
TEST_F(DressUpPatternTest, ACancelledPullIsALetGoWithoutAStamp) {
  wearTopThenOpenPatterns();
  const eng::Vec2 on = layerPoint("shangyi_3dressup");
  // With false the finger stays down, so the pattern is still floating when the touch is
  // cancelled.
  pullIcon(1, on, false);
  ASSERT_NE(level()->getDropIcon(), nullptr);
  touchCancel(on);
  EXPECT_EQ(level()->getDropIcon(), nullptr);
  EXPECT_EQ(clipIn("shangyi_huawen"), nullptr);
  EXPECT_TRUE(iconPicture(1)->isVisible());
  EXPECT_EQ(GameOther::listTouchingNode.get(), nullptr);
  EXPECT_TRUE(GameOther::listSpriteFrameMap.empty());
  // The strip is free again.
  pullIcon(2, on);
  // Another icon can be pulled and stamped, which a picture still held from the cancelled pull
  // would prevent.
  EXPECT_NE(clipIn("shangyi_huawen"), nullptr);
}

TEST_F(DressUpPatternTest, TheBackKeyMidPullLeavesNoPatternAndNoHeldPicture) {
  wearTopThenOpenPatterns();
  pullIcon(1, layerPoint("shangyi_3dressup"), false);
  eng::WeakRef<eng::Sprite> floating(level()->getDropIcon());
  ASSERT_TRUE(floating);
  pressKey(eng::KeyCode::Back);
  stepSeconds(1.2);
  EXPECT_EQ(floating.get(), nullptr);
  EXPECT_EQ(GameOther::listTouchingNode.get(), nullptr);
  EXPECT_TRUE(GameOther::listSpriteFrameMap.empty());
  // The finger lifts only after the studio has closed. Nothing is expected here beyond getting
  // through it.
  touchUp({380, 500});
  stepSeconds(0.5);
}

TEST_F(DressUpPatternTest, ASecondCategoryTouchedMidPullTakesThePatternAwayWithItsStrip) {
  wearTopThenOpenPatterns();
  pullIcon(1, layerPoint("shangyi_3dressup"), false);
  // A category touched while the list is still sliding is refused, so the slide has to end first.
  stepSeconds(0.6);
  touchDown(centreOf(categoryButton(2)), 1);
  EXPECT_EQ(level()->getDropIcon(), nullptr);
  EXPECT_EQ(GameOther::listTouchingNode.get(), nullptr);
  touchUp(centreOf(categoryButton(2)), 1);
  // The first finger lets go right over the top, but its pattern is already gone and nothing may
  // be stamped.
  touchUp(layerPoint("shangyi_3dressup"));
  EXPECT_EQ(clipIn("shangyi_huawen"), nullptr);
}

// The finger went down on the first pattern and scrolled the strip far enough for that cell to
// be used for another pattern: what comes out and sticks is still the first pattern.
TEST_F(DressUpPatternTest, APatternPulledAfterALongScrollIsTheOneTheFingerWentDownOn) {
  wearTopThenOpenPatterns();
  const eng::Vec2 from = bringIconIntoView(0);
  touchDown(from);
  eng::TableView* table = strip()->getTableView();
  const float before = table->getContentOffset().y;
  eng::Vec2 at = from;
  // Twelve moves of 45 make 540 points of travel, of which the strip must follow more than 300.
  for (int i = 0; i < 12; ++i) {
    at += eng::Vec2(0, 45);
    touchMove(at);
    ASSERT_NE(level()->getDropIcon(), nullptr);
    EXPECT_EQ(pictureOf(level()->getDropIcon()), "_huawen1_dressup.png");
  }
  EXPECT_GT(table->getContentOffset().y - before, 300) << "the strip scrolled";
  EXPECT_EQ(table->cellAtIndex(0), nullptr) << "the first cell is out of view";
  const eng::Vec2 top = layerPoint("shangyi_3dressup");
  // The step of 70 to the side turns the scroll into a pull.
  touchMove(at + eng::Vec2(-70, 0));
  touchMove(top);
  touchUp(top);
  eng::ClippingNode* clip = clipIn("shangyi_huawen");
  ASSERT_NE(clip, nullptr);
  // Exactly one pattern is required first; with none, the loop below would pass without checking
  // anything.
  ASSERT_EQ(patterns(clip), 1);
  for (eng::Node* child : clip->getChildren()) {
    if (child->getName() == "content") {
      EXPECT_EQ(pictureOf(child), "huawen1_dressup.png");
    }
  }
}

// A long list recycles its cells while it scrolls; each still shows its own icon only.
TEST_F(DressUpPatternTest, AScrolledListShowsOneIconPerCell) {
  wearTopThenOpenPatterns();
  // The jumps between far ends of the list force cells to be reused in both directions.
  for (int position : {9, 0, 7, 2}) {
    bringIconIntoView(position);
    for (const auto& cell : strip()->getTableView()->getCellsInUse()) {
      int icons = 0;
      for (eng::Node* child : cell->getChildren()) icons += dynamic_cast<ListIconMediator*>(child) != nullptr;
      // Two icons would mean a reused cell kept its old one, none that it was never filled again.
      EXPECT_EQ(icons, 1);
    }
  }
}

}  // namespace
