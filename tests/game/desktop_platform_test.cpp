// The desktop stand-in: where screenshots go, what happens when that folder cannot be made,
// the mail program's argument list, and the calls answered headless and with overlays.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "desktop/AdPacing.h"
#include "desktop/DesktopOverlay.h"
#include "desktop/DesktopPlatform.h"
#include "desktop/MailLauncher.h"
#include "desktop/PictureFolder.h"
#include "engine/assets/Image.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/BridgeRegistry.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "game/core/ADManager.h"
#include "game/core/GameStatics.h"
#include "game/core/PlatformClasses.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Checks the desktop side of the game's platform calls, from plain functions up to the installed
// platform. Folder, file name and mail tests call the functions directly, with an environment
// faked from a map that the returned lookup keeps its own copy of. The remaining tests install
// DesktopPlatform, call it through ADManager or the bridge registry, step the clock, and then look
// at the overlay, the recorded calls and the static game state. Those statics and the installed
// platform outlive a test, so the fixture resets them.
desktop::EnvLookup fakeEnv(std::map<std::string, std::string> values) {
  return [values](const char* name) -> std::optional<std::string> {
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
}

TEST(PictureFolder, XdgFolderFirstThenHomePicturesThenTemp) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string expected;
  };
  const std::string temp = fs::temp_directory_path().string();
  // From first choice to last: the environment's picture folder, with $HOME expanded, then
  // HOME/Pictures, then the temp folder. An empty XDG_PICTURES_DIR counts as not set. "School
  // Trip" is appended in each case.
  const Case cases[] = {
      {{{"XDG_PICTURES_DIR", "/data/pics"}, {"HOME", "/home/kid"}}, "/data/pics/School Trip"},
      {{{"XDG_PICTURES_DIR", "$HOME/Bilder"}, {"HOME", "/home/kid"}}, "/home/kid/Bilder/School Trip"},
      {{{"XDG_PICTURES_DIR", ""}, {"HOME", "/home/kid"}}, "/home/kid/Pictures/School Trip"},
      {{{"HOME", "/home/kid"}}, "/home/kid/Pictures/School Trip"},
      {{}, (fs::path(temp) / "School Trip").string()},
  };
  for (const Case& c : cases) EXPECT_EQ(desktop::picturesFolder(fakeEnv(c.env)), c.expected);
}

TEST(PictureFolder, NamesCarryTheTimeAndNeverRepeat) {
  std::tm t{};
  // tm counts years from 1900 and months from 0, so 124 and 4 mean May 2024.
  t.tm_year = 124;
  t.tm_mon = 4;
  t.tm_mday = 1;
  t.tm_hour = 14;
  t.tm_min = 3;
  t.tm_sec = 9;
  EXPECT_EQ(desktop::screenshotName(t, 1), "School Trip 2024-05-01 14-03-09.png");
  // The number appears in the name from 2 on; the first name of a second stays plain.
  EXPECT_EQ(desktop::screenshotName(t, 2), "School Trip 2024-05-01 14-03-09 (2).png");

  const testsupport::TempFolder temp("desktop_names");
  const fs::path folder = temp / "School Trip";
  // Both paths are requested for the same second, so the time stamp alone can't tell them apart.
  const std::time_t now = 1714572189;
  const std::string first = desktop::newScreenshotPath(folder.string(), now);
  EXPECT_TRUE(fs::is_directory(folder)) << "the folder is made on demand";
  EXPECT_EQ(fs::path(first).parent_path(), folder);
  // Puts a file at the first path, as a saved screenshot would, so the second request has a name
  // to avoid.
  std::ofstream(first) << "x";
  const std::string second = desktop::newScreenshotPath(folder.string(), now);
  EXPECT_NE(first, second);
}

TEST(PictureFolder, AFolderThatCannotBeMadeLogsAndFallsBackToTemp) {
  const testsupport::TempFolder temp("desktop_blocker");
  const fs::path blocker = temp / "blocker";
  // A regular file can't contain a folder, so creating the path below it fails for every user,
  // root included.
  std::ofstream(blocker) << "a file where a folder should go";
  std::vector<std::string> lines;
  // The listener holds a reference to the local vector, so it has to be removed before the vector
  // goes out of scope.
  const int id = eng::addLogListener([&](const std::string& l) { lines.push_back(l); });
  const std::string folder = (blocker / "School Trip").string();
  const std::string path = desktop::newScreenshotPath(folder, 1714572189);
  eng::removeLogListener(id);
  fs::remove(blocker);

  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(folder), std::string::npos) << lines[0];
  // The fallback is the temp folder itself, without a "School Trip" folder inside it.
  EXPECT_EQ(fs::path(path).parent_path(), fs::temp_directory_path()) << "the game goes on";
}

// The desktop's own setting (the user-dirs file) comes before the environment's.
TEST(PictureFolder, TheUserDirsFileComesFirst) {
  const testsupport::TempFolder temp("desktop_userdirs");
  const fs::path config = temp / "config";
  fs::create_directories(config);
  std::ofstream(config / "user-dirs.dirs")
      << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
      << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  // File and environment name different folders here, so the result shows which one wins. $HOME
  // inside the file is expanded from the same faked environment.
  EXPECT_EQ(desktop::picturesFolder(fakeEnv({{"XDG_CONFIG_HOME", config.string()},
                                              {"XDG_PICTURES_DIR", "/env/pics"},
                                              {"HOME", "/home/kid"}})),
            "/home/kid/Bilder/School Trip");
  // Without XDG_CONFIG_HOME the file is looked for under HOME/.config.
  fs::create_directories(temp / "home" / ".config");
  fs::copy_file(config / "user-dirs.dirs", temp / "home" / ".config" / "user-dirs.dirs");
  EXPECT_EQ(desktop::picturesFolder(fakeEnv({{"HOME", (temp / "home").string()}})),
            (temp / "home" / "Bilder" / "School Trip").string());

  const auto env = fakeEnv({{"HOME", "/home/kid"}});
  struct Case {
    const char* text;
    std::optional<std::string> expected;
  };
  // Leading blanks and a carriage return at the line end are accepted. A value counts only if it
  // is quoted and either absolute or below $HOME; otherwise the result is nullopt, which is
  // distinct from an empty path.
  const Case cases[] = {
      {"XDG_PICTURES_DIR=\"/srv/photos\"\n", "/srv/photos"},
      {"  XDG_PICTURES_DIR=\"$HOME/Fotos\"\r\n", "/home/kid/Fotos"},
      {"XDG_PICTURES_DIR=\"$HOME/\"\n", std::nullopt},         // switched off
      {"#XDG_PICTURES_DIR=\"/commented\"\n", std::nullopt},
      {"XDG_PICTURES_DIR=relative\n", std::nullopt},            // not quoted
      {"XDG_PICTURES_DIR=\"relative/path\"\n", std::nullopt},   // neither absolute nor $HOME
      {"XDG_MUSIC_DIR=\"/music\"\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(desktop::userDirsPictures(c.text, env), c.expected) << c.text;
}

TEST(PictureFolder, AFolderThatCannotBeWrittenLogsOneLineAndFallsBackToTemp) {
  // Permission bits don't stop root, so the write would succeed and there would be no fallback to
  // observe.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  const testsupport::TempFolder temp("desktop_readonly");
  const fs::path folder = temp / "School Trip";
  fs::create_directories(folder);
  // Read and execute without write: the folder exists and can be entered, but no file can be
  // created in it. This reaches a different failure from the folder that can't be made.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  std::vector<std::string> lines;
  const int id = eng::addLogListener([&](const std::string& l) { lines.push_back(l); });
  const std::string path = desktop::newScreenshotPath(folder.string(), 1714572189);
  eng::removeLogListener(id);
  // Write permission is restored before the checks, since a failing assert leaves the test early
  // and the folder still has to be cleaned up.
  fs::permissions(folder, fs::perms::owner_all);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("cannot write"), std::string::npos) << lines[0];
  EXPECT_EQ(fs::path(path).parent_path(), fs::temp_directory_path()) << "the game goes on";
}

TEST(MailLauncher, StartsTheMailProgramWithTheFileAsOneArgument) {
  desktop::MailLauncher mail;
  // Blanks, a semicolon and a tilde would all mean something to a shell. The name has to arrive
  // unchanged as one element of the argument list.
  const std::string file = "/pics/a; rm -rf ~.png";
  EXPECT_EQ(mail.arguments(file), (std::vector<std::string>{"xdg-email", "--attach", file}));
}

TEST(MailLauncher, AMissingProgramIsALogLineNotACrash) {
  desktop::MailLauncher mail("st-no-such-mail-program");
  std::vector<std::string> lines;
  const int id = eng::addLogListener([&](const std::string& l) { lines.push_back(l); });
  // Failing to start the program is reported by the return value, and the single log line has to
  // name the picture.
  EXPECT_FALSE(mail.send("/pics/shot.png"));
  eng::removeLogListener(id);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("/pics/shot.png"), std::string::npos);
}

// Sets up the engine, a picture folder path inside the temp folder, and a listener that records
// every bridge call. It doesn't install the platform, because each test picks its own options
// through install.
class DesktopTest : public enginetest::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    _folder = _temp / "pictures";
    _listener = registry().addListener([this](const eng::BridgeCall& c) { _calls.push_back(c); });
    // These statics keep their values from one test to the next; a cache flag left true would make
    // the timing tests pass or fail for the wrong reason.
    ADManager::_isRewardCacheDone = false;
    GameStatics::menuOffY = 0;
  }
  void TearDown() override {
    // Uninstalled while the engine still runs, because the overlay's root hangs in the current
    // scene. The listener goes next, as its lambda holds this fixture's address.
    desktop::DesktopPlatform::uninstall();
    registry().removeListener(_listener);
    ADManager::_isRewardCacheDone = false;
    GameStatics::menuOffY = 0;
    EngineFixture::TearDown();
  }
  // The picture folder is always set, so no test writes into the user's own pictures. Ads and
  // reward video are on unless a test turns them off.
  desktop::DesktopPlatform& install(bool headless, bool ads = true, bool reward = true) {
    desktop::DesktopOptions options;
    options.headless = headless;
    options.ads = ads;
    options.rewardVideo = reward;
    options.picturesFolder = _folder.string();
    return desktop::DesktopPlatform::install(options);
  }
  static eng::BridgeRegistry& registry() { return eng::BridgeRegistry::getInstance(); }
  // Asks for a picture path over the bridge, as the game does. Each call picks a new path, so
  // tests keep the result instead of asking twice. With no answer it returns a marker that no path
  // check accepts.
  std::string pictures() {
    return registry()
        .callStaticStringMethod(platform::UtilityClass, "getSDPictures", platform::StringSignature)
        .value_or("<missing>");
  }
  testsupport::TempFolder _temp{"desktop_platform"};
  fs::path _folder;
  std::vector<eng::BridgeCall> _calls;
  int _listener = 0;
};

TEST_F(DesktopTest, HeadlessAnswersEveryCallAndOnlyRecordsIt) {
  install(true);
  ADManager::showBanner();
  ADManager::showAmobInterstial();
  ADManager::showAlert();
  ADManager::showRewardInterstial();
  EXPECT_EQ(desktop::DesktopPlatform::getInstance()->overlay(), nullptr) << "nothing is drawn";
  // Well past the three seconds or so after which the non-headless platform reports a filled
  // cache.
  stepSeconds(10);
  EXPECT_FALSE(ADManager::getCacheRewardState()) << "headless scripts report the cache themselves";
  EXPECT_FLOAT_EQ(GameStatics::menuOffY, 0);
  // Counted before the picture calls below, which go through the same listener and would raise the
  // number.
  ASSERT_EQ(_calls.size(), 4u);
  for (const eng::BridgeCall& c : _calls) EXPECT_TRUE(c.found) << c.method;

  const std::string first = pictures();
  const std::string second = pictures();
  EXPECT_EQ(fs::path(first).parent_path(), _folder);
  // Headless names are numbered instead of time-stamped, so the same script gives the same names
  // on each run.
  EXPECT_EQ(fs::path(first).filename(), "shot-1.png");
  EXPECT_EQ(fs::path(second).filename(), "shot-2.png");
  EXPECT_EQ(_calls.back().result, second);
}

TEST_F(DesktopTest, TheRewardCacheIsReadyAFewSecondsAfterStartUnlessTurnedOff) {
  install(false);
  // 2.9 and then 0.2 more seconds bracket the moment of filling: still empty at 2.9, ready by 3.1.
  stepSeconds(2.9);
  EXPECT_FALSE(ADManager::getCacheRewardState());
  stepSeconds(0.2);
  EXPECT_TRUE(ADManager::getCacheRewardState());

  desktop::DesktopPlatform::uninstall();
  // Uninstalling doesn't clear this flag, and the first half left it true. Without the reset the
  // last check would fail.
  ADManager::_isRewardCacheDone = false;
  install(false, true, false);
  stepSeconds(10);
  EXPECT_FALSE(ADManager::getCacheRewardState());
}

TEST_F(DesktopTest, AnInterstitialClosesItselfOrAtATapAndKeepsTheTouchFromTheGame) {
  auto& platform = install(false);
  int gameTouches = 0;
  auto* listener = eng::EventListenerTouchOneByOne::create();
  // Returning true claims the touch. The count therefore rises with each touch that gets past the
  // overlay.
  listener->onTouchBegan = [&](eng::Touch*, eng::Event*) { ++gameTouches; return true; };
  eng::Node* level = add(eng::Node::create());
  director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, level);

  // None in the first minute of a run.
  stepSeconds(desktop::AdPacing::QuietSeconds + 0.1);
  ADManager::showCBInterstial();
  EXPECT_EQ(platform.overlay()->modal(), desktop::DesktopOverlay::Modal::Interstitial);
  tap({100, 100});
  EXPECT_EQ(platform.overlay()->modal(), desktop::DesktopOverlay::Modal::None);
  // The tap that closes the panel is used up by it; the game mustn't react to the same touch.
  EXPECT_EQ(gameTouches, 0);
  tap({100, 100});
  EXPECT_EQ(gameTouches, 1) << "with the panel gone the game hears touches again";

  // The quiet time has to pass again after the first interstitial before another one is asked for.
  stepSeconds(desktop::AdPacing::QuietSeconds);
  ADManager::showAmobInterstial();
  // 3.9 and then 0.2 seconds bracket the closing time: the panel is still up at 3.9 and gone by
  // 4.1 without a tap.
  stepSeconds(3.9);
  EXPECT_EQ(platform.overlay()->modal(), desktop::DesktopOverlay::Modal::Interstitial);
  stepSeconds(0.2);
  EXPECT_EQ(platform.overlay()->modal(), desktop::DesktopOverlay::Modal::None);
}

TEST_F(DesktopTest, TheBannerIsReportedOnTheNextFrameAndNoAdsShowsNothing) {
  auto& platform = install(false);
  ADManager::showBanner();
  EXPECT_TRUE(platform.overlay()->isBannerShown());
  EXPECT_FLOAT_EQ(GameStatics::menuOffY, 0) << "not inside the game's own call";
  // The banner's height reaches the game a frame later, so code that calls showBanner never sees
  // menuOffY change in the middle of its own work.
  step();
  EXPECT_FLOAT_EQ(GameStatics::menuOffY, -120);
  ADManager::hideBanner();
  EXPECT_FALSE(platform.overlay()->isBannerShown());

  desktop::DesktopPlatform::uninstall();
  GameStatics::menuOffY = 0;
  auto& quiet = install(false, false);
  ADManager::showBanner();
  ADManager::showCBInterstial();
  step();
  // With ads off no overlay exists, even though the platform isn't headless. Code that uses
  // overlay() has to allow for null in both setups.
  EXPECT_EQ(quiet.overlay(), nullptr);
  EXPECT_FLOAT_EQ(GameStatics::menuOffY, 0);
}

TEST_F(DesktopTest, TheQuitDialogQuitsOrLetsThePlayerGoOn) {
  auto& platform = install(false);
  ADManager::showAlert();
  ASSERT_EQ(platform.overlay()->modal(), desktop::DesktopOverlay::Modal::QuitDialog);
  eng::Node* panel = nullptr;
  // Leaves the pointer on the last child, the one added most recently, which is the dialog. It
  // stays null if there are no children.
  for (eng::Node* child : platform.overlay()->root()->getChildren()) panel = child;
  ASSERT_NE(panel, nullptr);
  eng::Node* keep = panel->getChildByName("keep");
  eng::Node* quit = panel->getChildByName("quit");
  ASSERT_NE(keep, nullptr);
  ASSERT_NE(quit, nullptr);

  tap({1, 1});
  EXPECT_EQ(platform.overlay()->modal(), desktop::DesktopOverlay::Modal::QuitDialog)
      << "a tap beside the buttons changes nothing";
  // The button's own anchor point in world coordinates, so the test doesn't depend on where the
  // dialog places its buttons.
  tap(keep->convertToWorldSpaceAR({0, 0}));
  EXPECT_EQ(platform.overlay()->modal(), desktop::DesktopOverlay::Modal::None);
  EXPECT_FALSE(director()->isEndRequested());

  ADManager::showAlert();
  // The second alert builds a new panel. The pointers found earlier belong to the closed one and
  // mustn't be used again.
  for (eng::Node* child : platform.overlay()->root()->getChildren()) panel = child;
  tap(panel->getChildByName("quit")->convertToWorldSpaceAR({0, 0}));
  EXPECT_TRUE(director()->isEndRequested());
}

TEST_F(DesktopTest, EscapeOnTheQuitDialogMeansPlayOn) {
  auto& platform = install(false);
  std::vector<int> gameKeys;
  auto* keys = eng::EventListenerKeyboard::create();
  keys->onKeyPressed = [&](int key, eng::Event*) { gameKeys.push_back(key); };
  // Releases are stored as negative key codes, so one list shows both kinds of event and their
  // order.
  keys->onKeyReleased = [&](int key, eng::Event*) { gameKeys.push_back(-key); };
  director()->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);

  ADManager::showAlert();
  ASSERT_EQ(platform.overlay()->modal(), desktop::DesktopOverlay::Modal::QuitDialog);
  pressKey(eng::KeyCode::Back);
  EXPECT_EQ(platform.overlay()->modal(), desktop::DesktopOverlay::Modal::None);
  EXPECT_FALSE(director()->isEndRequested());
  // The release has to be held back as well as the press, or the game would get half a key stroke
  // from a key that was meant for the dialog.
  EXPECT_TRUE(gameKeys.empty()) << "neither the press nor its release reaches the game";

  // With no dialog up the back key is the game's again.
  pressKey(eng::KeyCode::Back);
  EXPECT_EQ(gameKeys, (std::vector<int>{eng::KeyCode::Back, -eng::KeyCode::Back}));
  // The lambdas refer to the local vector, and a listener with fixed priority isn't tied to any
  // node that would take it along, so it is removed by hand.
  director()->getEventDispatcher()->removeEventListener(keys);
}

// A photo the player took shows: a white flash that fades within a moment, and a small picture
// of the saved file in a corner for a couple of seconds.
TEST_F(DesktopTest, ASavedPhotoFlashesAndShowsASmallPictureOfItself) {
  auto& platform = install(false);
  // The order matters: ask for the path, write the file there, then announce it. savePrintScreen
  // carries no path and refers to the one handed out last.
  const std::string path = pictures();
  eng::Image saved(768, 1024, {200, 40, 40, 255});
  ASSERT_TRUE(saved.save(path));
  registry().callStaticVoidMethod(platform::UtilityClass, "savePrintScreen", platform::VoidSignature);
  eng::Node* root = platform.overlay()->root();
  eng::Node* flash = root->getChildByName("photoFlash");
  eng::Node* thumbnail = root->getChildByName("photoThumbnail");
  ASSERT_NE(flash, nullptr);
  ASSERT_NE(thumbnail, nullptr);
  const eng::Size win = director()->getWinSize();
  // Content size times scale gives the size on screen; one unit of slack allows for rounding.
  EXPECT_GT(flash->getContentSize().width * flash->getScaleX(), win.width - 1) << "the whole window";
  const float shownWidth = thumbnail->getContentSize().width * thumbnail->getScaleX();
  EXPECT_GT(shownWidth, win.width * 0.1f);
  EXPECT_LT(shownWidth, win.width * 0.5f) << "small: the game stays in view";
  // The node's lower left corner in world coordinates, whatever its anchor point. Together with
  // the width it shows that the picture doesn't stick out to the left, below or to the right.
  const eng::Vec2 corner = thumbnail->convertToWorldSpace({0, 0});
  EXPECT_GE(corner.x, 0);
  EXPECT_GE(corner.y, 0);
  EXPECT_LE(corner.x + shownWidth, win.width);

  stepSeconds(0.5);
  EXPECT_EQ(root->getChildByName("photoFlash"), nullptr) << "the flash is short";
  EXPECT_NE(root->getChildByName("photoThumbnail"), nullptr);
  // Three seconds in total since the photo: the thumbnail outlasts the flash but has gone by now.
  stepSeconds(2.5);
  EXPECT_EQ(root->getChildByName("photoThumbnail"), nullptr) << "and so is the picture";
}

TEST_F(DesktopTest, APhotoThatDoesNotLoadStillFlashesWithOneLine) {
  auto& platform = install(false);
  const std::string path = pictures();
  // The file exists but can't be decoded, so the flash must not depend on loading the picture.
  std::ofstream(path) << "not a picture";
  std::vector<std::string> lines;
  const int listener = eng::addLogListener([&](const std::string& line) { lines.push_back(line); });
  registry().callStaticVoidMethod(platform::UtilityClass, "savePrintScreen", platform::VoidSignature);
  eng::removeLogListener(listener);
  EXPECT_NE(platform.overlay()->root()->getChildByName("photoFlash"), nullptr);
  EXPECT_EQ(platform.overlay()->root()->getChildByName("photoThumbnail"), nullptr);
  int thumbnailLines = 0;
  // The comparison adds 0 or 1 per line. Other log lines are allowed; just the thumbnail message
  // has to appear exactly once.
  for (const std::string& line : lines) thumbnailLines += line.find("no thumbnail") != std::string::npos;
  EXPECT_EQ(thumbnailLines, 1);
}

TEST_F(DesktopTest, EveryPanelShowsItsPicturesAtFullStrengthOverTheDim) {
  // Each row gives the call that opens a panel and the number of sprites expected as its direct
  // children. The lambdas capture nothing, which lets them convert to plain function pointers.
  const struct {
    const char* what;
    void (*open)();
    size_t pictures;
  } panels[] = {
      {"interstitial", [] { ADManager::showCBInterstial(); }, 3},
      {"reward video", [] { ADManager::showRewardInterstial(); }, 2},
      {"quit dialog", [] { ADManager::showAlert(); }, 3},
  };
  auto& platform = install(false);
  // One wait before the loop takes the run past its quiet opening, during which the interstitial
  // wouldn't be shown.
  stepSeconds(desktop::AdPacing::QuietSeconds + 0.1);
  for (const auto& p : panels) {
    SCOPED_TRACE(p.what);
    p.open();
    eng::Node* panel = nullptr;
    // The last child is the panel opened just now, even if an earlier one should still be
    // attached.
    for (eng::Node* child : platform.overlay()->root()->getChildren()) panel = child;
    ASSERT_NE(panel, nullptr);
    std::vector<eng::Sprite*> sprites;
    int dims = 0;
    for (eng::Node* child : panel->getChildren()) {
      if (auto* sprite = dynamic_cast<eng::Sprite*>(child)) sprites.push_back(sprite);
      if (dynamic_cast<eng::LayerColor*>(child)) ++dims;
    }
    EXPECT_EQ(dims, 1) << "the game behind is dimmed";
    ASSERT_EQ(sprites.size(), p.pictures);
    for (eng::Sprite* sprite : sprites) {
      // Displayed values include what a node inherits from its parents. A dim layer that passed
      // its colour or opacity on would show up here, while the sprite's own colour would still
      // read white.
      const eng::Color3B shown = sprite->getDisplayedColor();
      // No channel can exceed 255, so the sum reaches 765 only when all three are full.
      EXPECT_EQ(shown.r + shown.g + shown.b, 3 * 255) << sprite->getName() << " is tinted";
      EXPECT_EQ(sprite->getDisplayedOpacity(), 255) << sprite->getName() << " is faded";
    }
  }
}

TEST_F(DesktopTest, ARewardVideoEmptiesTheCacheAndRefillsItAfterClosing) {
  auto& platform = install(false);
  stepSeconds(3.1);
  ASSERT_TRUE(ADManager::getCacheRewardState());
  ADManager::showRewardInterstial();
  EXPECT_FALSE(ADManager::getCacheRewardState());
  EXPECT_EQ(platform.overlay()->modal(), desktop::DesktopOverlay::Modal::RewardVideo);
  stepSeconds(6.1);
  EXPECT_EQ(platform.overlay()->modal(), desktop::DesktopOverlay::Modal::None);
  // The refill is timed from the closing of the video, not from its start: 6.1 seconds after
  // showing, the cache is still empty, and a further 3.1 seconds fill it.
  EXPECT_FALSE(ADManager::getCacheRewardState());
  stepSeconds(3.1);
  EXPECT_TRUE(ADManager::getCacheRewardState());
}

TEST_F(DesktopTest, TheOverlayTravelsWithEverySceneSwitch) {
  auto& platform = install(false);
  EXPECT_EQ(platform.overlay()->root()->getParent(), scene());
  eng::Scene* next = eng::Scene::create();
  director()->replaceScene(next);
  // The scene switch is carried out when the director steps, so the overlay's new parent can be
  // checked only after a frame.
  step();
  EXPECT_EQ(platform.overlay()->root()->getParent(), next);
}

TEST_F(DesktopTest, ScreenshotsGoToTheFolderAndTheMailGetsTheLastOne) {
  install(false);
  const std::string path = pictures();
  EXPECT_EQ(fs::path(path).parent_path(), _folder);
  EXPECT_EQ(fs::path(path).extension(), ".png");
  // The platform remembers the path it handed out last, whether or not a file has been written
  // there yet.
  EXPECT_EQ(desktop::DesktopPlatform::getInstance()->lastPicture(), path);
}

// "Saved" used to be logged after the write had failed (a folder without write permission).
TEST_F(DesktopTest, SavedIsSaidOnlyWhenThePictureIsThere) {
  install(false);
  std::vector<std::string> lines;
  const int listener = eng::addLogListener([&](const std::string& line) { lines.push_back(line); });
  const std::string unwritten = pictures();
  // Nothing was written at the path just handed out, so this announcement has to be answered with
  // "not saved".
  registry().callStaticVoidMethod(platform::UtilityClass, "savePrintScreen", platform::VoidSignature);
  // A new request moves the remembered path on, so the second announcement is about this file and
  // not the one that is missing.
  const std::string written = pictures();
  ASSERT_TRUE(eng::Image(4, 4).save(written));
  registry().callStaticVoidMethod(platform::UtilityClass, "savePrintScreen", platform::VoidSignature);
  eng::removeLogListener(listener);
  // The whole list is compared, so an extra line, or a "saved" for the missing picture, fails the
  // test too.
  EXPECT_EQ(lines, (std::vector<std::string>{"screenshots: not saved: " + unwritten + " was not written",
                                             "screenshots: saved " + written}));
}

}  // namespace
