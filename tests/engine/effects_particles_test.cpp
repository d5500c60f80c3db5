/*
 * Checks the particle system by writing a small property list for each case, loading it by name
 * and stepping it in fixed frames, so that counts and positions can be worked out by plain
 * arithmetic. A test then looks at the particle count, the active flag, the parent, the log lines,
 * or the quads that drawing the node puts into a render queue. Time moves only through the step
 * helper, which makes the number of steps part of each expectation. The last test loads the game's
 * own files instead of generated ones.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/effects/ParticleSystem.h"
#include "tests/engine/effects_fixture.h"

namespace {

using effectstest::Frame;
using effectstest::framesFor;

// A particle file: a few defaults every test shares, overridden per test.
std::string plist(std::map<std::string, double> keys) {
  // With 30 particles a second living one second, about 30 are alive at a time, so a pool of 100
  // limits nothing until a test shrinks it. Duration -1 means endless emission, and the start size
  // test relies on a finish size of -1 keeping the size constant over life.
  std::map<std::string, double> all = {{"maxParticles", 100}, {"duration", -1},
                                       {"emissionRate", 30},  {"particleLifespan", 1},
                                       {"startParticleSize", 10}, {"finishParticleSize", -1},
                                       {"startColorRed", 1},  {"startColorGreen", 1},
                                       {"startColorBlue", 1}, {"startColorAlpha", 1},
                                       {"finishColorRed", 1}, {"finishColorGreen", 1},
                                       {"finishColorBlue", 1}, {"finishColorAlpha", 1}};
  // An override replaces the default of the same name or adds a new key, so a key never appears
  // twice in the file.
  for (const auto& [k, v] : keys) all[k] = v;
  std::string out = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>\n";
  // Each key gets a line of its own, which lets a logged line number point at one value. The fixed
  // notation of to_string writes 771 as 771.000000, 1e39 with all its digits and infinity as a
  // word, so the loader meets those texts too.
  for (const auto& [k, v] : all) out += "<key>" + k + "</key><real>" + std::to_string(v) + "</real>\n";
  return out + "</dict></plist>\n";
}

class ParticleTest : public effectstest::EffectsTest {
 protected:
  // The file name is the same for each call, so tests that loop over cases rely on the text
  // registered last being the one that create reads.
  eng::RefPtr<eng::ParticleSystem> make(const std::map<std::string, double>& keys) {
    addFile("test.plist", plist(keys));
    return eng::ParticleSystem::create("test.plist");
  }
  // Updates the given node directly. Tests that add the system to a parent still step the system
  // itself, so it advances once per frame.
  static void step(eng::Node* n, int frames) {
    for (int f = 0; f < frames; ++f) n->update(Frame);
  }
  // Corners 0 and 3 lie diagonally opposite, so their midpoint is the middle of the quad even when
  // the particle is rotated.
  static eng::Vec2 centre(const eng::RenderCommand& c) {
    return {(c.v[0].x + c.v[3].x) * 0.5f, (c.v[0].y + c.v[3].y) * 0.5f};
  }
};

TEST_F(ParticleTest, EmissionRateFillsThePoolUpToItsSize) {
  struct Case {
    const char* label;
    std::map<std::string, double> keys;
    // Compared with the live count after one second. The two agree only because the lives used
    // here, 2 and 10 seconds, outlast that second and no particle has died yet.
    double expectedPerSecond;
  };
  // A rate of 0 is replaced by pool size over life: 20 particles / 2 seconds = 10 a second. In the
  // last case 600 a second would overfill the pool, so the count stops at 25.
  const Case cases[] = {
      {"given rate", {{"emissionRate", 30}, {"particleLifespan", 10}}, 30},
      {"rate from pool and life", {{"emissionRate", 0}, {"maxParticles", 20}, {"particleLifespan", 2}}, 10},
      {"capped by the pool", {{"emissionRate", 600}, {"maxParticles", 25}, {"particleLifespan", 10}}, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    eng::RefPtr<eng::ParticleSystem> ps = make(c.keys);
    step(ps.get(), 60);
    EXPECT_EQ(ps->getParticleCount(), static_cast<int>(c.expectedPerSecond));
    EXPECT_EQ(drawn(ps.get()).quadCount(), static_cast<std::size_t>(ps->getParticleCount()));
  }
}

TEST_F(ParticleTest, DurationStopsEmissionAndAutoRemoveLeavesTheParent) {
  for (bool autoRemove : {false, true}) {
    SCOPED_TRACE(autoRemove);
    eng::RefPtr<eng::Node> parent = eng::Node::create();
    eng::RefPtr<eng::ParticleSystem> ps =
        make({{"duration", 0.5}, {"emissionRate", 20}, {"particleLifespan", 0.3}});
    parent->addChild(ps.get());
    ps->setAutoRemoveOnFinish(autoRemove);
    // Emission must end on exactly this frame: one step earlier the system is still active, and
    // the next step turns it off.
    const int stopFrame = framesFor(0.5);
    step(ps.get(), stopFrame - 1);
    EXPECT_TRUE(ps->isActive());
    step(ps.get(), 1);
    EXPECT_FALSE(ps->isActive());
    int count = ps->getParticleCount();
    // Particles emitted just before the stop are still alive here. Without this check an empty
    // pool would skip the loop below and prove nothing about the fade-out.
    ASSERT_GT(count, 0);
    int lastFrame = stopFrame;
    // The system must stay with its parent until the last particle has died, even when it is set
    // to remove itself. The limit of 600 frames ends the loop if the particles never run out.
    while (ps->getParticleCount() > 0 && lastFrame < 600) {
      EXPECT_EQ(ps->getParent(), parent.get());
      step(ps.get(), 1);
      ++lastFrame;
      EXPECT_LE(ps->getParticleCount(), count);
      count = ps->getParticleCount();
    }
    // The youngest particle is born no later than the stop frame and lives 0.3 seconds; one frame
    // is allowed for rounding.
    EXPECT_LE(lastFrame, stopFrame + framesFor(0.3) + 1);
    // The local reference keeps the system alive after the parent has let go of it, so it can
    // still be asked for its parent.
    EXPECT_EQ(ps->getParent(), autoRemove ? nullptr : parent.get());
    EXPECT_EQ(parent->getChildrenCount(), autoRemove ? 0u : 1u);
  }
}

TEST_F(ParticleTest, EndlessSystemRunsUntilStopped) {
  eng::RefPtr<eng::Node> parent = eng::Node::create();
  eng::RefPtr<eng::ParticleSystem> ps = make({{"duration", -1}, {"particleLifespan", 0.5}});
  // Automatic removal is on from the start, to show that an endless system does not count as
  // finished while it still emits.
  ps->setAutoRemoveOnFinish(true);
  parent->addChild(ps.get());
  step(ps.get(), 60 * 20);
  EXPECT_TRUE(ps->isActive());
  EXPECT_EQ(ps->getParticleCount(), 15);  // 30 per second living half a second
  EXPECT_EQ(ps->getParent(), parent.get());
  ps->stopSystem();
  // Stopping ends emission but lets living particles finish, so the longest wait is one full life
  // of half a second, plus a frame for rounding.
  step(ps.get(), framesFor(0.5) + 1);
  EXPECT_EQ(ps->getParticleCount(), 0);
  EXPECT_EQ(ps->getParent(), nullptr);
}

TEST_F(ParticleTest, ResetClearsParticlesAndEmitsAgain) {
  // Emission lasts 0.2 seconds and each particle lives 5, so after 60 steps the whole burst is out
  // and none of it has died.
  eng::RefPtr<eng::ParticleSystem> ps = make({{"duration", 0.2}, {"particleLifespan", 5}});
  step(ps.get(), 60);
  EXPECT_FALSE(ps->isActive());
  const int burst = ps->getParticleCount();
  ASSERT_GT(burst, 0);
  ps->resetSystem();
  EXPECT_TRUE(ps->isActive());
  EXPECT_EQ(ps->getParticleCount(), 0);
  step(ps.get(), 60);
  // An equal count requires the emission clock to start again from zero, and not merely the old
  // particles to be cleared.
  EXPECT_EQ(ps->getParticleCount(), burst);
}

TEST_F(ParticleTest, SameSeedGivesTheSameParticles) {
  const std::map<std::string, double> keys = {
      {"angleVariance", 180}, {"speed", 100}, {"speedVariance", 50}, {"startParticleSizeVariance", 5},
      {"particleLifespanVariance", 0.5}, {"startColorVarianceRed", 0.5}, {"gravityy", -50}};
  auto runWithSeed = [&](long seed) {
    // The engine's random generator is shared, so it is seeded before the system is made and each
    // run draws its numbers from the same starting point.
    eng::random().seed48(seed);
    eng::RefPtr<eng::ParticleSystem> ps = make(keys);
    step(ps.get(), 90);
    std::vector<float> out;
    // The queue is held in a variable so that it outlives the loop over its commands.
    const eng::RenderQueue queue = drawn(ps.get());
    for (const eng::RenderCommand& c : queue.commands())
      for (const eng::Vertex& v : c.v) out.insert(out.end(), {v.x, v.y, float(v.r), float(v.a)});
    return out;
  };
  const std::vector<float> a = runWithSeed(7);
  // Two empty recordings would compare equal, so the match below means something only if particles
  // were drawn.
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, runWithSeed(7));
  // A different seed must change the picture; otherwise the variances could be ignored and the
  // test would still pass.
  EXPECT_NE(a, runWithSeed(8));
}

TEST_F(ParticleTest, MissingOrBrokenFileLogsOnceAndDrawsNothing) {
  struct Case {
    const char* label;
    const char* text;  // null: not registered
  };
  const Case cases[] = {
      {"missing", nullptr},
      {"cut short", "<?xml version=\"1.0\"?><plist><dict><key>maxParticles</key><real>5"},
      {"not a property list", "<html><body>hello</body></html>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    _log.clear();
    // Gives each case its own file name, such as broken_0m.plist for the missing file and
    // broken_1c.plist for the one cut short, so no case can find a file registered by another.
    const std::string name = std::string("broken_") + (c.text ? "1" : "0") + c.label[0] + ".plist";
    if (c.text) addFile(name, c.text);
    eng::RefPtr<eng::Node> parent = eng::Node::create();
    eng::RefPtr<eng::ParticleSystem> ps = eng::ParticleSystem::create(name);
    parent->addChild(ps.get());
    // The failure is reported while loading, before any step. The system is still returned and can
    // be added, stepped and drawn like a working one.
    EXPECT_EQ(logLinesWith(name), 1);
    step(ps.get(), 60);
    EXPECT_FALSE(ps->isActive());
    EXPECT_EQ(ps->getParticleCount(), 0);
    EXPECT_EQ(drawn(parent.get()).quadCount(), 0u);
  }
}

// A pool of three thousand million particles used to be reserved as asked (the allocator gave
// up), and an infinite blend factor was cast to int.
TEST_F(ParticleTest, NumbersOutOfRangeAreLoggedWithTheirLineAndCutOrLeftAtTheirDefault) {
  struct Case {
    const char* key;
    double value;
    int pool;           // what the system keeps
    bool additive;      // what the blend reads
  };
  // The first value exceeds the range of a 32-bit int and is cut to 10000. The last exceeds the
  // range of a float, about 3.4e38; for it and the infinite factor the pool stays at the 100 that
  // the shared defaults ask for.
  const Case cases[] = {
      {"maxParticles", 3e9, 10000, false},
      {"blendFuncDestination", std::numeric_limits<double>::infinity(), 100, false},
      {"particleLifespan", 1e39, 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    _log.clear();
    eng::RefPtr<eng::ParticleSystem> ps = make({{c.key, c.value}});
    EXPECT_EQ(ps->getTotalParticles(), c.pool);
    EXPECT_EQ(ps->isBlendAdditive(), c.additive);
    // Has to stop the test on failure, because the lines below read the last log entry and need
    // one to exist.
    ASSERT_EQ(logLinesWith("test.plist"), 1);
    EXPECT_NE(_log.back().find("line "), std::string::npos) << _log.back();
    EXPECT_NE(_log.back().find(c.key), std::string::npos) << _log.back();
    step(ps.get(), 30);
    EXPECT_LE(ps->getParticleCount(), c.pool);
  }
}

TEST_F(ParticleTest, ElementsNestedTooDeepAreRefusedWithTheirLine) {
  std::string deep = "<?xml version=\"1.0\"?>\n<plist><dict><key>maxParticles</key>";
  for (int i = 0; i < 200; ++i) deep += "<array>";
  for (int i = 0; i < 200; ++i) deep += "</array>";
  deep += "</dict></plist>";
  addFile("deep.plist", deep);
  eng::RefPtr<eng::ParticleSystem> ps = eng::ParticleSystem::create("deep.plist");
  ASSERT_EQ(logLinesWith("deep.plist"), 1);
  EXPECT_NE(_log.back().find("line 2, column"), std::string::npos) << _log.back();
  EXPECT_EQ(ps->getParticleCount(), 0);
}

TEST_F(ParticleTest, BlendFollowsTheDestinationFactor) {
  for (double dest : {1.0, 771.0}) {
    SCOPED_TRACE(dest);
    eng::RefPtr<eng::ParticleSystem> ps = make({{"blendFuncDestination", dest}});
    step(ps.get(), 10);
    eng::RenderQueue q = drawn(ps.get());
    ASSERT_GT(q.quadCount(), 0u);
    EXPECT_EQ(q.commands()[0].blend, dest == 1 ? eng::BlendMode::Additive : eng::BlendMode::Normal);
  }
}

TEST_F(ParticleTest, StartSizeSetterSizesNewParticlesAndNodeScaleApplies) {
  eng::RefPtr<eng::ParticleSystem> ps = make({{"startParticleSize", 80}});
  ps->setScale(2.0f);
  // Set before the first step, so that each particle is born with the new size: 80 / 4 = 20
  // points, drawn as 40 under the node scale of 2.
  ps->setStartSize(ps->getStartSize() / 4);
  ps->setStartSizeVar(0);
  step(ps.get(), 10);
  eng::RenderQueue q = drawn(ps.get());
  ASSERT_GT(q.quadCount(), 0u);
  const eng::RenderCommand& c = q.commands()[0];
  EXPECT_NEAR(c.v[1].x - c.v[0].x, 80.0f / 4 * 2, 1e-3);
  EXPECT_NEAR(c.v[2].y - c.v[0].y, 80.0f / 4 * 2, 1e-3);
}

TEST_F(ParticleTest, ColourFadesOverLifeAndIsPremultiplied) {
  eng::RefPtr<eng::ParticleSystem> ps = make({{"emissionRate", 1}, {"maxParticles", 1},
                                              {"particleLifespan", 1}, {"startColorBlue", 0},
                                              {"finishColorRed", 0}, {"finishColorAlpha", 0}});
  step(ps.get(), 1);
  // Emitted once the first second's worth of a 1-per-second rate has built up.
  while (ps->getParticleCount() == 0) step(ps.get(), 1);
  // Brings the single particle to about half of its one-second life, when each colour channel is
  // midway between start and finish.
  step(ps.get(), framesFor(0.5) - 1);
  eng::RenderQueue q = drawn(ps.get());
  ASSERT_EQ(q.quadCount(), 1u);
  const eng::Vertex& v = q.commands()[0].v[0];
  // Half-way: red 0.5, green 1, blue 0.5, alpha 0.5, each multiplied by alpha.
  EXPECT_NEAR(v.a, 128, 3);
  // Red has faded to 0.5 and is multiplied by alpha 0.5: 0.5 x 0.5 x 255 is about 64. Green stays
  // at 1 and so ends up equal to alpha, 128.
  EXPECT_NEAR(v.r, 64, 3);
  EXPECT_NEAR(v.g, 128, 3);
  EXPECT_NEAR(v.b, 64, 3);
}

TEST_F(ParticleTest, GravityAndRadiusModesMoveParticles) {
  {
    eng::RefPtr<eng::ParticleSystem> ps =
        make({{"maxParticles", 1}, {"gravityy", -100}, {"speed", 0}, {"particleLifespan", 5}});
    ps->setPosition(100, 200);
    step(ps.get(), 60);
    eng::RenderQueue q = drawn(ps.get());
    ASSERT_EQ(q.quadCount(), 1u);
    // Speed is 0 and gravity acts only along y, so x must stay exactly at the emitter while y
    // falls.
    EXPECT_FLOAT_EQ(centre(q.commands()[0]).x, 100);
    EXPECT_LT(centre(q.commands()[0]).y, 200 - 10);
  }
  {
    eng::RefPtr<eng::ParticleSystem> ps =
        make({{"maxParticles", 1}, {"emitterType", 1}, {"maxRadius", 100}, {"minRadius", 0},
              {"rotatePerSecond", 90}, {"particleLifespan", 1}});
    ps->setPosition(300, 300);
    while (ps->getParticleCount() == 0) step(ps.get(), 1);
    eng::Vec2 first = centre(drawn(ps.get()).commands()[0]);
    EXPECT_NEAR(first.distance({300, 300}), 100, 3);
    step(ps.get(), framesFor(0.5));
    eng::Vec2 later = centre(drawn(ps.get()).commands()[0]);
    // The radius shrinks from 100 to 0 over one second, so half a second later it is about 50. The
    // tolerance of 3 covers the frame or so of movement, under 2 points each, made before the
    // first reading.
    EXPECT_NEAR(later.distance({300, 300}), 50, 3);
    EXPECT_GT(later.distance(first), 30);  // it turned as it closed in
  }
}

TEST_F(ParticleTest, PositionTypeDecidesWhatParticlesFollow) {
  struct Case {
    const char* label;
    double positionType;
    bool moveEmitter;  // else the parent moves
    float expectedShift;
  };
  // Type 0 leaves living particles where they were born, type 1 carries them with the parent but
  // not with the emitter, and type 2 carries them with both.
  const Case cases[] = {
      {"free, emitter moves", 0, true, 0},   {"free, parent moves", 0, false, 0},
      {"relative, emitter moves", 1, true, 0}, {"relative, parent moves", 1, false, 100},
      {"grouped, emitter moves", 2, true, 100}, {"grouped, parent moves", 2, false, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    eng::RefPtr<eng::Node> parent = eng::Node::create();
    // A single long-lived particle with no speed or gravity set keeps still by itself, so any
    // shift comes from the node that was moved.
    eng::RefPtr<eng::ParticleSystem> ps =
        make({{"maxParticles", 1}, {"particleLifespan", 5}, {"positionType", c.positionType}});
    parent->addChild(ps.get());
    ps->setPosition(50, 50);
    step(ps.get(), 5);
    // Drawing starts at the parent, so that the parent's own position is part of the measured x.
    const float before = centre(drawn(parent.get()).commands()[0]).x;
    (c.moveEmitter ? static_cast<eng::Node*>(ps.get()) : parent.get())->setPositionX(
        (c.moveEmitter ? 50.0f : 0.0f) + 100);
    step(ps.get(), 1);
    EXPECT_FLOAT_EQ(centre(drawn(parent.get()).commands()[0]).x - before, c.expectedShift);
  }
}

// The game's particle files: each loads cleanly; bursts end by themselves, the rest keep going.
TEST_F(ParticleTest, ShippedFilesLoadAndBehaveAsTheirUseNeeds) {
  struct Case {
    const char* file;
    bool endless;
  };
  const Case cases[] = {
      {"cloth_stars.plist", false},    {"bigstar_android.plist", false},
      {"shachong_android.plist", false}, {"yinghuochong7.plist", true},
      {"penyao_android.plist", true},  {"penshui_android.plist", true},
      {"fire.plist", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    _log.clear();
    eng::RefPtr<eng::ParticleSystem> ps = eng::ParticleSystem::create(c.file);
    step(ps.get(), 10);
    // The message after the check is built only when the check fails, so front() is not called on
    // an empty log.
    EXPECT_TRUE(_log.empty()) << _log.front();
    EXPECT_GT(ps->getParticleCount(), 0);
    // Five more seconds are enough for the bursts to stop emitting and for their last particles to
    // die.
    step(ps.get(), 60 * 5);
    EXPECT_EQ(ps->isActive(), c.endless);
    EXPECT_EQ(ps->getParticleCount() > 0, c.endless);
  }
}

}  // namespace
