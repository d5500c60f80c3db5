#include "game/core/GameData.h"

#include <string>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/CompositeActions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace {

// The printed label waits for the bag to come out of the machine.
constexpr float LabelDelay = 2.5f;
// The display's tens place sits a little further left while it reads 00.00.
constexpr float ZeroTensShift = 10.0f;
constexpr const char* Blank = "touming.png";

// Places of a till display: tens, units, point, first and second decimal.
constexpr const char* DisplayPlaces[] = {"xianshiqishuz_shi", "xianshiqishuz_ge",
                                         "xianshiqishuz_dian", "xianshiqishuz_00",
                                         "xianshiqishuz_01"};
enum Place { Tens, Units, Point, Decimal0, Decimal1 };
// The same places on the price label, and the path to the label inside the machine layout.
constexpr const char* LabelPlaces[] = {"shuzi_shiwei", "shuzi_gewei", "shuzi_dian", "shuzi_00",
                                       "shuzi_01"};
constexpr const char* LabelPath[] = {"daizhuangwupin", "biaoqiandonghua", "biaoqian3_damaji"};

// Digit pictures: 1-9 by the digit, 0 by "10".
std::string displayDigit(int digit) {
  return std::to_string(digit == 0 ? 10 : digit) + "_xianshiqi_damaji.png";
}
std::string labelDigit(int digit) {
  return std::to_string(digit == 0 ? 10 : digit) + "_biaoqian_dama.png";
}
constexpr const char* DisplayPoint = "dian_xianshiqi_damaji.png";
constexpr const char* LabelPoint = "dian_biaoqian_dama.png";

// Display layouts nest their places at various depths: search the whole tree.
eng::Node* findNamed(eng::Node* root, const char* name) {
  if (!root) return nullptr;
  for (eng::Node* child : root->getChildren()) {
    if (child->getName() == name) return child;
    if (eng::Node* found = findNamed(child, name)) return found;
  }
  return nullptr;
}

void setPicture(eng::Node* node, const std::string& picture) {
  if (auto* sprite = dynamic_cast<eng::Sprite*>(node)) sprite->setTexture(picture);
}

// On the place's centre, where a picture the place shows itself stands: a digit added as a
// child sits level with one set as the place's own picture.
void addPicture(eng::Node* node, const std::string& picture) {
  if (!node) return;
  eng::Sprite* digit = eng::Sprite::create(picture);
  const eng::Size place = node->getContentSize();
  digit->setPosition(place.width * 0.5f, place.height * 0.5f);
  node->addChild(digit);
}

eng::Node* findLabel(eng::Node* display) {
  eng::Node* node = display;
  for (const char* name : LabelPath) node = findNamed(node, name);
  return node;
}

std::vector<bool> slots30(const std::vector<bool>& slots) {
  std::vector<bool> fixed(slots);
  fixed.resize(RewardSlotCount, false);
  return fixed;
}

}  // namespace

GameData* GameData::getInstance() {
  // Lives to the end of the process, like the levels that read it.
  static GameData* instance = new GameData();
  return instance;
}

GameData::GameData() { reset(); }

void GameData::reset() {
  _teacher.reset();
  _boy.reset();
  _girl1.reset();
  _girl2.reset();
  _shoppersDone = 0;
  _isTeacherShopping = _isBoyShopping = _isGirl1Shopping = _isGirl2Shopping = true;
  _scannedCount = 0;
  _runningTotal = 0;
  _checkoutVisits = 0;
  _totalTens = _totalUnits = _totalHundreds = 0;
  _labelTens.reset();
  _labelUnits.reset();
  _isKeepEyeClosed = true;
  _firstAidBadge.reset();
  _busRideBadge.reset();
  _rabbitBroccoliBadge.reset();
  _fireRescueBadge.reset();
  _rabbitPotatoBadge.reset();
  _isFirstAidBadge = _isBusRideBadge = _isRabbitBroccoliBadge = _isRabbitPotatoBadge = true;
  _isMoneyReady = true;
  _vectMax = 0;
  _streetVec2 = eng::Vec2();
  _shopperQueue.clear();
  _teacherGoods.clear();
  _boyGoods.clear();
  _girl1Goods.clear();
  _girl2Goods.clear();
  _labelledGoods.clear();
  _dressUpBadges.clear();
  _dressUpCells.clear();
  _adRewardVector.assign(RewardSlotCount, false);
  _dressUpRewardA.assign(RewardSlotCount, false);
  _dressUpRewardB.assign(RewardSlotCount, false);
  _huazhuangADVector.assign(RewardSlotCount, false);
}

void GameData::setAdRewardVector(const std::vector<bool>& slots) {
  // Levels index the slots directly: the vector keeps its 30 entries whatever comes back.
  _adRewardVector = slots30(slots);
}

void GameData::sethuazhuangADVector(const std::vector<bool>& slots) {
  _huazhuangADVector = slots30(slots);
}

void GameData::InitMoney(eng::Node* display) {
  if (!display) return;
  if (eng::Node* tens = findNamed(display, DisplayPlaces[Tens])) {
    setPicture(tens, displayDigit(0));
    tens->setPositionX(tens->getPositionX() - ZeroTensShift);
  }
  addPicture(findNamed(display, DisplayPlaces[Units]), displayDigit(0));
  addPicture(findNamed(display, DisplayPlaces[Point]), DisplayPoint);
  addPicture(findNamed(display, DisplayPlaces[Decimal0]), displayDigit(0));
  addPicture(findNamed(display, DisplayPlaces[Decimal1]), displayDigit(0));
}

void GameData::RemoveMoney(eng::Node* display, bool flag) {
  (void)flag;
  if (!display) return;
  for (const char* name : DisplayPlaces) {
    eng::Node* place = findNamed(display, name);
    if (!place) continue;
    if (place->getChildrenCount() > 0) place->removeAllChildren();
    setPicture(place, Blank);
  }
}

void GameData::addMoney(eng::Node* display, int goodsId, bool withLabel) {
  _labelUnits.reset();
  eng::log("kaishi");
  if (!display || !_isMoneyReady) return;
  // The sequence runs on the display itself, so it dies with the display.
  auto* step = eng::CallFunc::create([this, display, goodsId, withLabel] {
    showPrice(display, goodsId, withLabel);
  });
  auto* ready = eng::CallFunc::create([this] { _isMoneyReady = true; });
  if (withLabel) {
    display->runAction(eng::Sequence::create(eng::DelayTime::create(LabelDelay), step, ready));
  } else {
    display->runAction(eng::Sequence::create(step, ready));
  }
}

void GameData::showPrice(eng::Node* display, int goodsId, bool withLabel) {
  _isMoneyReady = false;
  RemoveMoney(display, false);
  const int price = goodsPrice(goodsId);
  eng::Node* label = withLabel ? findLabel(display) : nullptr;
  if (price > 0) {
    const int tens = price / 10;
    const int units = price % 10;
    if (tens > 0) setPicture(findNamed(display, DisplayPlaces[Tens]), displayDigit(tens));
    setPicture(findNamed(display, DisplayPlaces[Units]), displayDigit(units));
    if (label) {
      _labelTens = findNamed(label, LabelPlaces[Tens]);
      _labelUnits = findNamed(label, LabelPlaces[Units]);
      setPicture(_labelTens.get(), tens > 0 ? labelDigit(tens) : std::string(Blank));
      setPicture(_labelUnits.get(), labelDigit(units));
    }
    _runningTotal += price;
  }
  setPicture(findNamed(display, DisplayPlaces[Point]), DisplayPoint);
  setPicture(findNamed(display, DisplayPlaces[Decimal0]), displayDigit(0));
  setPicture(findNamed(display, DisplayPlaces[Decimal1]), displayDigit(0));
  if (label) {
    setPicture(findNamed(label, LabelPlaces[Point]), LabelPoint);
    setPicture(findNamed(label, LabelPlaces[Decimal0]), labelDigit(0));
    setPicture(findNamed(label, LabelPlaces[Decimal1]), labelDigit(0));
  }
}
