/*
 * Synthesizes a WAV file for each described sound that the pack does not provide. `runManifests`
 * calls the lambda once per readable manifest, in sorted order, and the lambda adds to the shared
 * report and to `written`. After the last manifest that set tells which output files to keep.
 */
#include <set>
#include <utility>

#include "engine/assets/FileBytes.h"
#include "tools/Generation.h"
#include "tools/ManifestRun.h"
#include "tools/SoundManifest.h"
#include "tools/SoundVoices.h"
#include "tools/ToneSynth.h"
#include "tools/WavFile.h"

namespace placeholders {

// Music takes precedence, so a voice given to a music entry has no effect. A length of 0 is passed
// on, and the synthesizer picks its own default.
std::vector<int16_t> synthesizeSound(const SoundSpec& sound) {
  return sound.music            ? synthesizeMusic(sound.name, sound.seconds)
         : !sound.voice.empty() ? synthesizeVoice(sound.voice, sound.seconds)
                                : synthesizeEffect(sound.name, sound.seconds);
}

GenerationReport generateSounds(const std::string& out, const std::string& pack,
                                std::vector<std::string> manifests) {
  // Lives outside the lambda so that clashes are found across manifests, not just within one.
  std::set<std::string> described;
  return runManifests(
      out, pack, std::move(manifests),
      [&](const std::string& manifest, const std::string& text, const eng::AssetIndex& real,
          GenerationReport& report, std::set<std::string>& written) {
        for (const SoundSpec& sound : parseSoundManifest(text, manifest, report.warnings)) {
          std::string file = generatedSoundName(sound.name);
          // "a.mp3" and "a.wav" would share one generated file: the first description wins.
          if (!described.insert(file).second) {
            report.warnings.push_back(manifest + ": \"" + sound.name + "\" shares the file " +
                                      file + " with a sound described before it");
            continue;
          }
          // The name stays out of `written`, so a placeholder left by an earlier run counts as
          // stale once the pack has the sound.
          if (real.findAnyExtension(file)) {
            ++report.fromPack;
            continue;
          }
          std::vector<int16_t> samples = synthesizeSound(sound);
          std::string error;
          if (eng::detail::writeFileAtomically(out + "/" + file, encodeWav(samples, SampleRate),
                                               error)) {
            written.insert(file);
          } else {
            report.warnings.push_back("cannot write " + out + "/" + file + ": " + error);
            report.failed = true;
          }
        }
      });
}

}  // namespace placeholders
