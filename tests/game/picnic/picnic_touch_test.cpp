// Fingers anywhere at any moment: while customers walk, while the juicer pours, while a list
// flings, two at once, cancelled, with the back key and the app going to the background. The
// level never leaves a tray lifted or a copy floating, and can always be finished.
#include <algorithm>

#include "engine/input/KeyCode.h"
#include "game/app/GameScene.h"
#include "tests/game/picnic/picnic_fixture.h"

namespace picnictest {
namespace {

class PicnicTouchTest : public PicnicFixture {
 protected:
  // A point on the level below the menu's buttons.
  eng::Vec2 anywhere(eng::Random& r) {
    return {static_cast<float>(r.randomInt(0, 767)), static_cast<float>(r.randomInt(0, 880))};
  }
  void finishPanel() {
    for (int i = 0; i < 4 && level()->isMaking(); ++i) {
      stepSeconds(0.6);
      tick();
    }
    stepSeconds(0.7);
  }
};

TEST_F(PicnicTouchTest, RandomFingersLeaveNothingLiftedAndTheLevelCanBeFinished) {
  LevelFive* l = start();
  eng::Random r(11);
  for (int event = 0; event < 500; ++event) {
    const eng::Vec2 p = anywhere(r), q = anywhere(r);
    switch (r.randomInt(0, 4)) {
      case 0:
        tap(p);
        break;
      case 1:
        touchDown(p);
        for (int i = 1; i <= 5; ++i) touchMove(p + (q - p) * (i / 5.0f));
        touchUp(q);
        break;
      case 2:
        touchDown(p);
        touchMove(q);
        touchCancel(q);
        break;
      case 3:
        touchDown(p, 0);
        touchDown(q, 1);
        touchMove(q + eng::Vec2(30, 30), 1);
        touchMove(p + eng::Vec2(-30, 40), 0);
        touchUp(q, 1);
        touchUp(p, 0);
        break;
      default:
        touchDown(p);
        touchMove(q);
        director()->stopAnimation();
        step(3);
        director()->startAnimation();
        touchCancel(q);
        break;
    }
    step(r.randomInt(0, 18));
    ASSERT_EQ(LevelFive::FiveInstance.get(), l);
  }
  stepSeconds(2);
  EXPECT_EQ(l->getDropIcon(), nullptr);
  EXPECT_EQ(l->getDropTargetNode(), nullptr);
  EXPECT_EQ(l->getClickTargetNode(), nullptr);
  EXPECT_TRUE(l->isJuicerFree());
  EXPECT_TRUE(l->isSauceFree());
  finishPanel();
  // Whatever the fingers did, serving every order right ends the level.
  for (int customer = 0; customer < 8 && !l->isEnding(); ++customer) {
    makeOrderRight();
    serveAndNext();
  }
  stepSeconds(6);
  EXPECT_EQ(GameScene::_houseIndex, 0);
}

// The back key with the tray in hand leaves for the map once; the tray's copy goes with it.
TEST_F(PicnicTouchTest, BackKeyMidDragLeavesOnce) {
  LevelFive* l = start();
  eng::Vec2 from = at(table("tuopan_panneiwupin/tuopan_guanka5"));
  touchDown(from);
  touchMove(from + eng::Vec2(30, 60));
  ASSERT_NE(l->getDropIcon(), nullptr);
  pressKey(eng::KeyCode::Back);
  pressKey(eng::KeyCode::Back);
  touchMove(from + eng::Vec2(60, 120));
  stepSeconds(3);
  touchUp(from + eng::Vec2(60, 120));
  EXPECT_EQ(std::count(_housesBuilt.begin(), _housesBuilt.end(), 0), 1);
  EXPECT_EQ(LevelFive::FiveInstance.get(), nullptr);
}

// A cancelled drag (the app sent to the background) puts the tray back on the table.
TEST_F(PicnicTouchTest, CancelledDragPutsTheTrayBack) {
  LevelFive* l = start();
  eng::Node* tray = table("tuopan_panneiwupin");
  eng::Vec2 from = at(table("tuopan_panneiwupin/tuopan_guanka5"));
  touchDown(from);
  touchMove(from + eng::Vec2(30, 60));
  ASSERT_FALSE(tray->isVisible());
  touchCancel(from + eng::Vec2(30, 60));
  stepSeconds(0.4);
  EXPECT_TRUE(tray->isVisible());
  EXPECT_EQ(l->getDropIcon(), nullptr);
  // And it lifts again.
  touchDown(from);
  touchMove(from + eng::Vec2(30, 60));
  EXPECT_NE(l->getDropIcon(), nullptr);
  touchUp(from + eng::Vec2(30, 60));
}

}  // namespace
}  // namespace picnictest
