#include "tests/game/LevelOne_fixture.h"

namespace {

constexpr eng::Color3B Ticked{166, 166, 166};

class LevelOneTouches : public leveltest::LevelOneFixture {
 protected:
  // Ticked entries on the list sheet now showing.
  int tickedEntries() const {
    int n = 0;
    for (int i = 0; i < LevelOne::ListLength; ++i) {
      eng::Sprite* s = level()->getListSprite(i);
      n += s && s->getColor() == Ticked;
    }
    return n;
  }
  // Random fingers: taps, drags towards the cart, cancels, at random moments.
  void scramble(eng::Random& fingers, int events) {
    const eng::Vec2 cart = level() ? cartPoint() : eng::Vec2(560, 200);
    for (int i = 0; i < events && level(); ++i) {
      // Below the menu's corner buttons: its back button would leave the level for the map.
      eng::Vec2 p(fingers.randomFloat(0, _winSize.width),
                  fingers.randomFloat(0, _winSize.height - 200));
      switch (fingers.randomInt(0, 3)) {
        case 0: tap(p); break;
        case 1:
          touchDown(p);
          touchMove(p + eng::Vec2(3, 3));
          touchMove(cart);
          touchUp(cart);
          break;
        case 2:
          touchDown(p);
          step(fingers.randomInt(0, 12));
          touchMove(p + eng::Vec2(-6, 5));
          touchCancel(p);
          break;
        default: step(fingers.randomInt(1, 30)); break;
      }
      if (!level()) return;
      ASSERT_LE(dropIcons(), 1);
      ASSERT_LE(level()->getItemsBought(), LevelOne::ListLength);
    }
  }
};

TEST_F(LevelOneTouches, RandomFingersAtEveryStageNeverCountTwiceNorLeaveAnIcon) {
  struct Stage {
    const char* what;
    double wait;  // seconds from opening the level before the fingers start
  };
  const Stage stages[] = {{"intro pan", 0.1}, {"illustration dropping", 2.0},
                          {"illustration shown", 5.0}};
  for (const Stage& s : stages) {
    SCOPED_TRACE(s.what);
    GameData::getInstance()->reset();
    eng::Random fingers(11);
    open();
    stepSeconds(s.wait);
    scramble(fingers, 40);
    stepSeconds(0.4);
    EXPECT_EQ(dropIcons(), 0);
  }
}

TEST_F(LevelOneTouches, FingersWhileShoppersLeaveAndTheLevelClosesLeaveNoTrace) {
  LevelOne* one = startShopping();
  eng::Random fingers(5);
  for (int shopper = 0; shopper < 4; ++shopper) {
    SCOPED_TRACE(shopper);
    std::vector<int> ids = listIds();
    ASSERT_EQ(ids.size(), 4u);
    for (int k = 0; k < 4; ++k) {
      carryToCart(ids[k]);
      // The fingers may finish the list themselves; the shopper then leaves early.
      if (k == 1) scramble(fingers, 10);
      if (one->isActive()) {
        EXPECT_EQ(one->getItemsBought(), tickedEntries());
      }
    }
    EXPECT_FALSE(one->isActive());
    scramble(fingers, 4);
    stepSeconds(1.3);
    EXPECT_EQ(dropIcons(), 0);
  }
  GameData* data = GameData::getInstance();
  for (const auto* goods : {&data->_teacherGoods, &data->_boyGoods, &data->_girl1Goods, &data->_girl2Goods}) {
    EXPECT_EQ(goods->size(), 4u);
  }
  scramble(fingers, 20);
  stepSeconds(4.0);
  EXPECT_EQ(_housesBuilt.back(), 2);
}

}  // namespace
