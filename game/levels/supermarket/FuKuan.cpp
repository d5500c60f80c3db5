// The till's screen: the drawer sliding open, and the wallet filled with the bill.
#include "game/levels/supermarket/FuKuan.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "game/core/GameData.h"
#include "game/core/GameReaderManager.h"
#include "game/framework/ScriptState.h"

namespace {

// zhao qian (giving change): the till's layout.
constexpr const char* LayoutFile = "guanka1_zhaoqian.csb";
constexpr const char* LayoutAnchor = "bottom";
constexpr int SmallScaleMode = 0;
// chou ti: the drawer; qian bi wei zhi (where the money goes): the drawer's slots.
constexpr const char* DrawerName = "chouti_bg_zhaoqian";
constexpr const char* SlotsName = "qianbiweizhi";
// zhi bi: paper notes; ying bi: coins. The wallet's places of each.
constexpr const char* NotesName = "zhibi";
constexpr const char* CoinsName = "yingbi";

// A place in the wallet: its value and the picture of the piece it holds.
struct WalletPlace {
  const char* name;
  int value;
  const char* picture;
};
constexpr WalletPlace WalletPlaces[] = {
    {"50_zhibi_zhaoqian", 50, "50_zhibi.png"},  {"50_zhibi_zhaoqian1", 50, "50_zhibi.png"},
    {"50_zhibi_zhaoqian2", 50, "50_zhibi.png"}, {"50_zhibi_zhaoqian3", 50, "50_zhibi.png"},
    {"20_zhibi_zhaoqian", 20, "20_zhibi.png"},  {"20_zhibi_zhaoqian1", 20, "20_zhibi.png"},
    {"10_zhibi_zhaoqian", 10, "10_zhibi.png"},  {"1_yingbi_zhaoqian", 1, "1_yingbi.png"},
    {"2_yingbi_zhaoqian", 2, "2_yingbi.png"},   {"2_yingbi_zhaoqian1", 2, "2_yingbi.png"},
    {"5_yingbi_zhaoqian", 5, "5_yingbi.png"},
};
// The first place of each value starts hidden like the rest, though the layout may show it.
constexpr const char* FirstPlaces[] = {"50_zhibi_zhaoqian", "20_zhibi_zhaoqian", "10_zhibi_zhaoqian",
                                       "1_yingbi_zhaoqian", "2_yingbi_zhaoqian", "5_yingbi_zhaoqian"};

// The places that pay one digit of the bill; unused entries are null.
using DigitPieces = std::array<const char*, 4>;
constexpr const char* N50 = "50_zhibi_zhaoqian";
constexpr const char* N50a = "50_zhibi_zhaoqian1";
constexpr const char* N50b = "50_zhibi_zhaoqian2";
constexpr const char* N50c = "50_zhibi_zhaoqian3";
constexpr const char* N20 = "20_zhibi_zhaoqian";
constexpr const char* N20a = "20_zhibi_zhaoqian1";
constexpr const char* N10 = "10_zhibi_zhaoqian";
constexpr const char* C1 = "1_yingbi_zhaoqian";
constexpr const char* C2 = "2_yingbi_zhaoqian";
constexpr const char* C2a = "2_yingbi_zhaoqian1";
constexpr const char* C5 = "5_yingbi_zhaoqian";

// Bills stay below 300, so a hundreds digit above 2 has no pieces.
constexpr DigitPieces Hundreds[10] = {
    {}, {N50a, N50b}, {N50, N50a, N50b, N50c}, {}, {}, {}, {}, {}, {}, {},
};
constexpr DigitPieces Tens[10] = {
    {},         {N10},      {N20},           {N10, N20},      {N20, N20a},
    {N50},      {N50, N10}, {N50, N20},      {N50, N20, N10}, {N50, N20, N20a},
};
constexpr DigitPieces Units[10] = {
    {},       {C1},     {C2},         {C1, C2},         {C2, C2a},
    {C5},     {C1, C5}, {C2, C5},     {C1, C2, C5},     {C2, C2a, C5},
};

const WalletPlace* findWalletPlace(const char* name) {
  for (const WalletPlace& place : WalletPlaces) {
    if (std::string(place.name) == name) return &place;
  }
  return nullptr;
}

int valueIndex(int value) {
  for (std::size_t i = 0; i < FuKuan::Values.size(); ++i) {
    if (FuKuan::Values[i] == value) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

FuKuan* FuKuan::create() {
  auto* level = new FuKuan();
  level->init();
  level->autorelease();
  return level;
}

eng::Node* FuKuan::findLayoutNode(const char* name) const {
  eng::Node* layout = _layout.get();
  return layout ? layout->getChildByName(name) : nullptr;
}

eng::Node* FuKuan::findSlot(int value) const {
  eng::Node* slots = findLayoutNode(SlotsName);
  if (!slots) return nullptr;
  for (eng::Node* slot : slots->getChildren()) {
    if (slot->getTag() == value) return slot;
  }
  return nullptr;
}

eng::Node* FuKuan::findPlace(const char* name) const {
  for (const char* group : {NotesName, CoinsName}) {
    eng::Node* places = findLayoutNode(group);
    if (eng::Node* place = places ? places->getChildByName(name) : nullptr) return place;
  }
  return nullptr;
}

int FuKuan::getStillToGive(int value) const {
  const int index = valueIndex(value);
  return index < 0 ? 0 : _stillToGive[index];
}

void FuKuan::onRun() {
  eng::Node* layout = GameReaderManager::getNodeReaderFile(LayoutFile, LayoutAnchor, SmallScaleMode);
  addChild(layout);
  _layout = layout;
  setReaderNode(layout);

  // The drawer waits shut under the till and opens half a second after the screen appears.
  if (eng::Node* drawer = findLayoutNode(DrawerName)) drawer->setPositionY(DrawerClosedY);
  if (eng::Node* slots = findLayoutNode(SlotsName)) slots->setPositionY(DrawerClosedY);
  slideDrawer(DrawerOpenY, SlotsOpenY, OpenDelaySeconds);

  for (const char* name : FirstPlaces) {
    if (eng::Node* place = findPlace(name)) place->setVisible(false);
  }
  addMoney();
  gameFuKuan = this;
  // Nothing to wait for here: the wallet may be touched while the drawer still slides.
  _isLevelReady = true;
  publishState();
}

void FuKuan::onExit() {
  gameFuKuan.reset();
  scriptstate::publish("FuKuan", nullptr);
  LevelBase::onExit();
}

void FuKuan::slideDrawer(float drawerY, float slotsY, float delay) {
  const struct {
    const char* name;
    float y;
  } moves[] = {{DrawerName, drawerY}, {SlotsName, slotsY}};
  for (const auto& move : moves) {
    eng::Node* node = findLayoutNode(move.name);
    if (!node) continue;
    node->stopAllActions();
    node->runAction(eng::Sequence::create(
        eng::DelayTime::create(delay),
        eng::MoveTo::create(SlideSeconds, eng::Vec2(node->getPositionX(), move.y))));
  }
}

void FuKuan::addMoney() {
  const GameData* data = GameData::getInstance();
  const struct {
    const char* what;
    int digit;
    const DigitPieces* table;
  } digits[] = {{"hundreds", data->_totalHundreds, Hundreds},
                {"tens", data->_totalTens, Tens},
                {"units", data->_totalUnits, Units}};
  for (const auto& column : digits) {
    if (column.digit < 0 || column.digit > 9) {
      eng::log("FuKuan: the bill's %s digit %d is not a digit", column.what, column.digit);
      continue;
    }
    for (const char* place : column.table[column.digit]) {
      if (place) addPiece(place);
    }
  }
  if (_walletTotal != data->_runningTotal) {
    eng::log("FuKuan: the wallet holds %d for a bill of %d", _walletTotal, data->_runningTotal);
  }
}

bool FuKuan::addPiece(const char* placeName) {
  const WalletPlace* kind = findWalletPlace(placeName);
  eng::Node* place = findPlace(placeName);
  if (!kind || !place) {
    eng::log("FuKuan: no wallet place %s", placeName);
    return false;
  }
  // Two digits never share a place; if a bill ever asked for it, one piece must not hide another.
  if (place->getChildByTag(kind->value)) {
    eng::log("FuKuan: wallet place %s is already full", placeName);
    return false;
  }
  if (eng::Node* slot = findSlot(kind->value)) slot->setVisible(true);
  eng::Sprite* piece = eng::Sprite::create(kind->picture);
  piece->setTag(kind->value);
  const eng::Size size = place->getContentSize();
  piece->setPosition(size.width / 2, size.height / 2);
  place->addChild(piece);
  place->setVisible(true);
  ++_stillToGive[valueIndex(kind->value)];
  _walletTotal += kind->value;
  return true;
}

void FuKuan::hideMoney(eng::Node* slot) {
  if (!slot) return;
  const int index = valueIndex(slot->getTag());
  if (index < 0 || _stillToGive[index] == 0) return;
  if (--_stillToGive[index] == 0) slot->setVisible(false);
}

void FuKuan::publishState() {
  // Read through the published pointer, so a level that has gone reads as empty.
  scriptstate::publish("FuKuan", [] {
    scriptstate::Json state = scriptstate::Json::object();
    if (FuKuan* level = gameFuKuan.get()) {
      state["moneyGiven"] = level->getMoneyGiven();
      state["walletTotal"] = level->getWalletTotal();
      scriptstate::Json still = scriptstate::Json::object();
      for (int value : Values) still[std::to_string(value)] = level->getStillToGive(value);
      state["stillToGive"] = still;
      state["closing"] = level->isClosing();
    }
    return state;
  });
}
