// Taps and drags anywhere at any moment: while bags ride in, while they slide away, during the
// wait for paying. Nothing is scanned twice and no bag copy is left under a finger that has gone.
#include "game/app/MenuLayer.h"
#include "tests/game/SaoMa_fixture.h"

namespace {

using saomatest::SaoMaFixture;

class SaoMaRandomTouchTest : public SaoMaFixture {
 protected:
  void SetUp() override {
    SaoMaFixture::SetUp();
    prepareChain(saomatest::Bill124);
    ASSERT_NE(openCheckout(), nullptr);
  }

  // The running total is always the sum of the bags already scanned, whichever they were.
  void expectTotalMatchesScans() {
    // Once paying is on its way the visit's count has been handed over.
    if (!level() || GameScene::_houseIndex != SaoMa::HouseIndex) return;
    int expected = 0;
    const int done = GameData::getInstance()->_scannedCount;
    for (int i = 0; i < done; ++i) expected += goodsPrice(saomatest::Bill124[i]);
    // The bag being flashed is counted on the till before it has left.
    const int flashing = level()->getDropIcon() && !level()->isWuPinReady() && done < 16
                             ? goodsPrice(saomatest::Bill124[done])
                             : 0;
    const int total = GameData::getInstance()->_runningTotal;
    EXPECT_TRUE(total == expected || total == expected + flashing)
        << "total " << total << " after " << done << " bags";
  }

  // Anywhere on the level, but not on the menu's buttons: those lead away from it.
  eng::Vec2 randomPoint(eng::Random& r) const {
    for (;;) {
      const eng::Vec2 p(float(r.randomInt(0, int(_winSize.width) - 1)),
                        float(r.randomInt(0, int(_winSize.height) - 1)));
      if (!onMenu(p)) return p;
    }
  }
  static bool onMenu(const eng::Vec2& p) {
    GameScene* host = GameScene::gameScene.get();
    eng::Node* menu = host ? host->getMenuLayer() : nullptr;
    if (!menu) return false;
    for (eng::Node* button : menu->getChildren()) {
      const eng::Size size = button->getContentSize();
      const eng::Vec2 local = button->convertToNodeSpace(p);
      if (button->isVisible() && local.x > -20 && local.y > -20 && local.x < size.width + 20 &&
          local.y < size.height + 20) {
        return true;
      }
    }
    return false;
  }
};

TEST_F(SaoMaRandomTouchTest, RandomTouchesNeverCountTwiceNorLeaveACopyBehind) {
  eng::Random r(20240611);
  int event = 0;
  for (; event < 900 && level(); ++event) {
    SCOPED_TRACE(event);
    const eng::Vec2 from = r.randomInt(0, 2) == 0 && level()->isWuPinReady() ? bagPoint() : randomPoint(r);
    switch (r.randomInt(0, 4)) {
      case 0:
        tap(from);
        break;
      case 1: {  // a drag, sometimes ending over the scanner
        const eng::Vec2 to = r.randomInt(0, 1) ? scanPoint(float(r.randomInt(-20, 140))) : randomPoint(r);
        touchDown(from);
        for (int i = 1; i <= 4; ++i) touchMove(from + (to - from) * (float(i) / 4));
        touchUp(to);
        break;
      }
      case 2:
        touchDown(from);
        touchMove(from + eng::Vec2(float(r.randomInt(-120, 120)), float(r.randomInt(-60, 60))));
        touchCancel(from);
        break;
      case 3:
        touchDown(from);
        stepSeconds(0.2);
        touchUp(from);
        break;
      default:
        break;
    }
    step(r.randomInt(0, 20));
    ASSERT_LE(dropIconsOnLevel(), 1);
    expectTotalMatchesScans();
    // No finger is down now: a copy may only be flying home or leaving after a scan.
    if (eng::Sprite* icon = level() ? level()->getDropIcon() : nullptr) {
      stepSeconds(0.3 + 0.8 + 0.5 + Frame);
      if (level()) {
        EXPECT_NE(level()->getDropIcon(), icon);
      }
    }
    if (level()) {
      EXPECT_EQ(level()->getClickTargetNode(), nullptr);
    }
  }
  // The checkout saw the whole run, or went on to paying at its end.
  EXPECT_TRUE(event == 900 || GameScene::_houseIndex == SaoMa::PayingHouse) << event;
}

TEST_F(SaoMaRandomTouchTest, TouchesDuringTheLastSlideAndTheBillWaitChangeNothing) {
  scanAll(SaoMa::WuPinCount - 1);
  ASSERT_GE(waitReady(), 0);
  liftBag();
  touchMove(scanPoint(30));
  // The finger stays down and keeps moving through the flash and the slide.
  for (int i = 0; i < 20; ++i) touchMove(scanPoint(float(i * 7 % 120)));
  touchUp(scanPoint(50));
  stepSeconds(1.3);
  eng::Random r(5);
  const eng::Vec2 belt = centreOf(bag(SaoMa::WuPinCount - 1));
  for (int i = 0; i < 12; ++i) {
    tap(randomPoint(r));
    touchDown(belt);
    touchMove(belt + eng::Vec2(90, 0));
    touchUp(scanPoint(30));
  }
  GameData* data = GameData::getInstance();
  EXPECT_EQ(data->_runningTotal, saomatest::billTotal(saomatest::Bill124));
  EXPECT_EQ(dropIconsOnLevel(), 0);
  stepSeconds(2.2);
  EXPECT_EQ(_housesBuilt.back(), SaoMa::PayingHouse);
  EXPECT_EQ(data->_checkoutVisits, 1);
}

}  // namespace
