// The scanner: where the carried label counts as over the light, what a scan shows and sounds,
// the flash, and the bag leaving to the right.
#include "tests/game/SaoMa_fixture.h"

namespace {

using saomatest::SaoMaFixture;

class SaoMaScanTest : public SaoMaFixture {
 protected:
  // A carried bag moved so that the label stands `dx` points inside the light's left edge.
  bool scansAt(float dx) {
    liftBag();
    touchMove(scanPoint(dx));
    return !level()->isWuPinReady();
  }
};

TEST_F(SaoMaScanTest, TheLabelCountsOverTheLightWithinAMarginSetByItsWidth) {
  // The light is 170 wide and its rightmost 50 points do not count. The margin is half the
  // label's width less 60: the usual 122-wide label gives almost none, a 160-wide one 20
  // points, and a label narrower than 120 none at all rather than a negative one.
  struct Case {
    const char* label;  // the label's picture, which sets its width
    float dx;
    bool scans;
  };
  const Case cases[] = {
      {"biaoqian3_damaji.png", -5, false},  {"biaoqian3_damaji.png", 2, true},
      {"biaoqian3_damaji.png", 60, true},   {"biaoqian3_damaji.png", 118, true},
      {"biaoqian3_damaji.png", 125, false}, {"zongji_saoma.png", -8, true},
      {"zongji_saoma.png", -14, false},     {"zongji_saoma.png", 128, true},
      {"zongji_saoma.png", 133, false},     {"10_xianshiqi_damaji.png", 10, true},
      {"10_xianshiqi_damaji.png", -3, false}, {"10_xianshiqi_damaji.png", 123, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.label << " dx " << c.dx);
    GameData::getInstance()->reset();
    prepareChain(saomatest::Bill98, c.label);
    ASSERT_NE(openCheckout(), nullptr);
    ASSERT_GE(waitReady(), 0);
    EXPECT_EQ(scansAt(c.dx), c.scans);
    touchUp(scanPoint(c.dx));
    stepSeconds(1.5);
    EXPECT_EQ(level()->getWuPinIndex(), c.scans ? 1 : 0);
    EXPECT_EQ(countAudio("effect", "play saoma.mp3"), c.scans ? 1 : 0);
    _audio->clearEvents();
  }
}

TEST_F(SaoMaScanTest, AScanShowsThePriceAtOnceAndAddsItToTheTotal) {
  prepareChain(saomatest::Bill124);
  ASSERT_NE(openCheckout(), nullptr);
  ASSERT_GE(waitReady(), 0);
  ASSERT_TRUE(scansAt(30));
  const int price = goodsPrice(saomatest::Bill124[0]);
  ASSERT_LT(price, 10);
  // The till updates on the next frame.
  step();
  EXPECT_EQ(GameData::getInstance()->_runningTotal, price);
  EXPECT_EQ(shown("xianshiqishuz_shi"), "touming.png");
  EXPECT_EQ(shown("xianshiqishuz_ge"), std::to_string(price) + "_xianshiqi_damaji.png");
  EXPECT_EQ(shown("xianshiqishuz_dian"), "dian_xianshiqi_damaji.png");
  EXPECT_EQ(countAudio("effect", "play saoma.mp3"), 1);
  // The light goes out; the flash takes its place.
  EXPECT_FALSE(layoutNode("saomaqiguang")->isVisible());
  ASSERT_NE(level()->getSaoMaFlash(), nullptr);
}

TEST_F(SaoMaScanTest, MovingOnOverTheLightAfterAScanCountsNothingMore) {
  prepareChain(saomatest::Bill98);
  ASSERT_NE(openCheckout(), nullptr);
  ASSERT_GE(waitReady(), 0);
  ASSERT_TRUE(scansAt(30));
  for (float dx : {40.0f, 10.0f, 60.0f, 20.0f}) touchMove(scanPoint(dx));
  touchUp(scanPoint(20));
  stepSeconds(1.5);
  EXPECT_EQ(GameData::getInstance()->_runningTotal, goodsPrice(saomatest::Bill98[0]));
  EXPECT_EQ(GameData::getInstance()->_scannedCount, 1);
  EXPECT_EQ(countAudio("effect", "play saoma.mp3"), 1);
}

TEST_F(SaoMaScanTest, TheFlashPulsesTwiceThenTheBagSlidesAwayAndTheNextComes) {
  prepareChain(saomatest::Bill98);
  ASSERT_NE(openCheckout(), nullptr);
  ASSERT_GE(waitReady(), 0);
  ASSERT_TRUE(scansAt(30));
  eng::Sprite* flash = level()->getSaoMaFlash();
  ASSERT_NE(flash, nullptr);
  eng::Node* light = layoutNode("saomaqiguang");
  EXPECT_FLOAT_EQ(flash->getPositionX(), light->getPositionX());
  EXPECT_FLOAT_EQ(flash->getPositionY(), light->getPositionY());
  EXPECT_EQ(flash->getLocalZOrder(), 2);
  // The finger lets go during the flash: a scanned bag does not fly back.
  touchUp(scanPoint(30));
  eng::Sprite* icon = level()->getDropIcon();
  ASSERT_NE(icon, nullptr);
  const float iconX = icon->getPositionX();

  struct Mark {
    double at;  // seconds after the scan
    float scale;
  };
  const Mark marks[] = {{0.2, 0.9f}, {0.4, 1.0f}, {0.6, 0.9f}, {0.7, 0.95f}};
  double elapsed = 2 * Frame;  // the scan's move and the release
  for (const Mark& m : marks) {
    stepSeconds(m.at - elapsed);
    elapsed = m.at;
    SCOPED_TRACE(m.at);
    EXPECT_NEAR(flash->getScale(), m.scale, 0.02f);
  }
  // The bag waits for the flash to end, then slides 1000 points right in 0.5 s.
  EXPECT_NEAR(icon->getPositionX(), iconX, 0.5f);
  stepSeconds(0.8 + 0.25 - elapsed);
  EXPECT_NEAR(flash->getScale(), 1.0f, 0.001f);
  EXPECT_GT(icon->getPositionX(), iconX + 400.0f);
  EXPECT_LT(icon->getPositionX(), iconX + 600.0f);
  EXPECT_EQ(level()->getWuPinIndex(), 0);
  stepSeconds(0.25 + Frame);
  EXPECT_EQ(level()->getDropIcon(), nullptr);
  EXPECT_EQ(level()->getDropTargetNode(), nullptr);
  EXPECT_EQ(dropIconsOnLevel(), 0);
  EXPECT_EQ(level()->getWuPinIndex(), 1);
  EXPECT_EQ(level()->getGoodsId(), saomatest::Bill98[1]);
  EXPECT_EQ(GameData::getInstance()->_scannedCount, 1);
  // The scanned bag stays hidden; the next one is on its way.
  EXPECT_FALSE(bag(0)->isVisible());
  EXPECT_TRUE(bag(1)->isVisible());
  EXPECT_FALSE(level()->isWuPinReady());
  EXPECT_NEAR(waitReady(), framesIn(1.7), 1);
}

TEST_F(SaoMaScanTest, OnABigWindowTheFlashAndTheMarginFollowTheLayoutScale) {
  _winSize = eng::Size(1536, 2048);
  director()->setWinSize(_winSize);
  prepareChain(saomatest::Bill98, "zongji_saoma.png");
  ASSERT_NE(openCheckout(), nullptr);
  ASSERT_GE(waitReady(), 0);
  // Twice the design: the 160-wide label's margin doubles too (40 instead of 20), so a label
  // 15 layout points short of the light still passes.
  liftBag();
  eng::Node* light = layoutNode("saomaqiguang");
  const eng::Vec2 lightLeft = light->convertToWorldSpace(eng::Vec2(0, 130));
  touchMove(lightLeft + eng::Vec2(-15 * 2 + 80, 0));
  EXPECT_FALSE(level()->isWuPinReady());
  eng::Sprite* flash = level()->getSaoMaFlash();
  ASSERT_NE(flash, nullptr);
  EXPECT_FLOAT_EQ(flash->getScale(), 2.0f);
  EXPECT_NEAR(centreOf(flash).x, centreOf(light).x, 0.5f);
  EXPECT_NEAR(centreOf(flash).y, centreOf(light).y, 0.5f);
}

}  // namespace
