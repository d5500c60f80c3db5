// The oxygen mask, the towel, the syringe and the dress: each opens the next tool when it is
// done, also when the finger lets go early, and nothing can be taken twice.
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "game/core/GameData.h"
#include "tests/game/fire/fire_fixture.h"

namespace {

// The finish helpers of the fixture run in box order (extinguisher, mask, towel, syringe), because
// each tool stays grey until the one before it is done.
class FireToolsTest : public firetest::FireFixture {};

TEST_F(FireToolsTest, TheMaskFliesBackFromTheFaceOnAWindowThatIsNot3By4) {
  // One full run per window shape, since the flight starts from a converted position that could be
  // right at 3:4 and off elsewhere.
  for (eng::Size window : {eng::Size{768, 1024}, eng::Size{1024, 1024}, eng::Size{720, 1280}}) {
    SCOPED_TRACE(window.width);
    _winSize = window;
    startEngine(window);
    // The game data outlives the level, so it is cleared before each window's run starts.
    GameData::getInstance()->reset();
    start();
    finishExtinguisher();
    lift("yangqizhao");
    // The move comes in from 40 points to the left and the lift happens on the target itself, the
    // same path finishMask() takes.
    touchMove(centreOf(role("_yangqizhao")) - eng::Vec2(40, 0));
    touchUp(centreOf(role("_yangqizhao")));
    EXPECT_TRUE(role("shenshangzawu")->getChildByName("yangqizhao")->isVisible());
    EXPECT_EQ(level()->getDropIcon(), nullptr);
    // Held weakly because the mask leaves her face during the wait below, and a plain pointer
    // could then point at a freed node.
    eng::WeakRef<eng::Node> mask(
        role("shenshangzawu")->getChildByName("yangqizhao")->getChildByName("yangqizhao"));
    ASSERT_NE(mask.get(), nullptr);
    // Taken now, while the mask still hangs on its parent; after the wait there is nothing left to
    // measure.
    const eng::Vec2 onFace = mask->getParent()->convertToWorldSpace(mask->getPosition());
    // The copy leaves from where the mask was drawn, in window points.
    auto findCopy = [this]() -> eng::Node* {
      // Only the level's direct children are looked at, so the mask still worn, which sits deeper
      // in the tree, is not taken for the copy.
      for (eng::Node* child : level()->getChildren()) {
        auto* sprite = dynamic_cast<eng::Sprite*>(child);
        if (sprite && sprite->getTexture() &&
            sprite->getTexture()->getName() == "yangqizhao_face_guanka4.png") {
          return child;
        }
      }
      return nullptr;
    };
    int frames = 0;
    // Single frames give the exact moment the copy appears. The cap of 400 ends the loop if it
    // never does, and the next check then fails: it accepts 358 to 362 frames, six seconds at 60 a
    // second.
    for (; frames < 400 && !findCopy(); ++frames) step();
    EXPECT_NEAR(frames, 6 * 60, 2);
    eng::Node* copy = findCopy();
    ASSERT_NE(copy, nullptr);
    // The towel is still closed while the copy flies; it opens once the copy is home, within the
    // next 0.3 s.
    EXPECT_EQ(tool("maojin")->getColor(), LevelFour::Grey);
    // The mask itself has left her face.
    EXPECT_TRUE(!mask || !mask->getParent());
    EXPECT_LT(level()->convertToWorldSpace(copy->getPosition()).distance(onFace), 1.0f);
    stepSeconds(0.3);
    EXPECT_EQ(tool("yangqizhao")->getColor(), LevelFour::Grey);
    EXPECT_TRUE(tool("yangqizhao")->isVisible());
    EXPECT_FALSE(LevelFour::isGrey(tool("maojin")));
    EXPECT_EQ(mouth(), "nanshou_mouth_teacher_renwu.png");
    // With this wait the test has covered 6 + 0.3 + 0.6 s since the mask went on, which is the 6.9
    // s finishMask() waits.
    stepSeconds(0.6);
    EXPECT_EQ(role("chaohong")->getOpacity(), 0);
    // The old level has to go before the next window starts its engine; two frames let the scene
    // change take effect.
    director()->replaceScene(eng::Scene::create());
    step(2);
  }
}

TEST_F(FireToolsTest, OneDragOfTheTowelTakesAwayOneSpotAndTheNormalFaceComesOnce) {
  start();
  finishExtinguisher();
  finishMask();
  eng::Node* dust = role("huichen");
  eng::Node* first = dust->getChildren().front();
  wipe(first);
  EXPECT_EQ(mouth(), "zhengchang_mouth_teacher_renwu.png");
  // The spot is gone and the towel is on its way home: moves over the next spot do nothing.
  eng::Node* second = dust->getChildren().front();
  // Shows that the first spot has really left the list, so front() now gives another one.
  ASSERT_NE(first, second);
  EXPECT_FALSE(level()->isTowelActive());
  touchMove(wipeAt(second));
  stepSeconds(0.55);
  EXPECT_FLOAT_EQ(second->getScale(), 1.0f);
  touchUp({400, 150});
  EXPECT_EQ(level()->getDustCount(), 1);
  EXPECT_EQ(mouth(), "nanshou_mouth_teacher_renwu.png");
  // The second spot's first wipe keeps the sad face: the towel's normal face came once.
  lift("maojin");
  touchMove(wipeAt(second));
  stepSeconds(0.55);
  // One wipe takes a quarter off the scale: 1.0 becomes 0.75, where the ignored move above left it
  // at 1.0.
  EXPECT_FLOAT_EQ(second->getScale(), 0.75f);
  EXPECT_EQ(mouth(), "jingya_mouth_teacher_renwu.png");
  EXPECT_TRUE(loopPlaying("goushumao.mp3"));
  touchUp({400, 150});
  // Checked with no step in between: the loop has to stop on the lift itself.
  EXPECT_FALSE(loopPlaying("goushumao.mp3"));
}

TEST_F(FireToolsTest, LettingGoBeforeTheSixthSpotHasVanishedStillOpensTheSyringe) {
  start();
  finishExtinguisher();
  finishMask();
  eng::Node* dust = role("huichen");
  for (int i = 0; i < 5; ++i) {
    wipe(dust->getChildren().front());
    stepSeconds(0.4);
    touchUp({400, 150});
  }
  ASSERT_EQ(level()->getDustCount(), 5);
  eng::Node* last = dust->getChildren().front();
  lift("maojin");
  // The first two of the three wipes, one point apart so that each move goes to a new place; the
  // third follows with only 0.1 s instead of a full 0.55 s.
  for (int i = 0; i < 2; ++i) {
    touchMove(wipeAt(last) + eng::Vec2(float(i), 0));
    stepSeconds(0.55);
  }
  touchMove(wipeAt(last));
  stepSeconds(0.1);
  // Up while the sixth spot is still shrinking: the towel flies home before the count is six.
  touchUp(wipeAt(last));
  stepSeconds(0.8);
  EXPECT_EQ(level()->getDustCount(), 6);
  EXPECT_EQ(tool("maojin")->getColor(), LevelFour::Grey);
  EXPECT_FALSE(LevelFour::isGrey(tool("zhentong")));
  // An exact total, so finishing the towel twice, once for the lift and once for the late sixth
  // spot, would show as an extra play.
  EXPECT_EQ(countAudio("effect", "play buttonclothes.mp3"), 2 + 6 + 1);
}

TEST_F(FireToolsTest, TheSyringeWaitsOnItsBlisterForThePlungerAndCannotBeTakenMeanwhile) {
  start();
  finishExtinguisher();
  finishMask();
  finishTowel();
  // The layout's tagged-0 node (there is none in this layout) goes with the first injection.
  eng::Node* marker = eng::Node::create();
  marker->setTag(0);
  // It goes directly under the role node, because the lookup by tag 0 is made among that node's
  // own children.
  level()->getRoleNode()->addChild(marker);
  eng::Node* blisters = role("shuipao");
  eng::Node* blister = blisters->getChildren().front();
  lift("zhentong");
  EXPECT_EQ(role("TiShi")->getChildrenCount(), 1u);
  touchMove(needleAt(blister));
  // The move alone lands the syringe: the drag has already ended here, before the finger lifts.
  EXPECT_FALSE(level()->isSyringeFree());
  EXPECT_EQ(level()->getDropIcon(), nullptr);
  // The big syringe carries the tag of the blister it sits on, which ties the injection to that
  // blister.
  EXPECT_EQ(bigTool("zhentong_gongjuda")->getTag(), blister->getTag());
  touchUp(needleAt(blister));
  EXPECT_FALSE(level()->isPlungerReady());
  stepSeconds(0.6);
  EXPECT_TRUE(level()->isPlungerReady());
  // The box tool is hidden until the injection ends: a touch there takes nothing.
  tap(centreOf(tool("zhentong")));
  EXPECT_EQ(level()->getDropTargetNode(), nullptr);
  EXPECT_EQ(level()->getClickTargetNode(), nullptr);
  tap(centreOf(bigTool("quyu_zhenguan")));
  EXPECT_FALSE(level()->isPlungerReady());
  EXPECT_FALSE(marker->isVisible());
  EXPECT_EQ(mouth(), "zhengchang_mouth_teacher_renwu.png");
  stepSeconds(1.3);
  EXPECT_EQ(level()->getBlisterCount(), 1);
  EXPECT_TRUE(level()->isSyringeFree());
  EXPECT_FALSE(bigTool("zhentong_gongjuda")->isVisible());
  EXPECT_TRUE(tool("zhentong")->isVisible());
  // The plunger and the liquid are back at their starting height and scale, ready for the next
  // blister.
  EXPECT_FLOAT_EQ(bigTool("huosai_zhentong")->getPositionY(), 459.5f);
  EXPECT_FLOAT_EQ(bigTool("yeti_zhentong")->getScaleY(), 1.0f);
  // Three of the four blisters remain, and finishSyringe() works through those.
  EXPECT_EQ(blisters->getChildrenCount(), 3u);
  finishSyringe();
  EXPECT_EQ(level()->getBlisterCount(), 4);
  EXPECT_EQ(tool("zhentong")->getColor(), LevelFour::Grey);
  EXPECT_FALSE(LevelFour::isGrey(tool("dress")));
}

TEST_F(FireToolsTest, WithoutATaggedZeroNodeTheInjectionStillRuns) {
  start();
  finishExtinguisher();
  finishMask();
  finishTowel();
  // Guards the premise: if the layout ever gains such a node, this test no longer covers the case
  // without one.
  ASSERT_EQ(level()->getRoleNode()->getChildByTag(0), nullptr);
  finishSyringe();
  EXPECT_EQ(level()->getBlisterCount(), 4);
}

TEST_F(FireToolsTest, ALockedSyringeStartsTheRewardVideoInsteadOfADrag) {
  // Set before the level opens, as the lock is expected on the syringe straight after start(). The
  // flag is static, so TearDown() puts it back.
  ADManager::_isRewardCacheDone = true;
  start();
  eng::Node* syringe = tool("zhentong");
  ASSERT_NE(syringe->getChildByName("RewardLock"), nullptr);
  EXPECT_EQ(GameData::getInstance()->_fireRescueBadge.get(), syringe->getChildByName("RewardLock"));
  // Asking for the icon again must not stack a second lock on the syringe.
  level()->addRewardIcon();
  EXPECT_EQ(syringe->getChildrenCount(), 1u);
  finishExtinguisher();
  finishMask();
  finishTowel();
  const std::string face = mouth();
  tap(centreOf(syringe));
  EXPECT_EQ(syringe->getChildByName("RewardLock"), nullptr);
  EXPECT_TRUE(GameData::getInstance()->getAdRewardVector()[LevelFour::RewardSlot]);
  EXPECT_EQ(countCalls("showCBRewardJNI"), 1);
  EXPECT_EQ(level()->getClickTargetNode(), nullptr);
  EXPECT_EQ(mouth(), face);
  // Unlocked, it is an ordinary syringe.
  lift("zhentong");
  // What is dragged is the twin node zhentong2, not the box tool that was touched.
  EXPECT_EQ(level()->getDropTargetNode(), tool("zhentong2"));
}

TEST_F(FireToolsTest, TheMendedDressReplacesTheTornOneAndTheLevelEndsAtTheMap) {
  start();
  finishExtinguisher();
  finishMask();
  finishTowel();
  finishSyringe();
  lift("dress");
  stepSeconds(0.3);
  touchMove(centreOf(role("dress_teacher")));
  // Reaching the torn dress is enough; the tool is used up while the finger is still down.
  EXPECT_FALSE(level()->isDressPending());
  EXPECT_EQ(tool("dress")->getColor(), LevelFour::Grey);
  EXPECT_TRUE(role("hao_dress_teacher")->isVisible());
  touchUp(centreOf(role("dress_teacher")));
  stepSeconds(0.5);
  eng::Node* dress = role("dress_teacher");
  // Stops the test here if the child is absent, since front() below needs one.
  ASSERT_EQ(dress->getChildrenCount(), 1u);
  EXPECT_EQ(static_cast<eng::Sprite*>(dress->getChildren().front())->getTexture()->getName(),
            "hao_dress_teacher.png");
  EXPECT_EQ(mouth(), "xiao_mouth_teacher_renwu.png");
  stepSeconds(1.0);
  EXPECT_FALSE(level()->isLevelActive());
  stepSeconds(4.1);
  EXPECT_EQ(_housesBuilt.back(), House::Map);
  // The level's global reference is empty by now, so level() must not be used past this point.
  EXPECT_EQ(LevelFour::gameLevelFour.get(), nullptr);
}

}  // namespace

namespace {

class FireFacesTest : public firetest::FireFixture {};

TEST_F(FireFacesTest, TheTeacherBlinksNowAndThen) {
  start();
  eng::Node* teacher = level()->getTeacher();
  ASSERT_NE(teacher, nullptr);
  // The eye is reached by tags, so the layout has to keep the chain 50000, 3000, 30000.
  auto* eye = dynamic_cast<eng::Sprite*>(
      teacher->getChildByTag(50000)->getChildByTag(3000)->getChildByTag(30000));
  ASSERT_NE(eye, nullptr);
  int blinkFrames = 0;
  // 30 seconds in single frames, looking at the picture after each one, so that a short blink is
  // not stepped over.
  for (int frame = 0; frame < 30 * 60; ++frame) {
    step();
    blinkFrames += eye->getTexture()->getName() == "biyan1_teacher_renwu.png";
  }
  EXPECT_GT(blinkFrames, 0);
  // The layout spells the name this way and other lookups use it, so it has to stay.
  EXPECT_EQ(teacher->getName(), "techer");
}

}  // namespace
