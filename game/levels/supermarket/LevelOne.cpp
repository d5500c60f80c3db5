/*
 * Builds the shopping stage and keeps its scrolling aisle in step with the background. onRun sets
 * up a horizontal table view whose single cell holds the whole aisle layout, clears the visit's
 * shared state in GameData and starts two per-frame polls. The polls chain the opening: when the
 * intro pan ends the illustration is added, and once the level is ready the first shopper, the
 * list and the face timers start. Scroll callbacks and cell counting both go through decodeBgMove,
 * which shifts the host's background from the resting x that onRun recorded.
 */
#include "game/levels/supermarket/LevelOne.h"

#include "engine/base/Log.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/ui/TableViewCell.h"
#include "game/core/ADManager.h"
#include "game/core/GameData.h"
#include "game/core/GameOther.h"
#include "game/core/GameReaderManager.h"
#include "game/core/LevelHost.h"

namespace {

constexpr const char* AisleLayout = "guanka1_chaoshi.csb";
constexpr int SmallScaleMode = 0;
// The aisle layout is 2900 points wide; its last 100 are a margin the view never shows.
constexpr float AisleLayoutWidth = 2900;
constexpr float AisleMargin = 100;
constexpr int ChaHuaZ = 2;
constexpr float CartParkedX = -900;
constexpr float IntroAisleX = -3000;
constexpr float IntroBackgroundX = -1000;
constexpr float IntroSeconds = 1.5f;
constexpr float InterstitialDelay = 0.5f;
// Past this the background has scrolled off and stays behind.
constexpr float BackgroundFollowLimit = -1898;

constexpr const char* ScheduleUpdateKey = "scheduleUpdate";
constexpr const char* ScheduleUiUpdateKey = "scheduleUiUpdate";

}  // namespace

// Goods lift only on a move that changes both x and y, or by holding still; a cancelled lift
// sends the goods home; the illustration goes at once and a missed tap on it still reaches the
// menu.
constexpr LevelRules ShoppingRules{
    .moved = LevelRules::Moved::BothAxes,
    .cancel = LevelRules::Cancel::ReleaseAndFlyHome,
    .missedChaHuaTouchToMenu = true,
    .releasesChaHuaAtOnce = true,
    .randomFaces = true,
};

LevelOne::LevelOne() : LevelBase(HouseIndex, ShoppingRules) {}

LevelOne* LevelOne::create() {
  auto* level = new LevelOne();
  level->init();
  level->autorelease();
  return level;
}

// Looked up afresh on each call, since the cart sits in a shared layout that is held weakly; the
// result is null once that layout is gone, so callers test it.
eng::Node* LevelOne::getCart() const {
  eng::Node* owner = _cartOwner.get();
  return owner ? owner->getChildByName("gouwuche") : nullptr;
}

eng::Node* LevelOne::backgroundNode() const {
  LevelHost* host = LevelHost::get();
  return host ? host->backgroundNode() : nullptr;
}

void LevelOne::onRun() {
  _isShelfAnchor = false;
  eng::Node* aisle = GameReaderManager::getNodeReaderFile(AisleLayout, "bottom_left", SmallScaleMode);
  setReaderUINode(aisle);
  // setReaderUINode has taken a counted reference by now, so detaching the layout cannot free it.
  aisle->removeFromParent();

  if (LevelHost* host = LevelHost::get()) {
    if (eng::Node* chaHua = host->chaHuaNode()) {
      chaHua->removeFromParent();
      addChild(chaHua, ChaHuaZ);
      chaHua->setVisible(false);
    }
    _cartOwner = host->sharedLayout(MainLayout::Cart);
  }
  if (eng::Node* cart = getCart()) cart->setPositionX(CartParkedX);
  // At a layout scale of 0.5 the cell is (2900 - 100) * 0.5 = 1400 wide. cellSizeForTable returns
  // this value, so it must be set before the view loads.
  _aisleWidth = (AisleLayoutWidth - AisleMargin) * aisle->getScale();

  // Before the view exists: filling it already moves the background.
  if (eng::Node* background = backgroundNode()) _bgRestX = background->getPositionX();
  const eng::Size win = eng::Director::getInstance()->getWinSize();
  eng::TableView* view = eng::TableView::create(this, win);
  view->setDirection(eng::ScrollView::Direction::Horizontal);
  view->setPosition(0, 0);
  view->setDelegate(this);
  view->setVerticalFillOrder(eng::TableView::VerticalFillOrder::TopDown);
  view->reloadData();
  _aisleView = view;
  if (eng::Node* bg = LevelHost::get() ? LevelHost::get()->backgroundLayer() : nullptr) {
    bg->addChild(view);
  } else {
    eng::log("LevelOne: no background layer; the aisle is shown by the level itself");
    addChild(view, -1);
  }
  // Just the y of this position lasts: onInitAciton moves x to the intro start right after and
  // pans at the same height.
  view->getContainer()->setPosition(GameData::getInstance()->getStreetVec2());

  onInitAciton();
  schedule([this](float dt) { scheduleUpdate(dt); }, ScheduleUpdateKey);
  schedule([this](float dt) { scheduleUiUpdate(dt); }, ScheduleUiUpdateKey);
  ADManager::showBanner();
  runAction(eng::Sequence::create(eng::DelayTime::create(InterstitialDelay),
                                  eng::CallFunc::create([] { ADManager::showCBInterstial(); })));

  gameleveone = this;
  GameData* data = GameData::getInstance();
  // AddRole reads an empty slot as a shopper who has not come yet, and RemoveRole passes over a
  // shopper whose flag is false, so serving all four needs empty slots and true flags.
  data->_teacher.reset();
  data->_boy.reset();
  data->_girl1.reset();
  data->_girl2.reset();
  data->_isTeacherShopping = data->_isBoyShopping = true;
  data->_isGirl1Shopping = data->_isGirl2Shopping = true;
  // A visit cut short (replay, the back key) left its count behind: every visit serves four.
  data->_shoppersDone = 0;
  _cartGoods.clear();
  data->_teacherGoods.clear();
  data->_shopperQueue.clear();
  data->_boyGoods.clear();
  data->_girl1Goods.clear();
  data->_girl2Goods.clear();
}

void LevelOne::onInitAciton() {
  eng::TableView* view = _aisleView.get();
  if (!view) return;
  eng::Node* container = view->getContainer();
  // The pan ends with the container at x 0 and the background at _bgRestX, the same pair
  // decodeBgMove gives for x 0, so scrolling goes on from there without a jump.
  container->setPositionX(IntroAisleX);
  container->runAction(eng::Sequence::create(
      eng::MoveTo::create(IntroSeconds, eng::Vec2(0, container->getPositionY())),
      eng::CallFunc::create([this] { _isIntroDone = true; })));
  if (eng::Node* background = backgroundNode()) {
    background->setPositionX(_bgRestX + IntroBackgroundX);
    background->runAction(
        eng::MoveTo::create(IntroSeconds, eng::Vec2(_bgRestX, background->getPositionY())));
  }
}

void LevelOne::scheduleUpdate(float) {
  if (!_isIntroDone) return;
  // Ends the poll before the illustration is added; left scheduled, it would add one again every
  // frame.
  unschedule(ScheduleUpdateKey);
  GameOther::AddChaHua(HouseIndex, this);
}

void LevelOne::scheduleUiUpdate(float) {
  if (!_isLevelReady) return;
  unschedule(ScheduleUiUpdateKey);
  AddRole();
  AddChaoshiUI();
  gameleveone = this;
  _cartGoods.clear();
  _lastExpression = 0;
  _winkCount = 0;
  _isExpression = false;
  _itemsBought = 0;
  startFaceTimers();
}

void LevelOne::decodeBgMove(eng::TableView* table) {
  eng::Node* background = backgroundNode();
  if (!table || !background) return;
  // With the aisle at x -500 the background stands at _bgRestX - 500; at -1900 it is left where it
  // was.
  const float x = table->getContainer()->getPositionX();
  if (x < BackgroundFollowLimit) return;
  background->setPositionX(_bgRestX + x);
}

long LevelOne::numberOfCellsInTableView(eng::TableView* table) {
  decodeBgMove(table);
  return 1;
}

eng::Size LevelOne::cellSizeForTable(eng::TableView*) {
  return eng::Size(_aisleWidth, eng::Director::getInstance()->getWinSize().height);
}

eng::TableViewCell* LevelOne::tableCellAtIndex(eng::TableView* table, long idx) {
  eng::TableViewCell* cell = table->dequeueCell();
  if (!cell) cell = eng::TableViewCell::create();
  eng::Node* aisle = getReaderUINode();
  // The view may ask for a recycled or a new cell, so the one aisle node moves to whichever cell
  // is handed out; if it already sits there, nothing is touched.
  if (idx == 0 && aisle && aisle->getParent() != cell) {
    aisle->removeFromParent();
    cell->addChild(aisle);
  }
  return cell;
}

void LevelOne::scrollViewDidScroll(eng::ScrollView* view) {
  decodeBgMove(dynamic_cast<eng::TableView*>(view));
}

void LevelOne::onExit() {
  // Another level may have registered itself by now, and its entry must survive this one's exit.
  if (gameleveone.get() == this) gameleveone.reset();
  LevelBase::onExit();
}
