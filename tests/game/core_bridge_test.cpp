// The bridge to the phone's application layer: lookup at call time, silent misses, the calls
// the advertisement bridge makes, and the two callbacks coming back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/BridgeRegistry.h"
#include "engine/platform/Application.h"
#include "game/app/NativeBridge.h"
#include "game/core/ADManager.h"
#include "game/core/GameStatics.h"
#include "game/core/PlatformClasses.h"
#include "tests/engine/EngineFixture.h"

namespace {

// Exercises the registry that stands between the game and the phone's application layer, in both
// directions. Outgoing calls are recorded by a listener whether or not a method is registered, and
// log lines are collected beside them, so a test can tell a silent miss from a call that ran.
// Incoming callbacks are invoked directly and judged by the static advertisement and menu state
// they change. Registry and statics outlive a test, so SetUp and TearDown both reset them.
class BridgeTest : public enginetest::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    registry().clear();
    // The listener and the log hook below capture this fixture, so TearDown has to remove both
    // before the fixture is destroyed.
    _listener = registry().addListener([this](const eng::BridgeCall& c) { _calls.push_back(c); });
    _logId = eng::addLogListener([this](const std::string& line) { _log.push_back(line); });
    ADManager::_isRewardCacheDone = false;
    ADManager::rewardCount = 0;
    GameStatics::menuOffY = 0;
  }
  void TearDown() override {
    eng::removeLogListener(_logId);
    registry().removeListener(_listener);
    registry().clear();
    // Refreshers set by a test capture its local variables by reference; dropping them for every
    // screen up to Count keeps a later callback from reaching a dead vector.
    for (int i = 0; i < static_cast<int>(ADManager::RewardScreen::Count); ++i) {
      ADManager::setRewardRefresher(static_cast<ADManager::RewardScreen>(i), nullptr);
    }
    ADManager::_isRewardCacheDone = false;
    GameStatics::menuOffY = 0;
    EngineFixture::TearDown();
  }
  static eng::BridgeRegistry& registry() { return eng::BridgeRegistry::getInstance(); }
  // Matches a whole line exactly, not a part of one.
  bool logged(const std::string& line) const {
    for (const std::string& l : _log) {
      if (l == line) return true;
    }
    return false;
  }
  std::vector<eng::BridgeCall> _calls;
  std::vector<std::string> _log;
  int _listener = 0;
  int _logId = 0;
};

// Class, name and signature must all match, including upper and lower case. The first call runs
// the method; the other four miss because of the signature, the class, the case of the name and,
// last, the removal.
TEST_F(BridgeTest, MethodsAreFoundByClassNameAndSignatureAtTheMomentOfTheCall) {
  int runs = 0;
  registry().registerMethod("a/B", "go", "()V", [&] { ++runs; return std::string(); });
  EXPECT_TRUE(registry().callStaticVoidMethod("a/B", "go", "()V"));
  EXPECT_FALSE(registry().callStaticVoidMethod("a/B", "go", "(I)V"));
  EXPECT_FALSE(registry().callStaticVoidMethod("a/C", "go", "()V"));
  EXPECT_FALSE(registry().callStaticVoidMethod("a/B", "Go", "()V"));
  EXPECT_EQ(runs, 1);

  registry().unregisterMethod("a/B", "go", "()V");
  EXPECT_FALSE(registry().callStaticVoidMethod("a/B", "go", "()V"));
  EXPECT_EQ(runs, 1);
  // Fatal check, because the entries 0 and 4 are read by index right after it.
  ASSERT_EQ(_calls.size(), 5u) << "every call is heard, found or not";
  EXPECT_TRUE(_calls[0].found);
  EXPECT_FALSE(_calls[4].found);
}

TEST_F(BridgeTest, AStringMethodHandsBackItsTextAndTheListenerSeesIt) {
  registry().registerMethod(platform::UtilityClass, "getSDPictures", platform::StringSignature,
                            [] { return std::string("/pics/shot.png"); });
  auto path = registry().callStaticStringMethod(platform::UtilityClass, "getSDPictures",
                                                platform::StringSignature);
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(*path, "/pics/shot.png");
  ASSERT_EQ(_calls.size(), 1u);
  EXPECT_EQ(_calls[0].result, "/pics/shot.png");
  // A miss gives an empty optional, which a caller can tell apart from a method that returned an
  // empty text.
  EXPECT_FALSE(registry()
                   .callStaticStringMethod(platform::UtilityClass, "getSDPictures", "()V")
                   .has_value());
}

TEST_F(BridgeTest, AdvertisementCallsGoToTheirClassesAndAreSkippedWhenMissing) {
  struct Case {
    void (*op)();
    const char* className;
    const char* method;
  };
  // Each row pairs a plain function pointer with the class and method it should reach. The reward
  // call is the only one that goes to the activity class.
  const Case cases[] = {
      {ADManager::showBanner, platform::UtilityClass, "showAdmobJNI"},
      {ADManager::hideBanner, platform::UtilityClass, "hideAdmobJNI"},
      {ADManager::showAmobInterstial, platform::UtilityClass, "showAdmobInterstitialAdJNI"},
      {ADManager::showCBInterstial, platform::UtilityClass, "showChartBoostJNI"},
      {ADManager::showAlert, platform::UtilityClass, "showMessage"},
      {ADManager::showRewardInterstial, platform::ActivityClass, "showCBRewardJNI"},
  };
  for (const Case& c : cases) {
    // Records from the previous row are dropped so that the size check sees just this row's missed
    // call.
    _calls.clear();
    c.op();  // nothing registered: skipped without a word
    ASSERT_EQ(_calls.size(), 1u) << c.method;
    EXPECT_FALSE(_calls[0].found);

    int runs = 0;
    registry().registerMethod(c.className, c.method, "()V", [&] { ++runs; return std::string(); });
    // The same operation now finds the method registered after the first attempt, since the lookup
    // is made anew on each call.
    c.op();
    EXPECT_EQ(runs, 1) << c.method;
    EXPECT_EQ(_calls.back().method, c.method);
    EXPECT_EQ(_calls.back().className, c.className);
  }
  EXPECT_TRUE(_log.empty()) << "a missing method is not reported";
}

// With no host added the full 120 points are stored unscaled as the offset.
TEST_F(BridgeTest, ABannerBeforeAnySceneHostOnlyRecordsTheOffset) {
  ADBannerManager_callback();
  EXPECT_FLOAT_EQ(GameStatics::menuOffY, -120);
  EXPECT_TRUE(logged("callback else"));
}

TEST_F(BridgeTest, ABannerMovesTheHostsMenuDownByTheWindowsShareOf120Points) {
  // A 600 x 800 window is 0.78125 of the 768 x 1024 design size in both directions, so 120 points
  // become 93.75.
  startEngine({600, 800});
  eng::Node* host = add(eng::Node::create());
  eng::Node* menu = eng::Node::create();
  // The callback finds the menu by its tag 1114; a child with another tag would not be moved.
  host->addChild(menu, 0, 1114);
  ADBannerManager_callback();
  EXPECT_FLOAT_EQ(menu->getPositionY(), -93.75f);
  EXPECT_FLOAT_EQ(GameStatics::menuOffY, -93.75f);
  EXPECT_TRUE(logged("callback if"));
}

// The refreshers are registered as 4, 0, 2 and must run as 0, 2, 4, so the order of registration
// does not decide the order of the refresh.
TEST_F(BridgeTest, AReadyCacheRefreshesTheBadgesInTheirOrderAndAnEmptyOneKeepsThem) {
  std::vector<int> order;
  ADManager::setRewardRefresher(ADManager::RewardScreen::DressUp, [&] { order.push_back(4); });
  ADManager::setRewardRefresher(ADManager::RewardScreen::BusRide, [&] { order.push_back(0); });
  ADManager::setRewardRefresher(ADManager::RewardScreen::FireRescue, [&] { order.push_back(2); });

  PlatformActivity_cacheRewardDone(true, 3);
  EXPECT_TRUE(ADManager::getCacheRewardState());
  EXPECT_EQ(ADManager::rewardCount, 3);
  EXPECT_EQ(order, (std::vector<int>{0, 2, 4}));
  EXPECT_TRUE(logged("_isRewardCacheDone = true :3"));

  // An emptied cache still updates the flag and the count, but the order list stays at three
  // entries because no badge is redrawn.
  PlatformActivity_cacheRewardDone(false, 0);
  EXPECT_FALSE(ADManager::getCacheRewardState());
  EXPECT_EQ(ADManager::rewardCount, 0);
  EXPECT_EQ(order.size(), 3u) << "no refresh when the cache empties";
  EXPECT_TRUE(logged("_isRewardCacheDone = false"));
}

// A bare delegate whose launch succeeds; the counting itself is done by the factory in the test,
// which adds one for each delegate it makes.
class CountingApp : public eng::Application {
 public:
  bool applicationDidFinishLaunching() override { return true; }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
};

TEST_F(BridgeTest, TheStartHookLogsAsMainAndCreatesTheDelegate) {
  // Drops a delegate left over from before, so that the start hook has to ask the factory for a
  // new one.
  native::resetApplication();
  int made = 0;
  native::setDelegateFactory([&] {
    ++made;
    return std::make_unique<CountingApp>();
  });
  nativeStart(nullptr, nullptr);
  EXPECT_EQ(made, 1);
  EXPECT_NE(native::application(), nullptr);
  EXPECT_TRUE(logged("main: nativeStart"));
  native::resetApplication();
  // The factory holds a reference to the local counter, so it must not stay installed after the
  // test returns.
  native::setDelegateFactory(nullptr);
}

}  // namespace
