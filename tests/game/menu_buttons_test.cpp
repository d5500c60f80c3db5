// What the menu's buttons do: home, the sound switch across screens, replay by house, and the
// back button to the map.
#include <iterator>

#include "engine/audio/AudioEngine.h"
#include "game/core/GameOther.h"
#include "tests/game/menu_fixture.h"

namespace {

using menutest::MenuFixture;

// Opens a host on a given house, unfolds the menu and hands it a touch-down at a button's centre,
// then reads the result from the audio record, the houses built, the platform calls and the menu's
// static sprites. The column's buttons are pressed after unfold(); the back button also works
// folded.
class MenuButtonsTest : public MenuFixture {
 protected:
  // The loading picture the level switch leaves on the host.
  bool showsLoading() const { return childWithPicture("loading.png") != nullptr; }
  float musicVolume() const { return _audio->getBackgroundMusicVolume(); }
  float effectsVolume() const { return _audio->getEffectsVolume(); }
};

// The two buttonup sounds are unfold()'s press and the home press, as events are not cleared in
// between. The loop's id is taken beforehand because the list is empty afterwards, and the engine
// is asked about that id separately.
TEST_F(MenuButtonsTest, HomeStopsTheLoopingSoundsAndOpensTheStartScreenAsNotFromTheLogo) {
  openHost(7);
  GameSoundManager::getInstance()->playLoopEffect("miehuoqi.mp3", true);
  const unsigned loopId = GameSoundManager::getInstance()->loopEffects().front().id;
  unfold();
  _platformCalls.clear();
  ASSERT_TRUE(touchButton(MenuLayer::homeMenuSprite));
  EXPECT_EQ(countAudio("effect", "play buttonup.mp3"), 2);
  EXPECT_TRUE(GameSoundManager::getInstance()->loopEffects().empty());
  EXPECT_FALSE(_audio->isEffectActive(loopId));
  step();
  EXPECT_EQ(rootType(), "StartScene");
  EXPECT_TRUE(StartScene::_isNoStart);
  EXPECT_EQ(countCalls("hideAdmobJNI"), 1);
}

TEST_F(MenuButtonsTest, SoundOffMutesAtOnceAndStaysOffThroughRebuildsAndTheStartScreen) {
  GameScene* host = openHost(0);
  // Starts from full music volume, so the zero below has to come from the switch.
  _audio->setBackgroundMusicVolume(1);
  unfold();
  _audio->clearEvents();
  ASSERT_TRUE(touchButton(MenuLayer::soundMenuSprite));
  EXPECT_FLOAT_EQ(musicVolume(), 0);
  EXPECT_FLOAT_EQ(effectsVolume(), 0);
  EXPECT_EQ(countAudio("music", "volume 0"), 1);
  EXPECT_EQ(countAudio("effect", "volume 0"), 1);
  EXPECT_FALSE(StartScene::isSound);
  EXPECT_EQ(pictureOf(MenuLayer::soundMenuSprite.get()), "anniu6.png");

  // A level, then the map again: new music starts, silent, and the switch shows off.
  GameScene::setLoading(host, 5, 1);
  // Just past the one second given to setLoading, so house 5 is in place with its own menu and
  // music.
  stepSeconds(1.1);
  ASSERT_EQ(GameScene::_houseIndex, 5);
  EXPECT_EQ(_audio->currentMusic(), "bg_makeup.mp3");
  EXPECT_FLOAT_EQ(musicVolume(), 0);
  unfold();
  EXPECT_EQ(pictureOf(MenuLayer::soundMenuSprite.get()), "anniu6.png");
  ASSERT_TRUE(touchButton(MenuLayer::homeMenuSprite));
  stepSeconds(0.5);
  ASSERT_EQ(rootType(), "StartScene");
  EXPECT_EQ(_audio->currentMusic(), "bg_start.mp3");
  EXPECT_FLOAT_EQ(musicVolume(), 0);
  EXPECT_FLOAT_EQ(effectsVolume(), 0);

  // Through the start button into a new host: still off, and switched on from there.
  StartScene::setLoading(startScreen(), 0);
  stepSeconds(0.3);
  ASSERT_EQ(rootType(), "GameScene");
  EXPECT_FLOAT_EQ(musicVolume(), 0);
  unfold();
  EXPECT_EQ(pictureOf(MenuLayer::soundMenuSprite.get()), "anniu6.png");
  // The same button turns the sound on again: both volumes return to 1 and the picture goes from
  // anniu6.png to anniu5.png.
  ASSERT_TRUE(touchButton(MenuLayer::soundMenuSprite));
  EXPECT_TRUE(StartScene::isSound);
  EXPECT_FLOAT_EQ(musicVolume(), 1);
  EXPECT_FLOAT_EQ(effectsVolume(), 1);
  EXPECT_EQ(pictureOf(MenuLayer::soundMenuSprite.get()), "anniu5.png");
}

TEST_F(MenuButtonsTest, SoundButtonIsReplacedInPlaceAndFoldsWithTheColumn) {
  openHost(2);
  unfold();
  // A weak reference, so it turns null once the old sprite is destroyed. The press puts a new
  // sprite under the same static, and that one is gone when the fold ends.
  eng::WeakRef<eng::Sprite> before = MenuLayer::soundMenuSprite;
  const eng::Vec2 at = before->getPosition();
  ASSERT_TRUE(touchButton(MenuLayer::soundMenuSprite));
  step();
  EXPECT_FALSE(before);
  ASSERT_TRUE(MenuLayer::soundMenuSprite);
  EXPECT_EQ(MenuLayer::soundMenuSprite->getParent(), menu());
  // Already on its way home with the rest of the column.
  EXPECT_NE(MenuLayer::soundMenuSprite->getPosition(), at);
  EXPECT_TRUE(MenuLayer::XMenuSprite->isVisible());
  stepSeconds(MenuLayer::FoldSeconds);
  EXPECT_FALSE(MenuLayer::soundMenuSprite);
}

// The values set before the press are markers: lastIdx 3 survives where the host is kept and reads
// 0 on a new one, and the looping sound likewise goes on or stops. Among the houses that keep
// their host, only house 3 also clears the running total and the scanned count.
TEST_F(MenuButtonsTest, ReplayStartsEachHouseAgainInItsOwnWay) {
  struct Case {
    int house;
    bool newHost;  // at once, without the loading picture; else the same host after 1 s
  };
  const Case cases[] = {{0, true},   {1, false}, {2, false}, {3, false},
                        {4, true},   {5, false}, {6, false}, {7, false},
                        {8, false},  {9, false}, {10, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.house);
    GameScene* host = openHost(c.house);
    host->lastIdx = 3;
    GameData::getInstance()->_runningTotal = 1234;
    GameData::getInstance()->_scannedCount = 5;
    GameSoundManager::getInstance()->playLoopEffect("penshui.mp3", true);
    unfold();
    _housesBuilt.clear();
    _audio->clearEvents();
    ASSERT_TRUE(touchButton(MenuLayer::refreshMenuSprite));
    EXPECT_EQ(GameOther::listTouchingNode.get(), nullptr);
    if (c.newHost) {
      // Checked before any step, so the house is built inside the touch itself; the new host is
      // looked up after the next frame.
      ASSERT_EQ(_housesBuilt, std::vector<int>{c.house});
      EXPECT_TRUE(GameScene::isrefresh);
      EXPECT_EQ(countAudio("effect", "stopall"), 1);
      EXPECT_EQ(countAudio("effect", "play buttonup.mp3"), 1);
      EXPECT_TRUE(GameSoundManager::getInstance()->loopEffects().empty());
      step();
      GameScene* fresh = GameScene::gameScene.get();
      ASSERT_NE(fresh, host);
      EXPECT_EQ(scene()->getChildren().front(), fresh);
      // A new host: the car stands at the first station again.
      EXPECT_EQ(fresh->lastIdx, 0);
      EXPECT_FALSE(showsLoading());
    } else {
      EXPECT_TRUE(showsLoading());
      EXPECT_EQ(GameData::getInstance()->_runningTotal, c.house == 3 ? 0 : 1234);
      EXPECT_EQ(GameData::getInstance()->_scannedCount, c.house == 3 ? 0 : 5);
      EXPECT_EQ(GameSoundManager::getInstance()->loopEffects().size(), 1u);
      // Stops one frame short of the second, when nothing may be built yet; the next step must
      // build the house.
      step(framesIn(1.0) - 1);
      EXPECT_TRUE(_housesBuilt.empty());
      step();
      EXPECT_EQ(_housesBuilt, std::vector<int>{c.house});
      EXPECT_EQ(GameScene::gameScene.get(), host);
      EXPECT_EQ(host->lastIdx, 3);
      // This way leaves the loop playing, so it is stopped by hand; otherwise the next pass would
      // find two loops where it expects one.
      GameSoundManager::getInstance()->stopAllEffect();
    }
  }
}

TEST_F(MenuButtonsTest, ReplayOfThePicnicEmptiesTheCustomerSlots) {
  openHost(8);
  // The RefPtr keeps the one node in all four slots alive to the end of the test, so an empty slot
  // means that replay cleared it, not that the node died.
  eng::RefPtr<eng::Node> customer(eng::Node::create());
  GameData* data = GameData::getInstance();
  data->_teacher = customer.get();
  data->_boy = customer.get();
  data->_girl1 = customer.get();
  data->_girl2 = customer.get();
  unfold();
  ASSERT_TRUE(touchButton(MenuLayer::refreshMenuSprite));
  EXPECT_FALSE(data->_teacher);
  EXPECT_FALSE(data->_boy);
  EXPECT_FALSE(data->_girl1);
  EXPECT_FALSE(data->_girl2);
}

TEST_F(MenuButtonsTest, BackButtonShowsTheLoadingPictureAndReturnsToTheMapAfterOneSecond) {
  for (bool unfolded : {false, true}) {
    SCOPED_TRACE(unfolded ? "unfolded" : "folded");
    GameScene* host = openHost(6);
    if (unfolded) unfold();
    _housesBuilt.clear();
    _audio->clearEvents();
    eng::WeakRef<eng::Sprite> back = MenuLayer::backMenuSprite;
    ASSERT_TRUE(touchButton(back));
    EXPECT_EQ(countAudio("effect", "play buttonup.mp3"), 1);
    EXPECT_TRUE(showsLoading());
    if (unfolded) {
      EXPECT_TRUE(MenuLayer::XMenuSprite->isVisible());
    }
    stepSeconds(0.2);
    EXPECT_NEAR(back->getScale(), 0.9f, 1e-4);
    // The 0.2 seconds already stepped are taken off, and one frame more: at 60 frames a second, 60
    // - 12 - 1 = 47 steps. House 6 must still be current there, and the following step builds
    // house 0, the map, in the same host.
    step(framesIn(1.0) - framesIn(0.2) - 1);
    EXPECT_EQ(GameScene::_houseIndex, 6);
    step();
    EXPECT_EQ(_housesBuilt, std::vector<int>{0});
    EXPECT_EQ(GameScene::gameScene.get(), host);
  }
}

}  // namespace
