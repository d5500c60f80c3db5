// The illustration that opens a level, and pictures made from sprites off screen.
#include <optional>
#include <string>

#include "engine/actions/ActionInterval.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/assets/Image.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Snapshot.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "game/core/GameOther.h"
#include "game/core/Houses.h"
#include "game/core/LevelHost.h"

namespace {

// A house without a row here (the map, labelling, scanning and paying) has no illustration of its
// own, and the lookup gives null for it.
struct ChaHuaPicture {
  int house;
  const char* picture;
};
constexpr ChaHuaPicture ChaHuaPictures[] = {
    {House::Shopping, "guanka1_chahua.png"}, {House::BusRide, "guanka2_chahua.png"},
    {House::FirstAid, "guanka3_chahua.png"}, {House::FireRescue, "guanka4_chahua.png"},
    {House::Picnic, "guanka5_chahua.png"},   {House::Rabbit, "guanka6_chahua.png"},
    {House::DressUp, "dressup_chahua.png"},
};
// The picnic draws its own tables over the overlay, so its overlay sits higher.
constexpr int PicnicOverlayZ = 2;
// Black at alpha 104 of 255, so about 41 percent dark.
constexpr eng::Color4B Overlay{0, 0, 0, 104};
constexpr float DropDelay = 0.3f;
constexpr float DropSeconds = 3.0f;
constexpr float DropPeriod = 0.8f;

const char* chaHuaPicture(int house) {
  for (const ChaHuaPicture& entry : ChaHuaPictures) {
    if (entry.house == house) return entry.picture;
  }
  return nullptr;
}

}  // namespace

// Dims the parent first, then lets the host's illustration layout fall from above the window to
// its centre. Without a host, or once the level has released the layout, only the dimming happens.
void GameOther::AddChaHua(int houseType, eng::Node* parent) {
  if (!parent) return;
  const eng::Size win = eng::Director::getInstance()->getWinSize();
  if (houseType == House::Picnic) {
    eng::LayerColor* layer = eng::LayerColor::create(
        Overlay, static_cast<float>(static_cast<int>(win.width)),
        static_cast<float>(static_cast<int>(win.height)));
    parent->addChild(layer, PicnicOverlayZ);
    // Stored in the same field whatever the z, so later code can find the picnic's overlay there.
    _layerColor = layer;
  } else {
    LayerColor(parent);
  }
  LevelHost* host = LevelHost::get();
  eng::Node* layout = host ? host->chaHuaNode() : nullptr;
  if (!layout) return;
  if (const char* picture = chaHuaPicture(houseType)) {
    // The picture hangs inside the layout's frame node, so it falls along with it. A layout
    // lacking that child still drops, only without a picture.
    if (eng::Node* frame = layout->getChildByName("chahua")) {
      frame->addChild(eng::Sprite::create(picture));
    }
  }
  // Cut to whole units: a window 1023 wide gives 511, not 511.5.
  const int cx = static_cast<int>(win.width / 2);
  const int cy = static_cast<int>(win.height / 2);
  eng::Node* box = layout->getChildByName("kuang_chahua");
  const int k = box ? static_cast<int>(box->getContentSize().height) : 0;
  // Starts above the top edge by the box's height. With a window 1024 high and a box of 600 the
  // layout falls from y 1624 to 512; without the box it starts at 1024.
  layout->setPosition(static_cast<float>(cx), static_cast<float>(k) + win.height);
  layout->setVisible(true);
  // The move begins after 0.3 s and lasts 3 s, swinging around the centre before it settles.
  layout->runAction(eng::Sequence::create(
      eng::DelayTime::create(DropDelay),
      eng::EaseElasticOut::create(
          eng::MoveTo::create(DropSeconds, eng::Vec2(static_cast<float>(cx), static_cast<float>(cy))),
          DropPeriod)));
}

// Draws a fresh sprite with the same frame, so the original's position, scale and parent have no
// effect on the picture and stay untouched. A null sprite, a failed copy or a failed drawing gives
// an empty image, which callers must expect.
eng::Image GameOther::createImageFromSprite(eng::Sprite* sprite) {
  if (!sprite) return {};
  eng::Sprite* copy = eng::Sprite::createWithSpriteFrame(sprite->getSpriteFrame());
  if (!copy) return {};
  // The copy sits at the origin, so its lower left corner must be the anchor; anchored at its
  // middle, most of it would fall outside the picture.
  copy->setAnchorPoint({0, 0});
  const int width = static_cast<int>(copy->getContentSize().width);
  const int height = static_cast<int>(copy->getContentSize().height);
  std::string error;
  std::optional<eng::Image> picture =
      eng::Snapshot::shared().drawNode(copy, width, height, {0, 0, 0, 0}, error);
  if (!picture) {
    eng::log("createImageFromSprite: no off-screen picture: %s", error.c_str());
    return {};
  }
  return std::move(*picture);
}
