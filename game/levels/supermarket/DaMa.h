// The price-labelling level, house 2 (da ma: printing the price code). The shoppers come to the
// labelling machine in the order they went shopping; each of their goods is packed into a bag,
// the machine prints its price label onto the bag and shows the price, and the child drags the
// labelled bag into the cart. After the fourth shopper the game cross-fades into scanning.
#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"
#include "game/framework/LevelBase.h"

class DaMa : public LevelBase {
 public:
  static DaMa* create();

  // The next shopper in the queue walks in from the right to its place at the machine.
  void addRole();
  // The shopper at queue index `shopperIndex` walks off to the left; one more shopper served.
  void RemoveRole(int shopperIndex);
  // wupin (goods): the item goes into the bag, the bag slides to the machine, the price follows.
  void addWuPin(eng::Sprite* item);
  // Takes the item's picture out of the bag again.
  void RemoveWuPin(eng::Sprite* item);
  // The machine prints the label frame by frame and the label flies onto the bag.
  void addDaMaAction();
  // Printer and labels back to rest, ready for the next item.
  void RemoveDaMaAction();
  // gouwuche (shopping cart): the cart rolls back in, empty.
  void addGouWuChe();
  // The cart rolls out with the shopper, then the bags in `bags` are emptied out.
  void RemoveGouWuCheWuPin(eng::Node* bags);
  // shuzi (digits): the display reads 00.00.
  void InitShuZi();

  void touchEnd(eng::Touch* touch) override;
  // A bag dropped into the cart is handled by touchEnd itself, not by the drop hook.
  void onVirtualDropEnd(eng::Touch* touch) override;
  // Lifting the bag, however it happens, blanks the price to zeros while it is carried.
  void setDropTargetNode(eng::Node* node) override;

  // A cancelled touch sends a carried bag back to the machine; it never lands in the cart.
  void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;

  eng::Node* getMachineLayout() const { return _machineLayout.get(); }
  eng::Node* getCartLayout() const { return _cartLayout.get(); }
  // daizhuangwupin (bagged goods): the bag at the machine.
  eng::Sprite* getBag() const;
  int getItemIndex() const { return _itemIndex; }
  int getShopperCount() const { return _shopperCount; }
  eng::Node* getCurrentShopper() const { return _curShopper.get(); }
  eng::Sprite* getCurrentItem() const { return _curItem.get(); }

  // The level while it is on stage.
  static inline eng::WeakRef<DaMa> gameDaMa;

 protected:
  DaMa();
  void onRun() override;
  void onExit() override;

  eng::Node* hitTestTools(eng::Touch* touch) override;

 private:
  // The shopper at the machine takes its first item, or leaves at once with nothing to label.
  void serveShopper();
  // The last bag of a shopper is in the cart: shopper and cart leave, the next one comes.
  void finishShopper();
  void putBagIntoCart(const eng::Vec2& release);
  // Four shoppers served: on to scanning.
  void endLevel();
  // The goods list that belongs to a shopper, by the shopper's tag; null for an unknown tag.
  static std::vector<eng::RefPtr<eng::Sprite>>* goodsOf(const eng::Node* shopper);
  eng::Node* cartNode() const;
  int currentGoodsId() const;

  eng::WeakRef<eng::Node> _machineLayout;
  eng::WeakRef<eng::Node> _cartLayout;
  int _itemIndex = 0;
  int _shopperCount = 0;
  eng::WeakRef<eng::Node> _curShopper;
  eng::WeakRef<eng::Sprite> _curItem;
  bool _isEnded = false;
};
