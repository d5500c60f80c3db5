// The pattern every level shares: press-and-hold, the start illustration, blinking and faces,
// the back key, reward badges and the timed end.
#include <algorithm>
#include <set>
#include <string>

#include "engine/base/Random.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameMain.h"
#include "game/core/ADManager.h"
#include "game/core/GameData.h"
#include "game/core/GameOther.h"
#include "game/framework/CharacterFaces.h"
#include "game/framework/LevelBase.h"
#include "tests/game/app_fixture.h"

namespace {

// Runs a bare level on a real scene host and checks the shared level behaviour through simulated
// touches, keys and frames. LevelTest builds the host, the level and one tool sprite; a touch goes
// from the fixture to the level, which asks TestLevel for the tool under it and whether a move
// lifts it. Blinks and faces depend on the shared random generator, so the fixture seeds it as its
// last step. House index, reward flag and game data are global, which is why teardown resets the
// flag and the data after each test.
class TestLevel : public LevelBase {
 public:
  static TestLevel* create(int house) {
    auto* level = new TestLevel(house);
    level->init();
    level->autorelease();
    return level;
  }
  using LevelBase::_character;
  using LevelBase::_isLevelReady;
  using LevelBase::_lastExpression;
  using LevelBase::_winkCount;
  using LevelBase::showChaHua;
  // liftsOnMove() reads this on each call, so a test can change the answer between two touches.
  bool liftOnMove = true;
  // Weak, because the level's child list holds the sprite; hitTestTools() answers null for a touch
  // that misses it.
  eng::WeakRef<eng::Sprite> tool;

 protected:
  explicit TestLevel(int house) : LevelBase(house, LevelRules{}) {}
  eng::Node* hitTestTools(eng::Touch* touch) override {
    return GameOther::getIsClickNode(tool.get(), touch->getLocation()) ? tool.get() : nullptr;
  }
  bool liftsOnMove(eng::Touch*) override { return liftOnMove; }
};

// A shared character: face group 50000 with mouth, eyebrows and eyes at their tag paths.
eng::Node* makeCharacter(const std::string& name) {
  eng::Node* character = eng::Node::create();
  character->setName(name);
  eng::Node* group = eng::Node::create();
  character->addChild(group, 0, 50000);
  // girl2 has one more level: 50000, then 102, then the holders. Pointing group at the inner node
  // makes the loop below build there.
  if (name == "girl2") {
    eng::Node* inner = eng::Node::create();
    group->addChild(inner, 0, 102);
    group = inner;
  }
  // A part's tag is ten times its holder's: the sprite under 1000 has tag 10000, under 2000 it is
  // 20000, under 3000 it is 30000.
  for (int tag : {1000, 2000, 3000}) {
    eng::Node* holder = eng::Node::create();
    group->addChild(holder, 0, tag);
    eng::Sprite* part = eng::Sprite::create("part.png");
    holder->addChild(part, 0, tag * 10);
  }
  return character;
}

// The bus-ride girls and the rabbit keep their eyes under named children.
eng::Node* makeNamedEyes(const std::string& name, std::initializer_list<const char*> path) {
  eng::Node* character = eng::Node::create();
  character->setName(name);
  eng::Node* at = character;
  // Each name becomes a child of the one before, so {"biyan", "biyan1_rabbit"} gives character,
  // biyan, biyan1_rabbit. The last name is the deepest node.
  for (const char* step : path) {
    eng::Sprite* next = eng::Sprite::create("eye.png");
    next->setName(step);
    at->addChild(next);
    at = next;
  }
  return character;
}

// A null node, a node that is not a sprite and a sprite without a texture all give "", so callers
// can pass any child without checking it first.
std::string picture(const eng::Node* node) {
  auto* sprite = dynamic_cast<const eng::Sprite*>(node);
  return sprite && sprite->getTexture() ? sprite->getTexture()->getName() : "";
}

class LevelTest : public apptest::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    host = openHost(0);
    ASSERT_NE(host, nullptr);
    // The host was opened for house 0. The index is set by hand to the level's house, because the
    // back key acts only while that house is the one shown.
    GameScene::_houseIndex = House;
    level = TestLevel::create(House);
    host->addChild(level, 5);
    eng::Sprite* sprite = eng::Sprite::create("bingdai_guanka3.png");
    sprite->setName("bingdai");
    // An explicit size keeps the touch area around toolCentre() independent of the picture's own
    // size.
    sprite->setContentSize({100, 100});
    sprite->setPosition(384, 512);
    level->addChild(sprite);
    level->tool = sprite;
    // Set directly so that tools answer touches without playing the illustration first; the
    // illustration test turns it off again.
    level->_isLevelReady = true;
    step();
    // Seeded after everything is built and one frame has run, so draws made during setup cannot
    // shift the sequence the blink test mirrors.
    eng::random().seed48(Seed);
  }
  void TearDown() override {
    ADManager::_isRewardCacheDone = false;
    GameData::getInstance()->reset();
    AppFixture::TearDown();
  }
  // Looks only at the host's direct children. Null means no loading picture is up, which the tests
  // read as no switch being under way.
  eng::Sprite* loadingPicture() const {
    for (eng::Node* child : host->getChildren()) {
      if (picture(child) == "loading.png") return static_cast<eng::Sprite*>(child);
    }
    return nullptr;
  }
  // Must stay equal to the position given to the sprite in SetUp.
  eng::Vec2 toolCentre() const { return {384, 512}; }

  static constexpr int House = 6;
  static constexpr long Seed = 20240611;
  GameScene* host = nullptr;
  TestLevel* level = nullptr;
};

TEST_F(LevelTest, HoldingStillForATenthOfASecondLiftsTheTool) {
  touchDown(toolCentre());
  EXPECT_EQ(level->getClickTargetNode(), level->tool.get());
  // Stops two frames short of the hold time; the two frames after the check then reach it.
  step(framesIn(LevelBase::HoldSeconds) - 2);
  EXPECT_EQ(level->getDropIcon(), nullptr);
  step(2);
  EXPECT_EQ(level->getDropTargetNode(), level->tool.get());
  ASSERT_NE(level->getDropIcon(), nullptr);
  // The original is hidden while the drop icon stands in for it. On release the click target
  // clears at once, but the tool is checked only after 0.3 s, when its return has ended.
  EXPECT_FALSE(level->tool->isVisible());
  touchUp(toolCentre());
  EXPECT_EQ(level->getClickTargetNode(), nullptr);
  stepSeconds(0.3);
  EXPECT_TRUE(level->tool->isVisible());
  EXPECT_EQ(level->getDropIcon(), nullptr);
}

TEST_F(LevelTest, AMoveWithinTheHoldLeavesTheDecisionToTheMoveHandler) {
  // The 3-point move ends the hold: 0.3 s later, well past the hold time, nothing has been lifted
  // because the move handler said no.
  level->liftOnMove = false;
  touchDown(toolCentre());
  touchMove(toolCentre() + eng::Vec2(3, 3));
  stepSeconds(0.3);
  EXPECT_EQ(level->getDropIcon(), nullptr);
  EXPECT_EQ(level->getDropTargetNode(), nullptr);
  touchUp(toolCentre());

  level->liftOnMove = true;
  touchDown(toolCentre());
  touchMove(toolCentre() + eng::Vec2(30, 0));
  ASSERT_NE(level->getDropIcon(), nullptr);
  EXPECT_EQ(level->getDropIcon()->getPosition(), toolCentre() + eng::Vec2(30, 0));
  touchMove(toolCentre() + eng::Vec2(60, 10));
  EXPECT_EQ(level->getDropIcon()->getPosition(), toolCentre() + eng::Vec2(60, 10));
}

TEST_F(LevelTest, TheTableMaskNeverArmsTheHoldAndASecondTouchIsRefusedDuringADrag) {
  // The hit test still returns this sprite, so the name alone keeps the hold timer from being
  // scheduled. Renaming it back below shows the same sprite lifting again.
  level->tool->setName("zhuomian_mask");
  touchDown(toolCentre());
  EXPECT_FALSE(level->isScheduled("decodeTouchTimer"));
  stepSeconds(0.3);
  EXPECT_EQ(level->getDropIcon(), nullptr);
  touchUp(toolCentre());

  level->tool->setName("bingdai");
  touchDown(toolCentre());
  stepSeconds(0.2);
  ASSERT_NE(level->getDropIcon(), nullptr);
  // Handed straight to the level so that the refusal can be read from the return value.
  eng::Touch second;
  second.start(1, toolCentre());
  EXPECT_FALSE(level->onTouchBegan(&second, nullptr));
}

TEST_F(LevelTest, ACancelledTouchReturnsTheLiftedTool) {
  touchDown(toolCentre());
  stepSeconds(0.2);
  ASSERT_NE(level->getDropIcon(), nullptr);
  touchCancel(toolCentre());
  stepSeconds(0.3);
  EXPECT_EQ(level->getDropIcon(), nullptr);
  EXPECT_TRUE(level->tool->isVisible());
  // A touch during a drag is refused, so a new touch being accepted shows that the cancelled one
  // left no drag behind.
  touchDown(toolCentre());
  EXPECT_EQ(level->getClickTargetNode(), level->tool.get());
}

TEST_F(LevelTest, TheIllustrationTakesEveryTouchUntilItsCloseButtonAndThenTheLevelStarts) {
  level->_isLevelReady = false;
  level->showChaHua(10);
  eng::Node* chaHua = GameMain::gameMainInstance->getChaHuaNode();
  ASSERT_NE(chaHua, nullptr);
  stepSeconds(4);
  EXPECT_NE(GameOther::_layerColor.get(), nullptr);
  touchDown(toolCentre());
  EXPECT_EQ(level->getClickTargetNode(), nullptr);
  touchUp(toolCentre());

  eng::Node* close = chaHua->getChildByName("chahao_chahua");
  ASSERT_NE(close, nullptr);
  ASSERT_TRUE(GameOther::getIsClickNode(close, centreOf(close)));
  const int clicks = countAudio("effect", "play buttonup.mp3");
  tap(centreOf(close));
  EXPECT_EQ(countAudio("effect", "play buttonup.mp3"), clicks + 1);
  // The second tap lands during the fade, when the button's node still exists. The unchanged click
  // count shows that it was ignored.
  tap(centreOf(close));
  EXPECT_EQ(countAudio("effect", "play buttonup.mp3"), clicks + 1) << "closing twice";
  // The checks fall 0.1 s before and 0.1 s after the end of the fade. Between them the
  // illustration and the colour layer go and the level becomes ready.
  stepSeconds(LevelBase::ChaHuaFadeSeconds - 0.1);
  EXPECT_NE(GameMain::gameMainInstance->getChaHuaNode(), nullptr);
  EXPECT_FALSE(level->isLevelReady());
  stepSeconds(0.2);
  EXPECT_EQ(GameMain::gameMainInstance->getChaHuaNode(), nullptr);
  EXPECT_EQ(GameOther::_layerColor.get(), nullptr);
  EXPECT_TRUE(level->isLevelReady());
  EXPECT_TRUE(level->isScheduled("winkUpdate"));
  touchDown(toolCentre());
  EXPECT_EQ(level->getClickTargetNode(), level->tool.get());
}

TEST_F(LevelTest, EveryThirdWinkCallBlinksOnAnEvenDraw) {
  eng::Node* boy = makeCharacter("boy");
  level->addChild(boy);
  level->_character = boy;
  eng::Sprite* eye = findEyeSprite(boy);
  ASSERT_NE(eye, nullptr);
  // Same seed as the level's generator. The && below draws from the mirror only on every third
  // call, so both sequences advance together; one extra draw on either side would put them out of
  // step. Sixty calls make twenty draws.
  eng::Random mirror(Seed);
  int blinks = 0, quiet = 0;
  for (int call = 1; call <= 60; ++call) {
    level->winkUpdate(1.0f);
    const bool drawn = call % 3 == 0;
    const bool expected = drawn && mirror.lrand48() % 2 == 0;
    // The counter runs 1, 2, 0: call 4 leaves 1, call 5 leaves 2, call 6 draws and leaves 0.
    EXPECT_EQ(level->_winkCount, drawn ? 0 : call % 3) << call;
    EXPECT_EQ(eye->getNumberOfRunningActions() > 0, expected) << call;
    blinks += expected;
    quiet += drawn && !expected;
    // Clears the blink so that the next call's action count speaks for that call alone.
    eye->stopAllActions();
  }
  // Both outcomes must occur under this seed, or the loop would have tested only one of them.
  EXPECT_GT(blinks, 0);
  EXPECT_GT(quiet, 0);
}

TEST_F(LevelTest, EachCharacterBlinksWithItsOwnEyeAndFramesAndGetsItsPictureBack) {
  struct Case {
    eng::Node* character;
    const char* frame;  // frame 1; frame 2 follows after 0.08 s
  };
  // The names cross over: "_girl" blinks with girl2 pictures, "_girl2" with girl1 pictures, and
  // "girl" also uses girl1.
  const Case cases[] = {
      {makeCharacter("techer"), "biyan1_teacher_renwu.png"},
      {makeCharacter("boy"), "biyan1_boy_renwu.png"},
      {makeCharacter("girl"), "biyan1_girl1_renwu.png"},
      {makeCharacter("girl2"), "biyan1_girl2_renwu.png"},
      {makeNamedEyes("rabbit", {"biyan", "biyan1_rabbit"}), "biyan1_rabbit.png"},
      {makeNamedEyes("_girl", {"girl2_guanka2", "biyan_girl2_guanka2", "biyan1_girl2_guanka2"}),
       "biyan1_girl2_guanka2.png"},
      {makeNamedEyes("_girl2", {"girl1_guanka2", "biyan_girl1_guanka2", "biyan1_girl1_guanka2"}),
       "biyan1_girl1_guanka2.png"},
  };
  // Held by the level before the first frame drops the characters made for the table.
  for (const Case& c : cases) level->addChild(c.character);
  Actions actions;
  for (const Case& c : cases) {
    eng::Sprite* eye = findEyeSprite(c.character);
    ASSERT_NE(eye, nullptr) << c.frame;
    std::string second = c.frame;
    // Index 5 is the digit after "biyan", so "biyan1_boy_renwu.png" becomes
    // "biyan2_boy_renwu.png".
    second[5] = '2';
    std::string third = c.frame;
    third[5] = '3';
    // The second blink runs the first one again; it gives back the picture shown at its start.
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      // Frame 3 differs from both blink frames and from the first round's picture, so a blink that
      // restored a picture remembered from round one would fail here.
      if (round == 1) eye->setTexture(third);
      // Hidden first, so that the visibility check proves wink() shows the eye itself.
      eye->setVisible(false);
      const std::string before = picture(eye);
      actions.wink(c.character);
      EXPECT_TRUE(eye->isVisible()) << c.frame;
      step();
      EXPECT_EQ(picture(eye), c.frame);
      stepSeconds(Actions::WinkFrameSeconds);
      EXPECT_EQ(picture(eye), second);
      stepSeconds(Actions::WinkFrameSeconds * 2);
      EXPECT_EQ(picture(eye), before) << c.frame;
    }
  }
}

TEST_F(LevelTest, TheRabbitShutsItsEyeAgainOnlyWhenTheGameDoesNotKeepItClosed) {
  for (bool keepClosed : {true, false}) {
    GameData::getInstance()->_isKeepEyeClosed = keepClosed;
    eng::Node* rabbit = makeNamedEyes("rabbit", {"biyan", "biyan1_rabbit"});
    level->addChild(rabbit);
    // The temporary Actions is gone after this statement, so the blink has to finish without it.
    // With the flag set the eye sprite stays visible afterwards; with it cleared the sprite is
    // hidden again.
    Actions().wink(rabbit);
    stepSeconds(0.3);
    EXPECT_EQ(findEyeSprite(rabbit)->isVisible(), keepClosed);
  }
}

TEST_F(LevelTest, ANewMouthIsNeverTheFaceShownLastAndComesFromTheCharactersTable) {
  for (const char* name : {"techer", "boy", "girl", "girl2"}) {
    eng::Node* character = makeCharacter(name);
    level->addChild(character);
    eng::Sprite* mouth = findMouthSprite(character);
    eng::Sprite* eyebrows = findEyebrowSprite(character);
    std::set<int> seen;
    for (int i = 0; i < 80; ++i) {
      // Gives the mouth a child each round, so the zero count below shows that changeMouth()
      // removes what hangs there.
      mouth->addChild(eng::Sprite::create("digit.png"));
      // The last face belongs to the level, not the character, so the first draw for "boy" must
      // also differ from the last one for "techer".
      const int last = level->_lastExpression;
      level->changeMouth(character);
      const int face = level->_lastExpression;
      ASSERT_NE(face, last) << name;
      seen.insert(face);
      EXPECT_EQ(picture(mouth), faceMouthPicture(name, face));
      EXPECT_EQ(picture(eyebrows), faceEyebrowPicture(name, face));
      EXPECT_EQ(mouth->getChildrenCount(), 0u);
    }
    EXPECT_EQ(seen.size(), std::size_t(FaceCount)) << name;
  }
  // Literal names pin the picture tables, since the loop compares only against what the same
  // lookup functions return.
  EXPECT_EQ(faceMouthPicture("techer", 0), "zhengchang_mouth_teacher_renwu.png");
  EXPECT_EQ(faceEyebrowPicture("boy", 3), "nanguo_eyebrows_boy_renwu.png");
}

TEST_F(LevelTest, NamedFacesUseTheTeachersAndTheChildrensWords) {
  struct Case {
    const char* character;
    void (*face)(LevelBase*, eng::Node*);
    const char* mouth;
  };
  // Plain functions rather than member pointers: the sanitizer build of this compiler misreads
  // calls through a table of member pointers.
  constexpr auto sad = [](LevelBase* l, eng::Node* n) { l->NanGuo(n); };
  constexpr auto happy = [](LevelBase* l, eng::Node* n) { l->GaoXing(n); };
  constexpr auto surprised = [](LevelBase* l, eng::Node* n) { l->JingYa(n); };
  constexpr auto normal = [](LevelBase* l, eng::Node* n) { l->MouthZhengChang(n); };
  // The teacher's sad mouth is "nanshou" where the boy's is "nanguo", and the normal mouth is
  // "zhengchang" for the teacher but "xuanze" for girl2.
  const Case cases[] = {
      {"techer", sad, "nanshou_mouth_teacher_renwu.png"},
      {"techer", happy, "xiao_mouth_teacher_renwu.png"},
      {"techer", normal, "zhengchang_mouth_teacher_renwu.png"},
      {"boy", sad, "nanguo_mouth_boy_renwu.png"},
      {"girl", surprised, "jingya_mouth_girl1_renwu.png"},
      {"girl2", normal, "xuanze_mouth_girl2_renwu.png"},
  };
  for (const Case& c : cases) {
    eng::Node* character = makeCharacter(c.character);
    level->addChild(character);
    c.face(level, character);
    EXPECT_EQ(picture(findMouthSprite(character)), c.mouth);
  }
}

TEST_F(LevelTest, TheBackKeyReturnsToTheMapOnlyFromTheHouseBeingShown) {
  struct Case {
    int shownHouse;
    int key;
    bool leaves;
  };
  // The case that leaves comes last, because its loading picture would still be up for any case
  // after it. The first two each get one thing wrong: the house, then the key.
  for (const Case& c : {Case{House + 1, eng::KeyCode::Back, false}, Case{House, 7, false},
                        Case{House, eng::KeyCode::Back, true}}) {
    GameScene::_houseIndex = c.shownHouse;
    pressKey(c.key);
    EXPECT_EQ(loadingPicture() != nullptr, c.leaves) << c.shownHouse << " key " << c.key;
  }
  stepSeconds(1);
  EXPECT_EQ(GameScene::_houseIndex, 0);
}

TEST_F(LevelTest, ARewardBadgeGoesOnOnceAndOnlyOnALockedToolWithAVideoReady) {
  eng::WeakRef<eng::Sprite> badge;
  eng::Sprite* tool = level->tool.get();
  EXPECT_FALSE(level->addRewardBadge(tool, 2, {30, 50}, badge)) << "no video ready";
  ADManager::_isRewardCacheDone = true;
  EXPECT_TRUE(level->addRewardBadge(tool, 2, {30, 50}, badge));
  EXPECT_FALSE(level->addRewardBadge(tool, 2, {30, 50}, badge));
  int badges = 0;
  // Counts by name, so a second badge added despite a false return would still show up.
  for (eng::Node* child : tool->getChildren()) badges += child->getName() == "RewardLock";
  EXPECT_EQ(badges, 1);
  ASSERT_NE(badge.get(), nullptr);
  EXPECT_EQ(picture(badge.get()), "getfree.png");
  EXPECT_EQ(badge->getPosition(), eng::Vec2(30, 50));

  // The video flag stays on from here, so the last refusal below comes from the unlocked tool and
  // not from a missing video.
  EXPECT_TRUE(level->unlockRewardTool(tool, 2));
  EXPECT_EQ(countCalls("showCBRewardJNI"), 1);
  EXPECT_TRUE(GameData::getInstance()->getAdRewardVector()[2]);
  EXPECT_FALSE(LevelBase::isRewardLocked(tool));
  EXPECT_FALSE(level->addRewardBadge(tool, 2, {30, 50}, badge)) << "unlocked for the run";
}

TEST_F(LevelTest, TheEndBurstsStarsAfterOneSecondAndLeavesForTheMapAfterThree) {
  auto bursts = [this] {
    int n = 0;
    for (eng::Node* child : level->getChildren()) {
      auto* system = dynamic_cast<eng::ParticleSystem*>(child);
      n += system && system->getFile() == "cloth_stars.plist";
    }
    return n;
  };
  // Called twice on purpose: the single burst and the single click below show that the second call
  // adds nothing.
  level->AddScene();
  level->AddScene();
  step(framesIn(LevelBase::BurstSeconds) - 1);
  EXPECT_EQ(bursts(), 0);
  step(2);
  EXPECT_EQ(bursts(), 1);
  const int clicks = countAudio("effect", "play buttonup.mp3");
  // The steps so far add up to BurstSeconds plus one frame, so this stops one frame before
  // LeaveSeconds; the two frames after it cross the deadline.
  step(framesIn(LevelBase::LeaveSeconds - LevelBase::BurstSeconds) - 2);
  EXPECT_EQ(loadingPicture(), nullptr);
  step(2);
  EXPECT_NE(loadingPicture(), nullptr);
  EXPECT_EQ(countAudio("effect", "play buttonup.mp3"), clicks + 1);
  stepSeconds(1.1);
  EXPECT_EQ(GameScene::_houseIndex, 0);
}

// The back key during the end's wait used to switch too, so the map was built twice and the
// second build swallowed the child's next choice.
TEST_F(LevelTest, TheBackKeyDuringTheEndsWaitLeavesOnceAndTheEndAddsNoSecondSwitch) {
  level->AddScene();
  stepSeconds(2);
  pressKey(eng::KeyCode::Back);
  ASSERT_NE(loadingPicture(), nullptr);
  // Counted after the back key, so any further click could only come from the end's own switch.
  const int clicks = countAudio("effect", "play buttonup.mp3");
  // Two seconds have already passed, so this runs to 1.5 s beyond the end's deadline, long enough
  // for a second switch to show itself.
  stepSeconds(LevelBase::LeaveSeconds - 2 + 1.5);
  EXPECT_EQ(loadingPicture(), nullptr) << "no second loading picture";
  EXPECT_EQ(std::count(_housesBuilt.begin(), _housesBuilt.end(), 0), 2)
      << "the map of SetUp and the one the back key asked for";
  EXPECT_EQ(countAudio("effect", "play buttonup.mp3"), clicks);
  EXPECT_FALSE(level->leaveLevel(0, 1));
}

}  // namespace
