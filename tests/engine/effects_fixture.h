// Shared by the effects tests: the shipped particle and skeleton files, solid stand-ins for
// their pictures, log capture, and stepping in fixed frames.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/AssetIndex.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scene/RenderQueue.h"
#include "tests/support/TempFolder.h"

namespace effectstest {

constexpr float Frame = 1.0f / 60.0f;

// Frames an engine timer of `seconds` needs: the first frame at which that much has elapsed.
inline int framesFor(double seconds) { return static_cast<int>(std::ceil(seconds * 60 - 1e-4)); }

inline std::string sourceAssets() {
  const char* env = std::getenv("SCHOOLTRIP_SOURCE_ASSETS");
  return env ? env : "assets";
}

class EffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::AssetIndex& index = eng::AssetIndex::getInstance();
    index.clear();
    namespace fs = std::filesystem;
    for (const char* folder : {"particles", "skeletons"})
      for (const fs::directory_entry& e : fs::directory_iterator(fs::path(sourceAssets()) / folder))
        index.add(e.path().filename().string(), e.path().string());
    registerPictures();
    _logId = eng::addLogListener([this](const std::string& line) { _log.push_back(line); });
    eng::setLogToStderr(false);
    eng::random().seed48(1);
  }
  void TearDown() override {
    eng::removeLogListener(_logId);
    eng::setLogToStderr(true);
    eng::AutoreleasePool::drain();
  }

  // Writes a file under a test-only name and registers it with the asset index.
  void addFile(const std::string& name, const std::string& text) {
    // ctest runs each case in its own process, many at once: each fixture has its own folder.
    eng::AssetIndex::getInstance().add(name, _files.write(name, text));
  }

  // Log lines that mention `word`.
  int logLinesWith(const std::string& word) const {
    int n = 0;
    for (const std::string& line : _log)
      if (line.find(word) != std::string::npos) ++n;
    return n;
  }

  static eng::RenderQueue drawn(eng::Node* node) {
    eng::RenderQueue queue;
    node->visit(queue, eng::Affine::identity(), 255, eng::Color3B::white());
    return queue;
  }

  std::vector<std::string> _log;

 private:
  testsupport::TempFolder _files{"effects"};
  // Every picture of the effects art manifest as a small solid picture, so loading never logs.
  static void registerPictures() {
    std::ifstream in(sourceAssets() + "/art/effects.art.json");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json art = nlohmann::json::parse(text.str(), nullptr, false);
    ASSERT_TRUE(art.is_object()) << "effects.art.json does not parse";
    for (auto it = art.begin(); it != art.end(); ++it)
      eng::TextureCache::getInstance().addImage(it.key(), eng::Image(4, 4, {255, 255, 255, 255}));
  }

  int _logId = 0;
};

}  // namespace effectstest
