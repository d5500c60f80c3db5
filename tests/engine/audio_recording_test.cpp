/*
 * Checks the audio backend that plays nothing and records calls as events with a kind and a text.
 * The tests pin down the wording of those events, how ids are given out, how volumes are clamped,
 * and what the music and effect state says after a call. The last test covers the AudioEngine
 * singleton, which owns its backend and falls back to a recorder. The asset index and the log
 * listeners are process-wide, so the test that uses them cleans up after itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/AssetIndex.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/base/Log.h"

namespace {

using eng::AudioEvent;
using eng::RecordingAudio;

std::vector<std::string> texts(const RecordingAudio& audio) {
  std::vector<std::string> out;
  for (const AudioEvent& e : audio.events()) out.push_back(e.kind + " " + e.text);
  return out;
}

// Headless runs never opened a sound file, so a sound missing from the pack went unseen.
TEST(RecordingAudio, LooksEverySoundUpAndLogsAMissingOneOnce) {
  eng::AssetIndex& index = eng::AssetIndex::getInstance();
  index.clear();
  // The test never creates this file: the recorder is expected to look the name up, not to open
  // it.
  index.add("buttonup.wav", "/nowhere/buttonup.wav");
  std::vector<std::string> lines;
  const int listener = eng::addLogListener([&](const std::string& line) { lines.push_back(line); });
  RecordingAudio audio;
  audio.playEffect("buttonup.mp3");  // another extension of the same stem is accepted
  audio.playEffect("gone.mp3");
  audio.preloadEffect("gone.mp3");
  audio.playBackgroundMusic("nomusic.mp3", true);
  // Removed before the checks because the lambda refers to the local lines.
  eng::removeLogListener(listener);
  index.clear();
  // gone.mp3 is played and then preloaded but appears once, so a failed lookup has to be
  // remembered across both kinds of call.
  EXPECT_EQ(lines, (std::vector<std::string>{"audio: missing sound gone.mp3",
                                             "audio: missing sound nomusic.mp3"}));
  EXPECT_EQ(audio.events().size(), 4u) << "every call is still an event";
}

// Stopping both effects before the third play shows that freed ids are not handed out again, so a
// stale id cannot end a newer sound.
TEST(RecordingAudio, EffectIdsStartAtOneAndAreNeverReused) {
  RecordingAudio audio;
  unsigned first = audio.playEffect("a.mp3");
  unsigned second = audio.playEffect("b.mp3", true);
  audio.stopEffect(first);
  audio.stopAllEffects();
  unsigned third = audio.playEffect("a.mp3");
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(second, 2u);
  EXPECT_EQ(third, 3u);
}

TEST(RecordingAudio, StopByIdLeavesOtherEffectsAndStopAllEndsEveryOne) {
  RecordingAudio audio;
  unsigned spray = audio.playEffect("penshui.mp3", true);
  unsigned foam = audio.playEffect("miehuoqi.mp3", true);
  unsigned click = audio.playEffect("buttonup.mp3");
  audio.stopEffect(foam);
  EXPECT_TRUE(audio.isEffectActive(spray));
  EXPECT_FALSE(audio.isEffectActive(foam));
  EXPECT_TRUE(audio.isEffectActive(click));
  audio.stopAllEffects();
  EXPECT_FALSE(audio.isEffectActive(spray));
  EXPECT_FALSE(audio.isEffectActive(click));
}

// The expected lines follow the order of the calls, so the stop of id 2 comes before that of id 1.
// A repeated preload is written twice, and the three extra numbers of the looped play leave no
// trace in its line.
TEST(RecordingAudio, EveryCallIsWrittenInThePlayScriptWords) {
  RecordingAudio audio;
  audio.playBackgroundMusic("bg_start.mp3", true);
  audio.preloadEffect("mianmo.mp3");
  audio.preloadEffect("mianmo.mp3");
  unsigned once = audio.playEffect("buttonup.mp3");
  unsigned looped = audio.playEffect("penshui.mp3", true, 1.0f, 0.0f, 1.0f);
  audio.stopEffect(looped);
  audio.stopEffect(once);
  audio.stopAllEffects();
  audio.pauseBackgroundMusic();
  audio.resumeBackgroundMusic();
  audio.setBackgroundMusicVolume(0.0f);
  audio.setEffectsVolume(1.0f);
  audio.playBackgroundMusic("win.mp3", false);
  audio.stopBackgroundMusic();
  const std::vector<std::string> expected = {
      "music play bg_start.mp3 loop",
      "effect preload mianmo.mp3",
      "effect preload mianmo.mp3",
      "effect play buttonup.mp3 id=1",
      "effect loop penshui.mp3 id=2",
      "effect stop id=2",
      "effect stop id=1",
      "effect stopall",
      "music pause",
      "music resume",
      "music volume 0",
      "effect volume 1",
      "music play win.mp3 once",
      "music stop",
  };
  EXPECT_EQ(texts(audio), expected);
}

TEST(RecordingAudio, ListenerHearsEachEventAsItHappens) {
  RecordingAudio audio;
  std::vector<AudioEvent> heard;
  std::size_t recordedWhenHeard = 0;
  audio.setListener([&](const AudioEvent& e) {
    heard.push_back(e);
    // Reading 1 here means the event is stored before the listener is called.
    recordedWhenHeard = audio.events().size();
  });
  audio.playEffect("a.wav");
  EXPECT_EQ(recordedWhenHeard, 1u);
  audio.playBackgroundMusic("m.mp3", true);
  audio.setEffectsVolume(0.5f);
  EXPECT_EQ(heard, audio.events());
  audio.clearEvents();
  audio.stopAllEffects();
  ASSERT_EQ(audio.events().size(), 1u);
  // Three events before the clear plus the stop make four: clearEvents empties the record but
  // keeps the listener and sends it nothing.
  EXPECT_EQ(heard.size(), 4u);
}

TEST(RecordingAudio, VolumesAreClampedAndPrintedShort) {
  struct Case {
    float given;
    float kept;
    const char* printed;
  };
  // Values outside 0 to 1 move to the nearer end. NAN compares false with everything, so a clamp
  // made of plain comparisons could let it through; it has to become 0.
  const Case cases[] = {
      {0.5f, 0.5f, "0.5"}, {0.25f, 0.25f, "0.25"}, {1.0f, 1.0f, "1"}, {0.0f, 0.0f, "0"},
      {1.7f, 1.0f, "1"},   {-0.2f, 0.0f, "0"},     {NAN, 0.0f, "0"},
  };
  for (const Case& c : cases) {
    RecordingAudio audio;
    audio.setBackgroundMusicVolume(c.given);
    audio.setEffectsVolume(c.given);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), c.kept) << c.given;
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), c.kept) << c.given;
    // The line shows the kept value, not the given one: 1.7 is written as 1.
    const std::vector<std::string> expected = {std::string("music volume ") + c.printed,
                                               std::string("effect volume ") + c.printed};
    EXPECT_EQ(texts(audio), expected) << c.given;
  }
}

TEST(RecordingAudio, MusicPlayPauseResumeStop) {
  RecordingAudio audio;
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  audio.pauseBackgroundMusic();
  audio.resumeBackgroundMusic();
  EXPECT_FALSE(audio.isBackgroundMusicPlaying()) << "resume without music must not start any";

  audio.playBackgroundMusic("bg_start.mp3", true);
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  EXPECT_TRUE(audio.isMusicLooping());
  audio.pauseBackgroundMusic();
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  audio.resumeBackgroundMusic();
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());

  // Playing has to clear the pause left by the earlier track, or the new one would be reported as
  // not playing.
  audio.pauseBackgroundMusic();
  audio.playBackgroundMusic("bg_bus.mp3", false);
  EXPECT_TRUE(audio.isBackgroundMusicPlaying()) << "new music starts even after a pause";
  EXPECT_EQ(audio.currentMusic(), "bg_bus.mp3");
  EXPECT_FALSE(audio.isMusicLooping());

  audio.stopBackgroundMusic();
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  EXPECT_EQ(audio.currentMusic(), "");
}

TEST(RecordingAudio, PausingEffectsKeepsThemActive) {
  RecordingAudio audio;
  unsigned id = audio.playEffect("penshui.mp3", true);
  // Paused and active are separate states, so a paused loop keeps its id.
  audio.pauseAllEffects();
  EXPECT_TRUE(audio.areEffectsPaused());
  EXPECT_TRUE(audio.isEffectActive(id));
  audio.resumeAllEffects();
  EXPECT_FALSE(audio.areEffectsPaused());
}

TEST(AudioEngineInstance, DefaultsToARecorderAndCanBeReplaced) {
  // Null drops a backend set earlier, and the next getInstance still has to return a usable
  // recorder.
  eng::AudioEngine::setInstance(nullptr);
  eng::AudioEngine* fallback = eng::AudioEngine::getInstance();
  ASSERT_NE(fallback, nullptr);
  EXPECT_NE(dynamic_cast<RecordingAudio*>(fallback), nullptr);

  auto own = std::make_unique<RecordingAudio>();
  // A borrowed pointer: the engine owns the object after the move, so raw is not used past the
  // next setInstance.
  RecordingAudio* raw = own.get();
  eng::AudioEngine::setInstance(std::move(own));
  EXPECT_EQ(eng::AudioEngine::getInstance(), raw);
  eng::AudioEngine::getInstance()->playEffect("a.mp3");
  EXPECT_EQ(raw->events().size(), 1u);

  eng::AudioEngine::setInstance(nullptr);
  EXPECT_NE(eng::AudioEngine::getInstance(), nullptr);
}

}  // namespace
