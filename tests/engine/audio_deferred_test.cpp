// The sound engine that opens its device after the first frame: calls before, during and after
// the opening all reach the one real engine, and what the opening logs reaches the log's own
// thread.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/DeferredAudio.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/base/Log.h"

namespace {

// Opens a recording engine, saying on which thread, and logs a line as a device would.
struct Opening {
  int count = 0;
  std::thread::id thread;
  eng::RecordingAudio* engine = nullptr;

  eng::DeferredAudio::Opener opener() {
    return [this]() -> std::unique_ptr<eng::AudioEngine> {
      ++count;
      thread = std::this_thread::get_id();
      eng::log("audio: opened");
      auto made = std::make_unique<eng::RecordingAudio>();
      engine = made.get();
      return made;
    };
  }
};

class DeferredAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::setLogToStderr(false);
    _listener = eng::addLogListener([this](const std::string& line) {
      _log.push_back({line, std::this_thread::get_id()});
    });
  }
  void TearDown() override {
    eng::removeLogListener(_listener);
    eng::setLogToStderr(true);
  }
  struct Line {
    std::string text;
    std::thread::id thread;
  };
  std::vector<Line> _log;
  int _listener = 0;
};

TEST_F(DeferredAudioTest, TheFirstFrameOpensOnAThreadAndCallsMeanwhileWaitForIt) {
  Opening opening;
  eng::DeferredAudio audio(opening.opener());
  EXPECT_FALSE(audio.isOpen());
  EXPECT_EQ(opening.count, 0);  // nothing before the first frame is shown
  audio.frameShown();
  // A call while the device may still be opening waits for it, then reaches it.
  audio.setEffectsVolume(0.25f);
  EXPECT_TRUE(audio.isOpen());
  EXPECT_EQ(opening.count, 1);
  EXPECT_NE(opening.thread, std::this_thread::get_id());
  EXPECT_FLOAT_EQ(opening.engine->getEffectsVolume(), 0.25f);
  ASSERT_EQ(_log.size(), 1u);  // the opening's line, logged on this thread
  EXPECT_EQ(_log[0].text, "audio: opened");
  EXPECT_EQ(_log[0].thread, std::this_thread::get_id());
  EXPECT_EQ(audio.playEffect("a.wav", false, 1, 0, 1), 1u);
  EXPECT_EQ(audio.playEffect("a.wav", true, 1, 0, 1), 2u);
  EXPECT_EQ(opening.engine->events().size(), 3u);  // the volume and both effects
  for (int i = 0; i < 3; ++i) audio.frameShown();  // later frames open nothing more
  EXPECT_EQ(opening.count, 1);
}

TEST_F(DeferredAudioTest, LaterFramesTakeTheEngineOnceTheThreadIsDone) {
  Opening opening;
  eng::DeferredAudio audio(opening.opener());
  audio.frameShown();
  // Frames go on being shown; one of them finds the opening over.
  for (int frame = 0; frame < 100000 && !audio.isOpen(); ++frame) {
    audio.frameShown();
    std::this_thread::yield();
  }
  EXPECT_TRUE(audio.isOpen());
  EXPECT_EQ(opening.count, 1);
  ASSERT_EQ(_log.size(), 1u);
  EXPECT_EQ(_log[0].thread, std::this_thread::get_id());
}

TEST_F(DeferredAudioTest, ACallBeforeTheFirstFrameOpensRightThere) {
  Opening opening;
  eng::DeferredAudio audio(opening.opener());
  audio.preloadEffect("a.wav");
  EXPECT_EQ(opening.count, 1);
  EXPECT_EQ(opening.thread, std::this_thread::get_id());
  audio.frameShown();  // already open: no thread, no second engine
  EXPECT_EQ(opening.count, 1);
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST_F(DeferredAudioTest, AnOpenerThatMakesNothingLeavesASilentEngine) {
  eng::DeferredAudio audio([] { return std::unique_ptr<eng::AudioEngine>(); });
  audio.frameShown();
  audio.setEffectsVolume(0.5f);
  EXPECT_TRUE(audio.isOpen());
  ASSERT_EQ(_log.size(), 1u);
  EXPECT_NE(_log[0].text.find("sounds are silent"), std::string::npos);
  EXPECT_EQ(audio.playEffect("a.wav", false, 1, 0, 1), 1u);
  EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.5f);
}

// Dropped while its device is still opening (the window closed at once): it waits, and
// nothing is left running.
TEST_F(DeferredAudioTest, DroppedWhileOpeningWaitsForTheThread) {
  Opening opening;
  {
    eng::DeferredAudio audio(opening.opener());
    audio.frameShown();
  }
  EXPECT_EQ(opening.count, 1);
}

}  // namespace
