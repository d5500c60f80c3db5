// From the launch to the scene host: the logo, the intro, the start button and the back key.
#include "engine/effects/Skeleton.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/Application.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Sprite.h"
#include "game/app/LogoMediator.h"
#include "tests/game/app_fixture.h"

namespace {

using apptest::AppFixture;

// kaichang, the intro of the start screen, lasts 3 s in the skeleton file.
constexpr double IntroSeconds = 3.0;

class StartUpTest : public AppFixture {
 protected:
  // Launch, then wait out the logo: the start screen has just entered.
  void reachStartScreen() {
    launch();
    // Runs exactly the logo's time, so the start screen's intro is at its very beginning when this
    // returns. The tests count their own waits from that point.
    step(framesIn(LogoMediator::ShowSeconds));
    ASSERT_EQ(rootType(), "StartScene");
  }
  // Goes 0.2 s past the end, to 3.2 s, so that the button is already in and accepts a press.
  void finishIntro() { stepSeconds(IntroSeconds + 0.2); }
  // Worked out at each call, since the button's parts move and the start screen may have been
  // replaced.
  eng::Vec2 startButton() const { return centreOf(buttonPart("begin3")); }
};

TEST_F(StartUpTest, DelegateAsksForTheContextAndFrameRateTheGameNeeds) {
  // Read before the launch: the delegate can state these without a running game, while the frame
  // rate below is checked only after it.
  eng::GLContextAttrs attrs = _app.initGLContextAttrs();
  EXPECT_EQ(attrs.redBits, 8);
  EXPECT_EQ(attrs.greenBits, 8);
  EXPECT_EQ(attrs.blueBits, 8);
  EXPECT_EQ(attrs.alphaBits, 8);
  EXPECT_EQ(attrs.depthBits, 24);
  EXPECT_EQ(attrs.stencilBits, 8);
  launch();
  EXPECT_DOUBLE_EQ(_app.getAnimationInterval(), 1.0 / 60.0);
  ASSERT_NE(eng::GLView::getInstalled(), nullptr);
}

TEST_F(StartUpTest, LogoHidesTheBannerAndGivesWayToTheStartScreenAfterOneAndAHalfSeconds) {
  launch();
  EXPECT_EQ(rootType(), "LogoMediator");
  EXPECT_EQ(countCalls("hideAdmobJNI"), 1);
  // Tests both sides of the limit. At 60 frames a second, 1.5 s is 90 frames: the logo still
  // stands at 89 and is gone at 90.
  step(framesIn(LogoMediator::ShowSeconds) - 1);
  EXPECT_EQ(rootType(), "LogoMediator");
  step();
  EXPECT_EQ(rootType(), "StartScene");
  EXPECT_EQ(_audio->currentMusic(), "bg_start.mp3");
  EXPECT_TRUE(_audio->isMusicLooping());
  // Reached from the logo, the start screen leaves the banner alone.
  EXPECT_EQ(countCalls("hideAdmobJNI"), 1);
}

TEST_F(StartUpTest, StartScreenPreloadsTheLevelsEffectsInItsOwnOrder) {
  reachStartScreen();
  std::vector<std::string> preloaded;
  for (const eng::AudioEvent& e : _audio->events()) {
    // Searching backwards from position 0 matches only at the start of the text. "preload " has
    // eight characters, so substr(8) leaves the bare file name.
    if (e.kind == "effect" && e.text.rfind("preload ", 0) == 0) preloaded.push_back(e.text.substr(8));
  }
  // buttonup.mp3 and penshui.mp3 each appear twice. The comparison is by order and by count, so
  // dropping the repeats would fail it.
  const std::vector<std::string> expected = {
      "mianmo.mp3",   "fenpu.wav",         "tiedongxi.mp3", "liftbutton.mp3", "penshui.mp3",
      "buttonclothes.mp3", "buttonup.mp3", "takephotos.mp3", "buttonup.mp3",  "jianzi.mp3",
      "miehuoqi.mp3", "goushumao.mp3",     "penshui.mp3"};
  EXPECT_EQ(preloaded, expected);
}

TEST_F(StartUpTest, ButtonComesInOnlyAtTheEndOfTheIntroAndThenSpinsAndBlinks) {
  reachStartScreen();
  ASSERT_NE(buttonPart("begin3"), nullptr);
  // At 2.9 s the intro is still pending; the next step passes 3.0 and ends at 3.1 s.
  stepSeconds(IntroSeconds - 0.1);
  EXPECT_TRUE(startScreen()->getIsIntroPending());
  EXPECT_FALSE(startScreen()->getButtonLayout()->isVisible());

  stepSeconds(0.2);
  EXPECT_FALSE(startScreen()->getIsIntroPending());
  EXPECT_TRUE(startScreen()->getButtonLayout()->isVisible());
  stepSeconds(0.5);
  eng::Node* button = startScreen()->getButtonLayout()->getChildByName("button");
  EXPECT_FLOAT_EQ(button->getScale(), 1.1f);
  EXPECT_NE(buttonPart("begin1")->getRotation(), 0.0f);
  EXPECT_LT(buttonPart("begin2")->getOpacity(), 255);

  // The idle animation loops and completes again and again; the entrance never repeats.
  button->setScale(0.5f);
  // The scale was set by hand to a value the entrance does not end on. If finding the idle loop
  // complete started the entrance again, the scale would move away from 0.5.
  stepSeconds(5);
  EXPECT_FLOAT_EQ(button->getScale(), 0.5f);
  EXPECT_EQ(startScreen()->getIntroSkeleton()->getCurrentAnimationName(), "daiji");
}

TEST_F(StartUpTest, PressDuringTheIntroIsIgnoredAndNotKeptForLater) {
  reachStartScreen();
  stepSeconds(1);
  tap(startButton());
  finishIntro();
  // By now 1 + 3.2 + 2 = 6.2 s have passed, well beyond the intro, so a press that had been
  // remembered would have taken effect.
  stepSeconds(2);
  EXPECT_FALSE(startScreen()->getIsStarted());
  EXPECT_EQ(countAudio("effect", "play buttonup.mp3"), 0);
  EXPECT_EQ(rootType(), "StartScene");
}

TEST_F(StartUpTest, SeveralPressesStartOneLoadingStepIntoTheMap) {
  reachStartScreen();
  finishIntro();
  for (int i = 0; i < 3; ++i) tap(startButton());
  EXPECT_TRUE(startScreen()->getIsStarted());
  // One sound for three taps: the first sets the started flag, and the later ones find it set and
  // do nothing.
  EXPECT_EQ(countAudio("effect", "play buttonup.mp3"), 1);
  stepSeconds(0.5);
  int loadingPictures = 0;
  for (eng::Node* child : startScreen()->getChildren()) {
    auto* sprite = dynamic_cast<eng::Sprite*>(child);
    // The condition adds 1 or 0, and its order keeps children that are not sprites, or have no
    // texture, from being asked for a name.
    loadingPictures += sprite && sprite->getTexture() && sprite->getTexture()->getName() == "loading.png";
  }
  EXPECT_EQ(loadingPictures, 1);
  stepSeconds(StartScene::LoadingSeconds + 0.1);
  EXPECT_EQ(rootType(), "GameScene");
  // A single entry shows that the extra taps queued no further scene changes.
  EXPECT_EQ(_housesBuilt, std::vector<int>{0});
}

TEST_F(StartUpTest, OnlyWhereTheTouchEndsDecides) {
  struct Case {
    const char* what;
    bool downOnButton, upOnButton, accepted;
  };
  const Case cases[] = {
      {"begins elsewhere, ends on the button", false, true, true},
      {"begins on the button, ends elsewhere", true, false, false},
      {"never on the button", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Launches again for each case, because an accepted press leaves the screen started and would
    // spoil the next one.
    reachStartScreen();
    finishIntro();
    eng::Vec2 off(20, 1000);
    touchDown(c.downOnButton ? startButton() : off);
    touchUp(c.upOnButton ? startButton() : off);
    EXPECT_EQ(startScreen()->getIsStarted(), c.accepted);
  }
}

TEST_F(StartUpTest, BackKeyOnTheStartScreenAsksForTheQuitMessage) {
  reachStartScreen();
  director()->queueKeyPressed(eng::KeyCode::Back);
  step();
  EXPECT_EQ(countCalls("showMessage"), 0);  // acted on when released
  director()->queueKeyReleased(eng::KeyCode::Back);
  step();
  EXPECT_EQ(countCalls("showMessage"), 1);
  // Another key, pressed and released, must leave the count where it was.
  pressKey(40);
  EXPECT_EQ(countCalls("showMessage"), 1);
}

TEST_F(StartUpTest, HomeButtonReturnShowsTheIntroAgainAndHidesTheBanner) {
  openHost(0);
  // The count is compared with its value before the change, so calls made on the way here do not
  // matter.
  int hiddenBefore = countCalls("hideAdmobJNI");
  director()->replaceScene(StartScene::createScene(true));
  step();
  EXPECT_EQ(countCalls("hideAdmobJNI"), hiddenBefore + 1);
  EXPECT_TRUE(startScreen()->getIsIntroPending());
  EXPECT_EQ(startScreen()->getIntroSkeleton()->getCurrentAnimationName(), "kaichang");
}

// Every wait stands still while the application is in the background and goes on afterwards.
TEST_F(StartUpTest, BackgroundFreezesTheLogoAndLoadingWaits) {
  launch();
  step(framesIn(1.0));
  _app.applicationDidEnterBackground();
  // Ten seconds of frames, far more than the logo needs, must not count towards its wait.
  step(framesIn(10));
  EXPECT_EQ(rootType(), "LogoMediator");
  _app.applicationWillEnterForeground();
  // Adds up to the logo's time without the background: 60 frames before and 29 after make 89, and
  // the single step below is the 90th.
  step(framesIn(0.5) - 1);
  EXPECT_EQ(rootType(), "LogoMediator");
  step();
  ASSERT_EQ(rootType(), "StartScene");

  finishIntro();
  tap(startButton());
  stepSeconds(0.5);  // the press turns the button, then the loading picture waits 0.2 s
  _app.applicationDidEnterBackground();
  step(framesIn(10));
  EXPECT_EQ(rootType(), "StartScene");
  EXPECT_TRUE(startScreen()->getIsStarted());
  _app.applicationWillEnterForeground();
  // Long enough for the whole loading time, however much of it had passed before the pause.
  stepSeconds(StartScene::LoadingSeconds + 0.1);
  EXPECT_EQ(rootType(), "GameScene");
}

}  // namespace
