// The map's drive reads the chosen house ahead and the loading picture carries the same work on:
// by the switch the house's pictures are decoded, and the switch keeps them rather than letting
// them go with the map. A read-ahead for a house that does not open leaves nothing behind.
#include <string>
#include <vector>

#include "engine/assets/AssetIndex.h"
#include "engine/assets/LayoutReader.h"
#include "engine/assets/TextureCache.h"
#include "game/app/HousePrefetch.h"
#include "game/app/HouseTable.h"
#include "game/core/Houses.h"
#include "tests/game/map_fixture.h"

namespace {

class DriveReadAhead : public maptest::MapFixture {
 protected:
  // Pictures the pack has in one of the house's own layouts, none of them the map's.
  static std::vector<std::string> levelPictures(const char* levelLayout) {
    std::vector<std::string> pictures;
    for (const std::string& picture : eng::LayoutReader::picturesOf(levelLayout))
      if (eng::AssetIndex::getInstance().find(picture) &&
          !eng::TextureCache::getInstance().find(picture))
        pictures.push_back(picture);
    return pictures;
  }
  static std::vector<eng::WeakRef<eng::Texture>> cached(const std::vector<std::string>& pictures) {
    std::vector<eng::WeakRef<eng::Texture>> textures;
    for (const std::string& picture : pictures)
      textures.emplace_back(eng::TextureCache::getInstance().find(picture));
    return textures;
  }
};

TEST_F(DriveReadAhead, TheDriveDecodesTheStationsPicturesAndTheSwitchKeepsThem) {
  struct Case {
    int station;
    int house;
    const char* levelLayout;
  };
  const Case cases[] = {
      {1, House::BusRide, "guanka2_ui.csb"},
      {6, House::DressUp, "dressup_ui1.csb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.house);
    ASSERT_NE(openMap(), nullptr);
    const std::vector<std::string> pictures = levelPictures(c.levelLayout);
    ASSERT_FALSE(pictures.empty());

    _logs.clear();
    tap(signPoint(c.station));
    step(30);
    EXPECT_EQ(HousePrefetch::house(), c.house);
    EXPECT_EQ(countLogPrefix("333:"), 0) << "still driving";
    const int inHalfASecond = HousePrefetch::remaining();

    // The loading picture shows: the same work goes on from where the drive left it.
    ASSERT_GT(stepUntilLog("333: " + std::to_string(c.station), 60 * 20), 0);
    EXPECT_EQ(HousePrefetch::house(), c.house);
    EXPECT_LE(HousePrefetch::remaining(), inHalfASecond);
    // Near the loading picture's end everything is decoded, and the switch keeps those very
    // pictures: it lets go of what nothing holds before it builds the house.
    step(2 * 60 - 5);
    EXPECT_EQ(HousePrefetch::remaining(), 0);
    const std::vector<eng::WeakRef<eng::Texture>> textures = cached(pictures);
    for (std::size_t i = 0; i < pictures.size(); ++i)
      ASSERT_NE(textures[i].get(), nullptr) << pictures[i] << " was not read ahead";
    ASSERT_GT(stepUntilLog("replaceLayer 240", 60), 0);
    EXPECT_EQ(_housesBuilt.back(), c.house);
    EXPECT_EQ(HousePrefetch::house(), -1) << "the switch ends the read-ahead";
    for (std::size_t i = 0; i < pictures.size(); ++i)
      EXPECT_EQ(textures[i].get(), eng::TextureCache::getInstance().find(pictures[i]))
          << pictures[i] << " was decoded again by the switch";
    // The drive and the loading picture wrote what they always did, and nothing of their own.
    for (const std::string& line : _logs)
      EXPECT_TRUE(line.rfind("lastIdx:", 0) == 0 || line.rfind("startStr:", 0) == 0 ||
                  line.rfind("333:", 0) == 0 || line.rfind("replaceLayer", 0) == 0)
          << line;
    EXPECT_EQ(countLogPrefix("missing picture"), 0);
  }
}

TEST_F(DriveReadAhead, AReadAheadForAHouseThatDoesNotOpenLeavesNothing) {
  enum class Then { MapGoesAway, AnotherHouse };
  for (Then then : {Then::MapGoesAway, Then::AnotherHouse}) {
    SCOPED_TRACE(int(then));
    ASSERT_NE(openMap(), nullptr);
    const std::vector<std::string> pictures = levelPictures("dressup_ui1.csb");
    ASSERT_FALSE(pictures.empty());
    tap(signPoint(6));
    step(30);
    ASSERT_EQ(HousePrefetch::house(), House::DressUp);
    std::vector<eng::WeakRef<eng::Texture>> decoded;
    for (const eng::WeakRef<eng::Texture>& texture : cached(pictures))
      if (texture.get()) decoded.push_back(texture);
    ASSERT_FALSE(decoded.empty()) << "half a second of driving decodes some of them";

    if (then == Then::AnotherHouse) {
      HousePrefetch::start(map(), House::Rabbit);
      EXPECT_EQ(HousePrefetch::house(), House::Rabbit);
      step(2);
    }
    // The bus ride opens instead, straight away: the map goes, and with it its read-ahead.
    GameScene::_houseIndex = House::BusRide;
    host()->replaceLayer();
    EXPECT_EQ(HousePrefetch::house(), -1);
    step(2);
    GameScene::_houseIndex = House::Map;
    host()->replaceLayer();
    step(2);
    for (const eng::WeakRef<eng::Texture>& texture : decoded)
      EXPECT_EQ(texture.get(), nullptr) << "a picture read ahead for the studio stayed";
  }
}

}  // namespace
