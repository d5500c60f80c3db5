// Reward badges on unlockable tools, and the timed end of a level.
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "game/core/ADManager.h"
#include "game/core/GameData.h"
#include "game/core/GameSoundManager.h"
#include "game/core/LevelHost.h"
#include "game/framework/LevelBase.h"

namespace {

constexpr const char* BadgePicture = "getfree.png";
constexpr const char* BadgeName = "RewardLock";
constexpr const char* BurstKey = "AddSceneBurst";
constexpr const char* LeaveKey = "AddSceneLeave";
constexpr const char* LeaveSound = "buttonup.mp3";

}  // namespace

bool LevelBase::isRewardLocked(eng::Node* tool) {
  return tool && tool->getChildByName(BadgeName);
}

bool LevelBase::addRewardBadge(eng::Node* tool, int slot, const eng::Vec2& position,
                               eng::WeakRef<eng::Sprite>& badge) {
  // A level puts its badges on while it enters the stage (from onRun, before the engine counts it
  // as running) and afterwards; one taken off the stage has no parent.
  if (!getParent() || !tool || !ADManager::getCacheRewardState()) return false;
  const std::vector<bool> rewards = GameData::getInstance()->getAdRewardVector();
  if (slot < 0 || slot >= int(rewards.size()) || rewards[slot] || isRewardLocked(tool)) {
    return false;
  }
  eng::Sprite* sprite = eng::Sprite::create(BadgePicture);
  sprite->setName(BadgeName);
  sprite->setPosition(position);
  tool->addChild(sprite);
  badge = sprite;
  return true;
}

bool LevelBase::unlockRewardTool(eng::Node* tool, int slot) {
  if (!isRewardLocked(tool)) return false;
  GameData* data = GameData::getInstance();
  std::vector<bool> rewards = data->getAdRewardVector();
  if (slot >= 0 && slot < int(rewards.size())) {
    rewards[slot] = true;
    data->setAdRewardVector(rewards);
  }
  tool->removeChildByName(BadgeName);
  ADManager::showRewardInterstial();
  return true;
}

void LevelBase::AddScene() {
  if (_isCompleted) return;
  _isCompleted = true;
  scheduleOnce(
      [this](float) {
        const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
        const eng::Vec2 origin = eng::Director::getInstance()->getVisibleOrigin();
        yanhuaParticleEffect(this, origin + eng::Vec2(visible.width / 2, visible.height / 2));
      },
      BurstSeconds, BurstKey);
  scheduleOnce(
      [this](float) {
        // The back key may have left during the wait: one switch per level.
        if (isLeaving()) return;
        GameSoundManager::getInstance()->playEffect(LeaveSound);
        leaveLevel(House::Map, host::BackToMapSeconds);
      },
      LeaveSeconds, LeaveKey);
}
