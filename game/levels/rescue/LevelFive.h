// The picnic (house 8): four customers come to the table one after another, each asking in a
// speech bubble (qipao) for an order of up to four parts: a fruit platter, a dessert, a juice and
// a sauce. The child makes the parts at the stations, collects them on the serving tray (tuopan)
// and drags the tray to the customer. A customer served badly leaves under a dark cloud and
// comes back later; once all four are served the level ends.
#pragma once

#include <array>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/input/Touch.h"
#include "game/core/Houses.h"
#include "game/framework/LevelBase.h"
#include "game/framework/ListMediator.h"
#include "game/framework/ListIconClient.h"
#include "game/levels/rescue/LevelFiveTables.h"

namespace eng {
class Sprite;
}

class LevelFive : public LevelBase, public ListIconClient {
 public:
  static constexpr int HouseIndex = House::Picnic;

  static LevelFive* create();

  // Customers (renwu: character).
  void addRole();
  eng::Node* addTecher();
  eng::Node* addBoy();
  eng::Node* addGilr1();
  eng::Node* addGilr2();
  // The speech bubble with a new order.
  void addQiPao();
  // A new random order, its picture in the bubble and an empty tray.
  void RandFood();
  // One random part of each kind into the order (shuiguo: fruit, tianpin: dessert, beizi: cup,
  // jiangliao: sauce); each takes the tray.
  void addshuiguo(eng::Node* tray);
  void addtianpin(eng::Node* tray);
  void addbeizi(eng::Node* tray);
  void addjiangliao(eng::Node* tray);
  // On every move of the dragged tray: served when it reaches the customer.
  void toolsTuoPan(eng::Touch* touch);
  // Every 1 s: the hint hand shows the way from a complete tray to the customer.
  void TiShiUpdate(float dt);

  // The making panel (zhizuo: making) and its lists.
  void initListContent(int type);
  void onListClick(eng::Sprite* picture, int number) override;
  eng::Vec2 getVec(eng::Sprite* picture);
  void addWuPin(eng::Sprite* picture, int index);
  void clear();

  void decodeGameEffect(eng::Touch* touch) override;
  void touchEnd(eng::Touch* touch) override;
  bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
  void onExit() override;

  // What the screen shows and what the level keeps, for tests and play scripts.
  eng::Node* getTableNode() const { return _tableNode.get(); }
  eng::Node* getMakeNode() const { return _makeNode.get(); }
  eng::Node* getCurrentRole() const { return _currentRole.get(); }
  eng::Node* getOrderCopy() const { return _orderCopy.get(); }
  ListMediator* getList() const { return _list.get(); }
  bool isOrderShown() const { return _orderShown; }
  bool isMaking() const { return _making; }
  bool isPanelIdle() const { return _panelIdle; }
  bool isJuicerFree() const { return _juicerFree; }
  bool isSauceFree() const { return _sauceFree; }
  bool isServedWell() const { return _servedWell; }
  bool isEnding() const { return _ending; }
  int getMakeStep() const { return _makeStep; }
  int getOrderCount() const { return _orderCount; }
  int getRightCount() const { return _rightCount; }
  bool isOrdered(picnic::Part part) const { return _ordered[part]; }
  bool isRight(picnic::Part part) const { return _right[part]; }
  struct Order {
    int plate, platter, cream, topping, juice, sauce;
  };
  Order getOrder() const {
    return {_orderPlate, _orderPlatter, _orderCream, _orderTopping, _orderJuiceKind, _orderSauceKind};
  }
  Order getChosen() const { return {_chosenPlate, _chosenPlatter, _chosenCream, _chosenTopping, 0, 0}; }
  // Customers served well, and the one at the table: each fills its GameData slot on arrival.
  int getFilledCustomerSlots() const;

  // Set while the level is on stage.
  static inline eng::WeakRef<LevelFive> FiveInstance;

 protected:
  LevelFive();
  void onRun() override;
  void onLevelStart() override;
  eng::Node* winkCharacter() override { return _currentRole.get(); }
  eng::Node* expressionCharacter() override { return _currentRole.get(); }
  // The tray lifts on the first move, not on a held finger.
  bool liftsOnMove(eng::Touch* touch) override;

 private:
  friend class LevelFiveProbe;

  // Touch routing below the menu and the illustration.
  bool routeLevelTouch(eng::Touch* touch);
  bool touchTick(eng::Touch* touch);
  bool touchSauce(const eng::Vec2& point);
  bool touchJuicer(const eng::Vec2& point);
  bool touchPlates(const eng::Vec2& point);
  bool touchTray(eng::Touch* touch);
  // Whether the stations take touches: an order is showing and nothing is on its way.
  bool stationsLive() const { return _orderShown && _orderLive; }

  // Customers.
  eng::Node* addCustomer(picnic::Customer who);
  void serveTray(eng::Node* customer);
  void customerLeaves(eng::Node* customer, bool servedWell);
  void endLevel();
  eng::Vec2 hintTarget() const;
  void stopHint();

  // Orders: a delivered part is right or wrong against the order picture.
  void deliverPart(picnic::Part part, bool right);
  eng::Node* orderPicturePart(picnic::Part part) const;
  eng::Node* traySlot(const char* name) const;
  eng::Node* tray() const;
  eng::Node* tableChild(const char* name) const;
  eng::Node* panelChild(const char* name) const;

  // Stations.
  void startHighlights();
  void stopHighlight(picnic::Part part);
  void openPanel(eng::Node* plate);
  void slidePanel(bool in);
  void makingStep();
  void finishPart(bool fruit);
  void pourJuice(eng::Node* container, eng::Node* lid);
  void juiceArrived(int flavour);
  void takeSauce(eng::Node* jar);
  void sauceArrived(eng::Node* jar, eng::Sprite* flying);

  eng::WeakRef<eng::Node> _tableNode;
  eng::WeakRef<eng::Node> _makeNode;
  eng::WeakRef<eng::Node> _roleSpot;
  eng::WeakRef<eng::Node> _currentRole;
  eng::Vec2 _touchStart;
  eng::Vec2 _panelHome;
  bool _orderShown = false;
  // The current order takes parts; cleared from a serve until the next order is made.
  bool _orderLive = false;
  std::array<bool, picnic::PartCount> _ordered{};
  std::array<bool, picnic::PartCount> _right{};
  int _orderPlate = 0;
  int _orderPlatter = 0;
  int _orderCream = 0;
  int _orderTopping = 0;
  int _orderJuiceKind = 0;
  int _orderSauceKind = 0;
  int _orderCount = 0;
  int _rightCount = 0;
  bool _servedWell = false;
  bool _sauceSpotShown = false;
  bool _hintShown = false;
  bool _ending = false;
  eng::WeakRef<eng::Sprite> _orderCopy;
  eng::Vec2 _trayPoint;

  bool _making = false;
  int _makeStep = 0;
  bool _panelIdle = true;
  eng::WeakRef<eng::Node> _currentPlate;
  int _chosenPlate = 0;
  int _chosenPlatter = 0;
  int _chosenCream = 0;
  int _chosenTopping = 0;
  bool _juicerFree = true;
  bool _sauceFree = true;
  std::array<eng::WeakRef<eng::Node>, picnic::PartCount> _highlights;
  eng::WeakRef<ListMediator> _list;
  // The jar on its way to the tray; never the drop icon, which the tray needs for itself.
  eng::WeakRef<eng::Sprite> _flyingSauce;
};
