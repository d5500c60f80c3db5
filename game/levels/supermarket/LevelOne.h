// The shopping level (house 1): four shoppers come one after another in a random order, each
// with a list of four goods; the child scrolls the aisle (chaoshi: supermarket) and drops the
// listed goods into the cart. After the fourth shopper the goods go on to the labelling level.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/input/Touch.h"
#include "engine/ui/TableView.h"
#include "game/core/Houses.h"
#include "game/framework/LevelBase.h"

namespace eng {
class Sprite;
}

// The three goods categories, in the order of the list sprites (the fourth sprite is the second
// item of whichever category the list draws twice).
enum class GoodsCategory { Fruit = 0, Dessert = 1, Drink = 2 };
constexpr int GoodsCategoryCount = 3;
// The category of a goods id (fruit 1-12, desserts 13-18, drinks 19-24).
constexpr GoodsCategory goodsCategory(int goodsId) {
  return goodsId <= 12 ? GoodsCategory::Fruit
                       : (goodsId <= 18 ? GoodsCategory::Dessert : GoodsCategory::Drink);
}

class LevelOne : public LevelBase,
                 public eng::TableViewDataSource,
                 public eng::TableViewDelegate {
 public:
  static constexpr int HouseIndex = House::Shopping;
  static constexpr int ShopperCount = 4;
  static constexpr int ListLength = 4;
  static constexpr int RepeatedSlot = 3;

  static LevelOne* create();

  // The aisle layout "guanka1_chaoshi.csb", held by the level while the table view shows it.
  eng::Node* getReaderUINode() const { return _readerUINode.get(); }
  void setReaderUINode(eng::Node* node) { _readerUINode = node; }

  // A shopper comes: the first in the drawn order who has not come yet.
  void AddRole();
  // The shopper still shopping leaves with the cart's goods.
  void RemoveRole();
  // The shared characters from the main mediator, made the current shopper and put off screen.
  void addTecher();
  void addBoy();
  void addGilr1();
  void addGilr2();
  // The emptied cart rolls in from the left.
  void addGouwuche();
  // The shopping list sheet with a fresh list.
  void AddChaoshiUI();
  void RemoveChaoshiUI();
  // Four slots from one of the category patterns (wupin: goods).
  void AddWuPin();
  // One item of a category into list slot 1..4 (shuiguo: fruit, tianpin: dessert, yinliao: drink).
  void AddShuiGuo(int slot);
  void AddTianPin(int slot);
  void AddYinLiao(int slot);
  void RemoveAllUIWuPin();
  // On every move of a drag: the goods let go over the cart and on the list is bought.
  void decodeGameEffect(eng::Touch* touch) override;
  // The supermarket's background follows the aisle up to its end.
  void decodeBgMove(eng::TableView* table);
  // The next shopper, or the end of the level.
  void addscene();
  // A release with goods in hand sends them back to the shelf.
  void touchEnd(eng::Touch* touch) override;

  void onExit() override;

  // The aisle view's single cell.
  long numberOfCellsInTableView(eng::TableView* table) override;
  eng::Size cellSizeForTable(eng::TableView* table) override;
  eng::TableViewCell* tableCellAtIndex(eng::TableView* table, long idx) override;
  void scrollViewDidScroll(eng::ScrollView* view) override;

  // What the screen shows and counts, for the tests and the play scripts.
  eng::TableView* getAisleView() const { return _aisleView.get(); }
  eng::Node* getListLayout() const { return _listLayout.get(); }
  eng::Node* getCart() const;
  eng::Node* getCurrentShopper() const { return _character.get(); }
  eng::Sprite* getListSprite(int index) const { return _listSprites[index].get(); }
  const std::string& getListSlotName(int index) const { return _listSlotNames[index]; }
  int getItemsBought() const { return _itemsBought; }
  std::size_t getCartGoodsCount() const { return _cartGoods.size(); }
  float getAisleWidth() const { return _aisleWidth; }
  bool isIntroDone() const { return _isIntroDone; }
  bool isActive() const { return _isActive; }

  // Set while the level is on stage.
  static inline eng::WeakRef<LevelOne> gameleveone;

 protected:
  LevelOne();
  void onRun() override;

  // The goods under the finger, only while a shopper is shopping.
  eng::Node* hitTestTools(eng::Touch* touch) override;
  // Goods lift off the shelf on any move.
  bool liftsOnMove(eng::Touch* touch) override;
  void onChaHuaClosing() override;

 private:
  // The intro pan of the aisle and the background.
  void onInitAciton();
  // Per frame until the intro is done: then the start illustration drops in.
  void scheduleUpdate(float dt);
  // Per frame until the illustration is closed (the level is ready): then the first shopper and
  // the list.
  void scheduleUiUpdate(float dt);

  // The shelf goods under a touch, in the order fruit, desserts, drinks (behind the fridge door).
  eng::Node* hitGoods(const eng::Vec2& point) const;
  // A character of the main mediator as the current shopper, off screen to the left.
  eng::Node* takeCharacter(int role, const char* name);
  void addListItem(GoodsCategory category, int slot);
  eng::Node* listHolder(const std::string& slotName, GoodsCategory category) const;
  eng::Node* backgroundNode() const;

  eng::RefPtr<eng::Node> _readerUINode;
  float _aisleWidth = 2900;
  eng::WeakRef<eng::TableView> _aisleView;
  eng::WeakRef<eng::Node> _listLayout;
  eng::WeakRef<eng::Node> _cartOwner;
  std::array<eng::WeakRef<eng::Sprite>, 4> _listSprites;
  std::array<std::string, 4> _listSlotNames;
  std::array<int, GoodsCategoryCount> _categoryCounters{};
  int _lastFirstDraw = 0;
  int _itemsBought = 0;
  // Held until the shopper leaves with them into GameData.
  std::vector<eng::RefPtr<eng::Sprite>> _cartGoods;
  bool _isIntroDone = false;
  bool _isActive = false;
  // Where the background stands at rest: it follows the aisle from there.
  float _bgRestX = 0;
};
