// Seat belts: the direction zones, the stretching strap, the snap, the bar after the second
// snap, a failed drag reset, and the belt never lost to a cancel or a touch during a snap.
#include <cmath>

#include "tests/game/bus/LevelTwo_fixture.h"

namespace bustest {
namespace {

using BeltTest = BusFixture;

TEST_F(BeltTest, EachBeltSnapsAtItsSlotAndTheBarRisesOnTheReleaseAfterTheSecond) {
  open();
  for (int girl : {1, 2}) {
    const eng::Vec2 to = slotPoint(girl);
    dragBuckleTo(girl, to);
    // Snapped while the finger is still down: the copy flies to the fastened buckle.
    EXPECT_FALSE(level()->isBeltOpen(girl)) << girl;
    EXPECT_TRUE(level()->isFastening());
    stepSeconds(LevelTwo::SnapSeconds + Frame);
    EXPECT_FALSE(level()->isFastening());
    EXPECT_TRUE(holder(girl, "kou_anquandai")->isVisible());
    EXPECT_FALSE(holder(girl, "donghua")->isVisible());
    EXPECT_FALSE(holder(girl, "anquandai")->isVisible());
    eng::Node* strap = level()->getGirlStrap(girl);
    ASSERT_NE(strap, nullptr);
    EXPECT_FLOAT_EQ(strap->getContentSize().width, 273);
    EXPECT_FLOAT_EQ(strap->getRotation(), girl == 1 ? -27.0f : 25.0f);
    EXPECT_EQ(picture(mouth(girl)), girl == 1 ? "gaoxing_mouth_girl1.png" : "gaoxing_mouth_girl2.png");
    // The bar waits for the release that follows the second snap.
    EXPECT_FALSE(level()->getButtonBar()->isVisible());
    touchUp(to);
    stepSeconds(LevelTwo::FaceResetSeconds);
    EXPECT_EQ(picture(mouth(girl)), girl == 1 ? "nanguo_mouth_girl1.png" : "nanguo_mouth_girl2.png");
  }
  EXPECT_EQ(effectCount("tiedongxi.mp3"), 2);
  EXPECT_EQ(dragCopies(), 0);
  EXPECT_TRUE(level()->getButtonBar()->isVisible());
  EXPECT_TRUE(level()->isUiActive());
  EXPECT_FLOAT_EQ(musicButton()->getScale(), 1.0f);
  EXPECT_EQ(musicButton()->getPosition(), eng::Vec2(680, 120.5f));
}

TEST_F(BeltTest, BucklesFollowOnlyTowardsTheirSlots) {
  open();
  // Girl 2's copy moves only right of the touch point and more than 20 points below it.
  const eng::Vec2 from = centreOf(holder(2, "kou_anquandaiTouMing"));
  touchDown(from);
  touchMove(from + eng::Vec2(10, 0));
  eng::Sprite* icon = level()->getDropIcon();
  ASSERT_NE(icon, nullptr);
  const eng::Vec2 lifted = icon->getPosition();
  const struct {
    eng::Vec2 offset;
    bool follows;
  } moves[] = {{{40, -10}, false}, {{-40, -60}, false}, {{40, -25}, true}, {{80, -60}, true}};
  for (const auto& m : moves) {
    const eng::Vec2 before = icon->getPosition();
    touchMove(from + m.offset);
    EXPECT_EQ(icon->getPosition() != before, m.follows) << m.offset.x << "," << m.offset.y;
  }
  EXPECT_NE(icon->getPosition(), lifted);
  touchUp(from);
  // Girl 1's buckle does not lift on a move to the right at all.
  const eng::Vec2 from1 = centreOf(holder(1, "kou_anquandaiTouMing"));
  touchDown(from1);
  touchMove(from1 + eng::Vec2(30, -30));
  EXPECT_EQ(level()->getDropIcon(), nullptr);
  touchUp(from1 + eng::Vec2(30, -30));
}

TEST_F(BeltTest, AStretchedBeltLetGoAwayFromItsSlotSwingsAgainAndCanStillBeFastened) {
  open();
  const eng::Vec2 halfway = (centreOf(holder(1, "kou_anquandaiTouMing")) + slotPoint(1)) * 0.5f + eng::Vec2(0, -10);
  dragBuckleTo(1, halfway, 4);
  EXPECT_NE(level()->getGirlStrap(1), nullptr);
  touchUp(halfway);
  EXPECT_EQ(level()->getGirlStrap(1), nullptr);
  EXPECT_TRUE(holder(1, "donghua")->isVisible());
  EXPECT_FALSE(buckle(1)->isVisible());
  EXPECT_TRUE(level()->isBeltOpen(1));
  EXPECT_EQ(dragCopies(), 0);
  fasten(1);
  stepSeconds(0.3);
  EXPECT_FALSE(level()->isBeltOpen(1));
}

TEST_F(BeltTest, ACancelledDragIsAReleaseAndLaterTouchesStillWork) {
  open();
  const eng::Vec2 halfway = (centreOf(holder(2, "kou_anquandaiTouMing")) + slotPoint(2)) * 0.5f + eng::Vec2(0, -30);
  dragBuckleTo(2, halfway, 4);
  ASSERT_NE(level()->getDropIcon(), nullptr);
  touchCancel(halfway);
  stepSeconds(0.4);
  EXPECT_EQ(level()->getDropTargetNode(), nullptr);
  EXPECT_EQ(level()->getClickTargetNode(), nullptr);
  EXPECT_EQ(dragCopies(), 0);
  fasten(2);
  stepSeconds(0.3);
  EXPECT_FALSE(level()->isBeltOpen(2));
}

TEST_F(BeltTest, ATouchDuringTheOtherBeltsSnapIsRefusedAndNeitherBeltIsLost) {
  open();
  const eng::Vec2 to = slotPoint(2);
  dragBuckleTo(2, to);
  ASSERT_TRUE(level()->isFastening());
  // A second finger on girl 1's buckle inside the 0.2 s of the snap.
  touchDown(centreOf(holder(1, "kou_anquandaiTouMing")), 1);
  touchMove(centreOf(holder(1, "kou_anquandaiTouMing")) + eng::Vec2(-30, -30), 1);
  EXPECT_EQ(level()->getClickTargetNode(), nullptr);
  EXPECT_TRUE(holder(1, "donghua")->isVisible());
  stepSeconds(LevelTwo::SnapSeconds);
  touchUp(to);
  touchUp(centreOf(holder(1, "kou_anquandaiTouMing")), 1);
  EXPECT_TRUE(holder(2, "kou_anquandai")->isVisible());
  EXPECT_EQ(dragCopies(), 0);
  fasten(1);
  stepSeconds(0.3);
  EXPECT_FALSE(level()->isBeltOpen(1));
  EXPECT_TRUE(level()->getButtonBar()->isVisible());
}

TEST_F(BeltTest, OnlyTheBucklesAreEverLiftedFromABeltHolder) {
  open();
  // The slot is a visible sprite of the holder: touching and dragging it lifts nothing.
  const eng::Vec2 at = slotPoint(1);
  touchDown(at);
  stepSeconds(0.15);
  touchMove(at + eng::Vec2(-20, 30));
  EXPECT_EQ(level()->getDropIcon(), nullptr);
  EXPECT_TRUE(slot(1)->isVisible());
  touchUp(at + eng::Vec2(-20, 30));
  // A buckle shown still (touched, not dragged) is lifted from where it hangs.
  tapNode(holder(1, "kou_anquandaiTouMing"));
  EXPECT_TRUE(buckle(1)->isVisible());
  EXPECT_FALSE(holder(1, "donghua")->isVisible());
}

TEST_F(BeltTest, NothingReactsWhileTheIllustrationIsShowing) {
  openLevel<LevelTwo>(House::BusRide);
  stepSeconds(3.5);
  fasten(1);
  stepSeconds(0.3);
  EXPECT_TRUE(level()->isBeltOpen(1));
  EXPECT_EQ(dragCopies(), 0);
}

}  // namespace
}  // namespace bustest
