/*
 * Turns raw bytes into the form each parser takes, runs it and drops the result, so an input fails
 * only by crashing or tripping a sanitizer. `Targets` pairs the entries with the names callers
 * choose them by, and prepare() sets the process-wide log and asset index and is to run before
 * them.
 */
#include "tests/fuzz/FuzzEntries.h"

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetIndex.h"
#include "engine/assets/ImageCodecs.h"
#include "engine/assets/LayoutReader.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/effects/ParticleConfig.h"
#include "engine/effects/PlistReader.h"
#include "engine/effects/SkeletonAtlas.h"
#include "engine/effects/SkeletonData.h"
#include "game/automation/Command.h"
#include "game/automation/ScriptWords.h"

namespace fuzz {

namespace {

// The explicit length keeps NUL bytes, which skeleton() needs to find its split.
std::string text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

void layout(const std::uint8_t* data, std::size_t size) {
  eng::LayoutReader::loadFromText(text(data, size), "fuzz.csb");
  // Emptied after each input so that autoreleased objects do not pile up over a long run.
  eng::AutoreleasePool::drain();
}

void particles(const std::uint8_t* data, std::size_t size) {
  std::string error;
  if (auto dict = eng::detail::parsePlistDict(text(data, size), error)) {
    std::vector<std::string> problems;
    eng::detail::ParticleConfig::fromPlist(*dict, &problems);
  }
}

// A skeleton and its atlas in one input, split at the first NUL byte.
void skeleton(const std::uint8_t* data, std::size_t size) {
  const std::string all = text(data, size);
  const std::size_t cut = all.find('\0');
  std::string error;
  eng::detail::parseSkeletonData(all.substr(0, cut), error);
  // Without a NUL, `cut` is npos: the skeleton parser got the whole input and there is no atlas to
  // read.
  if (cut != std::string::npos) eng::detail::parseSkeletonAtlas(all.substr(cut + 1), error);
}

void playScript(const std::uint8_t* data, std::size_t size) {
  const std::string all = text(data, size);
  std::size_t start = 0;
  int line = 1;
  // `<=` lets an empty last line through: "a\n" is read as "a" and "", and an empty input as one
  // empty line.
  while (start <= all.size()) {
    std::size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    std::string error;
    if (auto words = automation::splitWords(all.substr(start, end - start), error)) {
      if (!words->empty()) automation::parseCommand(line, *words, error);
    }
    start = end + 1;
    ++line;
  }
}

void image(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (eng::detail::looksLikePng(bytes)) eng::detail::decodePng(bytes, error);
  if (eng::detail::looksLikeJpeg(bytes)) eng::detail::decodeJpeg(bytes, error);
}

// A new row needs a corpus folder of the same name, or the replay test fails.
constexpr Target Targets[] = {
    {"layout", layout},         {"particles", particles}, {"skeleton", skeleton},
    {"playscript", playScript}, {"image", image},
};

}  // namespace

void prepare() {
  // The local static runs the lambda on the first call only, so calling prepare() for every input
  // costs little.
  static const bool done = [] {
    eng::setLogToStderr(false);
    eng::AssetIndex::getInstance().clear();
    return true;
  }();
  (void)done;
}

std::span<const Target> targets() { return Targets; }

}  // namespace fuzz
