// The scene host: the five children of every house, the music, the level switch and the effect
// layer above everything.
#include "engine/effects/ParticleSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameBGLayer.h"
#include "game/app/GameEffectLayer.h"
#include "game/app/GameMain.h"
#include "game/app/HouseTable.h"
#include "game/app/MenuLayer.h"
#include "tests/game/app_fixture.h"

namespace {

using apptest::AppFixture;

class SceneHostTest : public AppFixture {
 protected:
  // Looks the host up afresh on each call, so after a switch it returns the rebuilt content, while
  // a pointer saved earlier still names the old one. Null when no host exists.
  eng::Node* content() const {
    GameScene* host = GameScene::gameScene.get();
    return host ? host->getChildByTag(GameScene::ContentTag) : nullptr;
  }
  // Finds the picture by its texture's name among the host's direct children. The cast skips the
  // layers, and the texture is tested before its name is read. Null means that no loading picture
  // is attached, which the switch test relies on to see it go.
  eng::Sprite* loadingPicture(GameScene* host) const {
    for (eng::Node* child : host->getChildren()) {
      auto* sprite = dynamic_cast<eng::Sprite*>(child);
      if (sprite && sprite->getTexture() && sprite->getTexture()->getName() == "loading.png")
        return sprite;
    }
    return nullptr;
  }
};

// The content class of each house.
static std::string contentType(int house) {
  constexpr const char* Types[] = {"SelectScene",      "LevelOne",  "DaMa",
                                   "SaoMa",            "FuKuan",    "LevelTwo",
                                   "LevelThree",       "LevelFour", "LevelFive",
                                   "LevelSix",         "DressUpMediator"};
  // Ties the list to the house numbers: a house added to the table stops the build until its
  // content class is named here. The index itself is not checked, so callers must pass 0 to
  // House::Count - 1.
  static_assert(std::size(Types) == House::Count);
  return Types[house];
}

TEST_F(SceneHostTest, EveryHouseBuildsTheFiveChildrenInOrderWithTheirTagsAndZOrders) {
  struct Child {
    int tag, z;
  };
  const Child expected[] = {{1111, 0}, {1112, 0}, {1113, 0}, {1114, 0}, {1115, 11}};
  // The null entry stands for the content, the one child whose class changes with the house; it is
  // compared through contentType() further down instead.
  const char* types[] = {"GameBGLayer", "GameMain", nullptr, "MenuLayer", "GameEffectLayer"};
  for (int house = 0; house < House::Count; ++house) {
    SCOPED_TRACE(house);
    GameScene* host = openHost(house);
    ASSERT_NE(host, nullptr);
    const auto& children = host->getChildren();
    // Stops the test on a mismatch, because the loop below uses the child's position to index both
    // arrays.
    ASSERT_EQ(children.size(), std::size(expected));
    for (std::size_t i = 0; i < children.size(); ++i) {
      EXPECT_EQ(children[i]->getTag(), expected[i].tag);
      EXPECT_EQ(children[i]->getLocalZOrder(), expected[i].z);
      if (types[i]) {
        EXPECT_EQ(children[i]->getTypeName(), types[i]);
      }
    }
    EXPECT_EQ(content()->getTypeName(), contentType(house));
    // Hosts are opened one after another here, so these checks also show that the static pointers
    // have moved on to the current host's children and do not still name those of the house
    // before.
    EXPECT_EQ(GameBGLayer::gameBGLayer.get(), host->getChildByTag(1111));
    EXPECT_EQ(GameMain::gameMainInstance.get(), host->getChildByTag(1112));
    EXPECT_EQ(GameEffectLayer::_s_instance.get(), host->getChildByTag(1115));
    EXPECT_EQ(host->getMenuLayer(), host->getChildByTag(1114));
    EXPECT_EQ(_housesBuilt.back(), house);
  }
}

TEST_F(SceneHostTest, EachHouseStartsItsMusicOrLetsThePlayingMusicGoOn) {
  struct Case {
    int house;
    const char* music;  // null: whatever played before goes on
  };
  // Houses 2 to 4 have no music of their own. They must leave the playing track alone, which is a
  // different result from falling silent.
  const Case cases[] = {{0, "map.mp3"},       {1, "bg_makeup.mp3"}, {2, nullptr},
                        {3, nullptr},         {4, nullptr},         {5, "bg_makeup.mp3"},
                        {6, "bg_makeup.mp3"}, {7, "bg_makeup.mp3"}, {8, "bg_makeup.mp3"},
                        {9, "bg_makeup.mp3"}, {10, "bg_makeup.mp3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.house);
    _audio->playBackgroundMusic("before.mp3", true);
    // Clears the record after the track is put on, so that the counts below take in only what
    // opening the house does. Otherwise the "play" count of zero could not be relied on.
    _audio->clearEvents();
    openHost(c.house);
    if (c.music) {
      EXPECT_EQ(_audio->currentMusic(), c.music);
      EXPECT_EQ(countAudio("music", std::string("play ") + c.music + " loop"), 1);
    } else {
      EXPECT_EQ(_audio->currentMusic(), "before.mp3");
      EXPECT_EQ(countAudio("music", "play"), 0);
    }
  }
}

TEST_F(SceneHostTest, SupermarketMusicCarriesOnIntoLabellingWithoutARestart) {
  GameScene* host = openHost(1);
  _audio->clearEvents();
  GameScene::setLoading(host, 2, 1);
  stepSeconds(1.1);
  EXPECT_EQ(GameScene::_houseIndex, 2);
  EXPECT_EQ(_audio->currentMusic(), "bg_makeup.mp3");
  // The track's name alone proves nothing, since a restart would leave the same name. Only the
  // absence of a new play event shows that the music ran on.
  EXPECT_EQ(countAudio("music", "play"), 0);
}

TEST_F(SceneHostTest, LevelSwitchShowsTheLoadingPictureAtOnceAndRebuildsAfterTheDelay) {
  GameScene* host = openHost(3);
  // Two recognisable values, read back after the switch: the host object must survive with its
  // fields, and only its children are replaced.
  host->curIdx = 4;
  host->lastIdx = 2;
  eng::Node* oldContent = content();
  GameScene::setLoading(host, 0, 1);
  step();
  ASSERT_NE(loadingPicture(host), nullptr);
  EXPECT_FLOAT_EQ(loadingPicture(host)->getPosition().x, 384);
  // Together with the single step above this comes to one frame short of the delay. If a second is
  // 60 frames, that is 1 + 58 = 59, and the next step is the 60th, on which the rebuild must
  // happen.
  step(framesIn(1.0) - 2);
  EXPECT_EQ(content(), oldContent);
  EXPECT_TRUE(oldContent->isRunning());
  step();
  EXPECT_EQ(GameScene::_houseIndex, 0);
  EXPECT_EQ(content()->getTypeName(), "SelectScene");
  EXPECT_EQ(GameScene::gameScene.get(), host);
  EXPECT_EQ(host->curIdx, 4);
  EXPECT_EQ(host->lastIdx, 2);
  EXPECT_EQ(countLogs("replaceLayer 240"), 1);
  EXPECT_EQ(countLogs("replaceLayer 252"), 1);
  // Covered by the rebuilt children, the picture goes rather than piling up switch after switch.
  step();
  EXPECT_EQ(loadingPicture(host), nullptr);
}

TEST_F(SceneHostTest, TwoSwitchRequestsWithinOneDelayEachRebuildAtTheirOwnTime) {
  GameScene* host = openHost(0);
  // Drops the entry that opening house 0 left, so the list holds only what the two requests build.
  _housesBuilt.clear();
  const int half = framesIn(0.5);
  GameScene::setLoading(host, 5, 1);
  step(half);
  GameScene::setLoading(host, 7, 1);
  // With 30 frames to the half second, the requests come at frames 0 and 30. This step reaches
  // frame 59, where nothing is built yet; house 5 comes at 60. Another 29 frames reach 89, and
  // house 7 comes at 90. The later request neither cancels nor postpones the earlier one.
  step(framesIn(1.0) - half - 1);
  EXPECT_TRUE(_housesBuilt.empty());
  step();
  EXPECT_EQ(_housesBuilt, std::vector<int>{5});
  step(half - 1);
  EXPECT_EQ(_housesBuilt, std::vector<int>{5});
  step();
  ASSERT_EQ(_housesBuilt, (std::vector<int>{5, 7}));
  EXPECT_EQ(GameScene::_houseIndex, 7);
  EXPECT_EQ(content()->getTypeName(), contentType(7));
}

TEST_F(SceneHostTest, EffectLayerIsDrawnAboveTheLoadingPicture) {
  GameScene* host = openHost(6);
  GameScene::setLoading(host, 0, 1);
  step();
  // Brings the draw order up to date after the loading picture has joined the children, so the
  // numbers compared below include it.
  director()->updateDrawOrder();
  eng::Node* effects = host->getChildByTag(GameScene::EffectTag);
  eng::Sprite* loading = loadingPicture(host);
  ASSERT_NE(loading, nullptr);
  EXPECT_GT(effects->getDrawOrder(), loading->getDrawOrder());
  for (int tag : {1111, 1112, 1113, 1114}) {
    EXPECT_GT(effects->getDrawOrder(), host->getChildByTag(tag)->getDrawOrder()) << tag;
  }
}

TEST_F(SceneHostTest, ShoppingMainMediatorKeepsTheCartInViewAndTheShoppersHidden) {
  openHost(1);
  GameMain* main = GameMain::gameMainInstance.get();
  ASSERT_NE(main, nullptr);
  ASSERT_NE(main->getLayout(MainLayout::Cart), nullptr);
  EXPECT_TRUE(main->getLayout(MainLayout::Cart)->isVisible());
  for (MainLayout role : {MainLayout::Teacher, MainLayout::Boy, MainLayout::FirstGirl,
                          MainLayout::SecondGirl}) {
    eng::Node* layout = main->getLayout(role);
    ASSERT_NE(layout, nullptr);
    EXPECT_FALSE(layout->isVisible());
    // Hidden does not mean detached: each layout stays a child of the main mediator.
    EXPECT_EQ(layout->getParent(), main);
  }
  // The illustration is loaded for the level to add; the main mediator does not show it.
  ASSERT_NE(main->getChaHuaNode(), nullptr);
  EXPECT_NE(main->getChaHuaNode()->getParent(), main);
  EXPECT_NE(main->getChaHuaNode()->getChildByName("chahao_chahua"), nullptr);
}

TEST_F(SceneHostTest, SharedCharacterLayoutsCarryTheFaceGroupsTheLevelsLookFor) {
  openHost(1);
  GameMain* main = GameMain::gameMainInstance.get();
  struct Case {
    MainLayout role;
    const char* name;
    bool extraLevel;  // the second girl's face group has one more node
  };
  const Case cases[] = {{MainLayout::Teacher, "techer", false},
                        {MainLayout::Boy, "boy", false},
                        {MainLayout::FirstGirl, "girl", false},
                        {MainLayout::SecondGirl, "girl2", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Node* character = main->getLayout(c.role)->getChildByName(c.name);
    ASSERT_NE(character, nullptr);
    eng::Node* group = character->getChildByTag(50000);
    ASSERT_NE(group, nullptr);
    // The second girl's holders sit one step deeper: 50000, 102, 1000, where the others have
    // 50000, 1000. The check after this line covers both routes.
    if (c.extraLevel) group = group->getChildByTag(102);
    ASSERT_NE(group, nullptr);
    // In each pair the inner tag is ten times the outer one, and the inner node must be a sprite:
    // the cast below gives null for a missing node and for one of another class alike.
    for (auto [outer, inner] : {std::pair{1000, 10000}, {2000, 20000}, {3000, 30000}}) {
      eng::Node* holder = group->getChildByTag(outer);
      ASSERT_NE(holder, nullptr) << outer;
      EXPECT_NE(dynamic_cast<eng::Sprite*>(holder->getChildByTag(inner)), nullptr) << inner;
    }
  }
}

TEST_F(SceneHostTest, ParticlesFollowTheWindowWhileEachKeepsItsDrawnSize) {
  _winSize = eng::Size(384, 512);  // small scale 0.5
  // Starts the engine with the small window before the host is opened, so the layers are built at
  // that size.
  startEngine(_winSize);
  openHost(7);
  // A system the effect layer never touches, kept to read the sizes as the file gives them.
  eng::ParticleSystem* reference = eng::ParticleSystem::create("fire.plist");
  GameEffectLayer* effects = GameEffectLayer::getInstance();
  eng::Node* key = content();
  eng::ParticleSystem* system = effects->addParticleSystemQuad("fire.plist", key, {100, 200}, nullptr);
  EXPECT_EQ(system->getParent(), effects);
  EXPECT_EQ(system->getLocalZOrder(), -1);
  EXPECT_FLOAT_EQ(system->getScale(), 0.5f);
  // Dividing the start size by the scale cancels the node's own scaling. A particle of size 20
  // becomes 20 / 0.5 = 40, and drawn at scale 0.5 it is 20 again.
  EXPECT_FLOAT_EQ(system->getStartSize(), reference->getStartSize() / 0.5f);
  EXPECT_FLOAT_EQ(system->getStartSizeVar(), reference->getStartSizeVar() / 0.5f);
  EXPECT_EQ(system->getPosition(), eng::Vec2(100, 200));

  // Given a parent, the system hangs there instead of on the effect layer, yet it still joins the
  // layer's list together with its key.
  eng::ParticleSystem* onKey = effects->addParticleSystemQuad("fire.plist", key, {0, 0}, key);
  EXPECT_EQ(onKey->getParent(), key);
  ASSERT_EQ(effects->getParticles().size(), 2u);
  EXPECT_EQ(effects->getParticles()[1].system.get(), onKey);
  EXPECT_EQ(effects->getParticles()[1].key.get(), key);
}

TEST_F(SceneHostTest, AnIndexOutsideTheTableShowsTheMapAndSaysSo) {
  openHost(42);
  // The stored index is corrected too, not just the content shown, so code that reads it later
  // finds a real house.
  EXPECT_EQ(GameScene::_houseIndex, 0);
  EXPECT_EQ(content()->getTypeName(), "SelectScene");
  EXPECT_EQ(countLogs("GameScene: there is no house 42; the map is shown instead"), 1);
}

TEST_F(SceneHostTest, EveryLevelTheMapOpensGoesBackToTheMapOnTheBackKey) {
  for (int house : {House::BusRide, House::FirstAid, House::FireRescue, House::Picnic,
                    House::Rabbit, House::DressUp}) {
    SCOPED_TRACE(house);
    openHost(house);
    pressKey(eng::KeyCode::Back);
    // The key only requests the switch. The index keeps its old value until the delay has run out
    // and the map is built.
    EXPECT_EQ(GameScene::_houseIndex, house);
    stepSeconds(1.0);
    EXPECT_EQ(GameScene::_houseIndex, 0);
    EXPECT_EQ(_housesBuilt.back(), 0);
  }
}

// The same key that leads from a level to the map has nowhere further back to go here, so it asks
// the platform to show its message.
TEST_F(SceneHostTest, BackKeyOnTheMapAsksForTheQuitMessage) {
  openHost(0);
  pressKey(eng::KeyCode::Back);
  EXPECT_EQ(countCalls("showMessage"), 1);
}

}  // namespace
