#include "game/app/MenuLayer.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameScene.h"
#include "game/app/MenuPictures.h"
#include "game/core/GameOther.h"
#include "game/core/GameSoundManager.h"
#include "game/core/MenuDressUpHooks.h"
#include "game/framework/GameDropMediator.h"

namespace {

constexpr float Margin = 10;
constexpr float DesignHeight = 1024;
constexpr float PulseScale = 1.1f;
constexpr float PulseSeconds = 0.2f;
constexpr int PulsesPerRound = 2;
constexpr float PulsePauseSeconds = 5;

// The slot the dress-up level writes itself into while it is on stage.
eng::WeakRef<eng::Node>& dressUpLevel() { return GameDropMediator::dressUpLevel; }

// Twice up and down, then a rest, for good: the corner buttons keep calling for attention.
eng::Action* cornerPulse(float scale) {
  auto* beat = eng::Sequence::create(
      eng::EaseBackOut::create(eng::ScaleTo::create(PulseSeconds, PulseScale * scale)),
      eng::EaseBackOut::create(eng::ScaleTo::create(PulseSeconds, scale)));
  return eng::RepeatForever::create(eng::Sequence::create(
      eng::Repeat::create(beat, PulsesPerRound), eng::DelayTime::create(PulsePauseSeconds)));
}

// Play scripts and tests find a button by its picture's stem ("anniu3").
std::string buttonName(const char* picture) {
  std::string name = picture;
  return name.substr(0, name.rfind('.'));
}

}  // namespace

MenuLayer::MenuLayer() {
  for (auto* button : {&XMenuSprite, &_XMenuSprite, &homeMenuSprite, &soundMenuSprite,
                       &refreshMenuSprite, &photoMenuSprite, &starMenuSprite, &backMenuSprite,
                       &_backMenuSprite}) {
    button->reset();
  }
  _isColumnReady = false;
  _isFolding = false;
}

MenuLayer* MenuLayer::create() {
  auto* menu = new MenuLayer();
  menu->init();
  menu->autorelease();
  return menu;
}

bool MenuLayer::init() {
  if (!eng::Layer::init()) return false;
  eng::Size win = eng::Director::getInstance()->getWinSize();
  _winW = win.width;
  _winH = win.height;
  return true;
}

void MenuLayer::setDressUpLevel(eng::Node* level) { dressUpLevel() = level; }

MenuDressUpHooks* MenuLayer::runningDressUp() {
  eng::Node* level = dressUpLevel().get();
  // Taken off the host by a rebuild, the level is only waiting for the end of the frame.
  if (!level || !level->getParent()) return nullptr;
  return dynamic_cast<MenuDressUpHooks*>(level);
}

eng::Sprite* MenuLayer::addButton(const char* picture, const eng::Vec2& position, float scale) {
  auto* button = eng::Sprite::create(picture);
  button->setName(buttonName(picture));
  button->setPosition(position);
  button->setScale(scale);
  addChild(button);
  return button;
}

bool MenuLayer::menuButton(eng::Touch* touch, bool passedOn, bool firstFlag, bool secondFlag) {
  // A banner may have come since the last call; the menu always makes room for it.
  setPositionY(GameScene::menuOffY);
  if (!touch) {
    buildButtons(firstFlag, secondFlag);
    return true;
  }
  if (passedOn) {
    if (isUnfolded() && !_isFolding) {
      closeMenu();
      return true;
    }
    if (MenuDressUpHooks* dressUp = runningDressUp()) dressUp->jiaziMoveOut(touch);
  }
  const eng::Vec2 point = touch->getLocation();
  if (isUnfolded() && touchUnfoldedButtons(point)) return true;
  return touchMenuOrCorner(touch);
}

void MenuLayer::buildButtons(bool firstFlag, bool secondFlag) {
  const float s = GameOther::getWindowSmallScale();
  const eng::Size size = eng::Sprite::create(menupictures::Menu)->getContentSize();
  const eng::Vec2 corner(0.5f * size.width * s + Margin,
                         _winH - 0.5f * size.height * s - Margin * _winH / DesignHeight);
  XMenuSprite = addButton(menupictures::Menu, corner, s);

  eng::Sprite* open = addButton(menupictures::MenuOpen, corner, s);
  open->setVisible(false);
  _XMenuSprite = open;

  const eng::Vec2 rightCorner(_winW - 0.5f * size.width * s - Margin, corner.y);
  if (secondFlag) {
    eng::Sprite* back = addButton(menupictures::Back, rightCorner, s);
    // On the dress-up level the way back opens only once the girl is finished; its finishing
    // button tells the house even before the level is on stage (a host built afresh).
    back->setVisible(!runningDressUp() && !firstFlag);
    back->runAction(cornerPulse(s));
    backMenuSprite = back;
  }
  if (firstFlag) {
    eng::Sprite* finish = addButton(menupictures::Finish, rightCorner, s);
    finish->runAction(cornerPulse(s));
    _backMenuSprite = finish;
  }
}

bool MenuLayer::touchUnfoldedButtons(const eng::Vec2& point) {
  using Handler = void (MenuLayer::*)();
  const struct {
    eng::WeakRef<eng::Sprite>* button;
    Handler act;
  } column[] = {{&homeMenuSprite, &MenuLayer::homeButton},
                {&soundMenuSprite, &MenuLayer::soundButton},
                {&refreshMenuSprite, &MenuLayer::replayButton},
                {&photoMenuSprite, &MenuLayer::photoButton}};
  for (const auto& entry : column) {
    if (_isColumnReady && GameOther::getIsClickNode(entry.button->get(), point)) {
      (this->*entry.act)();
      return true;
    }
  }
  if (_isColumnReady && GameOther::getIsClickNode(starMenuSprite.get(), point)) {
    GameSoundManager::getInstance()->playEffect(menupictures::ClickSound);
    closeMenu();
    return true;
  }
  if (GameOther::getIsClickNode(backMenuSprite.get(), point)) {
    backMenuFunc(backMenuSprite.get());
    closeMenu();
    return true;
  }
  if (GameOther::getIsClickNode(_backMenuSprite.get(), point)) {
    _backMenuFunc(_backMenuSprite.get());
    return true;
  }
  return false;
}

bool MenuLayer::touchMenuOrCorner(eng::Touch* touch) {
  const eng::Vec2 point = touch->getLocation();
  if (GameOther::getIsClickNode(XMenuSprite.get(), point) ||
      GameOther::getIsClickNode(_XMenuSprite.get(), point)) {
    GameSoundManager::getInstance()->playEffect(menupictures::ClickSound);
    // A column on its way home is as good as folded: the tap opens the menu again.
    if (isUnfolded() && !_isFolding) {
      closeMenu();
    } else {
      openMenu();
    }
    return true;
  }
  if (isUnfolded()) return false;
  if (GameOther::getIsClickNode(backMenuSprite.get(), point)) {
    backMenuFunc(backMenuSprite.get());
    return true;
  }
  if (GameOther::getIsClickNode(_backMenuSprite.get(), point)) {
    if (MenuDressUpHooks* dressUp = runningDressUp()) dressUp->jiaziMoveOut(touch);
    _backMenuFunc(_backMenuSprite.get());
    return true;
  }
  return false;
}
