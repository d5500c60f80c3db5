// Fingers anywhere at any moment on the bus: during a snap, a meal, the scrolling title, with a
// second finger and cancelled drags. Nothing crashes, no belt is lost, no drag copy stays behind
// and the sound is never left switched off.
#include <random>
#include <vector>

#include "tests/game/bus/LevelTwo_fixture.h"

namespace bustest {
namespace {

class BusRandomTouchTest : public BusFixture {
 protected:
  std::vector<eng::Node*> aims() const {
    std::vector<eng::Node*> nodes;
    for (int girl : {1, 2}) {
      nodes.push_back(holder(girl, "kou_anquandaiTouMing"));
      nodes.push_back(slot(girl));
      nodes.push_back(plate(girl));
      nodes.push_back(cup(girl));
    }
    for (eng::Node* n : {snackButton(), drinkButton(), bowTieButton(), musicButton(), snack(2), snack(5), drink(1),
                         drink(4), playerButton("zanting_mp3"), playerButton("bofang_mp3"), playerButton("shang_mp3"),
                         playerButton("xia_mp3"), box({"duihao"}), box({"button_lingjie", "lingjie3"})}) {
      nodes.push_back(n);
    }
    return nodes;
  }

  void randomGesture(std::mt19937& rng) {
    // Below the menu's corner buttons: they lead away from the bus.
    std::uniform_real_distribution<float> x(0, 768), y(0, 1024 - 200);
    std::uniform_int_distribution<int> kind(0, 7), frames(0, 20), moves(1, 8), coin(0, 2);
    const std::vector<eng::Node*> targets = aims();
    auto point = [&]() -> eng::Vec2 {
      if (coin(rng) == 0) return eng::Vec2(x(rng), y(rng));
      eng::Node* n = targets[std::uniform_int_distribution<size_t>(0, targets.size() - 1)(rng)];
      return centreOf(n);
    };
    const eng::Vec2 from = point();
    const eng::Vec2 to = point();
    const int n = moves(rng);
    switch (kind(rng)) {
      case 0:
        tap(from);
        break;
      case 1:
      case 2:
        touchDown(from);
        step(frames(rng) / 4);
        for (int i = 1; i <= n; ++i) touchMove(from + (to - from) * (float(i) / n));
        touchUp(to);
        break;
      case 3:
        // A second finger comes down while the first drags.
        touchDown(from);
        touchMove(from + eng::Vec2(-20, 25));
        tap(to, 1);
        touchMove(to);
        touchUp(to);
        break;
      case 4:
        touchDown(from);
        for (int i = 1; i <= n; ++i) touchMove(from + (to - from) * (float(i) / n));
        touchCancel(to);
        break;
      case 5: {
        // A snack or a drink carried to a girl, whichever panel is open.
        const int girl = 1 + coin(rng) % 2;
        const bool isSnack = coin(rng) == 0;
        eng::Node* panel = isSnack ? bar({"button1_guanka2", "liuzhongtiandian_button1"})
                                   : bar({"button2_guanka2", "liuzhongyinliao"});
        if (!panel->isVisible() || panel->getScale() < 1) press(isSnack ? snackButton() : drinkButton());
        if (isSnack) {
          carry(snack(1 + n % 6), fingerForSnack(girl, snack(1 + n % 6)), true);
        } else {
          carry(drink(1 + n % 6), centreOf(cup(girl)), true);
        }
        break;
      }
      default:
        touchDown(from);
        step(frames(rng));
        touchUp(from);
        break;
    }
    step(frames(rng));
  }

  void expectSafe() const {
    EXPECT_LE(dragCopies(), 1);
    EXPECT_FALSE(GameSoundManager::getInstance()->getIsPauseSound());
    for (int girl : {1, 2}) {
      if (!level()->isBeltOpen(girl) && !level()->isFastening()) {
        EXPECT_TRUE(holder(girl, "kou_anquandai")->isVisible()) << girl;
      }
    }
  }
};

TEST_F(BusRandomTouchTest, RandomFingersLoseNoBeltLeaveNoCopyAndNeverSilenceTheGame) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    open();
    for (int i = 0; i < 300 && level() && !level()->isLeaving(); ++i) {
      // Some fingers find the belts by chance; later on they are done, so the bar gets played.
      if (i == 40 && level()->isBeltOpen(1)) fasten(1);
      if (i == 45 && level()->isBeltOpen(2)) fasten(2);
      randomGesture(rng);
      expectSafe();
      if (HasFailure()) return;
    }
    ASSERT_NE(level(), nullptr);
    EXPECT_GT(effectCount("eat.mp3") + effectCount("drink.mp3"), 0);
    // Every finger is up: whatever flew home has landed and nothing is left lifted.
    stepSeconds(0.4);
    EXPECT_EQ(dragCopies(), 0);
    EXPECT_EQ(level()->getDropTargetNode(), nullptr);
    EXPECT_EQ(level()->getClickTargetNode(), nullptr);
  }
}

}  // namespace
}  // namespace bustest
