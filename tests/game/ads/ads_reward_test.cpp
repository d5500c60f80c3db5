// When the levels ask for advertisements, and which tool a ready reward video badges: each
// badged level on the real host, the report arriving before and while it shows.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "game/core/ADManager.h"
#include "game/core/Houses.h"
#include "tests/game/level_fixture.h"

namespace {

class AdsRewardTest : public leveltest::LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    ADManager::_isRewardCacheDone = false;
    ADManager::rewardCount = 0;
  }
  void TearDown() override {
    ADManager::_isRewardCacheDone = false;
    ADManager::rewardCount = 0;
    LevelFixture::TearDown();
  }
  // The advertisement calls since the last clear, in order.
  std::vector<std::string> adCalls() const {
    static const std::vector<std::string> ads = {"showAdmobJNI", "hideAdmobJNI",
                                                 "showAdmobInterstitialAdJNI", "showChartBoostJNI"};
    std::vector<std::string> calls;
    for (const std::string& call : _platformCalls) {
      for (const std::string& ad : ads) {
        if (call == ad) calls.push_back(call);
      }
    }
    return calls;
  }
  static void collect(eng::Node* node, const std::string& name, std::vector<eng::Node*>& found) {
    if (!node) return;
    if (node->getName() == name) found.push_back(node);
    for (eng::Node* child : node->getChildren()) collect(child, name, found);
  }
  std::vector<eng::Node*> named(const std::string& name) const {
    std::vector<eng::Node*> found;
    collect(scene(), name, found);
    return found;
  }
  eng::Node* tool(const char* name) const {
    std::vector<eng::Node*> found = named(name);
    return found.empty() ? nullptr : found.front();
  }
  static int badgesOn(eng::Node* node) {
    int n = 0;
    for (eng::Node* child : node->getChildren()) n += child->getName() == "RewardLock";
    return n;
  }
};

TEST_F(AdsRewardTest, ALevelAsksForTheBannerAtOnceAndAChartboostInterstitialHalfASecondIn) {
  const struct {
    int house;
    bool asks;
  } houses[] = {{House::Shopping, true}, {House::Labelling, false}, {House::Scanning, false},
                {House::Paying, false},  {House::BusRide, true},    {House::FirstAid, true},
                {House::FireRescue, true}, {House::Picnic, true},   {House::Rabbit, true},
                {House::DressUp, true}};
  for (const auto& h : houses) {
    SCOPED_TRACE("house " + std::to_string(h.house));
    openHost(House::Map);
    stepSeconds(1);
    _platformCalls.clear();
    openHost(h.house);
    const std::vector<std::string> banner = {"showAdmobJNI"};
    EXPECT_EQ(adCalls(), h.asks ? banner : std::vector<std::string>{});
    step(framesIn(0.5) - 2);
    EXPECT_EQ(adCalls(), h.asks ? banner : std::vector<std::string>{});
    stepSeconds(0.5);
    EXPECT_EQ(adCalls(), h.asks ? (std::vector<std::string>{"showAdmobJNI", "showChartBoostJNI"})
                                : std::vector<std::string>{});
  }
}

// Each badged tool, with its video reported before its level starts and while it shows; the
// rabbit carries two badged foods, every other level one.
TEST_F(AdsRewardTest, AReadyVideoBadgesTheBadgedToolsOfTheLevelShowingOnceAndNothingElse) {
  const struct {
    int house;
    const char* tool;
    int badges;
  } tools[] = {{House::BusRide, "button4_guanka2", 1},
               {House::FirstAid, "zhenxian", 1},
               {House::FireRescue, "zhentong", 1},
               {House::Rabbit, "food_xilanhua", 2},
               {House::Rabbit, "food_tudou", 2}};
  for (const auto& t : tools) {
    for (bool readyBefore : {true, false}) {
      SCOPED_TRACE(std::string(t.tool) + (readyBefore ? ", ready before" : ", ready while shown"));
      GameData::getInstance()->reset();
      ADManager::_isRewardCacheDone = readyBefore;
      openHost(t.house);
      eng::Node* badged = tool(t.tool);
      ASSERT_NE(badged, nullptr);
      EXPECT_EQ(badgesOn(badged), readyBefore ? 1 : 0);
      // Reports with any count, ready or not, never add a second badge or take one away.
      for (const auto& [ready, count] :
           {std::pair{true, INT_MAX}, std::pair{true, -7}, std::pair{false, 0}, std::pair{true, 1}}) {
        ADManager::cacheRewardDone(ready, count);
        EXPECT_EQ(ADManager::rewardCount, count);
        EXPECT_EQ(badgesOn(badged), 1) << "after a report " << ready << " " << count;
        EXPECT_EQ(int(named("RewardLock").size()), t.badges);
      }
    }
  }
  // On the map, and with no host at all, a report finds no level and badges nothing.
  for (bool host : {true, false}) {
    if (host) {
      openHost(House::Map);
    } else {
      director()->replaceScene(eng::Scene::create());
      step();
    }
    ADManager::cacheRewardDone(true, 1);
    step();
    EXPECT_TRUE(named("RewardLock").empty());
  }
}

}  // namespace
