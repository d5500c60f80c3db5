// The bow-tie box (hudiejie: bow tie, xiaokuang: little box): a tapped bow tie (lingjie) flies
// into the box's preview (kuangnei: inside the frame) and both girls put it on; the tick (duihao)
// closes the box.
#include <string>

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "game/core/GameOther.h"
#include "game/core/GameSoundManager.h"
#include "game/levels/trip/LevelTwo.h"

namespace {

// Opens and closes the bow-tie box and dresses the girls. AddHuDieJie grows the box from nothing;
// addLingjieAction then sends a picture of the tapped bow tie to the preview, and on landing
// addLingjie puts it into the box and on both girls. closeBowTieBox ends the visit through
// RemoveHuDieJie, which updates the panel flags at once while the box is still shrinking.
constexpr float BoxSeconds = 0.5f;
constexpr float FlySeconds = 0.5f;
constexpr int FlyingZ = 2;
// The preview's place in the box, in design points.
constexpr eng::Vec2 PreviewPoint{387, 515.5f};
constexpr const char* PreviewSlot = "kuangneilingjie";
constexpr const char* DressSound = "buttonclothes.mp3";
constexpr const char* TickSound = "buttonup.mp3";

// The tag picks the file: 3 gives "kuangneilingjie3_kuang.png".
std::string bowTiePicture(int tag) { return "kuangneilingjie" + std::to_string(tag) + "_kuang.png"; }

void wear(eng::Node* slot, const std::string& picture) {
  if (!slot) return;
  // The old picture goes first, so a new choice replaces the last one instead of piling on top.
  slot->removeAllChildren();
  slot->addChild(eng::Sprite::create(picture));
}

}  // namespace

void LevelTwo::AddHuDieJie() {
  eng::Node* box = bowTieBox();
  if (box) {
    // Ends a closing shrink that may still run and would fight the growth over the scale.
    box->stopAllActions();
    box->setScale(0);
    box->runAction(eng::ScaleTo::create(BoxSeconds, 1.0f));
  }
  if (eng::Node* layer = _bowTieLayer.get()) layer->setVisible(true);
  GameOther::LayerColor(this);
  _panelOpen = true;
}

void LevelTwo::RemoveHuDieJie() {
  if (eng::Node* box = bowTieBox()) {
    box->stopAllActions();
    box->runAction(eng::ScaleTo::create(BoxSeconds, 0.0f));
  }
  _panelOpen = false;
  _bowTieSeen = true;
}

void LevelTwo::closeBowTieBox() {
  GameSoundManager::getInstance()->playEffect(TickSound);
  GameOther::RemoveLayerColor();
  RemoveHuDieJie();
  _bowTieClosed = true;
  cheerBothAndSadden();
}

void LevelTwo::addLingjieAction(eng::Node* bowTie) {
  if (!bowTie) return;
  // The tag is copied now, so the landing step does not depend on the tapped node.
  const int tag = bowTie->getTag();
  const float scale = GameOther::getWindowSmallScale();
  eng::Sprite* flying = eng::Sprite::create(bowTiePicture(tag));
  addChild(flying, FlyingZ);
  flying->setPosition(bowTie->getPosition() * scale);
  flying->setScale(0);
  eng::WeakRef<LevelTwo> self(this);
  // addLingjie runs before RemoveSelf, so the preview is filled by the time the flying picture
  // goes.
  flying->runAction(eng::Sequence::create(
      eng::Spawn::create(eng::ScaleTo::create(FlySeconds, 1.0f), eng::MoveTo::create(FlySeconds, PreviewPoint * scale)),
      eng::CallFunc::create([self, tag] {
        if (LevelTwo* level = self.get()) level->addLingjie(tag);
      }),
      eng::RemoveSelf::create()));
}

void LevelTwo::addLingjie(int bowTieTag) {
  GameSoundManager::getInstance()->playEffect(DressSound);
  const std::string picture = bowTiePicture(bowTieTag);
  eng::Node* box = bowTieBox();
  wear(box ? box->getChildByName(PreviewSlot) : nullptr, picture);
  for (int which : {2, 1}) {
    eng::Node* wearer = girl(which);
    wear(wearer ? wearer->getChildByName(PreviewSlot) : nullptr, picture);
  }
}

