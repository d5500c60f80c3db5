// The sound manager's loop registry and pause switch, heard through the recording backend.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/RecordingAudio.h"
#include "game/core/GameSoundManager.h"

namespace {

// Drives the sound manager singleton against a recording backend and reads back the logged events
// and the ids still active. The manager outlives each test, so it is reset at both ends, and both
// resets run while the recorder is installed. Loops are the stateful part: a started loop leaves a
// record with its name and id, that record blocks a second start, and stopping by name removes it.
// The raw recorder pointer is valid only between set-up and tear-down, because the engine owns the
// object.
class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto audio = std::make_unique<eng::RecordingAudio>();
    // Taken before the move below, which leaves the local pointer empty.
    _audio = audio.get();
    eng::AudioEngine::setInstance(std::move(audio));
    sound()->reset();
  }
  void TearDown() override {
    // Must come before the backend is taken away, so that whatever the reset stops still has a
    // recorder to go to.
    sound()->reset();
    eng::AudioEngine::setInstance(nullptr);
  }
  static GameSoundManager* sound() { return GameSoundManager::getInstance(); }
  int count(const std::string& kind, const std::string& prefix) const {
    int n = 0;
    for (const eng::AudioEvent& e : _audio->events()) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test:
      // "loop spray.mp3" counts whatever text follows the name.
      if (e.kind == kind && e.text.rfind(prefix, 0) == 0) ++n;
    }
    return n;
  }
  eng::RecordingAudio* _audio = nullptr;
};

TEST_F(SoundManagerTest, ALoopIsNeverStartedTwiceUntilStoppedByName) {
  sound()->playLoopEffect("spray.mp3", true);
  sound()->playLoopEffect("spray.mp3", true);
  EXPECT_EQ(count("effect", "loop spray.mp3"), 1);
  // An assert rather than an expect, because the next line indexes the first record.
  ASSERT_EQ(sound()->loopEffects().size(), 1u);
  const unsigned first = sound()->loopEffects()[0].id;
  EXPECT_TRUE(_audio->isEffectActive(first));

  sound()->stopLoopEffect("spray.mp3");
  EXPECT_FALSE(_audio->isEffectActive(first));
  EXPECT_TRUE(sound()->loopEffects().empty());

  sound()->playLoopEffect("spray.mp3", true);
  // The event log is cumulative: one start from before the stop plus this restart.
  EXPECT_EQ(count("effect", "loop spray.mp3"), 2);
}

TEST_F(SoundManagerTest, NamesAreComparedByTheirTextNotTheirAddress) {
  std::string built = std::string("fire") + ".mp3";
  sound()->playLoopEffect("fire.mp3", true);
  // Same text in a different buffer; a comparison of pointers would start a second loop here.
  sound()->playLoopEffect(built.c_str(), true);
  EXPECT_EQ(count("effect", "loop fire.mp3"), 1);
  built = "other";  // the record must not depend on the caller's buffer
  sound()->stopLoopEffect("fire.mp3");
  EXPECT_TRUE(sound()->loopEffects().empty());
}

TEST_F(SoundManagerTest, StoppingAnUnknownNameTouchesNothing) {
  sound()->playLoopEffect("spray.mp3", true);
  const unsigned id = sound()->loopEffects()[0].id;
  sound()->stopLoopEffect("water.mp3");
  EXPECT_TRUE(_audio->isEffectActive(id));
  EXPECT_EQ(sound()->loopEffects().size(), 1u);
  EXPECT_EQ(count("effect", "stop"), 0);
}

TEST_F(SoundManagerTest, StopAllAllSilencesLoopsButKeepsTheirRecords) {
  sound()->playLoopEffect("spray.mp3", true);
  const unsigned id = sound()->loopEffects()[0].id;
  // This call silences the backend but leaves the registry alone, so the name stays blocked until
  // stopAllEffect or a stop by name clears the record.
  sound()->stopAllAllEffect();
  EXPECT_FALSE(_audio->isEffectActive(id));
  sound()->playLoopEffect("spray.mp3", true);
  EXPECT_EQ(count("effect", "loop spray.mp3"), 1) << "the kept record blocks a restart";

  sound()->stopAllEffect();
  EXPECT_TRUE(sound()->loopEffects().empty());
  sound()->playLoopEffect("spray.mp3", true);
  EXPECT_EQ(count("effect", "loop spray.mp3"), 2);
}

TEST_F(SoundManagerTest, StopAllEffectStopsOnlyRegisteredLoopsInOrder) {
  sound()->playEffect("click.mp3");
  sound()->playLoopEffect("a.mp3", true);
  sound()->playLoopEffect("b.mp3", false);
  // The recorder is new for each test and the click was its first effect, hence id 1. Loop "b.mp3"
  // has a record too, although it was started with false.
  const unsigned click = 1, a = sound()->loopEffects()[0].id, b = sound()->loopEffects()[1].id;
  // Drops the start events so that the two stops are all that is left to compare, in the order of
  // registration.
  _audio->clearEvents();
  sound()->stopAllEffect();
  ASSERT_EQ(_audio->events().size(), 2u);
  EXPECT_EQ(_audio->events()[0].text, "stop id=" + std::to_string(a));
  EXPECT_EQ(_audio->events()[1].text, "stop id=" + std::to_string(b));
  EXPECT_TRUE(_audio->isEffectActive(click));
}

TEST_F(SoundManagerTest, WhilePausedNothingNewStartsAndTheOldMusicComesBack) {
  sound()->playBgSound("map.mp3");
  sound()->pauseSound();
  EXPECT_TRUE(sound()->getIsPauseSound());
  sound()->playBgSound("bus.mp3");
  sound()->playEffect("click.mp3");
  sound()->playLoopEffect("spray.mp3", true);
  // The request for "bus.mp3" is dropped, not queued: after resuming, "map.mp3" is still the
  // current music.
  EXPECT_EQ(_audio->currentMusic(), "map.mp3");
  EXPECT_EQ(count("effect", "play"), 0);
  EXPECT_TRUE(sound()->loopEffects().empty()) << "a refused loop must not be registered";

  sound()->resumeSound();
  EXPECT_FALSE(sound()->getIsPauseSound());
  EXPECT_TRUE(_audio->isBackgroundMusicPlaying());
  EXPECT_EQ(_audio->currentMusic(), "map.mp3");
}

TEST_F(SoundManagerTest, EffectsPlayOnceAndMusicLoops) {
  sound()->playEffect("click.mp3");
  sound()->playBgSound("map.mp3");
  EXPECT_EQ(count("effect", "play click.mp3"), 1);
  EXPECT_TRUE(_audio->isMusicLooping());
}

}  // namespace
