// What levels leave for later levels and for the reward mechanism, for one run of the program;
// and the money counter that shows prices on a till display and on a printed price label.
#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng

// Prices in whole currency units by goods id (fruit 1-12, desserts 13-18, drinks 19-24).
constexpr int GoodsPrices[] = {8, 12, 13, 9, 6, 6, 4, 14, 12, 7, 13, 8,
                               6, 10, 7, 9, 14, 8, 5, 4, 8, 10, 6, 6};
constexpr int GoodsCount = static_cast<int>(sizeof GoodsPrices / sizeof GoodsPrices[0]);
// The price of a goods id, or 0 for an id outside the table.
constexpr int goodsPrice(int goodsId) {
  return goodsId >= 1 && goodsId <= GoodsCount ? GoodsPrices[goodsId - 1] : 0;
}

constexpr int RewardSlotCount = 30;

class GameData {
 public:
  static GameData* getInstance();

  // Number of goods in the teacher's list (stored, never read back).
  virtual int getvectMax() const { return _vectMax; }
  virtual void setvectMax(int count) { _vectMax = count; }
  // Where the shopping level's aisle starts.
  virtual eng::Vec2 getStreetVec2() const { return _streetVec2; }
  virtual void setStreetVec2(const eng::Vec2& point) { _streetVec2 = point; }
  // A copy: change a slot and hand the copy back.
  virtual std::vector<bool> getAdRewardVector() const { return _adRewardVector; }
  virtual void setAdRewardVector(const std::vector<bool>& slots);
  // huazhuang (make-up): a further 30-slot vector the dress-up keeps beside its flags A and B.
  virtual std::vector<bool> gethuazhuangADVector() const { return _huazhuangADVector; }
  virtual void sethuazhuangADVector(const std::vector<bool>& slots);

  // The till display reads 00.00 (a freshly loaded display layout).
  void InitMoney(eng::Node* display);
  // The goods' price on the display (and on the label when withLabel, after 2.5 s), added to
  // the running total when it shows.
  void addMoney(eng::Node* display, int goodsId, bool withLabel);
  // Blanks the five places of the display; the flag changes nothing.
  void RemoveMoney(eng::Node* display, bool flag);

  // Tests: every member back to its value at the start of the program.
  void reset();

  // The four shoppers of the supermarket, reused as the picnic's customer slots.
  eng::WeakRef<eng::Node> _teacher;
  eng::WeakRef<eng::Node> _boy;
  eng::WeakRef<eng::Node> _girl1;
  eng::WeakRef<eng::Node> _girl2;
  int _shoppersDone = 0;
  bool _isTeacherShopping = true;
  bool _isBoyShopping = true;
  bool _isGirl1Shopping = true;
  bool _isGirl2Shopping = true;
  int _scannedCount = 0;
  // Prices shown by addMoney since the last reset.
  int _runningTotal = 0;
  int _checkoutVisits = 0;
  // Digits of the bill, set at the end of scanning.
  int _totalTens = 0;
  int _totalUnits = 0;
  int _totalHundreds = 0;
  // The digit pictures of the price label being written.
  eng::WeakRef<eng::Node> _labelTens;
  eng::WeakRef<eng::Node> _labelUnits;
  // The rabbit keeps its closed-eye picture after a wink.
  bool _isKeepEyeClosed = true;
  // The reward badge last put on each unlockable tool.
  eng::WeakRef<eng::Sprite> _firstAidBadge;
  eng::WeakRef<eng::Sprite> _busRideBadge;
  eng::WeakRef<eng::Sprite> _rabbitBroccoliBadge;
  eng::WeakRef<eng::Sprite> _fireRescueBadge;
  eng::WeakRef<eng::Sprite> _rabbitPotatoBadge;
  // True until the tool is unlocked.
  bool _isFirstAidBadge = true;
  bool _isBusRideBadge = true;
  bool _isRabbitBroccoliBadge = true;
  bool _isRabbitPotatoBadge = true;
  // addMoney accepts a request.
  bool _isMoneyReady = true;

  // Lists hold a reference on each node and release it when cleared.
  std::vector<eng::RefPtr<eng::Node>> _shopperQueue;
  std::vector<eng::RefPtr<eng::Sprite>> _teacherGoods;
  std::vector<eng::RefPtr<eng::Sprite>> _boyGoods;
  std::vector<eng::RefPtr<eng::Sprite>> _girl1Goods;
  std::vector<eng::RefPtr<eng::Sprite>> _girl2Goods;
  std::vector<eng::RefPtr<eng::Sprite>> _labelledGoods;
  // The "getfree.png" badges on locked dress-up icons.
  std::vector<eng::RefPtr<eng::Sprite>> _dressUpBadges;
  // The icon cells of the dress-up lists.
  std::vector<eng::RefPtr<eng::Node>> _dressUpCells;
  // Unlocked items of the dress-up lists of type 3 (A) and type 6 (B).
  std::vector<bool> _dressUpRewardA;
  std::vector<bool> _dressUpRewardB;

 protected:
  GameData();
  virtual ~GameData() = default;

 private:
  void showPrice(eng::Node* display, int goodsId, bool withLabel);

  int _vectMax = 0;
  eng::Vec2 _streetVec2;
  // Tools unlocked by a reward video, by slot.
  std::vector<bool> _adRewardVector;
  std::vector<bool> _huazhuangADVector;
};
