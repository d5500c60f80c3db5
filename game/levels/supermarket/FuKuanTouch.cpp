// Paying: a note or coin taken from the wallet, carried over its slot and given; when the
// whole bill is in, the drawer shuts and the map follows on a new scene host.
#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "game/core/GameData.h"
#include "game/core/GameOther.h"
#include "game/core/GameSoundManager.h"
#include "game/core/LevelHost.h"
#include "game/levels/supermarket/FuKuan.h"

namespace {

constexpr const char* NotesName = "zhibi";
constexpr const char* CoinsName = "yingbi";
constexpr const char* CoinSlotMark = "_yingbi_zhaoqian";
// tie dong xi (sticking something on): the piece drops into the drawer.
constexpr const char* GivenSound = "tiedongxi.mp3";
constexpr const char* LeaveKey = "FuKuanLeave";

}  // namespace

eng::Node* FuKuan::hitTestTools(eng::Touch* touch) {
  if (!touch) return nullptr;
  for (const char* group : {NotesName, CoinsName}) {
    eng::Node* places = findLayoutNode(group);
    if (!places) continue;
    for (eng::Node* place : places->getChildren()) {
      if (GameOther::getIsChildClickNode(place, touch->getLocation())) return place;
    }
  }
  return nullptr;
}

void FuKuan::decodeGameEffect(eng::Touch* touch) {
  eng::Node* piece = getClickTargetNode();
  eng::Sprite* icon = getDropIcon();
  if (!touch || !piece || !icon) return;
  eng::Node* slot = findSlot(piece->getTag());
  if (!slot) return;

  eng::Vec2 point = touch->getLocation();
  const float iconWidth = icon->getContentSize().width;
  // A coin's icon hangs far left of the finger, so its slot is tested where the coin is drawn.
  if (slot->getName().find(CoinSlotMark) != std::string::npos) {
    const float scale = GameOther::getNodeToParentScale(icon).x * GameOther::getWindowSmallScale();
    point.x -= iconWidth * scale + CoinOffset;
  }
  if (GameOther::getIsClickRectNode(slot, point, static_cast<int>(iconWidth / 2), false)) {
    payInto(slot);
  }
}

void FuKuan::payInto(eng::Node* slot) {
  GameSoundManager::getInstance()->playEffect(GivenSound);
  hideMoney(slot);
  if (eng::Sprite* icon = getDropIcon()) icon->removeFromParent();
  setDropIcon(nullptr);
  // The wallet place stays hidden: that money is in the drawer now.
  setDropTargetNode(nullptr);
  setClickTargetNode(nullptr);
  _moneyGiven += slot->getTag();
  // The wallet holds the bill; counting against it also finishes a bill the data got wrong.
  if (_moneyGiven == _walletTotal) closeDrawer();
}

void FuKuan::closeDrawer() {
  if (_isClosing) return;
  _isClosing = true;
  slideDrawer(DrawerClosedY, SlotsGoneY, CloseDelaySeconds);
  scheduleOnce([this](float) { leaveForMap(); }, LeaveSeconds, LeaveKey);
  // The cross-fade builds the map at once: the drawer's closing reads it ahead.
  host::readAhead(this, House::Map);
}

void FuKuan::leaveForMap() {
  if (LevelHost* host = LevelHost::get()) host->setHouseIndex(House::Map);
  GameData::getInstance()->_runningTotal = 0;
  // A new host: the map's car starts again at station A, the supermarket's.
  fadeToHouse(House::Map, true, FadeSeconds);
}

void FuKuan::touchEnd(eng::Touch* touch) {
  // Let go away from its slot: the piece flies back to the wallet and can be taken again.
  if (getDropTargetNode()) onDropEnd(touch);
  setClickTargetNode(nullptr);
}
