// The scanner: a carried bag's label over the light rings up its price; after the last bag the
// till shows the bill and the paying level follows.
#include <algorithm>
#include <string>

#include "engine/actions/Actions.h"
#include "game/core/GameData.h"
#include "game/core/GameOther.h"
#include "game/core/GameSoundManager.h"
#include "game/core/LevelHost.h"
#include "game/levels/supermarket/SaoMa.h"

namespace {

// sao ma qi guang: the scanner's light.
constexpr const char* LightName = "saomaqiguang";
constexpr const char* FlashPicture = "saomaqiguang_saoma.png";
constexpr int FlashZ = 2;
// biao qian: the price label on the bag.
constexpr const char* LabelName = "biaoqian3_damaji";
constexpr const char* BeepSound = "saoma.mp3";
// The label sits to the left of the finger on a carried bag.
constexpr float LabelOffsetX = 80.0f;
constexpr float LabelMarginTrim = 60.0f;
constexpr float FlashStepSeconds = 0.2f;
constexpr float FlashLow = 0.9f;
constexpr float SlideAwaySeconds = 0.5f;
constexpr eng::Vec2 SlideAwayBy{1000.0f, 0.0f};
constexpr float BillSeconds = 1.0f;
constexpr int PayingDelaySeconds = 1;
constexpr const char* BillKey = "SaoMaBill";

// The till's places for the bill (xian shi qi shu zi: display digits; bai, shi, ge: hundreds,
// tens, units; dian: the point).
constexpr const char* HundredsPlace = "xianshiqishuz_bai";
constexpr const char* TensPlace = "xianshiqishuz_shi";
constexpr const char* UnitsPlace = "xianshiqishuz_ge";
constexpr const char* PointPlace = "xianshiqishuz_dian";
constexpr const char* DecimalPlaces[] = {"xianshiqishuz_00", "xianshiqishuz_01"};
constexpr const char* PointPicture = "dian_xianshiqi_damaji.png";

std::string digitPicture(int digit) {
  return std::to_string(digit == 0 ? 10 : digit) + "_xianshiqi_damaji.png";
}

// The bill's digits as the till shows them; a three-digit bill also fills the hundreds place.
struct BillDigits {
  int hundreds;
  int tens;
  int units;
  bool hasHundreds;
};
constexpr BillDigits billDigits(int total) {
  return {(total / 100) % 10, (total / 10) % 10, total % 10, total >= 100};
}

// shu zi (digit): named so that a play script can point at the bill's digits.
constexpr const char* DigitName = "shuzi";

void addPicture(eng::Node* place, const std::string& picture) {
  if (!place) return;
  eng::Sprite* digit = eng::Sprite::create(picture);
  digit->setName(DigitName);
  // Level with the tens, which the place shows as its own picture.
  const eng::Size size = place->getContentSize();
  digit->setPosition(size.width * 0.5f, size.height * 0.5f);
  place->addChild(digit);
}

}  // namespace

eng::Sprite* SaoMa::saoMaFlash(eng::Node* light) {
  if (eng::Sprite* flash = _saoMaFlash.get()) return flash;
  const float scale = GameOther::getWindowSmallScale();
  eng::Sprite* flash = eng::Sprite::create(FlashPicture);
  flash->setPosition(light->getPosition() * scale);
  flash->setScale(scale);
  addChild(flash, FlashZ);
  _saoMaFlash = flash;
  return flash;
}

void SaoMa::decodeGameEffect(eng::Touch* touch) {
  eng::Sprite* icon = getDropIcon();
  eng::Node* light = findLayoutNode(LightName);
  if (!icon || !light || !touch) return;
  light->setVisible(true);
  eng::Sprite* flash = saoMaFlash(light);

  const float scale = GameOther::getWindowSmallScale();
  const eng::Vec2 labelPoint = touch->getLocation() - eng::Vec2(LabelOffsetX, 0.0f);
  eng::Node* label = icon->getChildByName(LabelName);
  const float labelWidth = label ? label->getContentSize().width : 0.0f;
  // A narrow label would give a negative square, which some rectangle tests still count as a
  // hit; it is treated as a point instead.
  const int margin = std::max(0, int((labelWidth * 0.5f - LabelMarginTrim) * scale));
  if (GameOther::getIsClickRectNode(light, labelPoint, margin, false)) {
    scanWuPin(light);
  } else {
    flash->stopAllActions();
    light->setVisible(false);
  }
}

void SaoMa::scanWuPin(eng::Node* light) {
  _isWuPinReady = false;
  light->setVisible(false);
  GameData::getInstance()->addMoney(_saoMaLayout.get(), _goodsId, false);
  GameSoundManager::getInstance()->playEffect(BeepSound);
  const float scale = GameOther::getWindowSmallScale();
  eng::Sprite* flash = saoMaFlash(light);
  flash->runAction(eng::Sequence::create(
      eng::ScaleTo::create(FlashStepSeconds, FlashLow * scale),
      eng::ScaleTo::create(FlashStepSeconds, scale),
      eng::ScaleTo::create(FlashStepSeconds, FlashLow * scale),
      eng::ScaleTo::create(FlashStepSeconds, scale),
      eng::CallFunc::create([this] { onFlashDone(); })));
}

void SaoMa::onFlashDone() {
  eng::Sprite* icon = getDropIcon();
  // Without its bag the visit must still go on, or the belt would stand still for good.
  if (!icon) {
    nextWuPin();
    return;
  }
  if (eng::Sprite* flash = _saoMaFlash.get()) flash->stopAllActions();
  // The icon is this level's child: if the level goes, the slide and its callback go with it.
  icon->runAction(eng::Sequence::create(eng::MoveBy::create(SlideAwaySeconds, SlideAwayBy),
                                        eng::CallFunc::create([this] { nextWuPin(); })));
}

int SaoMa::wuPinTotal() const {
  const int labelled = int(GameData::getInstance()->_labelledGoods.size());
  return labelled < WuPinCount ? labelled : WuPinCount;
}

void SaoMa::nextWuPin() {
  if (eng::Sprite* icon = getDropIcon()) icon->removeFromParent();
  setDropIcon(nullptr);
  setDropTargetNode(nullptr);
  setClickTargetNode(nullptr);
  ++_wuPinIndex;
  if (_wuPinIndex % WuPinPerRole == 0 && _wuPinIndex <= WuPinCount) {
    RemoveRole(_roleIndex);
    ++_roleIndex;
    addRole(_roleIndex);
  }
  GameData* data = GameData::getInstance();
  if (_wuPinIndex <= WuPinCount) {
    addWuPin(_wuPinIndex);
    ++data->_scannedCount;
  }
  if (data->_scannedCount == wuPinTotal()) showTotal();
}

void SaoMa::showTotal() {
  GameData* data = GameData::getInstance();
  eng::Node* layout = _saoMaLayout.get();
  const BillDigits bill = billDigits(data->_runningTotal);
  data->_totalUnits = bill.units;
  data->_totalTens = bill.tens;
  if (bill.hasHundreds) data->_totalHundreds = bill.hundreds;
  data->RemoveMoney(layout, false);
  if (bill.hasHundreds) addPicture(findLayoutNode(HundredsPlace), digitPicture(bill.hundreds));
  if (auto* tens = dynamic_cast<eng::Sprite*>(findLayoutNode(TensPlace))) {
    tens->setTexture(digitPicture(bill.tens));
  }
  addPicture(findLayoutNode(UnitsPlace), digitPicture(bill.units));
  addPicture(findLayoutNode(PointPlace), PointPicture);
  for (const char* place : DecimalPlaces) addPicture(findLayoutNode(place), digitPicture(0));
  scheduleOnce([this](float) { loadPaying(); }, BillSeconds, BillKey);
  // The bill's second reads the paying screen ahead; its loading picture goes on.
  host::readAhead(this, PayingHouse);
}

void SaoMa::loadPaying() {
  GameData* data = GameData::getInstance();
  ++data->_checkoutVisits;
  data->_scannedCount = 0;
  _wuPinIndex = 0;
  if (LevelHost* host = LevelHost::get()) host->setHouseIndex(PayingHouse);
  leaveLevel(PayingHouse, PayingDelaySeconds);
}
