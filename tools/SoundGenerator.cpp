#include <algorithm>
#include <set>

#include "engine/assets/AssetIndex.h"
#include "engine/assets/FileBytes.h"
#include "tools/GeneratedFolder.h"
#include "tools/Generation.h"
#include "tools/SoundManifest.h"
#include "tools/ToneSynth.h"
#include "tools/WavFile.h"

namespace placeholders {

GenerationReport generateSounds(const std::string& out, const std::string& pack,
                                std::vector<std::string> manifests) {
  GenerationReport report;
  std::string error;
  if (!prepareFolder(out, error)) {
    report.warnings.push_back("cannot make " + out + ": " + error);
    report.failed = true;
    return report;
  }
  eng::AssetIndex real;
  if (!real.scan({pack})) report.warnings.push_back(real.error());
  std::sort(manifests.begin(), manifests.end());
  std::set<std::string> described, written;
  for (const std::string& manifest : manifests) {
    std::optional<std::string> text = eng::detail::readFileBytes(manifest, error);
    if (!text) {
      report.warnings.push_back("cannot read " + manifest + ": " + error);
      continue;
    }
    for (const SoundSpec& sound : parseSoundManifest(*text, manifest, report.warnings)) {
      std::string file = generatedSoundName(sound.name);
      // "a.mp3" and "a.wav" would share one generated file: the first description wins.
      if (!described.insert(file).second) {
        report.warnings.push_back(manifest + ": \"" + sound.name + "\" shares the file " + file +
                                  " with a sound described before it");
        continue;
      }
      if (real.findAnyExtension(file)) {
        ++report.fromPack;
        continue;
      }
      std::vector<int16_t> samples = sound.music ? synthesizeMusic(sound.name, sound.seconds)
                                                : synthesizeEffect(sound.name, sound.seconds);
      if (eng::detail::writeFileAtomically(out + "/" + file, encodeWav(samples, SampleRate), error)) {
        written.insert(file);
      } else {
        report.warnings.push_back("cannot write " + out + "/" + file + ": " + error);
        report.failed = true;
      }
    }
  }
  report.written = int(written.size());
  report.removed = removeFilesExcept(out, written);
  return report;
}

}  // namespace placeholders
