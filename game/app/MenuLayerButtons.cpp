// What each button of the menu does: home, sound, replay, photo, back to the map, and the
// dress-up level's finishing button.
#include <iterator>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameScene.h"
#include "game/app/MenuLayer.h"
#include "game/app/MenuPictures.h"
#include "game/app/PrintScreen.h"
#include "game/app/StartScene.h"
#include "game/core/GameData.h"
#include "game/core/GameOther.h"
#include "game/core/GameSoundManager.h"
#include "game/core/LevelHost.h"
#include "game/core/MenuDressUpHooks.h"

namespace {

// Multiplied by the window's small scale, so a button shrinks to nine tenths of its resting size:
// at a window scale of 0.5 it goes to 0.45.
constexpr float PressedScale = 0.9f;
constexpr float PressSeconds = 0.2f;
constexpr float CategoryOffScreen = 100;
constexpr int ReplaySeconds = 1;
// Where the finished girl stands again when the dress-up is replayed.
constexpr eng::Vec2 DressUpGirlHome{381, 412};

// How replay starts a screen again.
enum class Replay {
  // The loading picture, then the host rebuilds the same house.
  Reload,
  // As Reload, with the till's total and the scanned goods cleared first.
  ReloadScanning,
  // A new host at once, without the loading picture.
  NewHost,
};
// Indexed by house number, so the order of the entries matters. The eleven entries cover houses 0
// to 10; house 3 is the one that clears the scanning first, and houses 0 and 4 get a new host.
constexpr Replay ReplayByHouse[] = {
    Replay::NewHost, Replay::Reload, Replay::Reload, Replay::ReloadScanning,
    Replay::NewHost, Replay::Reload, Replay::Reload, Replay::Reload,
    Replay::Reload,  Replay::Reload, Replay::Reload,
};

void click() { GameSoundManager::getInstance()->playEffect(menupictures::ClickSound); }

// Hands back the running action so that a caller can stop it. ScaleTo aims at a fixed size, so
// pressing again does not shrink the button further.
eng::Action* press(eng::Node* button) {
  return button->runAction(
      eng::ScaleTo::create(PressSeconds, PressedScale * GameOther::getWindowSmallScale()));
}

}  // namespace

void MenuLayer::homeButton() {
  click();
  eng::Director::getInstance()->replaceScene(StartScene::createScene(true));
  GameSoundManager::getInstance()->stopAllEffect();
}

void MenuLayer::soundButton() {
  click();
  eng::AudioEngine* audio = eng::AudioEngine::getInstance();
  // Volume and picture are both chosen from the old state, so the flag must flip only after them.
  const float volume = StartScene::isSound ? 0.0f : 1.0f;
  audio->setBackgroundMusicVolume(volume);
  audio->setEffectsVolume(volume);
  const char* picture = StartScene::isSound ? menupictures::SoundOff : menupictures::SoundOn;
  StartScene::isSound = !StartScene::isSound;
  if (eng::Sprite* old = soundMenuSprite.get()) {
    // The new button takes the old one's place and its pointer first, so closeMenu below folds the
    // new one.
    soundMenuSprite = addButton(picture, old->getPosition(), GameOther::getWindowSmallScale());
    old->removeFromParent();
  }
  closeMenu();
}

void MenuLayer::replayButton() {
  if (GameScene::_houseIndex == House::Picnic) {
    GameData* data = GameData::getInstance();
    // These four live in the shared GameData, not in the level, so rebuilding the level alone
    // would keep them.
    for (auto* slot : {&data->_teacher, &data->_boy, &data->_girl1, &data->_girl2}) slot->reset();
  }
  MenuDressUpHooks* dressUp = runningDressUp();
  // A finished dress-up is not rebuilt: the girl goes back to her place at full size, the menu
  // folds, and the replay table is never consulted.
  if (dressUp && dressUp->isDressUpFinished()) {
    if (eng::Node* girl = dressUp->getDressUpGirl()) {
      girl->setPosition(DressUpGirlHome);
      girl->setScale(1);
    }
    closeMenu();
    return;
  }
  GameOther::listTouchingNode.reset();

  const int house = GameScene::_houseIndex;
  // The table is read only for houses 0 to 10. With -1 or 11 the replay falls back to a new host
  // showing the map.
  const bool known = house >= 0 && house < int(std::size(ReplayByHouse));
  const Replay replay = known ? ReplayByHouse[house] : Replay::NewHost;
  if (replay == Replay::NewHost) {
    // The menu goes with its host; nothing of it is left to fold.
    eng::Director::getInstance()->replaceScene(GameScene::createScene(known ? house : House::Map, true));
    eng::AudioEngine::getInstance()->stopAllEffects();
    click();
    GameSoundManager::getInstance()->stopAllEffect();
    return;
  }
  // Only the totals differ here; the reload below then runs as for the other houses.
  if (replay == Replay::ReloadScanning) {
    GameData::getInstance()->_runningTotal = 0;
    GameData::getInstance()->_scannedCount = 0;
  }
  // The host stays on stage during a reload, so its menu has to be folded here, unlike in the
  // branch above.
  GameScene::setLoading(GameScene::gameScene.get(), house, ReplaySeconds);
  closeMenu();
}

void MenuLayer::photoButton() {
  GameSoundManager::getInstance()->playEffect(menupictures::PhotoSound);
  GameScene* host = GameScene::gameScene.get();
  // The panel becomes a sibling of the host, directly under the scene. Without a host on a scene
  // no panel is made, but the menu still folds.
  if (eng::Node* scene = host ? host->getParent() : nullptr) scene->addChild(PrintScreen::create());
  closeMenu();
}

void MenuLayer::backMenuFunc(eng::Node* button) {
  if (button) press(button);
  click();
  host::backToMap();
}

void MenuLayer::_backMenuFunc(eng::Node* button) {
  eng::Action* pressing = button ? press(button) : nullptr;
  click();
  MenuDressUpHooks* dressUp = runningDressUp();
  if (!dressUp) return;
  // From here on replayButton takes its short path and the fold code leaves the categories alone,
  // since both ask whether the dress-up is finished.
  dressUp->setDressUpFinished();
  click();
  if (eng::Sprite* back = backMenuSprite.get()) back->setVisible(true);
  if (eng::Sprite* finish = _backMenuSprite.get()) finish->setVisible(false);
  if (button) {
    // The press must stop before the size is restored, or it would go on pulling the button
    // towards its pressed scale.
    button->stopAction(pressing);
    button->setScale(GameOther::getWindowSmallScale());
  }
  // Mirrors each category past the left edge and a further 100 points out: one standing at x 52
  // goes to -152.
  if (eng::Node* layout = dressUp->getCategoryLayout()) {
    for (eng::Node* category : layout->getChildren())
      category->setPositionX(-category->getPositionX() - CategoryOffScreen);
  }
}
