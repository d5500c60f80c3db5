/*
 * Checks skeleton playback with a small hand-written skeleton whose animation lengths are known,
 * and then with the skeletons the game ships. The fixture registers the skeleton, its atlas and
 * plain white pictures. Tests set or queue animations, step the skeleton by fixed frames, and
 * compare the completion callbacks, bounding boxes or drawn quads with values worked out from the
 * data. Completions are compared by exact frame number, so a change in how leftover time or delays
 * are handled shows up as a failure.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/effects/Skeleton.h"
#include "tests/engine/effects_fixture.h"

namespace {

using effectstest::Frame;
using effectstest::framesFor;

// One moving bone with a box, a fixed backdrop drawn first, and animations of known lengths.
constexpr const char* TestSkeleton = R"({
  "bones": [{"name": "root"}, {"name": "mover", "parent": "root", "x": 10}],
  "slots": [{"name": "under", "bone": "root", "attachment": "under"},
            {"name": "box", "bone": "mover", "attachment": "box"}],
  "skins": {"default": {
    "under": {"under": {"name": "r_under", "x": 0, "y": 0, "width": 4, "height": 4}},
    "box": {"box": {"name": "r_box", "x": 0, "y": 0, "width": 20, "height": 10},
            "wide": {"name": "r_wide", "x": 0, "y": 0, "width": 40, "height": 10}}}},
  "animations": {
    "slide": {"bones": {"mover": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 100, "y": 0}]}}},
    "short": {"bones": {"mover": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 90}]}}},
    "swap": {"duration": 0.75, "slots": {"box": {"attachment": [
      {"time": 0, "name": "box"}, {"time": 0.25, "name": "wide"}, {"time": 0.5, "name": null}]}}}
  }
})";

// Maps the region names used by the skeleton's attachments to picture files. Drawn quads report
// the picture name, so the drawing test compares against the right-hand side.
constexpr const char* TestAtlas =
    "# test pictures\n"
    "r_under = effects_test_under.png\n"
    "r_box = effects_test_box.png\n"
    "r_wide = effects_test_wide.png\n";

class SkeletonTest : public effectstest::EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    addFile("test_skeleton.json", TestSkeleton);
    addFile("test_skeleton.atlas", TestAtlas);
    // Placed straight into the texture cache, so no picture files are needed. The pixels being 2 x
    // 2 does not matter, as quads take their size from the skeleton data; white makes vertex
    // colours easy to predict.
    for (const char* pic : {"effects_test_under.png", "effects_test_box.png", "effects_test_wide.png"})
      eng::TextureCache::getInstance().addImage(pic, eng::Image(2, 2, {255, 255, 255, 255}));
  }

  eng::RefPtr<eng::Skeleton> make(float scale = 1.0f) {
    return eng::Skeleton::createWithFile("test_skeleton.json", "test_skeleton.atlas", scale);
  }

  // Steps `frames` frames, recording (frame, animation, loop count) of each completion.
  struct Completion {
    // Counted from the start of the recording, with the first update as frame 1.
    int frame;
    std::string animation;
    int loopCount;
    // Lets a whole recording be compared with the expected list in one check, including its order
    // and its length.
    bool operator==(const Completion&) const = default;
  };
  // Replaces the skeleton's completion listener for the length of the call and leaves none behind.
  static std::vector<Completion> run(eng::Skeleton* s, int frames) {
    std::vector<Completion> seen;
    int frame = 0;
    // The listener reads the frame counter by reference, so each completion is stamped with the
    // update that is running when it fires.
    s->setAnimationCompleteListener(
        [&](const std::string& name, int loops) { seen.push_back({frame, name, loops}); });
    for (frame = 1; frame <= frames; ++frame) s->update(Frame);
    // The listener refers to local variables, and the skeleton outlives this call, so it must be
    // taken off before returning.
    s->setAnimationCompleteListener(nullptr);
    return seen;
  }
};

struct QueueCase {
  const char* label;
  // Each entry holds the animation name, then whether it loops and its delay in seconds. The delay
  // is passed on only for entries that are added, not for one that is set.
  std::vector<std::pair<std::string, std::pair<bool, float>>> queue;  // first entry is set
  // When false, even the first entry goes through addAnimation, which tests queueing on an idle
  // track.
  bool firstIsSet;
  int frames;
  std::vector<std::pair<const char*, double>> expected;  // animation and completion time
  // Runs parallel to the expected completions and must have the same length. The count begins
  // again at 1 for each animation.
  std::vector<int> expectedLoops;
};

// Completion times are sums along the queue. A delay of 0.5 after "short" gives 0.5 + 0.5 + 1.0 =
// 2.0 for "slide", and three in a row give 0.5, then 0.5 + 0.75 = 1.25, then 2.25. A looping
// animation with something queued behind it gives way at the end of its current loop.
TEST_F(SkeletonTest, CompletionsFollowTheQueueInFrames) {
  const QueueCase cases[] = {
      {"non-looping completes once", {{"slide", {false, 0}}}, true, 200, {{"slide", 1.0}}, {1}},
      {"looping completes every loop",
       {{"short", {true, 0}}}, true, framesFor(1.5), {{"short", 0.5}, {"short", 1.0}, {"short", 1.5}}, {1, 2, 3}},
      {"queued follows the end", {{"short", {false, 0}}, {"slide", {false, 0}}}, true, 200,
       {{"short", 0.5}, {"slide", 1.5}}, {1, 1}},
      {"queued waits its delay after the end", {{"short", {false, 0}}, {"slide", {false, 0.5f}}}, true, 200,
       {{"short", 0.5}, {"slide", 2.0}}, {1, 1}},
      {"queued on an idle track starts after its delay", {{"slide", {false, 0.25f}}}, false, 200,
       {{"slide", 1.25}}, {1}},
      {"queued behind a loop starts at the end of that loop",
       {{"short", {true, 0}}, {"slide", {true, 0}}}, true, framesFor(2.5),
       {{"short", 0.5}, {"slide", 1.5}, {"slide", 2.5}}, {1, 1, 2}},
      {"three in a row", {{"short", {false, 0}}, {"swap", {false, 0}}, {"slide", {false, 0}}}, false, 300,
       {{"short", 0.5}, {"swap", 1.25}, {"slide", 2.25}}, {1, 1, 1}},
  };
  for (const QueueCase& c : cases) {
    SCOPED_TRACE(c.label);
    eng::RefPtr<eng::Skeleton> s = make();
    for (std::size_t i = 0; i < c.queue.size(); ++i) {
      const auto& [name, opts] = c.queue[i];
      if (i == 0 && c.firstIsSet)
        ASSERT_TRUE(s->setAnimation(0, name, opts.first));
      else
        ASSERT_TRUE(s->addAnimation(0, name, opts.first, opts.second));
    }
    std::vector<Completion> expected;
    // Turns seconds into frames from the total time, not animation by animation, so rounding does
    // not add up along the queue.
    for (std::size_t i = 0; i < c.expected.size(); ++i)
      expected.push_back({framesFor(c.expected[i].second), c.expected[i].first, c.expectedLoops[i]});
    // The non-looping cases run well past their last completion, so an unexpected second one would
    // also make the lists differ.
    EXPECT_EQ(run(s.get(), c.frames), expected);
  }
}

TEST_F(SkeletonTest, TrackListenerGetsTrackAndLoopCount) {
  eng::RefPtr<eng::Skeleton> s = make();
  s->setAnimation(0, "short", true);
  std::vector<std::pair<int, int>> seen;
  // This listener receives the track number, whereas the one used by the recording helper receives
  // the animation name.
  s->setCompleteListener([&](int track, int loops) { seen.emplace_back(track, loops); });
  for (int f = 0; f < framesFor(1.0); ++f) s->update(Frame);
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 1}, {0, 2}}));
}

TEST_F(SkeletonTest, OpeningCompletesAtTheEndOfKaichangThenIdleLoops) {
  eng::RefPtr<eng::Skeleton> s =
      eng::Skeleton::createWithFile("qiuyou_kaichnag.json", "qiuyou_kaichnag.atlas", 1.0f);
  const auto* kaichang = s->findAnimation("kaichang");
  const auto* daiji = s->findAnimation("daiji");
  // Both results are dereferenced below, so a missing animation has to stop the test here.
  ASSERT_TRUE(kaichang && daiji);
  ASSERT_TRUE(s->addAnimation(0, "kaichang", false, 0));
  ASSERT_TRUE(s->addAnimation(0, "daiji", true, 0));
  // Lengths come from the loaded file, so the test still holds if the animations are retimed.
  const double k = kaichang->duration, d = daiji->duration;
  // Each frame is worked out from the summed lengths. If an animation ends between two frames, the
  // unused part of that frame must therefore count towards the next one.
  std::vector<Completion> expected = {{framesFor(k), "kaichang", 1},
                                      {framesFor(k + d), "daiji", 1},
                                      {framesFor(k + 2 * d), "daiji", 2},
                                      {framesFor(k + 3 * d), "daiji", 3}};
  EXPECT_EQ(run(s.get(), framesFor(k + 3 * d) + 1), expected);
  EXPECT_EQ(s->getCurrentAnimationName(), "daiji");
}

TEST_F(SkeletonTest, ListenerMayReplaceTheAnimation) {
  eng::RefPtr<eng::Skeleton> s = make();
  s->setAnimation(0, "short", false);
  // Calls back into the skeleton from inside its own update, so playback has to cope with its
  // current animation being replaced while it reports a completion.
  s->setAnimationCompleteListener([&](const std::string& name, int) {
    if (name == "short") s->setAnimation(0, "slide", false);
  });
  for (int f = 0; f < framesFor(0.5); ++f) s->update(Frame);
  EXPECT_EQ(s->getCurrentAnimationName(), "slide");
  // Recording starts after the frame in which "slide" was set, and a full second is still
  // expected, so the replacement must begin at time zero.
  std::vector<Completion> seen = run(s.get(), 100);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], (Completion{framesFor(1.0), "slide", 1}));
}

TEST_F(SkeletonTest, UnknownAnimationLogsOnceAndKeepsTheCurrentOne) {
  eng::RefPtr<eng::Skeleton> s = make();
  s->setAnimation(0, "slide", false);
  for (int f = 0; f < 10; ++f) s->update(Frame);
  EXPECT_FALSE(s->setAnimation(0, "flying", true));
  EXPECT_FALSE(s->addAnimation(0, "flying", true, 0));
  // Each of the two refused calls writes one line.
  EXPECT_EQ(logLinesWith("flying"), 2);
  EXPECT_EQ(s->getCurrentAnimationName(), "slide");
  std::vector<Completion> seen = run(s.get(), 100);
  ASSERT_EQ(seen.size(), 1u);
  // The refused calls must neither restart nor stop "slide": 10 frames had already been played, so
  // only the rest of its second remains.
  EXPECT_EQ(seen[0], (Completion{framesFor(1.0) - 10, "slide", 1}));
  EXPECT_EQ(s->findAnimation("flying"), nullptr);
}

TEST_F(SkeletonTest, OnlyTrackZeroPlays) {
  eng::RefPtr<eng::Skeleton> s = make();
  EXPECT_FALSE(s->setAnimation(1, "slide", false));
  EXPECT_EQ(logLinesWith("track 1"), 1);
  // Nothing was set on track 0 either, so the refused call must leave the current name empty.
  EXPECT_EQ(s->getCurrentAnimationName(), "");
}

TEST_F(SkeletonTest, BoundingBoxScalesWithSkeletonAndNode) {
  eng::RefPtr<eng::Skeleton> unit = make(1.0f);
  const eng::Rect base = unit->getLocalBoundingBox();
  // With an empty base box, the scaled comparisons below could pass on zeros alone.
  ASSERT_GT(base.size.width, 0);
  for (float scale : {0.5f, 2.0f, 3.0f}) {
    SCOPED_TRACE(scale);
    eng::RefPtr<eng::Skeleton> s = make(scale);
    // The local box includes the load scale but not the node's own scale or position. At scale 1
    // it spans -2 to 20 in x, from the backdrop's left edge to the box's right edge, and -5 to 5
    // in y.
    const eng::Rect local = s->getLocalBoundingBox();
    EXPECT_FLOAT_EQ(local.origin.x, base.origin.x * scale);
    EXPECT_FLOAT_EQ(local.origin.y, base.origin.y * scale);
    EXPECT_FLOAT_EQ(local.size.width, base.size.width * scale);
    EXPECT_FLOAT_EQ(local.size.height, base.size.height * scale);

    s->setScale(2.0f, 0.5f);
    s->setPosition(100, 50);
    // Adds the node's transform to the local box. At load scale 0.5 the local left edge is -1 and
    // the width 11, so x becomes 100 - 1 x 2 = 98 and the width 22.
    const eng::Rect box = s->getBoundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, 100 + local.origin.x * 2);
    EXPECT_FLOAT_EQ(box.origin.y, 50 + local.origin.y * 0.5f);
    EXPECT_FLOAT_EQ(box.size.width, local.size.width * 2);
    EXPECT_FLOAT_EQ(box.size.height, local.size.height * 0.5f);
  }
}

TEST_F(SkeletonTest, BoundingBoxFollowsThePose) {
  eng::RefPtr<eng::Skeleton> s = make();
  const eng::Rect setup = s->getLocalBoundingBox();
  s->setAnimation(0, "slide", false);
  for (int f = 0; f < framesFor(0.5); ++f) s->update(Frame);
  // The box spans the backdrop (fixed) and the box (halfway through a 100-point slide).
  const eng::Rect half = s->getLocalBoundingBox();
  EXPECT_NEAR(half.getMaxX(), setup.getMaxX() + 50, 1e-3);
  EXPECT_FLOAT_EQ(half.getMinX(), setup.getMinX());
  // Runs past the end of the one-second slide; a finished animation that does not loop must hold
  // its last pose.
  for (int f = 0; f < 100; ++f) s->update(Frame);
  EXPECT_NEAR(s->getLocalBoundingBox().getMaxX(), setup.getMaxX() + 100, 1e-3);
}

TEST_F(SkeletonTest, ZeroStepShowsTheFirstPoseWithoutAdvancing) {
  eng::RefPtr<eng::Skeleton> s = make();
  s->setAnimation(0, "short", false);
  int completions = 0;
  s->setCompleteListener([&](int, int) { ++completions; });
  // Five updates of zero length must not use up any of the half second, which the exact frame
  // count below then confirms.
  for (int i = 0; i < 5; ++i) s->update(0);
  EXPECT_EQ(completions, 0);
  for (int f = 0; f < framesFor(0.5); ++f) s->update(Frame);
  EXPECT_EQ(completions, 1);
}

TEST_F(SkeletonTest, DrawsAttachmentsInSlotOrderAndFollowsAttachmentKeys) {
  eng::RefPtr<eng::Skeleton> s = make();
  auto textures = [&] {
    std::vector<std::string> names;
    const eng::RenderQueue queue = drawn(s.get());
    // Keeps only quads, since other kinds of command need not carry a texture.
    for (const eng::RenderCommand& c : queue.commands())
      if (c.kind == eng::RenderCommand::Kind::Quad) names.push_back(c.texture->getName());
    return names;
  };
  const std::vector<std::string> setup = {"effects_test_under.png", "effects_test_box.png"};
  EXPECT_EQ(textures(), setup);
  s->setAnimation(0, "swap", false);
  // A key takes effect on the frame that reaches its time: "wide" at 0.25 seconds, and an empty
  // slot at 0.5 after the second run of equal length.
  for (int f = 0; f < framesFor(0.25); ++f) s->update(Frame);
  EXPECT_EQ(textures(), (std::vector<std::string>{"effects_test_under.png", "effects_test_wide.png"}));
  for (int f = 0; f < framesFor(0.25); ++f) s->update(Frame);
  EXPECT_EQ(textures(), std::vector<std::string>{"effects_test_under.png"});
}

TEST_F(SkeletonTest, QuadsTakeTheNodeTransformAndOpacity) {
  eng::RefPtr<eng::Skeleton> s = make();
  s->setPosition(200, 300);
  s->setOpacity(128);
  eng::RenderQueue queue = drawn(s.get());
  ASSERT_EQ(queue.quadCount(), 2u);
  // The backdrop's slot comes first in the skeleton, so the box is the second command.
  const eng::RenderCommand& box = queue.commands()[1];
  // The box is 20 x 10 centred on the mover bone at x = 10.
  EXPECT_FLOAT_EQ(box.v[0].x, 200);
  // The y range is the node's 300 with half the box height of 10 on either side, so 295 to 305. In
  // x the bone offset of 10 cancels half the width, and the quad runs from 200 to 220.
  EXPECT_FLOAT_EQ(box.v[0].y, 295);
  EXPECT_FLOAT_EQ(box.v[3].x, 220);
  EXPECT_FLOAT_EQ(box.v[3].y, 305);
  EXPECT_EQ(box.v[0].a, 128);
  EXPECT_EQ(box.v[0].r, 128);  // premultiplied
}

struct BadFiles {
  const char* label;
  const char* json;      // null: not registered
  const char* atlas;     // null: not registered
  // Text that must occur in exactly one log line after loading: a file name, a position or the
  // name of the unknown parent.
  const char* logWord;
  // A bad atlas still leaves the skeleton itself loaded; only its pictures are lacking.
  bool loaded;
};

TEST_F(SkeletonTest, MissingOrBrokenFilesLogAndDrawNothing) {
  const BadFiles cases[] = {
      {"missing skeleton", nullptr, TestAtlas, "bad.json", false},
      {"skeleton not JSON", "{\"bones\": [", TestAtlas, "bad.json", false},
      // A broken skeleton names where it breaks, as every other asset does.
      {"skeleton broken on line 2", "{\n  \"bones\": [}", TestAtlas, "line 2, column 13", false},
      {"parent unknown", R"({"bones": [{"name": "a", "parent": "ghost"}]})", TestAtlas, "ghost", false},
      {"missing atlas", TestSkeleton, nullptr, "bad.atlas", true},
      {"atlas without regions", TestSkeleton, "r_box\n", "bad.atlas", true},
  };
  for (const BadFiles& c : cases) {
    SCOPED_TRACE(c.label);
    // Forgets the files registered by the case before, which use the same names. It has to come
    // before the files of this case are added.
    eng::AssetIndex::getInstance().clear();
    _log.clear();
    if (c.json) addFile("bad.json", c.json);
    if (c.atlas) addFile("bad.atlas", c.atlas);
    eng::RefPtr<eng::Skeleton> s = eng::Skeleton::createWithFile("bad.json", "bad.atlas", 1.0f);
    // A failed load still returns an object, so callers can animate and draw it without checking
    // first.
    ASSERT_TRUE(s);
    // Counted before the animation is requested, because asking a skeleton that failed to load for
    // "slide" may log more.
    EXPECT_EQ(logLinesWith(c.logWord), 1);
    EXPECT_EQ(s->isLoaded(), c.loaded);
    EXPECT_EQ(drawn(s.get()).quadCount(), 0u);
    s->setAnimation(0, "slide", true);
    // Seventy frames run past the end of the one-second slide, so a loop restart is covered as
    // well.
    for (int f = 0; f < 70; ++f) s->update(Frame);
    EXPECT_EQ(drawn(s.get()).quadCount(), 0u);
  }
}

struct ShippedSkeleton {
  const char* name;
  std::vector<const char*> animations;
};

// Every animation the game plays on each shipped skeleton must exist and visibly move.
TEST_F(SkeletonTest, ShippedSkeletonsMoveInEveryAnimationTheGamePlays) {
  const std::vector<const char*> station = {"daiji", "xuanze"};
  const std::vector<const char*> idle = {"daiji"};
  const ShippedSkeleton cases[] = {
      {"qiuyou_kaichnag", {"kaichang", "daiji"}},
      {"guanka1", station}, {"guanka2", station}, {"guanka3", station}, {"guanka4", station},
      {"guanka5", station}, {"guanka6", station}, {"guanka7", station},
      {"xiaochehoumian", idle}, {"xiaochezhengmian", idle},
      {"guanmu1", idle}, {"guanmu2", idle}, {"guanmu5", idle},
      {"guanmucong3", idle}, {"guanmucong4", idle}, {"guanmucong6", idle},
      {"anquandai", {"anquandai_zuo", "anquandai_you"}},
  };
  // Flattens the corner positions of everything drawn into one list, so two poses can be compared
  // directly.
  auto corners = [](eng::Skeleton* s) {
    std::vector<float> out;
    const eng::RenderQueue queue = drawn(s);
    for (const eng::RenderCommand& c : queue.commands())
      for (const eng::Vertex& v : c.v) {
        out.push_back(v.x);
        out.push_back(v.y);
      }
    return out;
  };
  for (const ShippedSkeleton& c : cases) {
    SCOPED_TRACE(c.name);
    _log.clear();
    const std::string name = c.name;
    eng::RefPtr<eng::Skeleton> s = eng::Skeleton::createWithFile(name + ".json", name + ".atlas", 1.0f);
    EXPECT_TRUE(_log.empty()) << _log.front();
    EXPECT_GT(drawn(s.get()).quadCount(), 0u);
    EXPECT_GT(s->getBoundingBox().size.width, 0);
    for (const char* anim : c.animations) {
      SCOPED_TRACE(anim);
      const auto* data = s->findAnimation(anim);
      // Stops the test if the animation is missing, since its duration is read next.
      ASSERT_NE(data, nullptr);
      EXPECT_GT(data->duration, 0.2f);
      s->setAnimation(0, anim, true);
      const std::vector<float> first = corners(s.get());
      bool moved = false;
      // Looks at each frame of the whole length instead of only the last, because a looping
      // animation may end in the pose it started from.
      for (int f = 0; f < framesFor(data->duration); ++f) {
        s->update(Frame);
        // Once a difference has been found, the skeleton is no longer drawn for the remaining
        // frames.
        moved = moved || corners(s.get()) != first;
      }
      EXPECT_TRUE(moved);
    }
  }
}

}  // namespace
