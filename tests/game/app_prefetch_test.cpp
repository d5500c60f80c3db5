// The loading picture reads the next house ahead: by the time it has shown, the pictures of the
// house's layouts are decoded, without a log line of its own, and the switch goes on as before.
#include <string>
#include <vector>

#include "engine/assets/AssetIndex.h"
#include "engine/assets/LayoutReader.h"
#include "engine/assets/TextureCache.h"
#include "game/app/HouseTable.h"
#include "game/core/Houses.h"
#include "tests/game/app_fixture.h"

namespace {

class HousePrefetchTest : public apptest::AppFixture {};

// Pictures the pack has, named by the host's layouts for the house and one layout the level
// reads itself.
std::vector<std::string> picturesToCome(int house, const char* levelLayout) {
  std::vector<std::string> layouts{levelLayout};
  const HouseEntry* entry = HouseTable::find(house);
  if (entry && entry->background) layouts.emplace_back(entry->background);
  std::vector<std::string> pictures;
  for (const std::string& layout : layouts)
    for (const std::string& picture : eng::LayoutReader::picturesOf(layout))
      if (eng::AssetIndex::getInstance().find(picture)) pictures.push_back(picture);
  return pictures;
}

TEST_F(HousePrefetchTest, PicturesAreReadyWhenTheLoadingPictureEnds) {
  struct Case {
    int house;
    const char* levelLayout;
  };
  const Case cases[] = {
      {House::Shopping, "guanka1_chaoshi.csb"},
      {House::BusRide, "guanka2_ui.csb"},
      {House::Rabbit, "guanka6_ui1.csb"},
      {House::DressUp, "dressup_ui1.csb"},
  };
  constexpr int LoadingSeconds = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.house);
    GameScene* host = openHost(House::Map);
    ASSERT_NE(host, nullptr);
    eng::TextureCache::getInstance().removeAll();
    const std::vector<std::string> pictures = picturesToCome(c.house, c.levelLayout);
    ASSERT_FALSE(pictures.empty());
    for (const std::string& picture : pictures)
      ASSERT_EQ(eng::TextureCache::getInstance().find(picture), nullptr) << picture;

    _logs.clear();
    GameScene::setLoading(host, c.house, LoadingSeconds);
    stepSeconds(LoadingSeconds - 0.1);
    EXPECT_TRUE(_logs.empty()) << _logs.front();
    for (const std::string& picture : pictures)
      EXPECT_NE(eng::TextureCache::getInstance().find(picture), nullptr) << picture;
    _housesBuilt.clear();
    stepSeconds(0.2);
    EXPECT_EQ(_housesBuilt, std::vector<int>{c.house});
    EXPECT_EQ(countLogs("replaceLayer 240"), 1);
  }
}

}  // namespace
