// Folding the column of buttons in and out of the menu button, and the dress-up categories
// that make room for it.
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "game/app/MenuLayer.h"
#include "game/app/MenuPictures.h"
#include "game/app/StartScene.h"
#include "game/core/GameOther.h"
#include "game/core/MenuDressUpHooks.h"

namespace {

constexpr float Margin = 10;
constexpr float RowGap = 20;
constexpr float DesignWidth = 768;
constexpr float DesignHeight = 1024;
constexpr float FlipSeconds = 0.2f;
constexpr float FlipShrink = 0.1f;
constexpr float ElasticPeriod = 0.2f;
constexpr float CategoryX = 52;
constexpr float CategorySecondsPerTag = 0.6f;
constexpr const char* CategoryClick = "dressbutton_click";

// Where each button of the column goes from the menu button, in menu-button widths (right)
// and row steps (down).
struct ColumnSlot {
  eng::WeakRef<eng::Sprite>* button;
  const char* picture;
  float widths;
  float rows;
  bool hidden;
};

}  // namespace

void MenuLayer::openMenu() {
  eng::Sprite* menu = XMenuSprite.get();
  eng::Sprite* open = _XMenuSprite.get();
  if (!menu || !open) return;
  const float s = GameOther::getWindowSmallScale();
  menu->setVisible(false);
  open->setVisible(true);
  // A flip of the button: it shrinks, turns over and comes back.
  open->runAction(eng::Sequence::create(eng::ScaleBy::create(FlipSeconds, FlipShrink),
                                        eng::ScaleTo::create(FlipSeconds, -FlipShrink),
                                        eng::ScaleTo::create(FlipSeconds, s)));

  const eng::Size size = menu->getContentSize();
  const float across = size.width * s + Margin;
  const float down = size.height * s + Margin + RowGap * _winH / DesignHeight;
  const ColumnSlot column[] = {
      {&homeMenuSprite, menupictures::Home, 1, 0, false},
      {&soundMenuSprite, StartScene::isSound ? menupictures::SoundOn : menupictures::SoundOff, 0, 1, false},
      {&refreshMenuSprite, menupictures::Replay, 0, 2, false},
      {&photoMenuSprite, menupictures::Photo, 0, 3, false},
      {&starMenuSprite, menupictures::Star, 0, 4, true},
  };
  const float buttonScale = _winW / DesignWidth;
  _isColumnReady = false;
  _isFolding = false;
  for (const ColumnSlot& slot : column) {
    eng::Sprite* button = addButton(slot.picture, menu->getPosition(), buttonScale);
    button->setVisible(!slot.hidden);
    // All slide for the same time; each marks the column ready, whichever arrives last.
    button->runAction(eng::Sequence::create(
        eng::EaseElasticOut::create(
            eng::MoveBy::create(UnfoldSeconds, eng::Vec2(across * slot.widths, -down * slot.rows)),
            ElasticPeriod),
        eng::CallFunc::create([] { _isColumnReady = true; })));
    *slot.button = button;
  }
  sendCategoriesAway();
}

void MenuLayer::closeMenu() {
  if (isUnfolded() && !_isFolding) {
    _isColumnReady = false;
    _isFolding = true;
    if (eng::Sprite* menu = XMenuSprite.get()) menu->setVisible(true);
    if (eng::Sprite* open = _XMenuSprite.get()) open->setVisible(false);
    const eng::Vec2 home = XMenuSprite ? XMenuSprite->getPosition() : eng::Vec2();
    eng::WeakRef<eng::Sprite>* column[] = {&homeMenuSprite, &soundMenuSprite,
                                           &refreshMenuSprite, &photoMenuSprite, &starMenuSprite};
    // The buttons that fold now; the same ones go when the last arrives, even if the menu has
    // been rebuilt or folded again meanwhile.
    std::vector<eng::WeakRef<eng::Sprite>> folding;
    for (auto* button : column) {
      if (eng::Sprite* sprite = button->get()) {
        sprite->stopAllActions();
        sprite->runAction(eng::MoveTo::create(FoldSeconds, home));
      }
      folding.push_back(*button);
    }
    if (eng::Sprite* last = starMenuSprite.get()) {
      last->runAction(eng::Sequence::create(
          eng::DelayTime::create(FoldSeconds), eng::CallFunc::create([folding] {
            eng::WeakRef<eng::Sprite>* statics[] = {&homeMenuSprite, &soundMenuSprite,
                                                    &refreshMenuSprite, &photoMenuSprite,
                                                    &starMenuSprite};
            for (std::size_t i = 0; i < folding.size(); ++i) {
              eng::Sprite* sprite = folding[i].get();
              if (!sprite) continue;
              // Opened again meanwhile, the new column stays out.
              if (statics[i]->get() == sprite) {
                statics[i]->reset();
                _isFolding = false;
              }
              sprite->removeFromParent();
            }
          })));
    }
  }
  bringCategoriesBack();
}

void MenuLayer::sendCategoriesAway() {
  MenuDressUpHooks* dressUp = runningDressUp();
  if (!dressUp || dressUp->isDressUpFinished()) return;
  eng::Node* layout = dressUp->getCategoryLayout();
  if (!layout) return;
  for (eng::Node* category : layout->getChildren()) {
    category->stopAllActions();
    if (category->getName() == CategoryClick) category->setVisible(!category->isVisible());
    category->setPositionX(-category->getContentSize().width);
  }
}

void MenuLayer::bringCategoriesBack() {
  MenuDressUpHooks* dressUp = runningDressUp();
  if (!dressUp || dressUp->isDressUpFinished()) return;
  eng::Node* layout = dressUp->getCategoryLayout();
  if (!layout) return;
  // The highlighted forms stand beside the buttons in the layout, not inside them.
  for (eng::Node* category : layout->getChildren()) {
    if (category->getName() != CategoryClick) continue;
    category->setPositionX(CategoryX);
    category->setVisible(!category->isVisible());
  }
  for (eng::Node* category : layout->getChildren()) {
    category->setPositionX(-category->getContentSize().width);
    category->runAction(eng::EaseBackOut::create(
        eng::MoveTo::create(float(category->getTag()) * CategorySecondsPerTag,
                            eng::Vec2(CategoryX, category->getPositionY()))));
  }
}
