// Choosing a station and the drive there: which car shows, the walk along the road with its
// turns, and the level opened when the drive's time is up.
#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/effects/Skeleton.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "game/app/GameScene.h"
#include "game/app/HousePrefetch.h"
#include "game/core/ADManager.h"
#include "game/core/GameOther.h"
#include "game/core/GameSoundManager.h"
#include "game/core/LevelHost.h"
#include "game/map/MapTables.h"
#include "game/map/SelectScene.h"

namespace {

// Standing at the station chosen, the level still waits this long before it loads.
constexpr float StayDelay = 1.0f;
constexpr int LoadingSeconds = 2;
// The timer of the one-shot step that opens the chosen level.
constexpr const char* UpdateKey = "update";

int routeIndexOf(const std::string& name) {
  for (int k = 0; k < maptables::RouteLength; ++k) {
    if (maptables::RouteNames[std::size_t(k)] == name) return k;
  }
  return -1;
}

bool isBend(int routeIndex) {
  const std::string_view name = maptables::RouteNames[std::size_t(routeIndex)];
  return std::find(maptables::StationNames.begin(), maptables::StationNames.end(), name) ==
         maptables::StationNames.end();
}

bool isStation(int index) { return index >= 0 && index < maptables::StationCount; }

}  // namespace

bool SelectScene::onTouchBegan(eng::Touch* touch, eng::Event*) {
  if (!_touchEnabled) return false;
  GameScene* host = GameScene::gameScene.get();
  if (LevelHost* seam = LevelHost::get(); seam && seam->menuButton(touch, false)) return true;

  const eng::Vec2 point = touch->getLocation();
  if (eng::Node* stations = _stationLayer.get()) {
    // Only the buildings count: the cars and trees come after them on the layer.
    const std::vector<eng::Node*>& children = stations->getChildren();
    std::size_t count = std::min<std::size_t>(children.size(), maptables::StationCount);
    for (std::size_t i = 0; i < count; ++i) {
      if (GameOther::getIsSkeletonkNode(dynamic_cast<eng::Skeleton*>(children[i]), point)) {
        chooseStation(host, int(i), true);
        return true;
      }
    }
  }
  // guankapai: the signboards, one per station in station order.
  eng::Node* layout = _mapLayout.get();
  if (eng::Node* signs = layout ? layout->getChildByName("guankapai") : nullptr) {
    const std::vector<eng::Node*>& children = signs->getChildren();
    std::size_t count = std::min<std::size_t>(children.size(), maptables::StationCount);
    for (std::size_t i = 0; i < count; ++i) {
      if (GameOther::getIsClickNode(children[i], point)) {
        chooseStation(host, int(i), false);
        return true;
      }
    }
  }
  setMenuLayerTouch(touch);
  return true;
}

// The map is chosen by touching down; a finger sliding over it changes nothing.
void SelectScene::onTouchMoved(eng::Touch*, eng::Event*) {}

void SelectScene::chooseStation(GameScene* host, int index, bool loopSelection) {
  if (!host) {
    eng::log("SelectScene: no scene host to open station %s", stationName(index).c_str());
    return;
  }
  GameSoundManager::getInstance()->playEffect("buttonup.mp3");
  _touchEnabled = false;
  host->curIdx = index;
  carMoveLogic();
  // The house is known now: the drive's seconds read it ahead, and the loading picture carries
  // the same work on.
  HousePrefetch::start(this, houseOfStation(index));
  const std::vector<eng::Node*>& stations = _stationLayer->getChildren();
  if (auto* building = dynamic_cast<eng::Skeleton*>(stations[std::size_t(index)]))
    building->setAnimation(0, "xuanze", loopSelection);
}

eng::Skeleton* SelectScene::chooseCar(int lastIdx, int curIdx) {
  eng::Skeleton* rear = _rearCar.get();
  eng::Skeleton* front = _frontCar.get();
  if (!rear || !front) return rear ? rear : front;
  if (curIdx < lastIdx) {
    if (rear->isVisible()) {
      rear->setVisible(false);
      front->setVisible(true);
      front->setScaleX(-rear->getScaleX());
      front->setPosition(rear->getPosition());
    }
    return front;
  }
  if (front->isVisible()) {
    front->setVisible(false);
    rear->setVisible(true);
    rear->setPosition(front->getPosition());
    rear->setScaleX(_reversed ? -front->getScaleX() : front->getScaleX());
  }
  return rear;
}

void SelectScene::carMoveLogic() {
  GameScene* host = GameScene::gameScene.get();
  if (!host) return;
  const int lastIdx = host->lastIdx, curIdx = host->curIdx;
  eng::Skeleton* car = chooseCar(lastIdx, curIdx);
  _movingCar = car;

  eng::log("lastIdx:%d,    curIdx:%d", lastIdx, curIdx);
  const std::string start = stationName(lastIdx), end = stationName(curIdx);
  eng::log("startStr:%s,    endStr:%s", start.c_str(), end.c_str());

  const int s = routeIndexOf(start), t = routeIndexOf(end);
  std::vector<eng::FiniteTimeAction*> steps;
  float total = 0;
  auto addStep = [&](int k, int previous) {
    const eng::Vec2 to = _routePoints[std::size_t(k)];
    const float duration = to.distance(_routePoints[std::size_t(previous)]) / maptables::CarSpeed;
    total += duration;
    steps.push_back(eng::MoveTo::create(duration, to));
    if (isBend(k) && k != maptables::BendWithoutTurn) {
      steps.push_back(eng::CallFunc::create([turning = eng::WeakRef<eng::Skeleton>(car)] {
        if (eng::Skeleton* c = turning.get()) c->setScaleX(-c->getScaleX());
      }));
    }
  };
  // A station outside the road (a host with a stray index) drives nowhere but still loads.
  if (s >= 0 && t >= 0) {
    if (lastIdx < curIdx) {
      for (int k = s + 1; k <= t; ++k) addStep(k, k - 1);
    } else {
      _reversed = true;
      for (int k = s - 1; k >= t; --k) addStep(k, k + 1);
    }
  }

  auto step = [this](float dt) { update(dt); };
  if (steps.empty() || !car) {
    scheduleOnce(step, StayDelay, UpdateKey);
  } else {
    car->runAction(eng::Sequence::create(steps));
    scheduleOnce(step, total, UpdateKey);
  }
  host->lastIdx = curIdx;
}

void SelectScene::update(float) {
  unschedule(UpdateKey);
  GameScene* host = GameScene::gameScene.get();
  const int curIdx = host ? host->curIdx : 0;
  eng::log("333: %d", curIdx);
  if (!host) return;
  if (!isStation(curIdx)) {
    eng::log("SelectScene: station %d opens no level", curIdx);
    return;
  }
  GameScene::setLoading(host, houseOfStation(curIdx), LoadingSeconds);
}

void SelectScene::onKeyReleased(int keyCode, eng::Event*) {
  if (keyCode == eng::KeyCode::Back) ADManager::showAlert();
}
