// The city map (house 0): seven station buildings on a road with bends and a small car. A tap on
// a station drives the car there along the road, and the car's arrival opens that station's level.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/effects/Skeleton.h"
#include "game/framework/GameDropMediator.h"

class GameScene;

class SelectScene : public GameDropMediator {
 public:
  static SelectScene* create();

  // "A" to "G" for stations 0 to 6; empty for any other index.
  static std::string stationName(int index);
  // The house a station opens; the map itself for an index outside the stations.
  static int houseOfStation(int index);

  // A skeleton from name.json/name.atlas, named `name`, on the station layer at the design
  // point `position`, idling ("daiji") unless `withoutIdle`.
  eng::Skeleton* createSkeleton(const std::string& name, const eng::Vec2& position,
                                bool withoutIdle);
  // Plans and starts the drive from the host's lastIdx to its curIdx.
  void carMoveLogic();
  // The one-shot step when the drive is over: opens the level of curIdx.
  void update(float dt) override;

  bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
  void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
  void onKeyReleased(int keyCode, eng::Event* event) override;
  void onExit() override;

  eng::Node* getMapLayout() const { return _mapLayout.get(); }
  eng::Node* getStationLayer() const { return _stationLayer.get(); }
  eng::Skeleton* getRearCar() const { return _rearCar.get(); }
  eng::Skeleton* getFrontCar() const { return _frontCar.get(); }
  eng::Skeleton* getMovingCar() const { return _movingCar.get(); }
  // Route points in the station layer's space (design points from the design centre).
  const std::vector<eng::Vec2>& getRoutePoints() const { return _routePoints; }
  bool isTouchEnabled() const { return _touchEnabled; }
  bool isReversed() const { return _reversed; }

 protected:
  SelectScene() = default;
  void onRun() override;

 private:
  void loadMapLayout();
  void collectRoutePoints();
  void initAnimation();
  void addExtraBuildings();
  // The station of that index is chosen: its animation plays "xuanze", the car sets off.
  void chooseStation(GameScene* host, int index, bool loopSelection);
  // Hides one car and shows the other where it stood; returns the car that drives.
  eng::Skeleton* chooseCar(int lastIdx, int curIdx);

  eng::WeakRef<eng::Node> _mapLayout;
  eng::WeakRef<eng::Node> _stationLayer;
  eng::WeakRef<eng::Skeleton> _rearCar;
  eng::WeakRef<eng::Skeleton> _frontCar;
  eng::WeakRef<eng::Skeleton> _movingCar;
  eng::Vec2 _designCentre;
  std::vector<eng::Vec2> _bendPoints;
  std::vector<eng::Vec2> _stopPoints;
  std::vector<eng::Vec2> _routePoints;
  bool _touchEnabled = false;
  bool _reversed = false;
};
