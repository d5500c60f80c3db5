// Snacks (tiandian: sweets) and drinks (yinliao) dragged from their panels onto a girl's plate
// or cup holder; the girl eats (chi) or drinks (he) in timed steps, cheers up and turns sad again.
// Each girl and each kind of item runs its own steps, so serving one never cuts off another.
#include <string>

#include "engine/actions/Actions.h"
#include "engine/input/Touch.h"
#include "game/core/GameOther.h"
#include "game/core/GameSoundManager.h"
#include "game/levels/trip/LevelTwo.h"

namespace {

// Opens and closes the snack and drink panels and serves what is dropped from them. toolsTianPin
// and toolsYinLiao look for a girl who is ready and whose plate or cup holder is hit, then hand
// over to serveSnack or serveDrink. These put the copy's picture in place, return the item to its
// panel and start timed steps. snackReady and drinkReady are false while a serving runs, which
// keeps a second one of that kind from starting for the same girl. The steps hold weak references,
// since nodes may vanish in between.
constexpr float PopSeconds = 0.2f;
constexpr float PopDelay = 0.5f;
// Home places of the plates and cup holders in the bus layout, girl 1 first.
constexpr eng::Vec2 PlateHome[] = {{144.5f, 454.5f}, {594.94f, 437.74f}};
constexpr eng::Vec2 CupHome[] = {{150, 395.5f}, {601.5f, 395.5f}};
// A finished cup leaves the screen on the girl's own side.
constexpr float CupGoneX[] = {-1500, 1500};
constexpr float CupGoneSeconds = 0.5f;
constexpr float CupGoneDelay = 2.0f;
constexpr float StrawGoneDelay = 2.0f;
constexpr float DrinkSadDelay = 2.0f;

constexpr float PlateFlyDelay = 0.5f;
constexpr float PlateFlySeconds = 0.5f;
constexpr float EatDelay = 1.0f;
constexpr float CheerDelay = 2.0f;
constexpr float SnackOverDelay = 3.0f;

constexpr const char* EatSound = "eat.mp3";
constexpr const char* DrinkSound = "drink.mp3";
// chi dong xi: eating; he dong xi: drinking. Both girls share these two mouths.
constexpr const char* EatingMouth = "chidongxi_mouth_girl2.png";
constexpr const char* DrinkingMouth = "hedongxi_mouth_girl2.png";
constexpr const char* HappyBrows[] = {"gaoxing_eyebrows_girl1.png", "gaoxing_eyebrows_girl2.png"};
constexpr const char* CheeringMouth = "gaoxing_mouth_girl1_renwu.png";

void popIn(eng::Node* node) {
  if (!node) return;
  // Drops a popOut still under way, which would otherwise shrink the node again. At scale 0 the
  // node is visible in name only until the delay has passed.
  node->stopAllActions();
  node->setScale(0);
  node->setVisible(true);
  node->runAction(eng::Sequence::create(eng::DelayTime::create(PopDelay), eng::ScaleTo::create(PopSeconds, 1.0f)));
}

void popOut(eng::Node* node) {
  if (!node) return;
  node->stopAllActions();
  // The node ends at scale 0 but is still flagged visible, so isVisible does not tell whether it
  // has been popped out.
  node->runAction(eng::ScaleTo::create(PopSeconds, 0.0f));
}

void setPicture(eng::Node* node, const char* picture) {
  // The cast yields null for a null node or one that is not a sprite, and the call then does
  // nothing.
  auto* sprite = dynamic_cast<eng::Sprite*>(node);
  if (!sprite) return;
  sprite->removeAllChildren();
  sprite->setTexture(picture);
}

// The mouth dips, takes a new picture at the bottom and springs back.
eng::Sequence* mouthDip(eng::FiniteTimeAction* atBottom) {
  // The dip takes 0.5 s in all, with the new picture set after 0.2 s. It ends at scale 1.0, so
  // repeated dips do not change the mouth's size.
  return eng::Sequence::create(eng::ScaleTo::create(0.2f, 0.6f), atBottom, eng::ScaleTo::create(0.2f, 1.1f),
                               eng::ScaleTo::create(0.1f, 1.0f));
}

// The picture of the drag copy, as a plain sprite standing on the plate or in the holder.
void putOn(eng::Node* holder, eng::Sprite* icon) {
  if (!holder || !icon) return;
  holder->removeAllChildren();
  eng::Sprite* item = eng::Sprite::createWithTexture(icon->getTexture());
  const eng::Size size = holder->getContentSize();
  // The point 15% up the item sits on the holder's centre: an item 100 high reaches 15 below it
  // and 85 above, and so seems to stand there.
  item->setAnchorPoint(eng::Vec2(0.5f, 0.15f));
  item->setPosition(eng::Vec2(size.width / 2, size.height / 2));
  holder->addChild(item);
}

}  // namespace

void LevelTwo::AddFood() {
  eng::Node* button = barButton(1);
  // A bar button already on show is left alone, while the ring and the snacks pop in anew on every
  // call.
  if (button && !button->isVisible()) popIn(button);
  popIn(barChild("button1_guanka2", "waihuan"));
  popIn(barChild("button1_guanka2", "liuzhongtiandian_button1"));
  eng::Node* drinks = barButton(2);
  if (drinks && !drinks->isVisible()) popIn(drinks);
}

void LevelTwo::RemoveFood() {
  popOut(barChild("button1_guanka2", "waihuan"));
  popOut(barChild("button1_guanka2", "liuzhongtiandian_button1"));
}

void LevelTwo::AddYinLiao() {
  popIn(barChild("button2_guanka2", "waihuan"));
  popIn(barChild("button2_guanka2", "liuzhongyinliao"));
}

void LevelTwo::RemoveYinLiao() {
  popOut(barChild("button2_guanka2", "waihuan"));
  popOut(barChild("button2_guanka2", "liuzhongyinliao"));
}

void LevelTwo::chiMouth(eng::Node* mouthNode) { setPicture(mouthNode, EatingMouth); }
void LevelTwo::heMouth(eng::Node* mouthNode) { setPicture(mouthNode, DrinkingMouth); }

void LevelTwo::resetPlates() {
  for (int which : {1, 2}) {
    eng::Node* dish = plate(which);
    if (!dish) continue;
    dish->removeAllChildren();
    // A plate still on its way to a mouth comes back too, rather than arriving empty later.
    dish->stopAllActions();
    dish->setScale(1.0f);
    dish->setPosition(PlateHome[which - 1]);
  }
}

void LevelTwo::restorePanelItem() {
  forgetDropIcon();
  setDropTargetNode(nullptr);
  // The item is shown again before the click target is cleared, because that target is the only
  // handle on it here.
  if (eng::Node* item = getClickTargetNode()) {
    item->setVisible(true);
    item->setScale(0);
    item->runAction(eng::ScaleTo::create(PopSeconds, 1.0f));
  }
  setClickTargetNode(nullptr);
}

void LevelTwo::toolsTianPin(eng::Touch* touch) {
  eng::Sprite* icon = getDropIcon();
  if (!touch || !icon) return;
  // Plates go home before the test, so that a hit is judged against their resting place and full
  // size, not against a plate in flight.
  resetPlates();
  const eng::Size size = icon->getContentSize();
  // The tested point lies half a copy left of the finger and half a copy above it: a touch at
  // (300, 200) with an 80 by 60 copy tests (260, 230).
  const eng::Vec2 point = touch->getLocation() + eng::Vec2(-size.width / 2, size.height / 2);
  const int side = static_cast<int>(size.width);
  for (int which : {1, 2}) {
    if (snackReady(which) && GameOther::getIsClickRectNode(plate(which), point, side, false)) {
      serveSnack(which);
      return;
    }
  }
}

// Runs one snack from plate to mouth. The copy's picture must be taken by putOn before
// restorePanelItem forgets the copy.
void LevelTwo::serveSnack(int which) {
  eng::Node* dish = plate(which);
  eng::Node* mouthNode = mouth(which);
  snackReady(which) = false;
  putOn(dish, getDropIcon());
  restorePanelItem();
  GaoXing(mouthNode);

  eng::WeakRef<LevelTwo> self(this);
  eng::WeakRef<eng::Node> dishRef(dish);
  eng::WeakRef<eng::Node> mouthRef(mouthNode);
  // Each step is a separate action on the level, so resetPlates can stop a plate's flight without
  // cancelling the eating, the cheering or the return to ready.
  auto later = [this](float delay, std::function<void()> step) {
    runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::CallFunc::create(std::move(step))));
  };
  later(PlateFlyDelay, [dishRef, mouthRef] {
    eng::Node* flying = dishRef.get();
    eng::Node* lips = mouthRef.get();
    if (!flying || !lips || !flying->getParent() || !lips->getParent()) return;
    // The mouth sits in its own group: its place is taken through the window's space.
    const eng::Vec2 world = lips->getParent()->convertToWorldSpace(lips->getPosition());
    const eng::Vec2 target = flying->getParent()->convertToNodeSpace(world);
    flying->runAction(eng::Spawn::create(eng::ScaleTo::create(PlateFlySeconds, 0.0f),
                                         eng::MoveTo::create(PlateFlySeconds, target)));
  });
  later(EatDelay, [self, mouthRef] {
    LevelTwo* level = self.get();
    eng::Node* lips = mouthRef.get();
    if (!level) return;
    // The snack counts as eaten even if the mouth has gone; only the chewing is skipped then.
    level->_snackDone = true;
    GameSoundManager::getInstance()->playEffect(EatSound);
    if (!lips) return;
    auto chew = [self, mouthRef] {
      if (LevelTwo* l = self.get()) l->chiMouth(mouthRef.get());
    };
    // Two dips of 0.5 s each, the first changing the picture: chewing from 1.0 s ends at 2.0 s,
    // when the cheering dip begins.
    lips->runAction(eng::Sequence::create(eng::ScaleTo::create(0.2f, 0.6f), eng::CallFunc::create(chew),
                                          eng::ScaleTo::create(0.2f, 1.1f), eng::ScaleTo::create(0.1f, 1.0f),
                                          eng::ScaleTo::create(0.2f, 0.6f), eng::ScaleTo::create(0.2f, 1.1f),
                                          eng::ScaleTo::create(0.1f, 1.0f)));
  });
  later(CheerDelay, [mouthRef] {
    eng::Node* lips = mouthRef.get();
    if (!lips) return;
    lips->runAction(mouthDip(eng::CallFunc::create([mouthRef] { setPicture(mouthRef.get(), CheeringMouth); })));
  });
  later(SnackOverDelay, [self, which, mouthRef] {
    LevelTwo* level = self.get();
    if (!level) return;
    // Readiness comes back regardless of the mouth, or this girl could never be served a snack
    // again.
    level->snackReady(which) = true;
    level->NanGuo(mouthRef.get());
  });
}

void LevelTwo::toolsYinLiao(eng::Touch* touch) {
  eng::Sprite* icon = getDropIcon();
  if (!touch || !icon) return;
  eng::Node* role = _roleNode.get();
  if (eng::Node* drinks = role ? role->getChildByName("yinliao") : nullptr) drinks->setPosition(eng::Vec2(0, 0));
  // Drinks are tested at the finger itself with a side of twice the copy's width: a copy 50 wide
  // gives 100.
  const int side = static_cast<int>(2 * icon->getContentSize().width);
  for (int which : {2, 1}) {
    if (drinkReady(which) && GameOther::getIsClickRectNode(cupHolder(which), touch->getLocation(), side, false)) {
      serveDrink(which);
      return;
    }
  }
}

// Runs one drink: the mouth changes at once, and the rest hangs on three sequences that run side
// by side on the cup holder.
void LevelTwo::serveDrink(int which) {
  eng::Node* holder = cupHolder(which);
  eng::Node* mouthNode = mouth(which);
  drinkReady(which) = false;
  putOn(holder, getDropIcon());
  if (eng::Node* pipe = straw(which)) {
    pipe->stopAllActions();
    pipe->setScale(0);
    pipe->setVisible(true);
    pipe->runAction(eng::ScaleTo::create(PopSeconds, 1.0f));
  }
  restorePanelItem();
  GameSoundManager::getInstance()->playEffect(DrinkSound);

  eng::WeakRef<LevelTwo> self(this);
  eng::WeakRef<eng::Node> mouthRef(mouthNode);
  eng::WeakRef<eng::Node> strawRef(straw(which));
  if (mouthNode) {
    mouthNode->runAction(mouthDip(eng::CallFunc::create([self, mouthRef] {
      if (LevelTwo* level = self.get()) level->heMouth(mouthRef.get());
    })));
  }
  // Without a holder there is no sequence to restore readiness later, so it is given back at once
  // and the drink is not counted as done.
  if (!holder) {
    drinkReady(which) = true;
    return;
  }
  const int index = which - 1;
  eng::WeakRef<eng::Node> holderRef(holder);
  // The cup waits 2.0 s and slides off for 0.5 s, so at 2.5 s it is emptied, put back home and
  // ready again. Stopping the holder's actions before then would leave drinkReady false.
  holder->runAction(eng::Sequence::create(
      eng::DelayTime::create(CupGoneDelay), eng::MoveTo::create(CupGoneSeconds, eng::Vec2(CupGoneX[index], holder->getPositionY())),
      eng::CallFunc::create([self, holderRef, index] {
        LevelTwo* level = self.get();
        if (!level) return;
        level->_drinkDone = true;
        level->drinkReady(index + 1) = true;
        if (eng::Node* cup = holderRef.get()) {
          cup->removeAllChildren();
          cup->setPosition(CupHome[index]);
        }
      })));
  // The second delay adds to the first: the straw hides at 2.0 s and the girl turns sad at 2.0 +
  // 2.0 = 4.0 s.
  holder->runAction(eng::Sequence::create(
      eng::DelayTime::create(StrawGoneDelay), eng::CallFunc::create([strawRef] {
        if (eng::Node* pipe = strawRef.get()) pipe->setVisible(false);
      }),
      eng::DelayTime::create(DrinkSadDelay), eng::CallFunc::create([self, mouthRef] {
        if (LevelTwo* level = self.get()) level->NanGuo(mouthRef.get());
      })));
  // Cheering starts at 2.0 s, as the cup begins to leave. If the mouth is gone, the brows stay
  // unchanged too.
  holder->runAction(eng::Sequence::create(
      eng::DelayTime::create(CupGoneDelay), eng::CallFunc::create([self, mouthRef, index] {
        LevelTwo* level = self.get();
        eng::Node* lips = mouthRef.get();
        if (!level || !lips) return;
        lips->runAction(mouthDip(eng::CallFunc::create([mouthRef] { setPicture(mouthRef.get(), CheeringMouth); })));
        setPicture(index == 0 ? level->_brows1.get() : level->_brows2.get(), HappyBrows[index]);
      })));
}
