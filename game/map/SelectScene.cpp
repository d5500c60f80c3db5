#include "game/map/SelectScene.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/effects/Skeleton.h"
#include "game/app/GameScene.h"
#include "game/app/HousePrefetch.h"
#include "game/core/ADManager.h"
#include "game/core/GameOther.h"
#include "game/core/GameReaderManager.h"
#include "game/map/MapTables.h"

namespace {

// Scale mode 4 of GameReaderManager: x by w / 768, y by h / 1024, like the station layer.
constexpr int StretchedToWindow = 4;
// The road and the town lie under the buildings and the car; the map layout itself is drawn
// over them and carries the signboards, so the road has a layout of its own beneath.
constexpr const char* RoadLayout = "map_road.csb";
constexpr int RoadZ = -2;
constexpr float AdvertDelay = 0.5f;

eng::Vec2 toVec2(maptables::DesignPoint p) { return eng::Vec2(p.x, p.y); }

// Each child's position minus the design centre, in child order; a layout with too few
// children gets the centre for the missing ones, so the car still has somewhere to go.
std::vector<eng::Vec2> childOffsets(eng::Node* parent, const char* name, std::size_t wanted,
                                    eng::Vec2 centre) {
  std::vector<eng::Vec2> points;
  if (parent) {
    for (eng::Node* child : parent->getChildren()) points.push_back(child->getPosition() - centre);
  }
  if (points.size() < wanted) {
    eng::log("map.csb: \"%s\" has %zu points where %zu are needed", name, points.size(), wanted);
    points.resize(wanted, eng::Vec2(0, 0));
  }
  return points;
}

}  // namespace

SelectScene* SelectScene::create() {
  auto* map = new SelectScene();
  map->init();
  map->autorelease();
  return map;
}

std::string SelectScene::stationName(int index) {
  if (index < 0 || index >= maptables::StationCount) return "";
  return std::string(maptables::StationNames[std::size_t(index)]);
}

int SelectScene::houseOfStation(int index) {
  if (index < 0 || index >= maptables::StationCount) return 0;
  return maptables::StationHouses[std::size_t(index)];
}

void SelectScene::onRun() {
  float sx = GameOther::getWindwoWidthScale(), sy = GameOther::getWindwoHeightScale();
  eng::Size win = eng::Director::getInstance()->getWinSize();

  addChild(GameReaderManager::getNodeReaderFile(RoadLayout, "bottom", StretchedToWindow), RoadZ);

  auto* stations = eng::Node::create();
  stations->setScaleX(sx);
  stations->setScaleY(sy);
  stations->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  stations->setPosition(win.width / 2, win.height / 2);
  addChild(stations);
  _stationLayer = stations;

  loadMapLayout();
  _touchEnabled = true;
  collectRoutePoints();
  initAnimation();
  addExtraBuildings();

  runAction(eng::Sequence::create(eng::DelayTime::create(AdvertDelay), eng::CallFunc::create([] {
                                    ADManager::showBanner();
                                    ADManager::showAmobInterstial();
                                  })));
  GameMediator::instance = this;
  _reversed = false;
}

void SelectScene::loadMapLayout() {
  eng::Node* layout = GameReaderManager::getNodeReaderFile("map.csb", "bottom", StretchedToWindow);
  addChild(layout);
  _mapLayout = layout;
  setReaderNode(layout);
  // beijing_daohang: the editor's backdrop of the whole map; it would hide the buildings.
  if (eng::Node* backdrop = layout->getChildByName("beijing_daohang")) backdrop->setVisible(false);
}

void SelectScene::collectRoutePoints() {
  _designCentre = toVec2(maptables::DesignCentre);
  eng::Node* layout = _mapLayout.get();
  _bendPoints = childOffsets(layout ? layout->getChildByName("guai") : nullptr, "guai",
                             maptables::BendCount, _designCentre);
  _stopPoints = childOffsets(layout ? layout->getChildByName("ting") : nullptr, "ting",
                             maptables::StationCount, _designCentre);
  _routePoints.clear();
  for (const maptables::RoutePointSource& source : maptables::RouteSources) {
    const auto& points =
        source.kind == maptables::RoutePointKind::Stop ? _stopPoints : _bendPoints;
    _routePoints.push_back(points[std::size_t(source.index)]);
  }
}

eng::Skeleton* SelectScene::createSkeleton(const std::string& name, const eng::Vec2& position,
                                           bool withoutIdle) {
  eng::Skeleton* skeleton = eng::Skeleton::createWithFile(name + ".json", name + ".atlas", 1.0f);
  skeleton->setName(name);
  if (eng::Node* stations = _stationLayer.get()) stations->addChild(skeleton);
  if (!withoutIdle) skeleton->setAnimation(0, "daiji", true);
  skeleton->setPosition(position - _designCentre);
  return skeleton;
}

void SelectScene::initAnimation() {
  std::vector<eng::Skeleton*> still;
  for (const maptables::Placement& station : maptables::Stations) {
    still.push_back(createSkeleton(std::string(station.name), toVec2(station.position), false));
  }

  GameScene* host = GameScene::gameScene.get();
  int standing = std::clamp(host ? host->lastIdx : 0, 0, maptables::StationCount - 1);
  eng::Vec2 stop = _stopPoints[std::size_t(standing)];
  // createSkeleton places by design point; the stop is already an offset from the centre.
  eng::Skeleton* rear = createSkeleton(std::string(maptables::RearCarName), stop, false);
  rear->setPosition(stop);
  eng::Skeleton* front = createSkeleton(std::string(maptables::FrontCarName), stop, false);
  front->setPosition(stop);
  front->setVisible(false);
  if (maptables::RearCarMirroredAt[std::size_t(standing)]) rear->setScaleX(-rear->getScaleX());
  _rearCar = rear;
  _frontCar = front;
  _movingCar = rear;

  for (const maptables::Placement& tree : maptables::Trees) {
    still.push_back(createSkeleton(std::string(tree.name), toVec2(tree.position), false));
  }
  // The first pose at once, not one frame late.
  for (eng::Skeleton* skeleton : still) skeleton->update(0);
}

void SelectScene::addExtraBuildings() {
  eng::Node* layout = _mapLayout.get();
  float layoutScaleX = layout ? layout->getScaleX() : 1.0f;
  float layoutScaleY = layout ? layout->getScaleY() : 1.0f;
  eng::Size win = eng::Director::getInstance()->getWinSize();
  const std::string name(maptables::ExtraBuildingName);
  for (std::size_t i = 0; i < maptables::ExtraBuildings.size(); ++i) {
    maptables::DesignPoint at = maptables::ExtraBuildings[i];
    eng::Skeleton* building = eng::Skeleton::createWithFile(
        name + ".json", std::string(maptables::ExtraBuildingAtlas), 1.0f);
    building->setVisible(true);
    building->setScaleX(layoutScaleX);
    building->setScaleY(layoutScaleY);
    building->setAnchorPoint(eng::Vec2(0, 0));
    building->setAnimation(0, "daiji", true);
    building->setPosition(win.width * at.x / maptables::DesignWidth,
                          win.height * at.y / maptables::DesignHeight);
    addChild(building, maptables::ExtraBuildingZ);
  }
}

void SelectScene::onExit() {
  // During a cross-fade the next screen enters before this one leaves; keep its claim.
  if (GameMediator::instance.get() == this) GameMediator::instance.reset();
  // A drive's read-ahead the loading picture has not taken over is for a house not opened.
  HousePrefetch::stop(this);
  GameDropMediator::onExit();
}
