// The bus ride, first aid and the fire rescue show drawn pictures only: the generator reports none
// of their pictures as painted, each drawing shows something inside its own frame, and the hit
// areas and anchors that must stay invisible are clear.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Image.h"
#include "tests/engine/assets_test_support.h"
#include "tools/Generation.h"

namespace {

namespace fs = std::filesystem;

const fs::path SourceAssets = SCHOOLTRIP_TEST_SOURCE_ASSETS;
constexpr const char* Manifests[] = {"LevelTwo.art.json", "LevelThree.art.json", "LevelFour.art.json"};
// The drawing of every picture that is only a touch area or an anchor.
constexpr const char* ClearDrawing = "t1_clear.svg";

nlohmann::json manifest(const char* name) {
  std::ifstream in(SourceAssets / "art" / name);
  return nlohmann::json::parse(in, nullptr, false);
}

int opaquePixels(const eng::Image& image) {
  int count = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) count += image.pixel(x, y).a > 0 ? 1 : 0;
  }
  return count;
}

TEST(TripLevelPictures, NoneIsPaintedAndEachShowsWhatItShould) {
  assets_test::TempFolder out("trip_drawn");
  std::vector<std::string> files;
  for (const char* m : Manifests) files.push_back((SourceAssets / "art" / m).string());
  placeholders::GenerationReport report = placeholders::generateArt(out.path(), SourceAssets.string(), files);
  EXPECT_FALSE(report.failed);
  for (const std::string& w : report.warnings) ADD_FAILURE() << w;
  for (const std::string& p : report.painted) ADD_FAILURE() << p << " is still painted";

  int pictures = 0;
  for (const char* m : Manifests) {
    const nlohmann::json entries = manifest(m);
    ASSERT_TRUE(entries.is_object()) << m;
    for (const auto& [name, entry] : entries.items()) {
      ++pictures;
      std::optional<eng::Image> image = eng::Image::load(out.file(name));
      ASSERT_TRUE(image) << name;
      const int area = image->width * image->height;
      const int opaque = opaquePixels(*image);
      if (entry.value("svg", "") == ClearDrawing) {
        EXPECT_EQ(opaque, 0) << name << " is a touch area and must not show";
      } else {
        // A drawing outside its view box, or one that lost its colours, leaves the frame bare.
        EXPECT_GT(opaque * 10, area) << name << " shows almost nothing";
      }
    }
  }
  EXPECT_EQ(report.drawn, pictures);
}

}  // namespace
