// The labelling level from the first shopper to the cross-fade into scanning, timed in frames.
#include <gtest/gtest.h>

#include "engine/assets/AssetIndex.h"
#include "engine/assets/LayoutReader.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/RecordingAudio.h"
#include "game/framework/CharacterFaces.h"
#include "tests/game/DaMa_fixture.h"

namespace damatest {
namespace {

// Plays the labelling level on a running scene host and compares what it shows with times and
// frame counts. Each test opens the level with a queue of shoppers, then either steps to a moment
// of the printing sequence or labels bags until the shopper or the scene changes. The level's
// progress is read from its current shopper and item, from the machine, bag and cart nodes, and
// from GameData, whose labelled list and running total outlive a single bag. Waiting for the level
// to be ready matters, because a bag cannot be picked up while its label prints.
const eng::Vec2 BagAtMachine(542.63f, 473.16f);

class DaMaFlow : public DaMaFixture {};

TEST_F(DaMaFlow, ShoppersComeInQueueOrderAndEachBagIsLabelledOnceInThatOrder) {
  const std::vector<Shopper> shoppers = queueAfterShopping();
  ASSERT_NE(open(shoppers), nullptr);
  std::vector<int> servedTags;
  std::vector<int> expectedTags;
  // A shopper with three goods adds its tag three times, so this list lines up item by item with
  // the tags noted in the loop.
  for (const Shopper& shopper : shoppers) expectedTags.insert(expectedTags.end(), shopper.goods.size(), shopper.tag);
  for (int item = 0; item < 16; ++item) {
    ASSERT_TRUE(waitReady()) << "item " << item;
    // Shopper and item are read before the bag is carried: a shopper's last bag makes the next
    // shopper current at once.
    servedTags.push_back(level()->getCurrentShopper()->getTag());
    EXPECT_EQ(level()->getCurrentItem()->getTag(), idsInQueueOrder(shoppers)[item]);
    carryBag(cartCentre());
  }
  EXPECT_EQ(servedTags, expectedTags);
  EXPECT_EQ(labelledIds(), idsInQueueOrder(shoppers));
  for (const auto& copy : GameData::getInstance()->_labelledGoods) {
    EXPECT_EQ(copy->getName(), goodsName(copy->getTag()));
  }
}

TEST_F(DaMaFlow, TheTagOfTheShopperPicksItsGoodsList) {
  // The teacher first this time, then the second girl: tags, not queue places, choose the list.
  std::vector<Shopper> shoppers = {{"guanka4.csb", "techer", 1, {24}},
                                   {"dressup.csb", "girl2", 4, {12}},
                                   {"guanka3.csb", "boy", 3, {17}},
                                   {"girl1_renwu.csb", "girl", 2, {6}}};
  open(shoppers);
  // Each shopper has a single item, so every labelOne moves the queue on by one, and name and item
  // must be checked before it.
  for (const Shopper& shopper : shoppers) {
    EXPECT_EQ(level()->getCurrentShopper()->getName(), shopper.name);
    EXPECT_EQ(level()->getCurrentItem()->getTag(), shopper.goods.front());
    labelOne();
  }
  EXPECT_EQ(labelledIds(), (std::vector<int>{24, 12, 17, 6}));
}

TEST_F(DaMaFlow, TheBagShowsOnlyTheCurrentGoodsAndSlidesToTheMachine) {
  open();
  const int id = level()->getCurrentItem()->getTag();
  // Counted over all three groups, so a leftover goods from another group would make it 2, and an
  // empty bag would leave it 0.
  int shown = 0;
  for (const char* group : {"shuiguo", "dangao", "yinliao"}) {
    for (eng::Node* goods : bagPart(group)->getChildren()) {
      if (!goods->isVisible()) continue;
      ++shown;
      EXPECT_EQ(goods->getTag(), id);
      // The std::string makes this compare characters; two plain literals would be compared as
      // pointers.
      EXPECT_EQ(group, std::string("shuiguo"));  // the boy's first goods is fruit 8
    }
  }
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(bag()->isVisible());
  // The bag keeps its starting place until 1.5 s and has half a second to reach the machine.
  justBefore(1.5);
  EXPECT_FLOAT_EQ(bag()->getPositionX(), 1000);
  justAfter(2.0);
  EXPECT_NEAR(bag()->getPositionX(), BagAtMachine.x, 0.01);
  EXPECT_NEAR(bag()->getPositionY(), BagAtMachine.y, 0.01);
}

TEST_F(DaMaFlow, TheLabelIsPrintedFrameByFrameAndFliesOntoTheBag) {
  open();
  eng::Node* frame1 = printer()->getChildByName("biaoqian1_damaji");
  eng::Node* frame2 = printer()->getChildByName("biaoqian2_damaji");
  eng::Node* label = printer()->getChildByName("biaoqian3_damaji");
  // The bag carries a hidden label of the same name. Its position is where the printed label must
  // land, and both positions are compared as plain numbers.
  const eng::Vec2 spot = bagPart("biaoqian3_damaji")->getPosition();
  const eng::Vec2 rest = label->getPosition();
  EXPECT_TRUE(printer()->isVisible());
  EXPECT_FALSE(bagPart("biaoqian3_damaji")->isVisible());

  // The printing frames follow each other 0.2 s apart, at 3.0, 3.2 and 3.4 s. The finished label
  // then rests until 4.4 s and flies for half a second, and only its landing at 4.9 s makes the
  // level ready.
  justBefore(3.0);
  EXPECT_FALSE(frame1->isVisible());
  EXPECT_EQ(countAudio("effect", "play dama.mp3"), 0);
  justAfter(3.0);
  EXPECT_TRUE(frame1->isVisible());
  EXPECT_EQ(countAudio("effect", "play dama.mp3"), 1);
  justAfter(3.2);
  EXPECT_FALSE(frame1->isVisible());
  EXPECT_TRUE(frame2->isVisible());
  justAfter(3.4);
  EXPECT_FALSE(frame2->isVisible());
  EXPECT_TRUE(label->isVisible());
  justBefore(4.4);
  EXPECT_EQ(label->getPosition(), rest);
  justBefore(4.9);
  EXPECT_FALSE(level()->isLevelReady());
  justAfter(4.9);
  EXPECT_TRUE(level()->isLevelReady());
  EXPECT_NEAR(label->getPosition().x, spot.x, 0.01);
  EXPECT_NEAR(label->getPosition().y, spot.y, 0.01);
  // The bag bounces once it has its label.
  justAfter(5.1);
  // The top of the bounce is read at a single frame, hence the wide tolerance; the scale at rest
  // is checked more tightly.
  EXPECT_NEAR(bag()->getScale(), 1.2f, 0.02f);
  justAfter(5.4);
  EXPECT_FLOAT_EQ(bag()->getScale(), 1.0f);
}

TEST_F(DaMaFlow, TouchesAreRefusedWhileTheLabelPrints) {
  open();
  justAfter(2.1);  // the bag stands at the machine, the label not yet printed
  touchDown(bagFront());
  // The finger stays down for 0.2 s before the check, so a bag picked up late by holding would be
  // caught as well as one taken on the touch.
  step(framesIn(0.2));
  EXPECT_EQ(level()->getClickTargetNode(), nullptr);
  EXPECT_EQ(level()->getDropIcon(), nullptr);
  // The refused touch has to end first, so that the next one counts as a new touch on a level that
  // is now ready.
  touchUp(bagFront());
  ASSERT_TRUE(waitReady());
  touchDown(bagFront());
  EXPECT_EQ(level()->getClickTargetNode(), bag());
  touchUp(bagFront());
}

// The parameter is a goods id, not a price; the price is looked up from it, so the cases follow
// the goods table.
class DaMaPrice : public DaMaFixture, public ::testing::WithParamInterface<int> {};

TEST_P(DaMaPrice, ThePriceShowsOnTheDisplayAndTheLabelAfterTwoAndAHalfSeconds) {
  const int id = GetParam();
  // Only the first shopper's item is priced here. The other three fill up the queue with one item
  // each.
  open({{"guanka3.csb", "boy", 3, {id}}, {"girl1_renwu.csb", "girl", 2, {1}},
        {"dressup.csb", "girl2", 4, {2}}, {"guanka4.csb", "techer", 1, {3}}});
  EXPECT_TRUE(displayReadsZeros());
  justBefore(2.5);
  EXPECT_TRUE(displayReadsZeros());
  // The total must not grow before the price appears: both change at the same moment.
  EXPECT_EQ(GameData::getInstance()->_runningTotal, 0);
  justAfter(2.5);
  const int price = goodsPrice(id);
  EXPECT_EQ(shownPrice(), priceReading(price));
  EXPECT_EQ(display("xianshiqishuz_dian"), "dian_xianshiqi_damaji.png");
  EXPECT_EQ(GameData::getInstance()->_runningTotal, price);
  eng::Node* label = printer()->getChildByName("biaoqian3_damaji");
  // A units digit of 0 uses the picture numbered 10. A price of 20 gives 10_biaoqian_dama.png for
  // the units and 2_biaoqian_dama.png for the tens, while a price of 7 shows 7 and leaves the tens
  // transparent.
  const std::string labelUnits = std::to_string(price % 10 == 0 ? 10 : price % 10) + "_biaoqian_dama.png";
  EXPECT_EQ(picture(label->getChildByName("shuzi_gewei")), labelUnits);
  EXPECT_EQ(picture(label->getChildByName("shuzi_shiwei")),
            price >= 10 ? std::to_string(price / 10) + "_biaoqian_dama.png" : "touming.png");
}

// Two digits, one digit, a round ten.
INSTANTIATE_TEST_SUITE_P(Goods, DaMaPrice, ::testing::Values(8, 7, 22, 19));

TEST_F(DaMaFlow, AShopperWithOneItemLeavesWithTheCartAndTheNextComesAtOnce) {
  open({{"guanka3.csb", "boy", 3, {8}}, {"girl1_renwu.csb", "girl", 2, {1, 2}},
        {"dressup.csb", "girl2", 4, {3}}, {"guanka4.csb", "techer", 1, {4}}});
  // Kept now, because after labelOne the current shopper is already the girl while the boy still
  // has to walk off.
  eng::Node* boy = level()->getCurrentShopper();
  labelOne();

  EXPECT_EQ(level()->getShopperCount(), 1);
  EXPECT_EQ(level()->getCurrentShopper()->getName(), "girl");
  EXPECT_EQ(level()->getCurrentItem()->getTag(), 1);
  // The queue has moved on, but the boy's bag is still in the cart; it is emptied only when the
  // cart has rolled out.
  EXPECT_EQ(cartBags()->getChildrenCount(), 1u);
  const float boyX = boy->getPositionX();
  eng::Node* girl = level()->getCurrentShopper();
  EXPECT_FLOAT_EQ(girl->getPositionX(), 1200 * GameOther::getWindowSmallScale());

  // Frame by frame: where the cart is, and when its bags are emptied out.
  eng::Node* place = find(level()->getMachineLayout(), "renwuweizhi")->getChildByTag(2);
  // The cart leaves to the left, so the farthest point is the smallest x. The strict comparison
  // below keeps the first frame that reaches it.
  float farthest = 0;
  int farthestFrame = 0;
  // Stays -1 until the cart is first seen empty, so later empty frames do not overwrite the
  // moment.
  int emptiedFrame = -1;
  // The 1.3 s cover the whole trip: standing for 0.5 s, rolling out until 1.0 s, back by 1.2 s,
  // and a little rest.
  for (int frame = 1; frame <= framesIn(1.3); ++frame) {
    step();
    const float x = cart()->getPositionX();
    if (frame < framesIn(0.5)) {
      ASSERT_FLOAT_EQ(x, 0) << frame;
      ASSERT_FLOAT_EQ(boy->getPositionX(), boyX) << frame;
    }
    if (x < farthest) {
      farthest = x;
      farthestFrame = frame;
    }
    if (emptiedFrame < 0 && cartBags()->getChildrenCount() == 0) emptiedFrame = frame;
    if (frame == framesIn(1.2) - 2) {
      EXPECT_LT(x, -10) << "still rolling back";
    }
  }
  EXPECT_NEAR(farthest, -500, 0.01);
  EXPECT_NEAR(farthestFrame, framesIn(1.0), 1);
  EXPECT_NEAR(emptiedFrame, framesIn(1.0), 1);
  EXPECT_NEAR(cart()->getPositionX(), 0, 0.01);
  EXPECT_NEAR(boy->getPositionX(), boyX - 1200, 0.01);
  // The girl's place is the child with her tag, 2, and its x is scaled like her starting x.
  EXPECT_NEAR(girl->getPositionX(), place->getPositionX() * GameOther::getWindowSmallScale(), 0.01);
  // The boy's bag went with the cart but stays in the labelled list for scanning.
  EXPECT_EQ(labelledIds(), (std::vector<int>{8}));
}

TEST_F(DaMaFlow, TheTeacherStandsTallerThanTheChildren) {
  open({{"guanka4.csb", "techer", 1, {1}}, {"guanka3.csb", "boy", 3, {2}},
        {"girl1_renwu.csb", "girl", 2, {3}}, {"dressup.csb", "girl2", 4, {4}}});
  const float small = GameOther::getWindowSmallScale();
  // The teacher comes first with one item, so a single labelOne brings up a child to compare with.
  EXPECT_FLOAT_EQ(level()->getCurrentShopper()->getScale(), small);
  labelOne();
  EXPECT_FLOAT_EQ(level()->getCurrentShopper()->getScale(), 0.8f * small);
}

TEST_F(DaMaFlow, TheShopperAtTheMachineChangesFacesWithMouthAndEyebrowsBouncingTogether) {
  open();
  eng::Node* boy = level()->getCurrentShopper();
  eng::Sprite* mouth = findMouthSprite(boy);
  eng::Sprite* eyebrows = findEyebrowSprite(boy);
  ASSERT_NE(mouth, nullptr);
  ASSERT_NE(eyebrows, nullptr);
  EXPECT_FALSE(findEyeSprite(boy)->isVisible()) << "the eyes open with the first blink";
  const std::string firstFace = picture(mouth);
  float lowest = 1;
  int changes = 0;
  // Holds the last picture seen, so a face that stays for many frames counts as one change.
  std::string shown = firstFace;
  for (int frame = 0; frame < framesIn(30); ++frame) {
    step();
    ASSERT_FLOAT_EQ(mouth->getScale(), eyebrows->getScale()) << frame;
    lowest = std::min(lowest, mouth->getScale());
    if (picture(mouth) != shown) {
      ++changes;
      shown = picture(mouth);
      EXPECT_NE(picture(eyebrows).find("_eyebrows_boy_renwu.png"), std::string::npos);
    }
  }
  EXPECT_GT(changes, 0);
  EXPECT_NEAR(lowest, 0.6f, 0.01f);
}

TEST_F(DaMaFlow, AfterTheFourthShopperTheGameCrossFadesIntoScanningWithTheLabelledGoods) {
  std::vector<std::pair<bool, float>> switches;
  const int listener = director()->addSceneChangeListener(
      [&](eng::Scene*, bool fade, float duration) { switches.emplace_back(fade, duration); });
  const std::vector<Shopper> shoppers = queueAfterShopping();
  open(shoppers);
  // The listener was added before the level opened, so whatever opening reported is dropped and
  // only the switch to scanning is counted.
  switches.clear();
  eng::Scene* labelling = scene();
  DaMa* dama = level();
  for (int item = 0; item < 16; ++item) labelOne();
  const unsigned ended = director()->getTotalFrames();
  // The index already names the scanning level while the labelling scene is still shown, and the
  // running total is back to zero for the next count.
  EXPECT_EQ(GameScene::_houseIndex, 3);
  EXPECT_EQ(GameData::getInstance()->_runningTotal, 0);
  EXPECT_EQ(labelledIds(), idsInQueueOrder(shoppers));

  // Stops one frame short of half a second after the last bag. If half a second is 30 frames and
  // none has passed since, this steps 29, and the two steps below cross the switch.
  step(framesIn(0.5) - 1 - int(director()->getTotalFrames() - ended));
  EXPECT_TRUE(switches.empty());
  EXPECT_EQ(scene(), labelling);
  step(2);
  ASSERT_EQ(switches.size(), 1u);
  EXPECT_TRUE(switches[0].first);
  EXPECT_FLOAT_EQ(switches[0].second, 0.5f);
  EXPECT_NE(scene(), labelling);
  EXPECT_EQ(_housesBuilt.back(), 3);
  // Read while the cross-fade still runs: dama is a plain pointer and must not be used once the
  // old scene is gone.
  EXPECT_EQ(dama->getChildrenCount(), 0u);
  // Longer than the 0.5 s fade, so the old scene has left by the time the root is checked.
  stepSeconds(0.6);
  EXPECT_EQ(rootType(), "GameScene");
  EXPECT_EQ(level(), nullptr);
  // The scanning level finds every bag still held, with its label.
  for (const auto& copy : GameData::getInstance()->_labelledGoods) {
    EXPECT_NE(copy->getChildByName("biaoqiandonghua"), nullptr);
  }
  // The listener writes to a local vector by reference, so it has to go before the test returns.
  director()->removeSceneChangeListener(listener);
}

// The half second before the cross-fade reads the scanning counter ahead; the new host built by
// the cross-fade finds those pictures decoded rather than decoding them again.
TEST_F(DaMaFlow, TheScanningCounterFindsThePicturesReadAheadBeforeTheCrossFade) {
  open();
  std::vector<std::string> pictures;
  // Pictures already in the cache are left out, since finding them later would not show that they
  // were read ahead.
  for (const std::string& picture : eng::LayoutReader::picturesOf("guanka1_saoma.csb"))
    if (eng::AssetIndex::getInstance().find(picture) && !eng::TextureCache::getInstance().find(picture))
      pictures.push_back(picture);
  ASSERT_FALSE(pictures.empty());
  const std::size_t logsBefore = _logs.size();
  for (int item = 0; item < 16; ++item) labelOne();
  const unsigned ended = director()->getTotalFrames();
  step(framesIn(0.5) - 1 - int(director()->getTotalFrames() - ended));
  ASSERT_NE(_housesBuilt.back(), 3) << "not yet switched";
  // Weak references, so that the test does not itself keep the textures alive and hide a cache
  // that let them go.
  std::vector<std::pair<std::string, eng::WeakRef<eng::Texture>>> readAhead;
  for (const std::string& picture : pictures)
    if (eng::Texture* texture = eng::TextureCache::getInstance().find(picture))
      readAhead.emplace_back(picture, texture);
  EXPECT_FALSE(readAhead.empty()) << "nothing of the scanning counter was read ahead";
  step(2);
  ASSERT_EQ(_housesBuilt.back(), 3);
  // The same texture object must still be cached after the switch; a picture decoded again would
  // be a different object.
  for (const auto& [picture, texture] : readAhead)
    EXPECT_EQ(texture.get(), eng::TextureCache::getInstance().find(picture)) << picture;
  for (std::size_t i = logsBefore; i < _logs.size(); ++i)
    EXPECT_EQ(_logs[i].find("missing"), std::string::npos) << _logs[i];
}

TEST_F(DaMaFlow, TheLabelledListStartsEmptyEvenIfAnEarlierVisitLeftBagsInIt) {
  // One sprite is put in before opening, so an empty list afterwards shows that opening clears it.
  GameData::getInstance()->_labelledGoods.push_back(eng::Sprite::create("touming.png"));
  open();
  EXPECT_TRUE(GameData::getInstance()->_labelledGoods.empty());
}

}  // namespace
}  // namespace damatest
