// What the city map shows when it opens: buildings, cars and trees where the design puts them
// on any window, the route taken from the layout, the adverts asked for once, and the car
// standing where the host says it stands.
#include <cstdio>
#include <fstream>

#include "engine/actions/Actions.h"
#include "engine/assets/AssetIndex.h"
#include "game/framework/GameMediator.h"
#include "tests/game/map_fixture.h"

namespace {

using maptest::MapFixture;

class MapBuildTest : public MapFixture {};

struct DesignSpot {
  const char* name;
  float x, y;
};
// The buildings and trees of the map in design points (bottom-left of their pictures).
constexpr DesignSpot Spots[] = {
    {"guanka1", 452, 81},   {"guanka2", 287, 122},   {"guanka3", 45, 261},
    {"guanka4", 178, 399},  {"guanka5", 68, 544},    {"guanka6", 563, 596},
    {"guanka7", 199, 740},  {"guanmu1", 671, 306},   {"guanmucong3", 158, -7},
    {"guanmu2", -16, 395},  {"guanmucong4", 692, 23}, {"guanmu5", 671, 504},
    {"guanmucong6", 128, 878},
};

TEST_F(MapBuildTest, AnimationsStandAtTheirDesignPointsOnEveryWindow) {
  const eng::Size windows[] = {{768, 1024}, {600, 1000}, {1080, 1920}};
  for (eng::Size win : windows) {
    SCOPED_TRACE(testing::Message() << win.width << "x" << win.height);
    _winSize = win;
    director()->setWinSize(win);
    openMap();
    const float sx = win.width / 768, sy = win.height / 1024;
    eng::Node* layer = map()->getStationLayer();
    const auto& children = layer->getChildren();
    ASSERT_EQ(children.size(), 15u);  // seven stations, two cars, six trees
    for (int i = 0; i < 7; ++i) EXPECT_EQ(children[std::size_t(i)]->getName(), Spots[i].name);
    EXPECT_EQ(children[7]->getName(), "xiaochehoumian");
    EXPECT_EQ(children[8]->getName(), "xiaochezhengmian");
    for (const DesignSpot& spot : Spots) {
      SCOPED_TRACE(spot.name);
      eng::Node* node = layer->getChildByName(spot.name);
      ASSERT_NE(node, nullptr);
      eng::Vec2 onWindow = node->convertToWorldSpace(eng::Vec2(0, 0));
      EXPECT_NEAR(onWindow.x, spot.x * sx, 0.01);
      EXPECT_NEAR(onWindow.y, spot.y * sy, 0.01);
      EXPECT_EQ(static_cast<eng::Skeleton*>(node)->getCurrentAnimationName(), "daiji");
    }
    // The map layout stands on the bottom edge, stretched like the station layer.
    eng::Node* layout = map()->getMapLayout();
    EXPECT_FLOAT_EQ(layout->getScaleX(), sx);
    EXPECT_FLOAT_EQ(layout->getScaleY(), sy);
    EXPECT_NEAR(layout->convertToWorldSpace(eng::Vec2(0, 0)).y, 0, 0.01);
    // The two further level-four buildings on the map itself.
    std::vector<eng::Node*> skeletons;
    for (eng::Node* child : map()->getChildren()) {
      if (dynamic_cast<eng::Skeleton*>(child)) skeletons.push_back(child);
    }
    ASSERT_EQ(skeletons.size(), 2u);
    EXPECT_NEAR(skeletons[0]->getPositionX(), win.width * 178 / 768, 0.01);
    EXPECT_NEAR(skeletons[0]->getPositionY(), win.height * 399 / 1024, 0.01);
    EXPECT_NEAR(skeletons[1]->getPositionX(), win.width * 344 / 768, 0.01);
    EXPECT_NEAR(skeletons[1]->getPositionY(), win.height * 439 / 1024, 0.01);
    for (eng::Node* extra : skeletons) {
      EXPECT_FLOAT_EQ(extra->getScaleX(), sx);
      EXPECT_FLOAT_EQ(extra->getScaleY(), sy);
      // Scenery behind the stations: the first stands on station D's own spot and must not
      // hide it or its selection.
      EXPECT_LT(extra->getLocalZOrder(), layer->getLocalZOrder());
    }
  }
}

TEST_F(MapBuildTest, LayoutHoldsTheRouteAndHidesItsBackdrop) {
  openMap();
  eng::Node* layout = map()->getMapLayout();
  ASSERT_NE(layout->getChildByName("beijing_daohang"), nullptr);
  EXPECT_FALSE(layout->getChildByName("beijing_daohang")->isVisible());
  EXPECT_EQ(layout->getChildByName("guai")->getChildrenCount(), 5u);
  EXPECT_EQ(layout->getChildByName("ting")->getChildrenCount(), 7u);
  EXPECT_EQ(layout->getChildByName("guankapai")->getChildrenCount(), 7u);
  const auto& route = map()->getRoutePoints();
  ASSERT_EQ(route.size(), std::size(RouteNames));
  for (std::size_t k = 0; k < route.size(); ++k) {
    SCOPED_TRACE(RouteNames[k]);
    EXPECT_EQ(route[k], layoutRoutePoint(RouteNames[k]));
  }
}

TEST_F(MapBuildTest, BannerAndInterstitialAreAskedForOnceAfterHalfASecond) {
  openMap();
  _platformCalls.clear();
  // The map's actions start counting with the frame after the one it entered in.
  step(framesIn(0.5) - 1);
  EXPECT_EQ(countCalls("showAdmobJNI"), 0);
  step();
  ASSERT_EQ(_platformCalls.size(), 2u);
  EXPECT_EQ(_platformCalls[0], "showAdmobJNI");
  EXPECT_EQ(_platformCalls[1], "showAdmobInterstitialAdJNI");
  stepSeconds(3);
  EXPECT_EQ(_platformCalls.size(), 2u);
}

TEST_F(MapBuildTest, TheMapIsTheRunningMediatorUntilItLeaves) {
  openMap();
  EXPECT_EQ(GameMediator::instance.get(), map());
  EXPECT_TRUE(map()->isTouchEnabled());
  EXPECT_FALSE(map()->isReversed());
  GameScene::setLoading(host(), 5, 1);
  stepSeconds(1);
  EXPECT_EQ(GameScene::_houseIndex, 5);
  EXPECT_EQ(dynamic_cast<SelectScene*>(GameMediator::instance.get()), nullptr)
      << "a map that has left must not stay the running mediator";
}

// The rear car faces the way its next leg goes: mirrored at A, B, D and G.
TEST_F(MapBuildTest, CarStandsAtTheHostsStationFacingItsNextLeg) {
  const bool mirrored[] = {true, true, false, true, false, false, true};
  openMap();
  for (int at = 0; at < 7; ++at) {
    SCOPED_TRACE(at);
    standAt(at);
    eng::Skeleton* rear = map()->getRearCar();
    eng::Skeleton* front = map()->getFrontCar();
    EXPECT_TRUE(rear->isVisible());
    EXPECT_FALSE(front->isVisible());
    EXPECT_EQ(rear->getPosition(), layoutRoutePoint(SelectScene::stationName(at)));
    EXPECT_EQ(front->getPosition(), rear->getPosition());
    EXPECT_EQ(rear->getScaleX() < 0, mirrored[at]);
    EXPECT_FLOAT_EQ(std::fabs(rear->getScaleX()), 1);
  }
}

TEST_F(MapBuildTest, FirstVisitShowsTheCarAtStationA) {
  launch();
  stepSeconds(1.5);
  ASSERT_EQ(rootType(), "StartScene");
  director()->replaceScene(GameScene::createScene(0, false));
  step();
  ASSERT_NE(map(), nullptr);
  EXPECT_EQ(host()->lastIdx, 0);
  EXPECT_EQ(map()->getRearCar()->getPosition(), layoutRoutePoint("A"));
  EXPECT_LT(map()->getRearCar()->getScaleX(), 0);
}

// A map layout that is broken or lacks the road's points still gives a map whose stations open
// their levels, and the log says what is missing.
TEST_F(MapBuildTest, BrokenLayoutStillLetsAStationOpenItsLevel) {
  const struct {
    const char* what;
    const char* text;
    const char* logged;
  } cases[] = {
      {"no points", R"({"type": "Node", "size": [768, 1024]})",
       "map.csb: \"ting\" has 0 points where 7 are needed"},
      {"too few stops",
       R"({"type": "Node", "children": [{"name": "ting", "children": [{"pos": [10, 10]}]}]})",
       "map.csb: \"ting\" has 1 points where 7 are needed"},
      {"not JSON", "{\"type\": \"Node\",", nullptr},
  };
  eng::AssetIndex& assets = eng::AssetIndex::getInstance();
  const std::string original = assets.find("map.csb").value_or("");
  ASSERT_FALSE(original.empty());
  const std::string broken = testing::TempDir() + "broken_map.csb";
  // The real layout comes back even when a check below gives up early.
  struct Restore {
    eng::AssetIndex& assets;
    const std::string& original;
    const std::string& broken;
    ~Restore() {
      assets.add("map.csb", original);
      std::remove(broken.c_str());
    }
  } restore{assets, original, broken};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(broken) << c.text;
    assets.add("map.csb", broken);
    _logs.clear();
    _housesBuilt.clear();
    openMap();
    if (c.logged) {
      EXPECT_EQ(countLogs(c.logged), 1);
    }
    ASSERT_EQ(map()->getRoutePoints().size(), std::size(RouteNames));
    _housesBuilt.clear();
    touchDown(stationPoint(3));
    // However far the stand-in points lie, the drive ends and the level follows.
    for (int frame = 0; frame < framesIn(30) && _housesBuilt.empty(); ++frame) step();
    EXPECT_EQ(_housesBuilt, std::vector<int>{7});
  }
}

TEST_F(MapBuildTest, StationNamesAndHouses) {
  const struct {
    int index;
    const char* name;
    int house;
  } cases[] = {{-1, "", 0}, {0, "A", 1}, {1, "B", 5}, {2, "C", 6}, {3, "D", 7},
               {4, "E", 8}, {5, "F", 9}, {6, "G", 10}, {7, "", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(SelectScene::stationName(c.index), c.name);
    EXPECT_EQ(SelectScene::houseOfStation(c.index), c.house);
  }
}

}  // namespace
