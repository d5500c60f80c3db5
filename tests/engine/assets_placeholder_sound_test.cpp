#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "tests/engine/assets_test_support.h"
#include "tools/Generation.h"
#include "tools/SoundLikeness.h"
#include "tools/SoundManifest.h"
#include "tools/SoundVoices.h"
#include "tools/ToneSynth.h"
#include "tools/WavFile.h"

namespace {

using assets_test::TempFolder;
namespace ph = placeholders;

// Copies the bytes with memcpy because the offset need not be aligned for a uint32_t. They are
// read in the host's byte order, so a little-endian host is assumed, and at + 4 must not pass the
// end of s.
uint32_t le32(const std::string& s, size_t at) {
  uint32_t v;
  std::memcpy(&v, s.data() + at, 4);
  return v;
}
uint16_t le16(const std::string& s, size_t at) {
  uint16_t v;
  std::memcpy(&v, s.data() + at, 2);
  return v;
}

TEST(WavFile, HeaderDescribesTheSamples) {
  // The two extremes of the 16-bit range are included to show that encoding neither clips nor
  // wraps them.
  std::vector<int16_t> samples = {0, 1000, -1000, 32767, -32768};
  std::string wav = ph::encodeWav(samples, 22050);
  ASSERT_EQ(wav.size(), 44u + samples.size() * 2);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  // The RIFF size leaves out its own 8-byte start: five samples make 44 + 10 = 54 bytes, so the
  // field holds 46, while the data size at offset 40 holds 10.
  EXPECT_EQ(le32(wav, 4), wav.size() - 8);
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(le16(wav, 20), 1);  // PCM
  EXPECT_EQ(le16(wav, 22), 1);  // mono
  EXPECT_EQ(le32(wav, 24), 22050u);
  EXPECT_EQ(le32(wav, 28), 22050u * 2);
  EXPECT_EQ(le16(wav, 34), 16);
  EXPECT_EQ(wav.substr(36, 4), "data");
  EXPECT_EQ(le32(wav, 40), samples.size() * 2);
  // le16 returns an unsigned value; the cast brings the sign back, so 64536 becomes -1000 again.
  for (size_t i = 0; i < samples.size(); ++i) EXPECT_EQ(int16_t(le16(wav, 44 + i * 2)), samples[i]);
}

int peak(const std::vector<int16_t>& s) {
  int p = 0;
  // Widened to int first, since the magnitude of -32768 does not fit in 16 bits. An empty vector
  // gives 0.
  for (int16_t v : s) p = std::max(p, std::abs(int(v)));
  return p;
}

TEST(ToneSynth, EffectsLastTheirLengthAndStartAndEndInSilence) {
  for (float seconds : {0.05f, 0.25f, 1.0f}) {
    SCOPED_TRACE(seconds);
    std::vector<int16_t> s = ph::synthesizeEffect("buttonup.mp3", seconds);
    // One sample of slack allows for rounding when seconds times the rate is not a whole number.
    EXPECT_NEAR(double(s.size()), seconds * ph::SampleRate, 1.0);
    EXPECT_EQ(s.front(), 0);
    EXPECT_LE(std::abs(int(s.back())), 200);
    EXPECT_GT(peak(s), 4000) << "audible";
  }
  // A length of 0 asks for the default length, not for an empty sound.
  EXPECT_NEAR(double(ph::synthesizeEffect("x.wav", 0).size()), ph::DefaultEffectSeconds * ph::SampleRate, 1.0);
}

TEST(ToneSynth, EachNameHasItsOwnStableVoice) {
  const char* names[] = {"buttonup.mp3", "takephotos.mp3", "penshui.mp3", "jianzi.mp3", "fenpu.wav"};
  std::set<std::vector<int16_t>> effects;
  for (const char* n : names) {
    std::vector<int16_t> s = ph::synthesizeEffect(n, 0.2f);
    // Made twice and compared sample for sample: the voice may depend on the name and length only,
    // not on a clock or a random seed.
    EXPECT_EQ(s, ph::synthesizeEffect(n, 0.2f)) << n;
    EXPECT_TRUE(effects.insert(s).second) << n << " sounds like another effect";
  }
  EXPECT_NE(ph::synthesizeMusic("bg_start.mp3", 4), ph::synthesizeMusic("map.mp3", 4));
}

TEST(ToneSynth, MusicIsWholeBarsThatLoopWithoutAClick) {
  for (float seconds : {1.0f, 4.0f, 7.0f}) {
    SCOPED_TRACE(seconds);
    std::vector<int16_t> s = ph::synthesizeMusic("bg_makeup.mp3", seconds);
    // A bar lasts two seconds, and the length asked for is rounded to whole bars: 4 stays 4, 1
    // becomes 2, and 7 becomes 6 or 8, either within the one second allowed below. The peak check
    // rules out an empty result for 1.
    const size_t bar = size_t(2.0f * ph::SampleRate);
    EXPECT_EQ(s.size() % bar, 0u);
    EXPECT_NEAR(double(s.size()) / ph::SampleRate, seconds, 1.0);
    EXPECT_GT(peak(s), 4000);
    // The seam of the loop: both ends are silent, so no step is heard when it wraps.
    EXPECT_LE(std::abs(int(s.front())), 50);
    EXPECT_LE(std::abs(int(s.back())), 50);
  }
}

TEST(SoundManifest, ReadsKindsAndLengths) {
  ph::Problems problems;
  auto specs = ph::parseSoundManifest(R"({
      "bg_start.mp3": {"kind": "music", "seconds": 6},
      "buttonup.mp3": {"kind": "effect"},
      "odd.wav": {"kind": "noise", "seconds": -1},
      "a/b.wav": {}
  })", "s.sounds.json", problems);
  // "a/b.wav" is dropped because its name holds a folder. odd.wav is kept as an effect, and its
  // bad kind and its negative length are the other two problems.
  ASSERT_EQ(specs.size(), 3u);
  std::map<std::string, ph::SoundSpec> byName;
  for (auto& s : specs) byName[s.name] = s;
  EXPECT_TRUE(byName["bg_start.mp3"].music);
  EXPECT_FLOAT_EQ(byName["bg_start.mp3"].seconds, 6);
  EXPECT_FALSE(byName["buttonup.mp3"].music);
  EXPECT_FLOAT_EQ(byName["buttonup.mp3"].seconds, 0);
  EXPECT_FALSE(byName["odd.wav"].music);
  EXPECT_EQ(problems.size(), 3u);
  EXPECT_EQ(ph::generatedSoundName("buttonup.mp3"), "buttonup.wav");
  // Only the last extension is replaced, so "a.b.ogg" keeps its inner dot; a name without one
  // simply gains .wav.
  EXPECT_EQ(ph::generatedSoundName("a.b.ogg"), "a.b.wav");
  EXPECT_EQ(ph::generatedSoundName("plain"), "plain.wav");
}

TEST(SoundGeneration, RealSoundsOfTheSameStemWin) {
  TempFolder pack("soundpack"), out("soundout");
  // buttonup.mp3 and buttonup.wav both lead to the output buttonup.wav, so the second is a
  // duplicate even though the manifest keys differ.
  pack.write("sounds/x.sounds.json", R"({
      "buttonup.mp3": {}, "bg_start.mp3": {"kind": "music", "seconds": 2},
      "kaichang.mp3": {}, "real.mp3": {}, "buttonup.wav": {}
  })");
  // The stem alone is matched: real.ogg stands in for the entry real.mp3 in spite of the other
  // extension.
  pack.write("sounds/real.ogg", "a real sound");
  pack.write("skeletons/kaichang.json", "{}");  // same stem, not a sound
  out.write("old.wav", "stale");
  ph::GenerationReport report =
      ph::generateSounds(out.path(), pack.path(), {pack.file("sounds/x.sounds.json")});
  EXPECT_FALSE(report.failed);
  EXPECT_EQ(report.written, 3);
  EXPECT_EQ(report.fromPack, 1);
  EXPECT_EQ(report.removed, 1);
  std::vector<std::string> files = out.fileNames();
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"bg_start.wav", "buttonup.wav", "kaichang.wav"}));
  EXPECT_EQ(report.warnings.size(), 1u) << "buttonup.wav is described twice";
  std::string wav = assets_test::readBytes(out.file("bg_start.wav"));
  // Two seconds of mono at two bytes a sample, which shows that the length in the manifest reaches
  // the file.
  EXPECT_EQ(le32(wav, 40), uint32_t(2 * ph::SampleRate * 2));
}

// The energy of `samples` in bands a third of an octave wide from 100 Hz to 8 kHz, normalised:
// what an ear tells sounds apart by.
std::vector<double> bandEnergies(const std::vector<int16_t>& samples) {
  // Steps of 1.26, about the cube root of 2, give 19 bands: the last centre is near 6400 Hz, as
  // the next would be about 8070.
  std::vector<double> bands;
  for (double f = 100; f < 8000; f *= 1.26) {
    // Goertzel at the band's centre frequency.
    const double w = 2 * M_PI * f / ph::SampleRate, c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (int16_t x : samples) {
      // The filter keeps just its last two outputs, which is enough to work out the strength of
      // one frequency without a full transform.
      const double s0 = x / 32768.0 + c * s1 - s2;
      s2 = s1;
      s1 = s0;
    }
    // Dividing by the sample count keeps a long sound from scoring higher than a short one. The
    // samples must not be empty.
    bands.push_back(std::sqrt(s1 * s1 + s2 * s2 - c * s1 * s2) / double(samples.size()));
  }
  double norm = 0;
  for (double b : bands) norm += b * b;
  // Scaled to unit length, so the sum of products of two results is their cosine similarity: 1 for
  // the same shape at whatever volume. Pure silence would make the norm zero, so the input needs
  // some sound in it.
  for (double& b : bands) b /= std::sqrt(norm);
  return bands;
}

TEST(SoundVoices, EveryVoiceIsHeardStartsAndEndsInSilenceAndSoundsLikeNoOther) {
  std::vector<std::string> names;
  std::stringstream list(ph::voiceNames());
  // The names come as one comma-separated text; std::ws drops the blanks after a comma, which
  // would otherwise become part of the next name.
  for (std::string name; std::getline(list >> std::ws, name, ',');) names.push_back(name);
  // Without a lower bound, an empty list would skip both loops and the test would pass having
  // checked nothing.
  ASSERT_GE(names.size(), 12u);
  std::vector<std::vector<double>> spectra;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(ph::knowsVoice(name));
    const std::vector<int16_t> samples = ph::synthesizeVoice(name, 0);
    ASSERT_GT(samples.size(), 1000u);
    EXPECT_EQ(samples.front(), 0);
    EXPECT_EQ(std::abs(samples.back()), 0);
    int loud = 0;
    for (int16_t x : samples) loud += std::abs(x) > 3000;
    EXPECT_GT(loud, 50) << "the voice must be heard";
    EXPECT_EQ(samples, ph::synthesizeVoice(name, 0)) << "the same every build";
    spectra.push_back(bandEnergies(samples));
  }
  for (std::size_t a = 0; a < spectra.size(); ++a) {
    for (std::size_t b = a + 1; b < spectra.size(); ++b) {
      double similarity = 0;
      for (std::size_t i = 0; i < spectra[a].size(); ++i) similarity += spectra[a][i] * spectra[b][i];
      EXPECT_LT(similarity, 0.95) << names[a] << " sounds like " << names[b];
    }
  }
}

TEST(SoundVoices, AManifestNamesAVoiceAndAnUnknownOneIsAWarning) {
  ph::Problems problems;
  const std::vector<ph::SoundSpec> specs = ph::parseSoundManifest(
      R"({"a.mp3": {"voice": "hiss"}, "b.mp3": {"voice": "meow"}})", "v.sounds.json", problems);
  ASSERT_EQ(specs.size(), 2u);
  EXPECT_EQ(specs[0].voice, "hiss");
  // The entry with the unknown voice is kept with its voice cleared, so a wrong name costs a
  // warning and not the sound.
  EXPECT_EQ(specs[1].voice, "");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("meow"), std::string::npos);
  EXPECT_FALSE(ph::knowsVoice("meow"));
  EXPECT_TRUE(ph::synthesizeVoice("meow", 0).empty());
}

// The measure itself: a sound is like itself, a slightly shorter take of it is still the same
// sound, and a click is nothing like a hiss.
TEST(SoundLikeness, TellsTheSameSoundFromAnother) {
  const ph::SoundPrint hiss = ph::soundPrint(ph::synthesizeVoice("hiss", 0.6f));
  const ph::SoundPrint shorter = ph::soundPrint(ph::synthesizeVoice("hiss", 0.55f));
  const ph::SoundPrint click = ph::soundPrint(ph::synthesizeVoice("click", 0));
  EXPECT_NEAR(ph::patternLikeness(hiss, hiss), 1.0, 1e-9);
  EXPECT_GT(ph::patternLikeness(hiss, shorter), ph::AlikePattern);
  EXPECT_LT(ph::patternLikeness(hiss, click), 0.5);
  EXPECT_LT(ph::spectrumLikeness(ph::soundPrint(ph::synthesizeVoice("beep", 0)),
                                 ph::soundPrint(ph::synthesizeVoice("boing", 0))), 0.5);
  // No samples give an empty print, and its likeness must be a plain 0 even when there is nothing
  // to normalise by.
  EXPECT_EQ(ph::patternLikeness(ph::soundPrint({}), hiss), 0.0) << "silence is like nothing";
}

// Every effect the game ships, as the build makes it: no two can be mistaken for each other.
TEST(SoundLikeness, NoTwoEffectsOfTheGameSoundAlike) {
  struct Effect {
    std::string name;
    ph::SoundPrint print;
  };
  std::vector<Effect> effects;
  const std::filesystem::path folder = std::filesystem::path(SCHOOLTRIP_TEST_SOURCE_ASSETS) / "sounds";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().find(".sounds.json") == std::string::npos) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ph::Problems problems;
    for (const ph::SoundSpec& sound : ph::parseSoundManifest(text, entry.path().string(), problems)) {
      // Music is left out; only effects are compared. Each print is made once here, as the loops
      // below use it against every other effect.
      if (!sound.music) effects.push_back({sound.name, ph::soundPrint(ph::synthesizeSound(sound))});
    }
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(problems.empty()) << entry.path() << ": " << problems.front();
  }
  // Guards against a wrong folder or renamed manifests, which would leave no pairs to compare.
  ASSERT_GE(effects.size(), 15u);
  for (std::size_t a = 0; a < effects.size(); ++a) {
    for (std::size_t b = a + 1; b < effects.size(); ++b) {
      EXPECT_LT(ph::patternLikeness(effects[a].print, effects[b].print), ph::AlikePattern)
          << effects[a].name << " sounds like " << effects[b].name;
    }
  }
}

}  // namespace
