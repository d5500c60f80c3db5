// What actions do to their target along the way and at the end; ease curves.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/assets/Image.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "tests/engine/actions_frames.h"

namespace eng {
namespace {

using test::Frames;

// Checks the values actions write to a node during and after their run, and the shape of the ease
// curves behind some of them. Action tests set up a node, start the action inside one step and
// then count frames, with 60 to the second, before reading the node back. Curve tests call the
// ease functions directly, without a node. The animation tests share a fixture that makes sprite
// frames, and compare the frame shown with the one the elapsed time calls for.
TEST(ActionValues, HalfwayAndAtTheEnd) {
  struct Case {
    const char* name;
    // Runs before the action starts, because the action takes its starting values from the node.
    // Most cases begin away from the defaults so that a relative change cannot pass for an
    // absolute one.
    std::function<void(Node*)> prepare;
    std::function<ActionInterval*()> make;  // each lasts 1 s = 60 frames
    std::function<void(const Node*)> checkHalfway;
    std::function<void(const Node*)> checkEnd;
  };
  // Halfway values are the mean of start and end. ScaleBy takes 2 by a factor of 3 to 6, passing
  // 4, and 4 by a half to 2, passing 3. RotateTo goes from 350 to 10 by way of 360, so the end is
  // compared modulo a full turn, while RotateBy 720 from 15 must really reach 735. Opacity and
  // colour are whole numbers, hence the tolerance of 1 where a midpoint such as 127.5 has to be
  // rounded.
  const std::vector<Case> cases = {
      {"move to", [](Node* n) { n->setPosition(10, 20); },
       [] { return MoveTo::create(1, {30, 60}); },
       [](const Node* n) { EXPECT_NEAR(n->getPositionX(), 20, 1e-3); EXPECT_NEAR(n->getPositionY(), 40, 1e-3); },
       [](const Node* n) { EXPECT_EQ(n->getPosition(), Vec2(30, 60)); }},
      {"move by", [](Node* n) { n->setPosition(10, 20); },
       [] { return MoveBy::create(1, {-10, 40}); },
       [](const Node* n) { EXPECT_NEAR(n->getPositionX(), 5, 1e-3); EXPECT_NEAR(n->getPositionY(), 40, 1e-3); },
       [](const Node* n) { EXPECT_NEAR(n->getPositionX(), 0, 1e-4); EXPECT_NEAR(n->getPositionY(), 60, 1e-4); }},
      {"scale by multiplies", [](Node* n) { n->setScale(2, 4); },
       [] { return ScaleBy::create(1, 3, 0.5f); },
       [](const Node* n) { EXPECT_NEAR(n->getScaleX(), 4, 1e-4); EXPECT_NEAR(n->getScaleY(), 3, 1e-4); },
       [](const Node* n) { EXPECT_FLOAT_EQ(n->getScaleX(), 6); EXPECT_FLOAT_EQ(n->getScaleY(), 2); }},
      {"scale to", [](Node* n) { n->setScale(2); },
       [] { return ScaleTo::create(1, 1.1f); },
       [](const Node* n) { EXPECT_NEAR(n->getScaleX(), 1.55f, 1e-4); },
       [](const Node* n) { EXPECT_EQ(n->getScaleX(), 1.1f); EXPECT_EQ(n->getScaleY(), 1.1f); }},
      {"rotate to goes the short way", [](Node* n) { n->setRotation(350); },
       [] { return RotateTo::create(1, 10); },
       [](const Node* n) { EXPECT_NEAR(n->getRotation(), 360, 1e-3); },
       [](const Node* n) { EXPECT_NEAR(std::fmod(n->getRotation(), 360.0f), 10, 1e-3); }},
      {"rotate by keeps whole turns", [](Node* n) { n->setRotation(15); },
       [] { return RotateBy::create(1, 720); },
       [](const Node* n) { EXPECT_NEAR(n->getRotation(), 375, 1e-2); },
       [](const Node* n) { EXPECT_NEAR(n->getRotation(), 735, 1e-3); }},
      {"fade out", [](Node* n) { n->setOpacity(200); },
       [] { return FadeOut::create(1); },
       [](const Node* n) { EXPECT_NEAR(n->getOpacity(), 100, 1); },
       [](const Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
      {"fade in", [](Node* n) { n->setOpacity(0); },
       [] { return FadeIn::create(1); },
       [](const Node* n) { EXPECT_NEAR(n->getOpacity(), 128, 1); },
       [](const Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
      {"tint to", [](Node* n) { n->setColor({0, 100, 255}); },
       [] { return TintTo::create(1, 200, 100, 55); },
       [](const Node* n) {
         // Red rises from 0 to 200 and blue falls from 255 to 55, while green starts at its target
         // and must not stir.
         EXPECT_NEAR(n->getColor().r, 100, 1);
         EXPECT_EQ(n->getColor().g, 100);
         EXPECT_NEAR(n->getColor().b, 155, 1);
       },
       [](const Node* n) { EXPECT_EQ(n->getColor(), (Color3B{200, 100, 55})); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frames f;
    Node* node = f.runningNode();
    c.prepare(node);
    // The starting frame adds no time, so the 30 frames that follow are exactly half of the
    // second.
    f.step([&] { node->runAction(c.make()); });
    f.run(30);
    c.checkHalfway(node);
    f.run(30);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    c.checkEnd(node);
  }
}

TEST(ActionValues, ReversedMovesComeBack) {
  Frames f;
  Node* node = f.runningNode();
  node->setPosition(5, 5);
  auto* out = MoveBy::create(0.5f, {15, -3});
  // The reverse is made before the move has started, so it has no start position to work from,
  // only the offset: (15, -3) out and (-15, 3) back, 30 frames each.
  f.step([&] { node->runAction(Sequence::create(out, out->reverse())); });
  f.run(60);
  EXPECT_NEAR(node->getPositionX(), 5, 1e-4);
  EXPECT_NEAR(node->getPositionY(), 5, 1e-4);
}

TEST(EaseCurves, BackOutOvershootsThenSettles) {
  EXPECT_NEAR(ease::backOut(0), 0, 1e-6);
  EXPECT_NEAR(ease::backOut(1), 1, 1e-6);
  float peak = 0;
  // Only the inside of the curve is sampled, at hundredths from 0.01 to 0.99. The bounds on the
  // peak allow an overshoot of between 5 and 15 percent.
  for (int i = 1; i < 100; ++i) peak = std::max(peak, ease::backOut(i / 100.0f));
  EXPECT_GT(peak, 1.05f);
  EXPECT_LT(peak, 1.15f);
  // It rises quickly: past the half-way mark at a quarter of the time.
  EXPECT_GT(ease::backOut(0.25f), 0.5f);
}

TEST(EaseCurves, BackInPullsBackThenArrives) {
  EXPECT_NEAR(ease::backIn(0), 0, 1e-6);
  EXPECT_NEAR(ease::backIn(1), 1, 1e-6);
  float dip = 0;
  // The dip below 0 is bounded just as the back-out peak is above 1, since backIn(t) equals 1 -
  // backOut(1 - t). The last check takes one point of that relation, 0.3 against 0.7.
  for (int i = 1; i < 100; ++i) dip = std::min(dip, ease::backIn(i / 100.0f));
  EXPECT_LT(dip, -0.05f);
  EXPECT_GT(dip, -0.15f);
  // The mirror of back-out.
  EXPECT_NEAR(ease::backIn(0.3f), 1 - ease::backOut(0.7f), 1e-5);
}

TEST(EaseActions, BackInMoveStartsBackwardsAndEndsExactly) {
  Frames f;
  Node* node = f.runningNode();
  f.step([&] { node->runAction(EaseBackIn::create(MoveTo::create(1, {100, 0}))); });
  float least = 0;
  for (int i = 0; i < 59; ++i) {
    f.step();
    least = std::min(least, node->getPositionX());
  }
  // Over a move of 100 the curve's dip of at least 0.05 becomes more than 5 units to the left of
  // the start.
  EXPECT_LT(least, -5);
  f.step();
  // The comparison is exact, although the curve itself is only required to come within a millionth
  // of 1 at its end, so the last step may not leave a rounding error in the position.
  EXPECT_EQ(node->getPosition(), Vec2(100, 0));
}

TEST(EaseCurves, ElasticOutSpringsAroundOneWithItsPeriod) {
  for (float period : {0.2f, 0.3f, 0.8f}) {
    SCOPED_TRACE(period);
    // The two ends are compared exactly because the wave does not pass through them by itself for
    // every period.
    EXPECT_EQ(ease::elasticOut(0, period), 0);
    EXPECT_EQ(ease::elasticOut(1, period), 1);
    // Below 1 until a quarter period, above it for the next half period, then below again.
    EXPECT_LT(ease::elasticOut(period / 4 - 0.02f, period), 1);
    // For a period of 0.8 the three samples are at 0.18, 0.4 and 0.62. The outer two keep 0.02
    // away from the crossings at 0.2 and 0.6, where rounding could decide the side.
    EXPECT_GT(ease::elasticOut(period / 2, period), 1);
    EXPECT_LT(ease::elasticOut(period * 3 / 4 + 0.02f, period), 1);
    EXPECT_NEAR(ease::elasticOut(0.99f, period), 1, 0.01f);
  }
}

TEST(EaseActions, EasedMovesOvershootAndEndExactly) {
  struct Case {
    const char* name;
    std::function<ActionInterval*(ActionInterval*)> wrap;
  };
  const std::vector<Case> cases = {
      {"back out", [](ActionInterval* a) { return EaseBackOut::create(a); }},
      {"elastic out", [](ActionInterval* a) { return EaseElasticOut::create(a); }},
      {"elastic out 0.8", [](ActionInterval* a) { return EaseElasticOut::create(a, 0.8f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frames f;
    Node* node = f.runningNode();
    f.step([&] { node->runAction(c.wrap(MoveTo::create(1, {100, 0}))); });
    float furthest = 0;
    // Stops one frame short of the end, so the overshoot has to happen while the move is running.
    // The next step must then land on the target exactly and leave nothing running.
    for (int i = 0; i < 59; ++i) {
      f.step();
      furthest = std::max(furthest, node->getPositionX());
    }
    EXPECT_GT(furthest, 100.5f);
    f.step();
    EXPECT_EQ(node->getPosition(), Vec2(100, 0));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  }
}

TEST(EaseActions, OvershootingFadesStayInRange) {
  Frames f;
  Node* node = f.runningNode();
  node->setOpacity(0);
  // Entry i is the opacity after i + 1 frames. Checks begin at entry 30, once the early climb from
  // 0 is over; a peak of 1.1 x 255, about 280, would wrap to 24 and fall far below the limit of
  // 200.
  std::vector<int> seen;
  f.step([&] { node->runAction(EaseBackOut::create(FadeIn::create(1))); });
  for (int i = 0; i < 60; ++i) {
    f.step();
    seen.push_back(node->getOpacity());
  }
  // Without clamping, 1.1 x 255 would wrap round to a small value.
  for (std::size_t i = 30; i < seen.size(); ++i) EXPECT_GT(seen[i], 200) << "frame " << i;
  EXPECT_EQ(seen.back(), 255);
}

class AnimateTest : public ::testing::Test {
 protected:
  // The frame covers the whole 4 x 4 picture, and its pixels do not matter, only which frame is
  // shown. The fixture keeps no hold on it, so tests that compare against it later put it in a
  // RefPtr.
  SpriteFrame* frameOf(const char* name) {
    auto image = std::make_shared<Image>(4, 4, Color4B{1, 2, 3, 255});
    return SpriteFrame::create(Texture::create(name, image), Rect(0, 0, 4, 4));
  }
  // Made anew for each test but shared by the cases within one, so the frame number runs on from
  // case to case and a start has to be read, not assumed.
  Frames f;
};

TEST_F(AnimateTest, FramesChangeAfterEachDelayAndTheOriginalComesBack) {
  struct Case {
    float delay;
    unsigned frames;
    unsigned loops;
    bool restore;
  };
  const std::vector<Case> cases = {
      {0.08f, 3, 1, true},   // a blink
      {0.2f, 2, 2, true},    // a hint that flashes twice
      {0.1f, 4, 1, false},   // stays on its last frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.delay << " s x " << c.frames << " x " << c.loops);
    RefPtr<Sprite> sprite = Sprite::create();
    f.runningNode()->addChild(sprite.get());
    RefPtr<SpriteFrame> original = frameOf("original.png");
    sprite->setSpriteFrame(original.get());
    std::vector<RefPtr<SpriteFrame>> frames;
    std::vector<SpriteFrame*> raw;
    for (unsigned i = 0; i < c.frames; ++i) {
      // The RefPtr keeps the frame for the comparisons below, and the plain pointer beside it
      // stays valid when the vector grows, since it points at the frame and not at the vector's
      // element.
      frames.emplace_back(frameOf("frame.png"));
      raw.push_back(frames.back().get());
    }
    Animation* animation = Animation::create(raw, c.delay, c.loops);
    animation->setRestoreOriginalFrame(c.restore);
    f.step([&] { sprite->runAction(Animate::create(animation)); });
    const int start = f.frame();
    const unsigned total = c.frames * c.loops;
    // Three frames of 0.08 s last 14.4 sixtieths, so the blink ends after 15; 2 x 2 x 0.2 s ends
    // after 48.
    const int end = start + int(std::ceil(total * c.delay * 60 - 1e-3));
    while (f.frame() < end) {
      // With 0.08 s a turn is 4.8 frames, so the picture changes at k = 5 and k = 10. The flashing
      // hint reaches index 3 at k = 36, which the remainder turns into its second picture. The
      // small addition keeps a quotient just under a whole number from showing the picture before.
      const int k = f.frame() - start;
      // The frame shown is the one whose turn began by this frame's time.
      const unsigned index = unsigned(std::floor(k / (c.delay * 60) + 1e-4));
      ASSERT_TRUE(sprite->isFrameDisplayed(frames[index % c.frames].get())) << "frame " << k;
      ASSERT_EQ(sprite->getNumberOfRunningActions(), 1u);
      f.step();
    }
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(sprite->isFrameDisplayed(c.restore ? original.get() : frames.back().get()));
  }
}

TEST_F(AnimateTest, RestoredFrameIsBackBeforeTheCallThatFollows) {
  RefPtr<Sprite> sprite = Sprite::create();
  f.runningNode()->addChild(sprite.get());
  RefPtr<SpriteFrame> original = frameOf("eyes_open.png");
  sprite->setSpriteFrame(original.get());
  Animation* blink = Animation::create({frameOf("shut1.png"), frameOf("shut2.png")}, 0.08f, 1);
  blink->setRestoreOriginalFrame(true);
  // Stays false if the call never runs, so the test also fails then. The blink takes 0.16 s, 10
  // frames, well within the 20 that are run.
  bool restoredAtCall = false;
  f.step([&] {
    sprite->runAction(Sequence::create(Animate::create(blink), CallFunc::create([&] {
      restoredAtCall = sprite->isFrameDisplayed(original.get());
    })));
  });
  f.run(20);
  EXPECT_TRUE(restoredAtCall);
}

TEST_F(AnimateTest, AnimationOnAPlainNodeOnlyTakesItsTime) {
  Node* node = f.runningNode();
  // The null is left out, so one picture three times at 0.1 s lasts 18 frames; counting it would
  // have made 36. Seventeen frames must leave the action running and the next must end it.
  Animation* animation = Animation::create({frameOf("a.png"), nullptr}, 0.1f, 3);
  ASSERT_EQ(animation->getFrames().size(), 1u);
  f.step([&] { node->runAction(Animate::create(animation)); });
  f.run(17);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  f.step();
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(Animate::create(nullptr), nullptr);
}

}  // namespace
}  // namespace eng
