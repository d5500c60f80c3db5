// Fingers anywhere at any moment: while the drawer slides in, while pieces fly back, during the
// closing wait. Nothing crashes, nothing is given twice and no icon is left behind.
#include <random>

#include "tests/game/FuKuan_fixture.h"

namespace {

using fukuantest::FuKuanFixture;

class FuKuanRandomTouchTest : public FuKuanFixture {
 protected:
  // Money given and money still in the wallet always add up to what the wallet was filled with.
  void expectMoneyKept(const char* when) const {
    SCOPED_TRACE(when);
    int still = 0;
    for (int value : FuKuan::Values) still += value * level()->getStillToGive(value);
    EXPECT_EQ(level()->getMoneyGiven() + still, level()->getWalletTotal());
    EXPECT_LE(dropIcons(), 1);
  }

  // One random gesture: a tap, a drag between two points (a piece, a slot or anywhere), a hold,
  // or a drag cut short by a cancel; each followed by a random wait in frames.
  void randomGesture(std::mt19937& rng) {
    // Below the menu's corner buttons: they lead away from the till.
    std::uniform_real_distribution<float> x(0, 768), y(0, 1024 - 200);
    std::uniform_int_distribution<int> kind(0, 4), frames(0, 24), moves(1, 6);
    auto anyPoint = [&] { return eng::Vec2(x(rng), y(rng)); };
    auto aimedPoint = [&]() -> eng::Vec2 {
      std::vector<eng::Node*> filled = filledPlaces();
      if (filled.empty() || kind(rng) < 2) return anyPoint();
      eng::Node* p = filled[std::uniform_int_distribution<size_t>(0, filled.size() - 1)(rng)];
      return centreOf(piece(p));
    };
    auto aimedSlot = [&]() -> eng::Vec2 {
      const int value = FuKuan::Values[std::uniform_int_distribution<size_t>(0, 5)(rng)];
      return kind(rng) < 2 ? anyPoint() : centreOf(slot(value)) + eng::Vec2(62 * (kind(rng) % 2), 0);
    };
    const eng::Vec2 from = aimedPoint();
    switch (kind(rng)) {
      case 0:
        tap(from);
        break;
      case 1:
      case 2: {
        const eng::Vec2 to = aimedSlot();
        touchDown(from);
        const int n = moves(rng);
        for (int i = 1; i <= n; ++i) touchMove(from + (to - from) * (float(i) / n));
        touchUp(to);
        break;
      }
      case 3:
        touchDown(from);
        step(frames(rng));
        touchUp(from);
        break;
      default:
        touchDown(from);
        touchMove(aimedSlot());
        touchCancel(from);
        break;
    }
    step(frames(rng));
  }
};

TEST_F(FuKuanRandomTouchTest, RandomFingersNeverGiveTwiceNorLeaveAnIconBehind) {
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    ASSERT_NE(openTill(seed % 2 ? 98 : 124), nullptr);
    // From the first frame, while the drawer still slides in.
    for (int i = 0; i < 60 && level() && !level()->isClosing(); ++i) {
      randomGesture(rng);
      expectMoneyKept("paying");
    }
    ASSERT_NE(level(), nullptr);
    // Whatever was left flies home, and the rest can still be paid.
    stepSeconds(0.3 + Frame);
    EXPECT_EQ(dropIcons(), 0);
    giveAll();
    EXPECT_TRUE(level()->isClosing());
    EXPECT_EQ(level()->getMoneyGiven(), level()->getWalletTotal());
    // Fingers during the closing wait and the fade, up to the map.
    for (int i = 0; i < 12 && level(); ++i) {
      randomGesture(rng);
      if (level()) expectMoneyKept("closing");
    }
    stepSeconds(FuKuan::LeaveSeconds + FuKuan::FadeSeconds + Frame);
    EXPECT_EQ(level(), nullptr);
    EXPECT_EQ(GameScene::_houseIndex, House::Map);
  }
}

}  // namespace
