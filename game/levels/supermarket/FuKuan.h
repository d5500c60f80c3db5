// The till (fu kuan: paying): the wallet holds exactly the notes and coins of the bill that the
// scanning left in the game data; the drawer slides open with a slot for every kind of money
// needed, and the child drags each note and coin into its slot. When everything is given the
// drawer closes and a new scene host opens on the city map.
#pragma once

#include <array>

#include "engine/base/Ref.h"
#include "game/core/Houses.h"
#include "game/framework/LevelBase.h"

class FuKuan : public LevelBase {
 public:
  static FuKuan* create();

  // Lays the bill out in the wallet digit by digit (hundreds, tens, units) and shows the slot
  // of every value it needs.
  void addMoney();
  // One piece of the slot's value was given; the slot hides when its last piece is in.
  void hideMoney(eng::Node* slot);

  void onExit() override;

  eng::Node* getLayout() const { return _layout.get(); }
  int getMoneyGiven() const { return _moneyGiven; }
  // What the wallet was filled with; the bill, when the game data agrees with itself.
  int getWalletTotal() const { return _walletTotal; }
  // Pieces of this value still in the wallet (0 for a value the till does not take).
  int getStillToGive(int value) const;
  bool isClosing() const { return _isClosing; }

  // This level while it is on stage.
  static inline eng::WeakRef<FuKuan> gameFuKuan;

  static constexpr int HouseIndex = House::Paying;
  // The values the till takes, in the order of its state.
  static constexpr std::array<int, 6> Values = {50, 20, 10, 1, 2, 5};
  // Heights of the drawer (chou ti) and of its slots, closed and open, in layout points.
  static constexpr float DrawerClosedY = 638.0f;
  static constexpr float DrawerOpenY = 280.0f;
  static constexpr float SlotsOpenY = 0.0f;
  static constexpr float SlotsGoneY = 838.0f;
  static constexpr float OpenDelaySeconds = 0.5f;
  static constexpr float SlideSeconds = 0.5f;
  static constexpr float CloseDelaySeconds = 0.5f;
  static constexpr float LeaveSeconds = 2.0f;
  static constexpr float FadeSeconds = 0.5f;
  // A coin rides left of the finger: its slot is tested this far further left than its width.
  static constexpr float CoinOffset = 60.0f;

 protected:
  FuKuan() : LevelBase(HouseIndex, LevelRules{}) {}

  void onRun() override;
  eng::Node* hitTestTools(eng::Touch* touch) override;
  void decodeGameEffect(eng::Touch* touch) override;
  void touchEnd(eng::Touch* touch) override;

 private:
  eng::Node* findLayoutNode(const char* name) const;
  // The first slot of the drawer that takes this value.
  eng::Node* findSlot(int value) const;
  // The wallet place of that name, among the notes or the coins.
  eng::Node* findPlace(const char* name) const;
  // Puts one piece into its place; false when the place is missing or already holds one.
  bool addPiece(const char* placeName);
  void slideDrawer(float drawerY, float slotsY, float delay);
  // The carried piece went into its slot.
  void payInto(eng::Node* slot);
  void closeDrawer();
  void leaveForMap();
  void publishState();

  eng::WeakRef<eng::Node> _layout;
  int _moneyGiven = 0;
  int _walletTotal = 0;
  std::array<int, Values.size()> _stillToGive{};
  bool _isClosing = false;
};
