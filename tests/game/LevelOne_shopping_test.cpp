/*
 * Plays the shopping level headlessly with real frames and touches, then checks the level object,
 * the shared GameData and the record of houses built. Tests of the intro and of who comes next
 * stop at open(), while those that buy goods go through startShopping(), which also closes the
 * illustration. Random choices are made predictable by reseeding the shared generator just before
 * the call that draws, with seeds found on a separate probe generator. GameData outlives a level,
 * so tests that open the shop again for an unrelated case reset it first, and the last test leaves
 * it alone between visits on purpose.
 */
#include <algorithm>
#include <set>

#include "engine/actions/Actions.h"
#include "engine/input/KeyCode.h"
#include "game/app/MenuLayer.h"
#include "tests/game/LevelOne_fixture.h"

namespace {

using leveltest::seedDrawing;
// Tint expected on a list picture once its goods have been bought.
constexpr eng::Color3B Ticked{166, 166, 166};

class LevelOneShopping : public leveltest::LevelOneFixture {};

// The view hangs on the background layer and not on the level, so looking for the shelves among
// the level's own children finds nothing.
TEST_F(LevelOneShopping, TheAisleIsOneWideCellOfAHorizontalViewInTheBackground) {
  LevelOne* one = open();
  ASSERT_NE(one, nullptr);
  eng::TableView* view = one->getAisleView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->getParent(), GameBGLayer::gameBGLayer.get());
  EXPECT_EQ(view->getDirection(), eng::ScrollView::Direction::Horizontal);
  EXPECT_FLOAT_EQ(one->getAisleWidth(), 2800.0f);
  // The single cell holds the whole UI tree, so the aisle's width and the container's width must
  // agree at 2800.
  ASSERT_EQ(view->getCellsInUse().size(), 1u);
  EXPECT_EQ(one->getReaderUINode()->getParent(), view->getCellsInUse().front().get());
  EXPECT_EQ(view->getContainerSize().width, 2800.0f);
}

// Checked by frame count: 90 frames make the 1.5 seconds, so frame 45 is the middle, frame 89 is
// still panning and frame 90 is done. The aisle covers 3000 points while the background covers
// 1000, hence -1500 against rest - 500 halfway.
TEST_F(LevelOneShopping, TheIntroPansAisleAndBackgroundInOneAndAHalfSeconds) {
  LevelOne* one = open();
  eng::Node* container = one->getAisleView()->getContainer();
  eng::Node* background = GameBGLayer::gameBGLayer->getBackgroundNode();
  const float rest = _winSize.width / 2;
  // The pan starts on the frame after the level entered.
  EXPECT_FLOAT_EQ(container->getPositionX(), -3000.0f);
  EXPECT_FLOAT_EQ(background->getPositionX(), rest - 1000);
  step(45);
  EXPECT_NEAR(container->getPositionX(), -1500.0f, 1.0f);
  EXPECT_NEAR(background->getPositionX(), rest - 500, 1.0f);
  step(44);
  EXPECT_FALSE(one->isIntroDone());
  EXPECT_FALSE(GameMain::gameMainInstance->getChaHuaNode()->isVisible());
  step();
  EXPECT_TRUE(one->isIntroDone());
  EXPECT_FLOAT_EQ(container->getPositionX(), 0.0f);
  EXPECT_FLOAT_EQ(background->getPositionX(), rest);
  // The illustration shows one frame after the pan ends, and the level stays inactive because
  // nobody has closed it yet.
  step();
  EXPECT_TRUE(GameMain::gameMainInstance->getChaHuaNode()->isVisible());
  EXPECT_FALSE(one->isActive());
}

TEST_F(LevelOneShopping, TheBackgroundFollowsTheAisleUpToItsEnd) {
  LevelOne* one = open();
  // Outlasts the 1.5 second pan, which would otherwise still be moving both nodes.
  stepSeconds(1.6);
  eng::TableView* view = one->getAisleView();
  eng::Node* background = GameBGLayer::gameBGLayer->getBackgroundNode();
  const float rest = _winSize.width / 2;
  struct Case {
    float offset;
    float backgroundX;
  };
  // The order of the rows matters, since all of them run on one level. Past the aisle's end the
  // background keeps its last place and is not clamped to a limit: -2000 leaves it at rest - 1898
  // from the row before, and -2032 leaves it at rest - 1200.
  const Case cases[] = {{-400, rest - 400}, {-1898, rest - 1898}, {-2000, rest - 1898},
                        {-1200, rest - 1200}, {-2032, rest - 1200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    // No frame is stepped before the check, so the background has to move within the offset call
    // itself.
    view->setContentOffset(eng::Vec2(c.offset, 0));
    EXPECT_FLOAT_EQ(background->getPositionX(), c.backgroundX);
  }
}

// Each draw has a first choice and falls through to others when that shopper has already come. A
// draw of 2 gives the boy (3); with 3 served it gives 2, and with 1, 3 and 2 served it gives 4.
TEST_F(LevelOneShopping, ShoppersComeInTheOrderOfTheDraw) {
  struct Case {
    std::vector<int> served;  // tags of the shoppers who came before
    int r;
    int expectedTag;  // 1 teacher, 3 boy, 2 first girl, 4 second girl
  };
  const Case cases[] = {{{}, 1, 1},        {{}, 2, 3},        {{3}, 2, 2},       {{}, 3, 2},
                        {{2, 1}, 3, 4},    {{}, 4, 4},        {{4, 1}, 4, 3},    {{1, 3, 2}, 2, 4},
                        {{2, 1, 4}, 3, 3}, {{4, 1, 3}, 4, 2}, {{3, 2, 4}, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    GameData::getInstance()->reset();
    LevelOne* one = open();
    GameData* data = GameData::getInstance();
    // One node plays every shopper already served. The slots hold weak references, so this strong
    // one must last until AddRole has looked at them.
    eng::RefPtr<eng::Node> stand = eng::Node::create();
    for (int tag : c.served) {
      // Ordered by tag, so that tag - 1 is the index: 1 teacher, 2 first girl, 3 boy, 4 second
      // girl.
      eng::WeakRef<eng::Node>* slots[] = {&data->_teacher, &data->_girl1, &data->_boy, &data->_girl2};
      *slots[tag - 1] = stand.get();
    }
    // Seeded after open(), so that nothing done while opening can use up the draw meant for
    // AddRole.
    eng::random().seed48(seedDrawing(1, 4, c.r));
    one->AddRole();
    ASSERT_EQ(data->_shopperQueue.size(), 1u);
    EXPECT_EQ(data->_shopperQueue.back()->getTag(), c.expectedTag);
    EXPECT_EQ(one->getCurrentShopper(), data->_shopperQueue.back().get());
  }
}

// Four calls in a row must bring four different tags, whatever is drawn, and a fifth must leave
// the queue at four. The second half starts afresh with a draw of 1 to follow the teacher's
// entrance.
TEST_F(LevelOneShopping, AShopperWalksInWithTheCartAndAFifthDoesNotCome) {
  LevelOne* one = open();
  for (int i = 0; i < 4; ++i) one->AddRole();
  std::set<int> tags;
  for (const auto& shopper : GameData::getInstance()->_shopperQueue) tags.insert(shopper->getTag());
  EXPECT_EQ(tags, (std::set<int>{1, 2, 3, 4}));
  one->AddRole();
  EXPECT_EQ(GameData::getInstance()->_shopperQueue.size(), 4u);

  GameData::getInstance()->reset();
  one = open();
  eng::random().seed48(seedDrawing(1, 4, 1));
  one->AddRole();
  eng::Node* teacher = GameData::getInstance()->_teacher.get();
  ASSERT_NE(teacher, nullptr);
  EXPECT_FLOAT_EQ(teacher->getScale(), 0.8f);
  EXPECT_FLOAT_EQ(teacher->getPositionX(), -900.0f);
  EXPECT_FALSE(teacher->getChildByName("teacher_renwu")->getChildByName("shenshangzawu")->isVisible());
  EXPECT_FLOAT_EQ(one->getCart()->getPositionX(), -900.0f);
  // Shopper and cart wait before they move: both start at -900, the shopper is still there after
  // half a second, and both are in place after a full one.
  stepSeconds(0.5);
  EXPECT_FLOAT_EQ(teacher->getPositionX(), -900.0f);
  stepSeconds(0.5);
  EXPECT_EQ(teacher->getPosition(), eng::Vec2(200, 423));
  EXPECT_EQ(one->getCart()->getPosition(), eng::Vec2(0, 0));
}

// The draws of AddWuPin for a seed: the pattern r, then one list number per slot.
struct ListDraws {
  int r;
  std::vector<int> numbers;
};
// Replays the draws on a private generator, leaving the shared one untouched. The rows of Sizes
// are the patterns and the columns the slots, giving the highest number each slot can draw; the
// pattern must be drawn first and the slots in order, or the prediction no longer matches
// AddWuPin.
ListDraws drawsFor(long seed) {
  static constexpr int Sizes[4][4] = {{12, 6, 6, 6}, {6, 6, 12, 6}, {6, 12, 12, 6}, {12, 6, 6, 6}};
  eng::Random probe(seed);
  ListDraws d{probe.randomInt(1, 4), {}};
  for (int slot = 0; slot < 4; ++slot) d.numbers.push_back(probe.randomInt(1, Sizes[d.r - 1][slot]));
  return d;
}

// The offsets turn a number within a category into a goods id: 0 for ids 1 to 12, 12 for 13 to 18,
// and 18 for 19 to 24. Two slots of one category can draw the same number, and then the second has
// to give way.
TEST_F(LevelOneShopping, ARepeatedCategoryNeverListsTheSameGoodsTwice) {
  // Slots of the repeated pair and the id offset of its category, by pattern r.
  struct Pair {
    int first;
    int second;
    int offset;
  };
  static constexpr Pair Pairs[4] = {{2, 3, 18}, {0, 1, 12}, {1, 2, 0}, {2, 3, 18}};
  struct Case {
    const char* what;
    bool (*wanted)(const ListDraws&);
  };
  const Case cases[] = {
      {"same number, 1", [](const ListDraws& d) {
         Pair p = Pairs[d.r - 1];
         return d.numbers[p.first] == 1 && d.numbers[p.second] == 1;
       }},
      {"same number, above 1", [](const ListDraws& d) {
         Pair p = Pairs[d.r - 1];
         return d.numbers[p.first] > 1 && d.numbers[p.second] == d.numbers[p.first];
       }},
      {"different numbers", [](const ListDraws& d) {
         Pair p = Pairs[d.r - 1];
         return d.numbers[p.second] != d.numbers[p.first];
       }},
  };
  LevelOne* one = startShopping();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Tries seeds in turn until the predicted draws fit the case; the same seed then goes to the
    // shared generator right before AddWuPin.
    long seed = 1;
    while (!c.wanted(drawsFor(seed))) ++seed;
    ListDraws d = drawsFor(seed);
    Pair p = Pairs[d.r - 1];
    one->RemoveAllUIWuPin();
    eng::random().seed48(seed);
    one->AddWuPin();
    const int firstNumber = d.numbers[p.first];
    int secondNumber = d.numbers[p.second];
    // On a clash the second number drops by one, or becomes 2 when there is nothing below it: 5
    // and 5 give 4, 1 and 1 give 2. With pattern 1 and its offset of 18, the 4 becomes id 22.
    if (secondNumber == firstNumber) secondNumber = firstNumber >= 2 ? firstNumber - 1 : 2;
    eng::Sprite* repeated = one->getListSprite(LevelOne::RepeatedSlot);
    ASSERT_NE(repeated, nullptr);
    EXPECT_EQ(repeated->getTag(), secondNumber + p.offset);
    // The repeated goods sit at a fixed index whatever the pattern, and the slot name, counted
    // from 1, tells their place on the sheet. For pattern 2 the second of the pair is slot 1, so
    // the name is "2".
    EXPECT_EQ(one->getListSlotName(LevelOne::RepeatedSlot), std::to_string(p.second + 1));
    std::vector<int> ids = listIds();
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), 4u);
  }
}

// The two counts part company on the second purchase: the basket gains another picture, while the
// items bought and the goods kept for the shopper stay at one.
TEST_F(LevelOneShopping, ATickedItemBoughtAgainGoesInTheCartWithoutCounting) {
  LevelOne* one = startShopping();
  ASSERT_TRUE(one->isActive());
  const int id = listIds().front();
  carryToCart(id);
  EXPECT_EQ(one->getItemsBought(), 1);
  EXPECT_EQ(one->getCartGoodsCount(), 1u);
  EXPECT_EQ(basket()->getChildrenCount(), 1u);
  EXPECT_EQ(basket()->getChildren().front()->getTag(), id);
  EXPECT_EQ(one->getListSprite(0)->getColor(), Ticked);
  EXPECT_EQ(dropIcons(), 0);

  carryToCart(id);
  EXPECT_EQ(one->getItemsBought(), 1);
  EXPECT_EQ(one->getCartGoodsCount(), 1u);
  EXPECT_EQ(basket()->getChildrenCount(), 2u);
}

// Restocking starts when the finger reaches the cart, before the goods are let go. The shelf
// picture is hidden while lifted, then reappears tiny and reaches full size on the twelfth frame,
// 0.2 seconds later.
TEST_F(LevelOneShopping, TheShelfIsRestockedFromNothingInAFifthOfASecond) {
  LevelOne* one = startShopping();
  const int id = listIds().front();
  eng::Node* goods = shelfGoods(id);
  eng::Vec2 from = bringIntoView(id);
  touchDown(from);
  touchMove(from + eng::Vec2(4, 4));
  EXPECT_FALSE(goods->isVisible());
  touchMove(cartPoint());
  EXPECT_TRUE(goods->isVisible());
  EXPECT_LT(goods->getScale(), 0.2f);
  step(11);
  EXPECT_LT(goods->getScale(), 1.0f);
  step();
  EXPECT_FLOAT_EQ(goods->getScale(), 1.0f);
  touchUp(cartPoint());
  EXPECT_EQ(one->getItemsBought(), 1);
}

TEST_F(LevelOneShopping, GoodsNotOnTheListFlyBackToTheShelf) {
  LevelOne* one = startShopping();
  std::vector<int> ids = listIds();
  // Finds the lowest id that is not wanted; with four entries on the list it is 5 at most.
  int other = 1;
  while (std::find(ids.begin(), ids.end(), other) != ids.end()) ++other;
  carryToCart(other);
  // The copy is still in flight right after the release, and is gone 0.3 seconds later.
  EXPECT_EQ(dropIcons(), 1);
  stepSeconds(0.3);
  EXPECT_EQ(dropIcons(), 0);
  EXPECT_TRUE(shelfGoods(other)->isVisible());
  EXPECT_EQ(one->getItemsBought(), 0);
  EXPECT_EQ(basket()->getChildrenCount(), 0u);
}

TEST_F(LevelOneShopping, TheFridgeDoorKeepsTouchesFromTheDrinks) {
  LevelOne* one = startShopping();
  eng::Vec2 drink = bringIntoView(19);
  eng::Node* door = aisle()->getChildByName("yinliaohuojia")->getChildByName("men_yinliaohuojia");
  // The door is moved over the drink's own point, converted to its parent's space, so the same
  // touch meets both nodes. Hiding the door afterwards shows that only a visible one blocks.
  door->setPosition(door->getParent()->convertToNodeSpace(drink));
  touchDown(drink);
  EXPECT_EQ(one->getClickTargetNode(), nullptr);
  touchUp(drink);
  door->setVisible(false);
  touchDown(drink);
  EXPECT_EQ(one->getClickTargetNode(), shelfGoods(19));
  touchUp(drink);
}

// Buys in the order 3rd, 1st, 4th, 2nd of the list, so goods handed on in list order would be
// caught. The level must go inactive with the fourth item and be active again 1.3 seconds later
// for the next shopper.
TEST_F(LevelOneShopping, FourShoppersHandSixteenGoodsOnInTickOrder) {
  LevelOne* one = startShopping();
  std::vector<std::vector<int>> bought;
  for (int shopper = 0; shopper < 4; ++shopper) {
    SCOPED_TRACE(shopper);
    ASSERT_TRUE(one->isActive());
    std::vector<int> ids = listIds();
    ASSERT_EQ(ids.size(), 4u);
    // Tick them off in an order other than the list's own.
    std::vector<int> order = {ids[2], ids[0], ids[3], ids[1]};
    for (int id : order) carryToCart(id);
    bought.push_back(order);
    EXPECT_FALSE(one->isActive());
    stepSeconds(1.3);
  }
  GameData* data = GameData::getInstance();
  ASSERT_EQ(data->_shopperQueue.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    const int tag = data->_shopperQueue[i]->getTag();
    // Arranged by shopper tag, because the queue is in order of arrival: shopper i of the queue
    // bought bought[i], but the list that holds it depends on the tag.
    const std::vector<eng::RefPtr<eng::Sprite>>* lists[] = {&data->_teacherGoods, &data->_girl1Goods,
                                                           &data->_boyGoods, &data->_girl2Goods};
    const auto& goods = *lists[tag - 1];
    ASSERT_EQ(goods.size(), 4u);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(goods[k]->getTag(), bought[i][k]);
  }
  EXPECT_EQ(data->getvectMax(), 4);
  // The count of finished shoppers is already back at zero after the fourth, ready for another
  // visit.
  EXPECT_EQ(data->_shoppersDone, 0);
  EXPECT_EQ(data->getStreetVec2(), eng::Vec2(100, 100));
  EXPECT_FALSE(data->_isTeacherShopping || data->_isBoyShopping || data->_isGirl1Shopping ||
               data->_isGirl2Shopping);
  // The house index changes first; the new house is recorded as built within the following second.
  stepSeconds(0.8 + 2.5);
  EXPECT_EQ(GameScene::_houseIndex, 2);
  stepSeconds(1.0);
  ASSERT_FALSE(_housesBuilt.empty());
  EXPECT_EQ(_housesBuilt.back(), 2);
  EXPECT_EQ(countAudio("effect", "play tiedongxi.mp3"), 16);
}

// Pressed 0.2 seconds in, while the intro is still panning, so leaving does not depend on the
// level having become active. House 0 is the map.
TEST_F(LevelOneShopping, TheBackKeyReturnsToTheMapOnlyFromThisHouse) {
  open();
  stepSeconds(0.2);
  pressKey(eng::KeyCode::Back);
  stepSeconds(1.1);
  ASSERT_FALSE(_housesBuilt.empty());
  EXPECT_EQ(_housesBuilt.back(), 0);
}

// Left with k shoppers served, by the back key or by the menu's replay, even with goods in the
// child's hand, the next visit still serves four and hands on sixteen goods.
TEST_F(LevelOneShopping, AVisitCutShortLeavesTheNextOneAllFourShoppers) {
  enum class Leave { BackKey, Replay };
  const struct {
    int served;
    Leave leave;
    bool carrying;
  } cases[] = {{1, Leave::BackKey, false}, {3, Leave::BackKey, true}, {2, Leave::Replay, true},
               {0, Leave::Replay, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.served << (c.leave == Leave::Replay ? " replay" : " back")
                                    << (c.carrying ? " carrying" : ""));
    // Reset once per case and not between the two visits, so whatever the first visit leaves
    // behind is there when the second begins.
    GameData::getInstance()->reset();
    LevelOne* one = startShopping();
    for (int shopper = 0; shopper < c.served; ++shopper) {
      for (int id : listIds()) carryToCart(id);
      stepSeconds(1.3);
    }
    ASSERT_TRUE(one->isActive());
    if (c.carrying) {
      const eng::Vec2 from = bringIntoView(listIds().front());
      touchDown(from);
      touchMove(from + eng::Vec2(4, 4));
      ASSERT_NE(one->getDropIcon(), nullptr);
    }
    if (c.leave == Leave::BackKey) {
      pressKey(eng::KeyCode::Back);
      stepSeconds(1.1);
      ASSERT_EQ(_housesBuilt.back(), 0);
      // The finger lifts on the map: the shop and its drop icon have gone.
      if (c.carrying) touchUp(eng::Vec2(100, 100));
      one = startShopping();
    } else {
      if (c.carrying) {
        // Let go away from the cart; the goods fly home before the next touch is heard.
        touchUp(cartPoint() + eng::Vec2(0, 400));
        stepSeconds(0.4);
      }
      // The replay button is reached through the unfolded menu, so the unfolding has to finish
      // before it can be tapped.
      tap(centreOf(MenuLayer::XMenuSprite.get()));
      stepSeconds(MenuLayer::UnfoldSeconds + 0.1);
      ASSERT_TRUE(MenuLayer::refreshMenuSprite);
      tap(centreOf(MenuLayer::refreshMenuSprite.get()));
      stepSeconds(1.1);
      ASSERT_EQ(_housesBuilt.back(), LevelOne::HouseIndex);
      // The steps of startShopping() without its open(), which would load the level afresh and
      // hide what the replay itself did.
      stepSeconds(1.5 + 3.5);
      tap(centreOf(GameMain::gameMainInstance->getChaHuaNode()->getChildByName("chahao_chahua")));
      step();
      stepSeconds(1.1);
      // Fetched again because the replay built a new level, and the earlier pointer belongs to the
      // one it replaced.
      one = level();
    }
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(dropIcons(), 0);
    GameData* data = GameData::getInstance();
    // Must be zero even after a visit that served three; a leftover count would end this visit
    // before all four had come.
    EXPECT_EQ(data->_shoppersDone, 0);
    for (int shopper = 0; shopper < 4; ++shopper) {
      ASSERT_TRUE(one->isActive()) << "shopper " << shopper << " never came";
      for (int id : listIds()) carryToCart(id);
      EXPECT_EQ(dropIcons(), 0);
      stepSeconds(1.3);
    }
    // Each of the four lists must hold exactly four, 16 in all, so goods bought on the visit cut
    // short must not linger in any of them.
    std::size_t goods = 0;
    for (const auto* list : {&data->_teacherGoods, &data->_boyGoods, &data->_girl1Goods,
                             &data->_girl2Goods}) {
      EXPECT_EQ(list->size(), 4u);
      goods += list->size();
    }
    EXPECT_EQ(goods, 16u);
    EXPECT_EQ(data->_shopperQueue.size(), 4u);
    stepSeconds(0.8 + 2.5 + 1.0);
    EXPECT_EQ(_housesBuilt.back(), 2);
  }
}

}  // namespace
