// The sound manifest ("*.sounds.json"): sound name -> kind (effect or music) and length.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/ManifestJson.h"

namespace placeholders {

struct SoundSpec {
  std::string name;  // as the game asks for it, e.g. "buttonup.mp3"
  bool music = false;
  float seconds = 0;  // 0 = the kind's usual length
  std::string voice;  // an effect's voice (click, hiss, ...); empty: a blip from its name
};

// Same error handling as the art manifest: bad fields keep defaults, bad entries are skipped.
std::vector<SoundSpec> parseSoundManifest(std::string_view text, const std::string& file,
                                          Problems& problems);

// The samples the generator writes for a sound: its music, its voice or a blip from its name.
std::vector<int16_t> synthesizeSound(const SoundSpec& sound);

// The file the generator writes for a sound: the stem with ".wav" ("a.mp3" -> "a.wav").
std::string generatedSoundName(const std::string& name);

}  // namespace placeholders
