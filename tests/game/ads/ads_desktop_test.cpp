// The stand-in advertisements: paced in game time, closed at once by their close button or any
// tap, and followed ("learn more", a tap on the banner) only past the grown-ups' gate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/AdPacing.h"
#include "desktop/DesktopOverlay.h"
#include "desktop/DesktopPlatform.h"
#include "engine/assets/AssetIndex.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/LayerColor.h"
#include "game/core/ADManager.h"
#include "game/core/GameStatics.h"
#include "game/core/ParentalGate.h"
#include "tests/engine/EngineFixture.h"
#include "tests/game/gate_answer.h"
#include "tests/game/scene_picture.h"
#include "tests/support/TempFolder.h"

namespace {

using Modal = desktop::DesktopOverlay::Modal;

// One pacing object runs through the whole table, so each row depends on the rows before it. The
// show at 60 makes 119.9 too early and 120 just right. The refusal at 119.9 does not restart the
// wait, or 120 would be refused as well.
TEST(AdPacing, NoneInTheFirstMinuteNorWithinAMinuteOfTheLastShown) {
  desktop::AdPacing pacing;
  const struct {
    double now;
    bool shown;
  } asks[] = {{0, false},   {30, false},    {59.9, false}, {60, true},   {60.1, false},
              {119.9, false}, {120, true}, {500, true},   {559.9, false}, {560, true}};
  for (const auto& a : asks) EXPECT_EQ(pacing.allow(a.now), a.shown) << "at " << a.now << " s";
}

// Puts a touch-counting node in the scene, so a test can tell whether a tap was taken by an
// advertisement or the gate or fell through to the game.
class AdsDesktopTest : public enginetest::EngineFixture {
 protected:
  void SetUp() override {
    // The pictures at their real sizes: a close button must be big enough for a finger.
    static const bool scanned = eng::AssetIndex::getInstance().scan(eng::defaultAssetFolders());
    // The scan result is static, so the folders are read once per test process. A failed scan ends
    // the set-up here and the test body does not run.
    ASSERT_TRUE(scanned) << eng::AssetIndex::getInstance().error();
    EngineFixture::SetUp();
    // These statics outlive a test, so they are put back both here and in TearDown; otherwise one
    // test's ready video would leak into the next.
    ADManager::_isRewardCacheDone = false;
    GameStatics::menuOffY = 0;
    _logListener = eng::addLogListener([this](const std::string& line) { _logs.push_back(line); });
    auto* touches = eng::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](eng::Touch*, eng::Event*) {
      ++_gameTouches;
      return true;
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touches, add(eng::Node::create()));
  }
  void TearDown() override {
    // A gate still open is cancelled first, while the platform and the scene it was opened over
    // are still there. The log listener captures this fixture, so it has to be removed before the
    // fixture goes.
    if (ParentalGate* gate = ParentalGate::current()) gate->cancel();
    desktop::DesktopPlatform::uninstall();
    eng::removeLogListener(_logListener);
    ADManager::_isRewardCacheDone = false;
    GameStatics::menuOffY = 0;
    EngineFixture::TearDown();
  }
  desktop::DesktopPlatform& install(bool headless, bool ads = true) {
    desktop::DesktopOptions options;
    options.headless = headless;
    options.ads = ads;
    options.picturesFolder = (_temp / "pictures").string();
    return desktop::DesktopPlatform::install(options);
  }
  // Looks in the last child of the overlay's root, so with a banner and an advertisement both up
  // it is the later-added one that is searched. Gives null when the root is empty or that child
  // has no such button.
  eng::Node* sheetButton(desktop::DesktopPlatform& platform, const char* name) {
    eng::Node* panel = nullptr;
    for (eng::Node* child : platform.overlay()->root()->getChildren()) panel = child;
    return panel ? panel->getChildByName(name) : nullptr;
  }
  // Counts whole-line matches only; a line that merely contains the text is not counted.
  int logged(const std::string& text) const {
    int n = 0;
    for (const std::string& line : _logs) n += line == text;
    return n;
  }
  // Answers with real taps through the fixture, so these touches too would show up in _gameTouches
  // if the gate let them by.
  void passGate() {
    gatetest::answer([this](eng::Vec2 p) { tap(p); });
  }

  testsupport::TempFolder _temp{"ads_desktop"};
  std::vector<std::string> _logs;
  int _logListener = 0;
  int _gameTouches = 0;
};

// With advertisements on, the ask at 0 s is refused, the one at about 60 s goes through and the
// one 5 s later is refused, which makes two log lines. With them off nothing is even considered
// for skipping, so the count stays at zero.
TEST_F(AdsDesktopTest, InterstitialsAreHeldBackInGameTimeHeadlessAndInAWindowButNotWithNoAds) {
  struct Case {
    bool headless;
    bool ads;
    int skipped;
  };
  for (const Case c : {Case{true, true, 2}, Case{false, true, 2}, Case{true, false, 0}}) {
    SCOPED_TRACE(std::string(c.headless ? "headless" : "window") + (c.ads ? "" : ", no ads"));
    // Every case starts from a reset director, a new scene and a newly installed platform, so no
    // waiting time or open advertisement carries over from the case before.
    director()->reset();
    director()->runWithScene(eng::Scene::create());
    step();
    _logs.clear();
    auto& platform = install(c.headless, c.ads);
    ADManager::showAmobInterstial();  // the first minute
    // The extra tenth of a second keeps the ask clear of the exact limit, whatever the frame steps
    // add up to.
    stepSeconds(desktop::AdPacing::QuietSeconds + 0.1);
    ADManager::showCBInterstial();  // through
    if (!c.headless && c.ads) {
      ASSERT_NE(platform.overlay(), nullptr);
      EXPECT_EQ(platform.overlay()->modal(), Modal::Interstitial);
    }
    stepSeconds(5);
    ADManager::showCBInterstial();  // within a minute of the last
    EXPECT_EQ(logged("ad skipped: too soon"), c.skipped);
    // Five seconds is also long enough for the shown advertisement to close itself, so anything
    // still up here would have come from the refused ask. The check is passed over where there is
    // no overlay.
    if (platform.overlay()) {
      EXPECT_EQ(platform.overlay()->modal(), Modal::None);
    }
    desktop::DesktopPlatform::uninstall();
  }
}

TEST_F(AdsDesktopTest, TheCloseButtonWorksAtOnceAndNothingIsFollowedWithoutTheGate) {
  auto& platform = install(false);
  stepSeconds(desktop::AdPacing::QuietSeconds + 0.1);
  ADManager::showCBInterstial();
  eng::Node* close = sheetButton(platform, "ad_close");
  ASSERT_NE(close, nullptr);
  // The size on screen is the picture's width times its scale: a picture 200 wide at scale 0.5
  // just passes.
  EXPECT_GE(close->getContentSize().width * close->getScaleX(), 100) << "big enough for a finger";
  // No frame is stepped between showing and tapping, so a close button that only woke up after a
  // delay would fail here.
  tap(gatetest::centre(close));
  EXPECT_EQ(platform.overlay()->modal(), Modal::None) << "the first frame it is up";
  EXPECT_EQ(ParentalGate::current(), nullptr);

  // "Learn more": the advertisement goes, the gate comes; cancelled, nothing is followed.
  stepSeconds(desktop::AdPacing::QuietSeconds);
  // A different call from the first one, yet it needs the full quiet time since that one before it
  // shows.
  ADManager::showAmobInterstial();
  tap(gatetest::centre(sheetButton(platform, "ad_learn_more")));
  EXPECT_EQ(platform.overlay()->modal(), Modal::None);
  ASSERT_NE(ParentalGate::current(), nullptr);
  tap(gatetest::centre(ParentalGate::current()->getChildByName(ParentalGate::CancelName)));
  EXPECT_EQ(ParentalGate::current(), nullptr);
  const std::string followed = "ad: learn more (the stand-in has no page to open)";
  EXPECT_EQ(logged(followed), 0);

  // A tap on the banner is its "learn more" too; a grown-up gets through.
  ADManager::showBanner();
  step();
  const eng::Size win = director()->getWinSize();
  // Y grows upwards, so this point is ten below the top edge, inside the banner.
  tap({win.width / 2, win.height - 10});
  ASSERT_NE(ParentalGate::current(), nullptr);
  passGate();
  EXPECT_EQ(logged(followed), 1);
  EXPECT_EQ(_gameTouches, 0) << "no advertisement or gate tap reached the game";
  // The same listener does hear a tap in mid-screen, which proves that the zero above was not just
  // a deaf listener.
  tap({win.width / 2, win.height / 2});
  EXPECT_EQ(_gameTouches, 1) << "below the banner the game hears its touches";
}

// The interstitial follows the video by only five seconds and still shows, so a reward video does
// not count as the last one shown in the pacing.
TEST_F(AdsDesktopTest, EveryAdvertisementClosesItselfWithinFiveSeconds) {
  auto& platform = install(false);
  stepSeconds(desktop::AdPacing::QuietSeconds + 0.1);
  ADManager::showRewardInterstial();
  EXPECT_EQ(platform.overlay()->modal(), Modal::RewardVideo);
  stepSeconds(5);
  EXPECT_EQ(platform.overlay()->modal(), Modal::None);
  ADManager::showCBInterstial();
  EXPECT_EQ(platform.overlay()->modal(), Modal::Interstitial);
  stepSeconds(5);
  EXPECT_EQ(platform.overlay()->modal(), Modal::None);
}

// The video is shown about three seconds in, well inside the quiet first minute, because pacing
// does not hold reward videos back. Showing it uses up the ready state, and the same wait of 3.1 s
// brings it back even though the video was cut short.
TEST_F(AdsDesktopTest, AVideoClosedAtOnceStillReadiesTheNextOne) {
  auto& platform = install(false);
  stepSeconds(3.1);
  ASSERT_TRUE(ADManager::getCacheRewardState());
  ADManager::showRewardInterstial();
  ASSERT_EQ(platform.overlay()->modal(), Modal::RewardVideo);
  tap(gatetest::centre(sheetButton(platform, "ad_close")));
  EXPECT_EQ(platform.overlay()->modal(), Modal::None);
  EXPECT_FALSE(ADManager::getCacheRewardState());
  stepSeconds(3.1);
  EXPECT_TRUE(ADManager::getCacheRewardState());
}

// For a look by eye (in the build tree): each advertisement over a screen, and the gate its
// "learn more" opens.
TEST_F(AdsDesktopTest, TheAdvertisementsAndTheGateArePictured) {
  picturetest::ScenePicture picture;
  std::string error;
  if (!picture.available(error)) GTEST_SKIP() << "no GL context: " << error;
  auto& platform = install(false);
  add(eng::LayerColor::create({120, 190, 120, 255}));
  stepSeconds(desktop::AdPacing::QuietSeconds + 0.1);
  ADManager::showBanner();
  ADManager::showCBInterstial();
  step();
  const eng::Size win = director()->getWinSize();
  // More than three distinct colours is a low bar that only rules out a blank or nearly blank
  // picture; the look itself is left to the eye.
  EXPECT_GT(picturetest::ScenePicture::distinctColours(
                picture.shoot(scene(), win, "shot_ad_interstitial.png"), 16),
            3);
  tap(gatetest::centre(sheetButton(platform, "ad_learn_more")));
  EXPECT_GT(picturetest::ScenePicture::distinctColours(
                picture.shoot(scene(), win, "shot_ad_gate.png"), 16),
            3);
  // The gate is closed by hand so that it does not cover the video in the next picture.
  ParentalGate::current()->cancel();
  ADManager::showRewardInterstial();
  step();
  EXPECT_GT(picturetest::ScenePicture::distinctColours(
                picture.shoot(scene(), win, "shot_ad_video.png"), 16),
            3);
}

}  // namespace
