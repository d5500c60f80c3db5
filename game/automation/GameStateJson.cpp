#include "game/automation/GameStateJson.h"

#include <map>
#include <vector>

#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameScene.h"
#include "game/app/StartScene.h"
#include "game/core/ADManager.h"
#include "game/core/GameData.h"
#include "game/core/GameSoundManager.h"
#include "game/core/ParentalGate.h"
#include "game/framework/GameDropMediator.h"
#include "game/framework/ScriptState.h"

namespace automation {

namespace {

// Goods carry their goods id as their tag, shoppers their character tag.
template <class NodeType>
Json tags(const std::vector<eng::RefPtr<NodeType>>& nodes) {
  Json list = Json::array();
  for (const auto& node : nodes) list.push_back(node ? node->getTag() : -1);
  return list;
}

// Drop icons on the screens of the running scene: once every finger is up and the icons have
// flown home there are none, so one left over is a lifted tool that never came back.
int dropIconsOnStage() {
  eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
  if (!scene) return 0;
  int icons = 0;
  std::vector<eng::Node*> open{scene};
  while (!open.empty()) {
    eng::Node* node = open.back();
    open.pop_back();
    if (auto* screen = dynamic_cast<GameDropMediator*>(node); screen && screen->getDropIcon()) ++icons;
    for (eng::Node* child : node->getChildren()) open.push_back(child);
  }
  return icons;
}

}  // namespace

Json gameStateJson() {
  GameData* data = GameData::getInstance();
  GameScene* host = GameScene::gameScene.get();
  Json j;
  j["house"] = GameScene::_houseIndex;
  j["curIdx"] = host ? host->curIdx : 0;
  j["lastIdx"] = host ? host->lastIdx : 0;
  j["isSound"] = StartScene::isSound;
  j["menuOffY"] = jsonNumber(GameScene::menuOffY);
  j["rewardCacheDone"] = ADManager::_isRewardCacheDone;
  j["rewardCount"] = ADManager::rewardCount;
  Json reward = Json::array();
  for (bool slot : data->getAdRewardVector()) reward.push_back(slot);
  j["reward"] = std::move(reward);
  j["runningTotal"] = data->_runningTotal;
  j["totalHundreds"] = data->_totalHundreds;
  j["totalTens"] = data->_totalTens;
  j["totalUnits"] = data->_totalUnits;
  j["scannedCount"] = data->_scannedCount;
  j["checkoutVisits"] = data->_checkoutVisits;
  j["shoppersDone"] = data->_shoppersDone;
  j["shopperQueue"] = tags(data->_shopperQueue);
  Json goods;
  goods["teacher"] = tags(data->_teacherGoods);
  goods["boy"] = tags(data->_boyGoods);
  goods["girl1"] = tags(data->_girl1Goods);
  goods["girl2"] = tags(data->_girl2Goods);
  j["goods"] = std::move(goods);
  j["labelledGoods"] = tags(data->_labelledGoods);
  Json loops = Json::array();
  for (const LOOP_EFFECT& loop : GameSoundManager::getInstance()->loopEffects()) {
    loops.push_back(loop.name);
  }
  j["loopEffects"] = std::move(loops);
  j["dropIcons"] = dropIconsOnStage();
  // The grown-ups' question while it is on screen, so a script can answer it or tap it wrongly.
  if (ParentalGate* gate = ParentalGate::current()) {
    Json question = Json::array();
    for (int digit : gate->question()) question.push_back(digit);
    j["parentalGate"] = {{"question", question},
                         {"progress", gate->progress()},
                         {"mistakes", gate->mistakes()}};
  } else {
    j["parentalGate"] = nullptr;
  }
  // What the screens on stage publish, each under its own name.
  for (const auto& [name, state] : scriptstate::published()) j[name] = state();
  return j;
}

}  // namespace automation
