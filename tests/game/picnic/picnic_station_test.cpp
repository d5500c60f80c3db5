// The food stations: the making panel and its lists, the tick, the juicer and the sauce jars.
#include <cstring>

#include "tests/game/picnic/picnic_fixture.h"

namespace picnictest {
namespace {

using namespace picnic;

class PicnicStationTest : public PicnicFixture {};

TEST_F(PicnicStationTest, IconNamesChooseTheirPicture) {
  struct Case {
    const char* icon;
    Choice choice;
  } cases[] = {
      {"shuiguo_3_tianpin_kuang.png", Choice::Topping},  // "shuiguo_" before "shuiguo"
      {"shuiguo3_guopan_kuang.png", Choice::Platter},
      {"panzi2_guopan_kuang.png", Choice::Plate},
      {"shalajiang5_guopan_kuang.png", Choice::Dressing},
      {"naiyou11_tianpin_kuang.png", Choice::Cream},
      {"tangguo1_tianpin_kuang.png", Choice::Sweets},
  };
  for (const Case& c : cases) {
    const ChoiceRule* rule = choiceForIcon(c.icon);
    ASSERT_NE(rule, nullptr) << c.icon;
    EXPECT_EQ(rule->choice, c.choice) << c.icon;
    // The picture it becomes finds its way back to the same slot.
    char picture[64];
    std::snprintf(picture, sizeof picture, rule->picture, 4);
    EXPECT_EQ(choiceForPicture(picture), rule) << picture;
  }
  EXPECT_EQ(choiceForIcon("duihao_guanka5.png"), nullptr);
}

// Three steps a part: each tick brings the next list, the third finishes and judges the part.
TEST_F(PicnicStationTest, FruitPlatterIsMadeInThreeStepsAndJudged) {
  LevelFive* l = start();
  LevelFiveProbe(l).setOrder(3, 7, 1, 1, 1, 1);
  openPanel(true);
  EXPECT_TRUE(l->isMaking());
  EXPECT_EQ(l->getMakeStep(), 0);
  ASSERT_NE(l->getList(), nullptr);
  EXPECT_EQ(l->getList()->getItems().size(), 6u);
  choose(2);
  EXPECT_EQ(l->getChosen().plate, 3);
  EXPECT_EQ(static_cast<eng::Sprite*>(panel("shuiguo_zhizuokuang/panzi_shuiguo_zhizuo"))->getName(),
            "panzi_shuiguo_zhizuo");
  tick();
  EXPECT_EQ(l->getList()->getItems().size(), 12u);
  choose(6);
  EXPECT_EQ(l->getChosen().platter, 7);
  tick();
  tick();  // no dressing chosen: not judged anyway
  EXPECT_FALSE(l->isMaking());
  EXPECT_TRUE(l->isRight(Fruit));
  EXPECT_EQ(table("tuopan_panneiwupin/shuiguo_zhizuo")->getChildrenCount(), 1u);
  stepSeconds(0.6);
  EXPECT_TRUE(l->isPanelIdle());
  EXPECT_LT(l->getMakeNode()->getPositionX(), 0);

  // Ticking straight through the next platter keeps the earlier choices: right again.
  make(true, 0, 0, 0);
  EXPECT_TRUE(l->isRight(Fruit));
  // A different plate is wrong.
  make(true, 1, 0, 0);
  EXPECT_FALSE(l->isRight(Fruit));
  EXPECT_EQ(l->getOrderCount(), 0);
}

TEST_F(PicnicStationTest, DessertTakesTheToppingIconAsATopping) {
  LevelFive* l = start();
  LevelFiveProbe(l).setOrder(1, 2, 5, 4, 1, 1);
  make(false, 5, 2, 4);
  EXPECT_EQ(l->getChosen().cream, 5);
  EXPECT_EQ(l->getChosen().topping, 4);
  EXPECT_EQ(l->getChosen().platter, 0);
  EXPECT_TRUE(l->isRight(Dessert));
}

// A dessert plate then a fruit plate while the panel slides in: the second is refused, and the
// panel makes the dessert it opened for.
TEST_F(PicnicStationTest, SecondPlateDuringTheSlideIsRefused) {
  LevelFive* l = start();
  tap(at(table("tianpinpanzi/tianpinpanzi1")));
  stepSeconds(0.2);
  tap(at(table("shuiguopanzi/shuiguopanzi1")));
  stepSeconds(0.5);
  EXPECT_TRUE(l->isMaking());
  EXPECT_EQ(l->getMakeStep(), DessertFirstList);
  EXPECT_EQ(l->getList()->getItems().size(), 12u);
  EXPECT_TRUE(panel("tianpinshiwu_zhizuo")->isVisible());
}

// The tick counts only while the panel is making and standing still.
TEST_F(PicnicStationTest, TickOutsideMakingDoesNothing) {
  LevelFive* l = start();
  make(true, 1, 2, 1);
  // The panel is sliding out: a tap where the tick was skips nothing of the next part.
  tap(at(panel("duihao")));
  openPanel(false);
  EXPECT_EQ(l->getMakeStep(), DessertFirstList);
  tap(at(panel("duihao")));
  EXPECT_EQ(l->getMakeStep(), DessertFirstList + 1);
}

TEST_F(PicnicStationTest, AScrollOfTheListIsNoChoice) {
  LevelFive* l = start();
  openPanel(true);
  stepSeconds(0.6);
  eng::TableView* view = l->getList()->getTableView();
  eng::Vec2 from = at(view->cellAtIndex(1));
  touchDown(from);
  for (int i = 1; i <= 6; ++i) touchMove(from + eng::Vec2(-4.0f * i, 0));
  touchUp(from + eng::Vec2(-24, 0));
  stepSeconds(0.5);
  EXPECT_EQ(l->getChosen().plate, 0);
  // A tap that drifts 4 points is still a choice.
  from = at(view->cellAtIndex(2));
  touchDown(from);
  touchMove(from + eng::Vec2(4, 2));
  touchUp(from + eng::Vec2(4, 2));
  stepSeconds(0.5);
  EXPECT_NE(l->getChosen().plate, 0);
}

TEST_F(PicnicStationTest, JuicerFillsACupOfEachFlavourForTheTray) {
  LevelFive* l = start();
  LevelFiveProbe probe(l);
  probe.order(Juice, true);
  for (int flavour = 1; flavour <= 3; ++flavour) {
    SCOPED_TRACE(flavour);
    probe.setOrder(0, 0, 0, 0, 2, 0);
    juice(flavour);
    EXPECT_FALSE(l->isJuicerFree());
    juice(flavour % 3 + 1);  // the juicer is busy: a second lid does nothing
    stepSeconds(0.5);
    EXPECT_EQ(l->isRight(Juice), flavour == 2);
    stepSeconds(1.1);
    EXPECT_TRUE(l->isJuicerFree());
    eng::Node* slot = table("tuopan_panneiwupin/beizi");
    ASSERT_EQ(slot->getChildrenCount(), 1u);
    eng::Node* cup = slot->getChildren().front();
    eng::Node* inside = cup->getChildByName("yeti_beizi" + std::to_string(flavour));
    ASSERT_NE(inside, nullptr);
    EXPECT_TRUE(inside->isVisible());
    EXPECT_TRUE(table("beizi_")->getChildren().empty());
    stepSeconds(0.5);
  }
}

// The flying jar is not the tray's drop icon: lifting the tray meanwhile loses nothing, and the
// jar always comes back. A sauce is judged even when the order holds none.
TEST_F(PicnicStationTest, SauceFlightKeepsClearOfTheTrayAndTheJarComesBack) {
  LevelFive* l = start();
  LevelFiveProbe probe(l);
  probe.order(Sauce, false);
  probe.setOrder(0, 0, 0, 0, 0, 0);
  sauce(1);
  EXPECT_FALSE(l->isSauceFree());
  EXPECT_EQ(l->getDropIcon(), nullptr);
  eng::Vec2 trayAt = at(table("tuopan_panneiwupin/tuopan_guanka5"));
  touchDown(trayAt);
  touchMove(trayAt + eng::Vec2(20, 20));
  EXPECT_EQ(l->getDropIcon(), nullptr) << "the tray waits for the jar";
  touchUp(trayAt + eng::Vec2(20, 20));
  stepSeconds(0.5);
  EXPECT_FALSE(l->isRight(Sauce)) << "no sauce was ever ordered";
  EXPECT_EQ(static_cast<eng::Sprite*>(table("tuopan_panneiwupin/jiangliao"))->getTexture() != nullptr, true);
  stepSeconds(0.6);
  EXPECT_TRUE(l->isSauceFree());
  eng::Node* jar = table("jiangliaopanzi/jiangliao1_guanka5");
  EXPECT_TRUE(jar->isVisible());
  EXPECT_FLOAT_EQ(jar->getScale(), 1.0f);
  // Now the tray lifts.
  touchDown(trayAt);
  touchMove(trayAt + eng::Vec2(20, 20));
  EXPECT_NE(l->getDropIcon(), nullptr);
  touchUp(trayAt + eng::Vec2(20, 20));
  stepSeconds(0.4);
  EXPECT_EQ(l->getDropIcon(), nullptr);
  EXPECT_TRUE(table("tuopan_panneiwupin")->isVisible());
}

// From a serve until the next order shows, the stations judge nothing against the old order.
TEST_F(PicnicStationTest, StationsRestBetweenOrders) {
  LevelFive* l = start();
  serve();
  sauce(2);
  juice(1);
  tap(at(table("shuiguopanzi/shuiguopanzi1")));
  EXPECT_TRUE(l->isSauceFree());
  EXPECT_TRUE(l->isJuicerFree());
  EXPECT_FALSE(l->isMaking());
  EXPECT_FALSE(l->getMakeNode()->isVisible());
  stepSeconds(2.5);
  sauce(2);
  EXPECT_FALSE(l->isSauceFree());
}

}  // namespace
}  // namespace picnictest
