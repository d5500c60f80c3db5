// Random fingers inside the studio: taps, drags, pulls, cancels and second fingers, with the
// back key only at the end. The studio must stay whole: no floating pattern, nothing held.
#include "engine/base/Random.h"
#include "engine/input/KeyCode.h"
#include "game/app/MenuLayer.h"
#include "tests/game/dressup/dressup_fixture.h"

namespace {

using dressuptest::DressUpFixture;

class DressUpRandomTouchTest : public DressUpFixture {
 protected:
  // Anywhere but the menu's corners, which lead away from the studio.
  eng::Vec2 randomPoint(eng::Random& r) const {
    for (;;) {
      const eng::Vec2 p(float(r.randomInt(0, 767)), float(r.randomInt(0, 1023)));
      if (p.y < 900) return p;
    }
  }
};

TEST_F(DressUpRandomTouchTest, RandomFingersLeaveNoFloatingPatternAndNothingHeld) {
  openStudio();
  eng::Random r(20261224);
  for (int event = 0; event < 400; ++event) {
    const eng::Vec2 a = randomPoint(r);
    const eng::Vec2 b = randomPoint(r);
    switch (r.randomInt(0, 5)) {
      case 0:
        tap(a);
        break;
      case 1:  // a pull out of the list or a drag anywhere
        touchDown(a);
        touchMove(a + eng::Vec2(-30, 0));
        touchMove(a + eng::Vec2(-80, 5));
        touchMove(b);
        touchUp(b);
        break;
      case 2:
        touchDown(a);
        touchMove(a + eng::Vec2(-80, 0));
        touchCancel(b);
        break;
      case 3:  // a second finger while the first is down
        touchDown(a);
        touchDown(b, 1);
        touchMove(b + eng::Vec2(-60, 0), 1);
        touchUp(b, 1);
        touchUp(a);
        break;
      case 4:
        touchDown(a);
        touchMove(a + eng::Vec2(3, -120));
        touchUp(a + eng::Vec2(3, -120));
        break;
      default:
        stepSeconds(0.1 * r.randomInt(0, 6));
        break;
    }
    if (MenuLayer::isUnfolded()) tap({300, 700});
    ASSERT_NE(level(), nullptr) << "left the studio at event " << event;
    step();
    // With no finger down, no pattern floats and no icon is held.
    EXPECT_EQ(level()->getDropIcon(), nullptr) << event;
    EXPECT_EQ(GameOther::listTouchingNode.get(), nullptr) << event;
  }
  pressKey(eng::KeyCode::Back);
  stepSeconds(1.5);
  EXPECT_EQ(level(), nullptr);
}

}  // namespace
