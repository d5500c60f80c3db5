// The checkout (sao ma: scanning the code): the labelled bags of the four shoppers come along
// the belt one by one; the child slides each bag sideways over the scanner, which flashes,
// beeps and adds the price to the till; every fourth bag the next shopper steps up, and after
// the sixteenth the till shows the bill and the paying level follows.
#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"
#include "game/core/Houses.h"
#include "game/framework/LevelBase.h"

class SaoMa : public LevelBase {
 public:
  static SaoMa* create();

  // Brings shopper `index` of the queue to the checkout (none from index 4 on).
  void addRole(int index);
  // Shopper `index` walks off to the right.
  void RemoveRole(int index);
  // wu pin (goods): bag `index` of the labelled goods rides in on the belt.
  void addWuPin(int index);

  // The drop is the scanner's business, not the base's.
  void onVirtualDropEnd(eng::Touch* touch) override;

  // Leaving the stage unpublishes the level first.
  void onExit() override;

  eng::Node* getSaoMaLayout() const { return _saoMaLayout.get(); }
  int getWuPinIndex() const { return _wuPinIndex; }
  int getRoleIndex() const { return _roleIndex; }
  int getGoodsId() const { return _goodsId; }
  bool isWuPinReady() const { return _isWuPinReady; }
  eng::Node* getCurrentRole() const { return _character.get(); }
  eng::Sprite* getSaoMaFlash() const { return _saoMaFlash.get(); }

  // This level while it is on stage.
  static inline eng::WeakRef<SaoMa> gameSaoMa;

  static constexpr int HouseIndex = House::Scanning;
  static constexpr int PayingHouse = House::Paying;
  // Bags per shopper, and bags in one visit to the till.
  static constexpr int WuPinPerRole = 4;
  static constexpr int WuPinCount = 16;
  static constexpr int RoleCount = 4;
  // A bag is lifted only by a sideways move longer than this, in window points.
  static constexpr float LiftDistance = 50.0f;

 protected:
  SaoMa();

  void onRun() override;
  // A bag on the belt is taken by the touch and lifted only by a sideways move; moves do
  // nothing while the scanner rides back.
  eng::Node* hitTestTools(eng::Touch* touch) override;
  bool acceptsMove() const override { return _isWuPinReady; }
  void decodeGameEffect(eng::Touch* touch) override;
  void touchEnd(eng::Touch* touch) override;

 private:
  eng::Node* findLayoutNode(const char* name) const;
  // The belt runs from the left while the bag rides in.
  void runBelt();
  // The flash over the scanner light, made the first time a bag is carried.
  eng::Sprite* saoMaFlash(eng::Node* light);
  // The label passed the scanner: price on the till, flash, then the bag goes.
  void scanWuPin(eng::Node* light);
  void onFlashDone();
  // The bag has left: the next bag, the next shopper every fourth, the bill after the last.
  void nextWuPin();
  // How many bags this visit scans: sixteen, or fewer when fewer were labelled.
  int wuPinTotal() const;
  void showTotal();
  void loadPaying();
  void publishState();

  eng::WeakRef<eng::Node> _saoMaLayout;
  int _wuPinIndex = 0;
  int _roleIndex = 0;
  int _goodsId = 0;
  bool _isWuPinReady = false;
  eng::WeakRef<eng::Sprite> _saoMaFlash;
};
