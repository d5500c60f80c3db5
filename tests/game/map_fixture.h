// The city map inside a real scene host, headless: where its stations, signboards, cars and
// route points are on the window, and a frame-by-frame record of a drive.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "engine/effects/Skeleton.h"
#include "game/app/GameScene.h"
#include "game/map/SelectScene.h"
#include "tests/game/app_fixture.h"

namespace maptest {

// One frame of a drive: where the car is (station layer space) and which way it faces.
struct CarFrame {
  eng::Vec2 position;
  float scaleX;
  bool frontVisible;
};

class MapFixture : public apptest::AppFixture {
 protected:
  static constexpr const char* RouteNames[] = {"A", "1", "B", "2", "C", "3",
                                               "D", "4", "E", "F", "6", "G"};
  static constexpr float CarSpeed = 275.0f;
  // How far the car gets in one frame: a stop or bend is passed within this distance.
  static constexpr float FrameStep = CarSpeed / 60.0f + 0.01f;

  GameScene* openMap() {
    GameScene* host = openHost(0);
    EXPECT_NE(map(), nullptr);
    return host;
  }
  // Builds the map again inside the same host, as coming back from a level does.
  void rebuildMap() {
    GameScene::_houseIndex = 0;
    GameScene::gameScene.get()->replaceLayer();
    step();
  }
  // Puts the car at a station: the host keeps lastIdx, the rebuilt map reads it.
  void standAt(int station) {
    GameScene::gameScene.get()->lastIdx = station;
    rebuildMap();
  }

  static SelectScene* map() {
    GameScene* host = GameScene::gameScene.get();
    return host ? dynamic_cast<SelectScene*>(host->getChildByTag(GameScene::ContentTag)) : nullptr;
  }
  static GameScene* host() { return GameScene::gameScene.get(); }
  static eng::Skeleton* station(int index) {
    return dynamic_cast<eng::Skeleton*>(map()->getStationLayer()->getChildren()[std::size_t(index)]);
  }
  static eng::Node* layoutChild(const char* group, int index) {
    eng::Node* g = map()->getMapLayout()->getChildByName(group);
    return g ? g->getChildren()[std::size_t(index)] : nullptr;
  }
  // The middle of a skeleton's hit box on the window.
  static eng::Vec2 pointOf(const eng::Skeleton* skeleton) {
    eng::Rect box = skeleton->getLocalBoundingBox();
    return skeleton->convertToWorldSpace(eng::Vec2(box.size.width / 2, box.size.height / 2));
  }
  static eng::Vec2 stationPoint(int index) { return pointOf(station(index)); }
  static eng::Vec2 signPoint(int index) { return centreOf(layoutChild("guankapai", index)); }

  // A route point as the layout gives it: the stop or bend child's position minus the centre.
  static eng::Vec2 layoutRoutePoint(const std::string& name) {
    for (const char* group : {"ting", "guai"}) {
      eng::Node* g = map()->getMapLayout()->getChildByName(group);
      if (eng::Node* child = g ? g->getChildByName(name) : nullptr)
        return child->getPosition() - eng::Vec2(384, 512);
    }
    ADD_FAILURE() << "no route point " << name;
    return {};
  }
  static int routeIndex(const std::string& name) {
    for (int k = 0; k < int(std::size(RouteNames)); ++k) {
      if (name == RouteNames[k]) return k;
    }
    return -1;
  }
  // Route names from one station to another, both included, in driving order.
  static std::vector<std::string> walk(const std::string& from, const std::string& to) {
    std::vector<std::string> names;
    int s = routeIndex(from), t = routeIndex(to), d = s <= t ? 1 : -1;
    for (int k = s; k != t + d; k += d) names.push_back(RouteNames[k]);
    return names;
  }
  // The drive's planned time from the layout's points at the car's speed.
  static double driveSeconds(const std::vector<std::string>& names) {
    double total = 0;
    for (std::size_t i = 1; i < names.size(); ++i)
      total += layoutRoutePoint(names[i]).distance(layoutRoutePoint(names[i - 1])) / CarSpeed;
    return total;
  }
  // Frames from the touch-down frame until a timer of `seconds` fires.
  static int framesUntil(double seconds) { return int(std::ceil(seconds * 60.0 - 1e-3)); }

  // Steps until the log has `line` (or `limit` frames pass); returns the frames it took.
  int stepUntilLog(const std::string& line, int limit, std::vector<CarFrame>* record = nullptr) {
    for (int n = 1; n <= limit; ++n) {
      step();
      if (record) record->push_back(carFrame());
      if (countLogs(line) > 0) return n;
    }
    return -1;
  }
  static CarFrame carFrame() {
    eng::Skeleton* car = map()->getMovingCar();
    return {car->getPosition(), car->getScaleX(), map()->getFrontCar()->isVisible()};
  }
  int countLogPrefix(const std::string& prefix) const {
    int n = 0;
    for (const std::string& l : _logs) n += l.rfind(prefix, 0) == 0;
    return n;
  }
};

}  // namespace maptest
