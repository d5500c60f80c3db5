// Build step: turns the sound manifests into placeholder WAV files for every sound the pack lacks.
// Usage: soundgen OUTPUT_FOLDER PACK_FOLDER [MANIFEST...]
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/AssetIndex.h"
#include "engine/assets/FileBytes.h"
#include "tools/GeneratedFolder.h"
#include "tools/SoundManifest.h"
#include "tools/ToneSynth.h"
#include "tools/WavFile.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: soundgen OUTPUT_FOLDER PACK_FOLDER [MANIFEST...]\n");
    return 2;
  }
  std::string out = argv[1];
  std::string error;
  if (!placeholders::prepareFolder(out, error)) {
    std::fprintf(stderr, "soundgen: cannot make %s: %s\n", out.c_str(), error.c_str());
    return 1;
  }
  eng::AssetIndex pack;
  if (!pack.scan({argv[2]})) std::fprintf(stderr, "soundgen: warning: %s\n", pack.error().c_str());

  std::vector<std::string> manifests(argv + 3, argv + argc);
  std::sort(manifests.begin(), manifests.end());
  std::set<std::string> written;
  int fromPack = 0, failed = 0;
  for (const std::string& manifest : manifests) {
    std::optional<std::string> text = eng::detail::readFileBytes(manifest, error);
    if (!text) {
      std::fprintf(stderr, "soundgen: warning: cannot read %s: %s\n", manifest.c_str(),
                   error.c_str());
      continue;
    }
    placeholders::Problems problems;
    std::vector<placeholders::SoundSpec> specs =
        placeholders::parseSoundManifest(*text, manifest, problems);
    for (const std::string& p : problems) std::fprintf(stderr, "soundgen: warning: %s\n", p.c_str());
    for (const placeholders::SoundSpec& spec : specs) {
      std::string file = placeholders::generatedSoundName(spec.name);
      // "a.mp3" and "a.wav" share one generated file; the first description wins.
      if (written.count(file)) continue;
      if (pack.findAnyExtension(file)) {
        ++fromPack;
        continue;
      }
      std::vector<int16_t> samples = spec.music
                                         ? placeholders::synthesizeMusic(spec.name, spec.seconds)
                                         : placeholders::synthesizeEffect(spec.name, spec.seconds);
      std::string bytes = placeholders::encodeWav(samples, placeholders::SampleRate);
      if (eng::detail::writeFileAtomically(out + "/" + file, bytes, error)) {
        written.insert(file);
      } else {
        std::fprintf(stderr, "soundgen: cannot write %s/%s: %s\n", out.c_str(), file.c_str(),
                     error.c_str());
        ++failed;
      }
    }
  }
  int removed = placeholders::removeFilesExcept(out, written);
  std::printf("soundgen: %zu placeholder sounds, %d real sounds in the pack, %d stale removed\n",
              written.size(), fromPack, removed);
  return failed ? 1 : 0;
}
