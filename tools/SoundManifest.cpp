/*
 * Turns the text of one manifest into sound descriptions for the generator. A fault in the whole
 * text gives an empty list and a bad entry is dropped, while a bad field costs only that field.
 * Each fault adds a problem with its place, so the caller gets whatever could be used together
 * with the reasons for the rest.
 */
#include "tools/SoundManifest.h"

#include "tools/SoundVoices.h"

namespace placeholders {

namespace {
// The message for a bad "seconds" spells this limit out, so change both together.
constexpr float MaxSeconds = 60;
}  // namespace

std::vector<SoundSpec> parseSoundManifest(std::string_view text, const std::string& file,
                                          Problems& problems) {
  std::vector<SoundSpec> specs;
  std::optional<nlohmann::json> root = parseManifestObject(text, file, problems);
  if (!root) return specs;
  // nlohmann::json keeps object keys sorted, so the sounds come out by name and not in the order
  // of the text.
  for (auto& [name, entry] : root->items()) {
    if (!isSafeBareName(name) || !entry.is_object()) {
      problems.push_back(manifestPlace(text, file, *root, entry) + ": entry \"" + name +
                         "\" skipped: needs a bare file name and an object of fields");
      continue;
    }
    SoundSpec sound;
    sound.name = name;
    if (auto kind = entry.find("kind"); kind != entry.end()) {
      if (*kind == "music" || *kind == "effect") sound.music = *kind == "music";
      else problems.push_back(manifestPlace(text, file, *root, *kind) + ": \"" + name + "\": field \"kind\" ignored: expected " +
                              "\"effect\" or \"music\", found " + kind->dump());
    }
    if (auto seconds = entry.find("seconds"); seconds != entry.end()) {
      // An explicit 0 is reported too, although leaving the field out gives the same 0 and so the
      // usual length.
      if (seconds->is_number() && seconds->get<double>() > 0 && seconds->get<double>() <= MaxSeconds)
        sound.seconds = static_cast<float>(seconds->get<double>());
      else problems.push_back(manifestPlace(text, file, *root, *seconds) + ": \"" + name + "\": field \"seconds\" ignored: expected " +
                              "a number above 0 and at most 60, found " + seconds->dump());
    }
    if (auto voice = entry.find("voice"); voice != entry.end()) {
      if (voice->is_string() && knowsVoice(voice->get<std::string>())) sound.voice = voice->get<std::string>();
      else problems.push_back(manifestPlace(text, file, *root, *voice) + ": \"" + name + "\": field \"voice\" ignored: expected " +
                              "one of " + voiceNames() + ", found " + voice->dump());
    }
    specs.push_back(std::move(sound));
  }
  return specs;
}

// Only the last extension is replaced: "a.b.mp3" gives "a.b.wav", and "a" without a dot gives
// "a.wav".
std::string generatedSoundName(const std::string& name) {
  size_t dot = name.rfind('.');
  return (dot == std::string::npos ? name : name.substr(0, dot)) + ".wav";
}

}  // namespace placeholders
