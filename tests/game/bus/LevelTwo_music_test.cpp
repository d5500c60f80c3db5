// The music player: the four tracks both ways round, the title in its one clipping window, and
// pause never leaving the sound switched off.
#include <vector>

#include "tests/game/bus/LevelTwo_fixture.h"

namespace bustest {
namespace {

class MusicTest : public BusFixture {
 protected:
  void SetUp() override {
    BusFixture::SetUp();
    open();
    openBar();
  }
  void openPlayer() {
    tapNode(musicButton());
    stepSeconds(0.6);
  }
  void pressPlayer(const char* button) {
    tapNode(playerButton(button));
    stepSeconds(0.5);
  }
  float labelY(int n) const { return player({("MP3_" + std::to_string(n)).c_str()})->getPositionY(); }
};

TEST_F(MusicTest, OpeningPlaysTheFirstTrackAndScrollsItsTitleThroughTheWindow) {
  openPlayer();
  EXPECT_EQ(musicPlayed(), std::vector<std::string>{"mp3_4.mp3"});
  EXPECT_TRUE(level()->isPanelOpen());
  eng::Sprite* strip = level()->getTitleStrip();
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(picture(strip), "MP3_2.png");
  EXPECT_EQ(strip->getColor(), (eng::Color3B{0, 255, 0}));
  EXPECT_FALSE(player({"MP3_1"})->isVisible());
  EXPECT_TRUE(player({"quyu"})->isVisible());
  const float x = strip->getPositionX();
  stepSeconds(1.0);
  EXPECT_GT(strip->getPositionX(), x);
  // The bar does not react while the player is open.
  tapNode(snackButton());
  EXPECT_TRUE(level()->isPanelOpen());
}

TEST_F(MusicTest, TracksStepRoundBothWaysAndPreviousAlwaysGoesBack) {
  openPlayer();
  const struct {
    std::vector<const char*> presses;
    std::vector<std::string> music;
    int index;
  } cases[] = {
      {{"xia_mp3", "xia_mp3", "xia_mp3", "xia_mp3"}, {"mp3_2.mp3", "mp3_3.mp3", "mp3_1.mp3", "mp3_4.mp3"}, 0},
      {{"shang_mp3", "shang_mp3", "shang_mp3", "shang_mp3"}, {"mp3_1.mp3", "mp3_3.mp3", "mp3_2.mp3", "mp3_4.mp3"}, 0},
      // Two on, one back: the second track again, not the fourth.
      {{"xia_mp3", "xia_mp3", "shang_mp3"}, {"mp3_2.mp3", "mp3_3.mp3", "mp3_2.mp3"}, 1},
      // Back past the first, then on again: the first.
      {{"shang_mp3", "shang_mp3", "xia_mp3"}, {"mp3_1.mp3", "mp3_3.mp3", "mp3_1.mp3"}, 3},
  };
  for (const auto& c : cases) {
    // Every case starts from the first track.
    while (level()->getTrackIndex() != 0) pressPlayer("xia_mp3");
    _audio->clearEvents();
    for (const char* button : c.presses) pressPlayer(button);
    EXPECT_EQ(musicPlayed(), c.music) << c.presses.size();
    EXPECT_EQ(level()->getTrackIndex(), c.index);
    // The current label stands in the middle slot under its title; the others around it.
    const int current = c.index + 1;
    EXPECT_FLOAT_EQ(labelY(current), 420) << current;
    EXPECT_FALSE(player({("MP3_" + std::to_string(current)).c_str()})->isVisible());
    EXPECT_EQ(level()->titleWindowCount(), 1);
    EXPECT_EQ(level()->getTitleStrip()->getParent()->getChildren().size(), 1u);
  }
}

TEST_F(MusicTest, PauseClosesThePlayerAndBringsTheLevelMusicBack) {
  openPlayer();
  pressPlayer("xia_mp3");
  _audio->clearEvents();
  tapNode(playerButton("zanting_mp3"));
  stepSeconds(0.6);
  EXPECT_FALSE(level()->isPanelOpen());
  EXPECT_EQ(level()->getTitleStrip(), nullptr);
  EXPECT_FALSE(GameSoundManager::getInstance()->getIsPauseSound());
  EXPECT_EQ(_audio->currentMusic(), "bg_makeup.mp3");
  EXPECT_TRUE(_audio->isBackgroundMusicPlaying());
  EXPECT_EQ(picture(mouth(1)), "nanguo_mouth_girl1.png");
  // Reopened: the first track again, the list where the last step left it.
  openPlayer();
  EXPECT_EQ(_audio->currentMusic(), "mp3_4.mp3");
  EXPECT_EQ(level()->getTrackIndex(), 1);
  EXPECT_FLOAT_EQ(labelY(2), 420);
}

TEST_F(MusicTest, PausingBeforeTheTitleAppearsLeavesNoSoundOffAndNoTitleLater) {
  tapNode(musicButton());
  stepSeconds(0.2);
  tapNode(playerButton("zanting_mp3"));
  stepSeconds(1.0);
  EXPECT_FALSE(GameSoundManager::getInstance()->getIsPauseSound());
  EXPECT_EQ(_audio->currentMusic(), "bg_makeup.mp3");
  EXPECT_TRUE(_audio->isBackgroundMusicPlaying());
  EXPECT_EQ(level()->getTitleStrip(), nullptr);
  EXPECT_FALSE(player({"quyu"})->isVisible());
  _audio->clearEvents();
  tapNode(bowTieButton());
  stepSeconds(0.6);
  tapNode(box({"button_lingjie", "lingjie1"}));
  stepSeconds(0.6);
  EXPECT_EQ(effectCount("buttonclothes.mp3"), 1);
}

TEST_F(MusicTest, ThePlayersButtonsAreDeadWhileItIsClosed) {
  tapNode(playerButton("xia_mp3"));
  stepSeconds(0.5);
  EXPECT_TRUE(musicPlayed().empty());
  EXPECT_FALSE(level()->isMusicUsed());
}

TEST_F(MusicTest, ALockedMusicButtonUnlocksFirstAndOpensOnTheNextTouch) {
  ADManager::cacheRewardDone(true, 1);
  step();
  ASSERT_NE(musicButton()->getChildByName("RewardLock"), nullptr);
  tapNode(musicButton());
  EXPECT_EQ(musicButton()->getChildByName("RewardLock"), nullptr);
  EXPECT_TRUE(GameData::getInstance()->getAdRewardVector()[0]);
  EXPECT_FALSE(level()->isPanelOpen());
  // The badge does not come back, even with another video ready.
  ADManager::cacheRewardDone(true, 2);
  step();
  EXPECT_EQ(musicButton()->getChildByName("RewardLock"), nullptr);
  openPlayer();
  EXPECT_TRUE(level()->isPanelOpen());
}

}  // namespace
}  // namespace bustest
