/*
 * Runs the SDL mixer backend on real files without needing a sound card. The fixture writes a
 * playable tone and an undecodable file into a temporary folder, registers both in the shared
 * asset index and collects log lines. The tests build an SdlMixerAudio, start sounds and ask
 * channelOf whether an id still owns a mixer channel; -1 means it does not. The index outlives a
 * test, so the fixture clears it before and after.
 */
#include <gtest/gtest.h>
#include <link.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/AssetIndex.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/audio/SdlMixerAudio.h"
#include "engine/base/Log.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Low byte first, as RIFF files need whatever the host's byte order: 22050 is 0x5622 and goes out
// as 22 56.
void put16(std::ofstream& out, uint16_t v) {
  char b[2] = {char(v & 0xff), char(v >> 8)};
  out.write(b, 2);
}
void put32(std::ofstream& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.put(char((v >> (8 * i)) & 0xff));
}

// A mono 16-bit PCM tone, the plainest file the mixer can decode.
void writeTone(const fs::path& path, float seconds) {
  constexpr uint32_t Rate = 22050;
  const auto frames = static_cast<uint32_t>(seconds * Rate);
  std::ofstream out(path, std::ios::binary);
  out.write("RIFF", 4);
  // The RIFF size counts what follows it: 36 header bytes plus two bytes a frame. Half a second
  // gives 11025 frames, 22050 data bytes and a size of 22086.
  put32(out, 36 + frames * 2);
  out.write("WAVEfmt ", 8);
  put32(out, 16);
  put16(out, 1);
  put16(out, 1);
  put32(out, Rate);
  put32(out, Rate * 2);
  put16(out, 2);
  put16(out, 16);
  out.write("data", 4);
  put32(out, frames * 2);
  for (uint32_t i = 0; i < frames; ++i) {
    // A step of 0.125 radians makes a cycle about 50 frames long, near 439 Hz; the peak of 8000
    // stays well inside int16_t.
    put16(out, static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.125))));
  }
}

class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    writeTone(_dir / "beep.wav", 0.5f);
    std::ofstream(_dir / "broken.wav") << "this is not a sound";
    auto& index = eng::AssetIndex::getInstance();
    index.clear();
    index.add("beep.wav", (_dir / "beep.wav").string());
    index.add("broken.wav", (_dir / "broken.wav").string());
    _listener = eng::addLogListener([this](const std::string& line) { _log.push_back(line); });
  }
  void TearDown() override {
    // The listener captures this fixture, so it has to go before _log does.
    eng::removeLogListener(_listener);
    eng::AssetIndex::getInstance().clear();
  }
  std::size_t logLinesWith(const std::string& word) const {
    std::size_t n = 0;
    for (const auto& line : _log) n += line.find(word) != std::string::npos;
    return n;
  }

  // _temp must stay above _dir: members are initialised in declaration order and _dir reads its
  // path.
  testsupport::TempFolder _temp{"audio_mixer"};
  const fs::path _dir = _temp.path();
  int _listener = 0;
  std::vector<std::string> _log;
};

// Walks the shared objects loaded in this process and matches part of the path, so a version
// suffix does not matter.
bool mixerLibraryMapped() {
  bool found = false;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        if (info->dlpi_name && std::strstr(info->dlpi_name, "libSDL2_mixer"))
          *static_cast<bool*>(data) = true;
        return 0;
      },
      &found);
  return found;
}

// The mixer's library (and its codecs) comes with the first device, not with the program.
TEST_F(MixerTest, TheMixerLibraryIsLoadedWithTheFirstDeviceOnly) {
  if (mixerLibraryMapped()) GTEST_SKIP() << "an earlier test of this process opened a device";
  { eng::RecordingAudio silent; }
  EXPECT_FALSE(mixerLibraryMapped());
  eng::SdlMixerAudio audio;
  ASSERT_TRUE(audio.hasDevice());
  EXPECT_TRUE(mixerLibraryMapped());
  EXPECT_GE(audio.channelOf(audio.playEffect("beep.wav", true)), 0);
}

// The effect loops because the half-second tone could otherwise end by itself and lose its channel
// before the check.
TEST_F(MixerTest, GeneratedToneSoundsUnderItsIdUntilStopped) {
  eng::SdlMixerAudio audio;
  ASSERT_TRUE(audio.hasDevice());
  unsigned id = audio.playEffect("beep.wav", true);
  EXPECT_EQ(id, 1u);
  EXPECT_GE(audio.channelOf(id), 0);
  audio.stopEffect(id);
  EXPECT_EQ(audio.channelOf(id), -1);
  EXPECT_TRUE(_log.empty()) << _log.front();
}

TEST_F(MixerTest, AnotherExtensionOfTheSameStemIsAccepted) {
  eng::SdlMixerAudio audio;
  unsigned id = audio.playEffect("beep.mp3", true);
  EXPECT_GE(audio.channelOf(id), 0);
  audio.playBackgroundMusic("beep.ogg", true);
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  EXPECT_EQ(logLinesWith("beep"), 0u);
}

TEST_F(MixerTest, StaleIdDoesNotStopTheSoundNowOnItsChannel) {
  eng::SdlMixerAudio audio;
  unsigned old = audio.playEffect("beep.wav", true);
  int channel = audio.channelOf(old);
  audio.stopEffect(old);
  unsigned fresh = audio.playEffect("beep.wav", true);
  // If fresh had another channel, the second stopEffect(old) would prove nothing, hence the
  // ASSERT.
  ASSERT_EQ(audio.channelOf(fresh), channel) << "the freed channel is taken again";
  audio.stopEffect(old);
  EXPECT_EQ(audio.channelOf(fresh), channel);
  audio.stopAllEffects();
  EXPECT_EQ(audio.channelOf(fresh), -1);
}

// Forty is well past the 8 channels SDL_mixer starts with, and a loop does not free its channel by
// ending.
TEST_F(MixerTest, ManyOverlappingLoopsAllGetChannels) {
  eng::SdlMixerAudio audio;
  std::vector<unsigned> ids;
  for (int i = 0; i < 40; ++i) ids.push_back(audio.playEffect("beep.wav", true));
  for (unsigned id : ids) EXPECT_GE(audio.channelOf(id), 0) << "id " << id;
}

// A bad file is asked for four times, by preload, two plays and music, yet may log just once; each
// failed play still uses up an id.
TEST_F(MixerTest, UnplayableFilesLogOneLineAndStaySilent) {
  struct Case {
    const char* file;
    const char* logWord;
  };
  const Case cases[] = {{"nothere.mp3", "missing sound nothere.mp3"},
                        {"broken.wav", "cannot decode"}};
  for (const Case& c : cases) {
    eng::SdlMixerAudio audio;
    // Cleared after construction, so that lines logged while opening the device are not counted.
    _log.clear();
    audio.preloadEffect(c.file);
    unsigned a = audio.playEffect(c.file);
    unsigned b = audio.playEffect(c.file, true);
    EXPECT_EQ(b, a + 1) << c.file;
    EXPECT_EQ(audio.channelOf(a), -1) << c.file;
    EXPECT_EQ(audio.channelOf(b), -1) << c.file;
    audio.playBackgroundMusic(c.file, true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying()) << c.file;
    EXPECT_EQ(logLinesWith(c.logWord), 1u) << c.file;
    EXPECT_EQ(_log.size(), 1u) << c.file;
  }
}

TEST_F(MixerTest, MusicPausesResumesAndStops) {
  eng::SdlMixerAudio audio;
  audio.playBackgroundMusic("beep.wav", true);
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  audio.pauseBackgroundMusic();
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  audio.resumeBackgroundMusic();
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  audio.stopBackgroundMusic();
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST_F(MixerTest, WithoutADeviceIdsStillCount) {
  const char* saved = std::getenv("SDL_AUDIODRIVER");
  // Copied because the setenv below may overwrite the memory getenv points into.
  std::string keep = saved ? saved : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  eng::SdlMixerAudio audio;
  // The driver is chosen during construction, so the old value can return at once and later tests
  // find the usual driver.
  setenv("SDL_AUDIODRIVER", keep.c_str(), 1);
  EXPECT_FALSE(audio.hasDevice());
  EXPECT_EQ(logLinesWith("no sound device"), 1u);
  EXPECT_EQ(audio.playEffect("beep.wav"), 1u);
  EXPECT_EQ(audio.playEffect("beep.wav", true), 2u);
  EXPECT_EQ(audio.channelOf(2), -1);
  audio.playBackgroundMusic("beep.wav", true);
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  audio.setEffectsVolume(0.3f);
  EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.3f);
}

}  // namespace
