/*
 * Passes the touches of a list icon's strip to the level that shows the list, with the picture
 * touched and the icon's index. A touch down marks one picture as held in state shared through
 * GameOther: the node itself and the frame it had. The end of the touch, or a click with dropping
 * enabled, gives that frame back and clears the mark. Until then no other icon can become held.
 */
#include "game/framework/GameListIconMediator.h"

#include "engine/scene/Sprite.h"
#include "game/core/GameOther.h"

GameListIconMediator* GameListIconMediator::create() {
  auto* icon = new GameListIconMediator();
  icon->init();
  icon->autorelease();
  return icon;
}

GameListIconMediator* GameListIconMediator::initSprite(int number, eng::Sprite* source,
                                                       const std::string& badge,
                                                       const std::string& caption,
                                                       const std::string& label) {
  GameListIconMediator* icon = create();
  icon->addFileName(source, badge, caption, label);
  icon->setnum(number);
  return icon;
}

// A badge stands in for the picture in every callback, but an icon without a picture gives null
// even if it has a badge, and its touches are then ignored.
eng::Sprite* GameListIconMediator::touchPicture() const {
  eng::Sprite* picture = getPicture();
  if (!picture) return nullptr;
  eng::Sprite* badge = getBadge();
  return badge ? badge : picture;
}

void GameListIconMediator::onTouchBegan(eng::Touch* touch) {
  eng::Sprite* picture = touchPicture();
  // The frame map doubles as a lock: a non-empty map means some icon is already held, so a second
  // finger cannot take another.
  if (!picture || !GameOther::listSpriteFrameMap.empty()) return;
  if (picture->getLocalZOrder() == HeldZ) return;
  picture->setLocalZOrder(HeldZ);
  GameOther::listTouchingNode = picture;
  // Recorded before the level is told, so the original frame is kept even if the level changes the
  // picture in its callback.
  GameOther::listSpriteFrameMap.insert(picture, picture->getSpriteFrame());
  if (ListIconClient* dressUp = getDressUpLevel()) dressUp->onTouchListBegan(picture, touch, _num);
}

void GameListIconMediator::onBeginTouch(eng::Touch* touch) {
  eng::Sprite* picture = touchPicture();
  if (!picture) return;
  if (ListIconClient* dressUp = getDressUpLevel()) dressUp->onBeginTouch(picture, touch, _num);
}

void GameListIconMediator::onDropBeginTouch(eng::Touch* touch) {
  eng::Sprite* picture = touchPicture();
  if (!picture) return;
  if (ListIconClient* dressUp = getDressUpLevel()) dressUp->onDropBeginTouch(picture, touch, _num);
}

void GameListIconMediator::onMoveTouch(eng::Touch* touch) {
  eng::Sprite* picture = touchPicture();
  if (!picture) return;
  if (ListIconClient* dressUp = getDressUpLevel()) dressUp->onMoveTouch(touch, picture, _num);
}

void GameListIconMediator::onEndTouch(eng::Touch* touch) {
  eng::Sprite* picture = touchPicture();
  if (!picture) return;
  if (ListIconClient* dressUp = getDressUpLevel()) {
    // Restored first, so the level gets the picture with its own frame, visible and at scale 1.
    setSpriteRecoverTexture(picture);
    dressUp->onEndTouch(touch, picture, _num);
  }
}

void GameListIconMediator::onClick(bool dropEnabled) {
  // Held so that a level removing the list inside its callback does not pull the icon away.
  eng::RefPtr<GameListIconMediator> self(this);
  eng::Sprite* picture = touchPicture();
  if (!picture) return;
  if (!dropEnabled) {
    if (ListIconClient* dressUp = getDressUpLevel()) {
      dressUp->onListClick(picture, _num);
    } else if (ListIconClient* picnic = getPicnicLevel()) {
      picnic->onListClick(picture, _num);
    }
    return;
  }
  // With dropping enabled, a click counts only while this very picture is held; once onEndTouch
  // has restored it, the map entry is gone and nothing is reported.
  if (GameOther::listSpriteFrameMap.empty()) return;
  ListIconClient* dressUp = getDressUpLevel();
  if (!dressUp || GameOther::listTouchingNode.get() != picture) return;
  dressUp->onListClick(picture, _num);
  setSpriteRecoverTexture(picture);
}

// A held picture whose frame could not be recorded is still let go, so that it never blocks the
// strip for good.
void GameListIconMediator::setSpriteRecoverTexture(eng::Sprite*) {
  // The argument is ignored: the shared held node decides what is restored. Its z-order goes from
  // 1119 to 1120, which lets onTouchBegan take it again.
  auto* held = dynamic_cast<eng::Sprite*>(GameOther::listTouchingNode.get());
  if (!held || held->getLocalZOrder() == RestoredZ) return;
  // This reference keeps the frame alive after its map entry is erased.
  eng::RefPtr<eng::SpriteFrame> frame(GameOther::listSpriteFrameMap.find(held));
  GameOther::listSpriteFrameMap.erase(held);
  // Actions stop before the scale is reset, or a running one could change it again.
  held->stopAllActions();
  held->setLocalZOrder(RestoredZ);
  held->setVisible(true);
  if (frame) held->setSpriteFrame(frame.get());
  held->setScale(1);
  GameOther::listTouchingNode.reset();
}
