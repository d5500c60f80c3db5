// The photo panel and the photo: taken without the menu, written once to the phone's path,
// then the save and e-mail requests 0.2 s later each, in the order they were asked for.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/assets/Image.h"
#include "game/app/PrintScreen.h"
#include "tests/game/gate_answer.h"
#include "tests/game/menu_fixture.h"
#include "tests/support/TempFolder.h"

namespace {

using menutest::MenuFixture;
namespace fs = std::filesystem;

// The helpers look the panel and its parts up in the running scene on every call and keep no
// pointers, since tests close the panel and open another one within the same run.
class MenuPhotoTest : public MenuFixture {
 protected:
  // The photo button belongs to the folded-out column, so the menu is unfolded first. A missed
  // touch is only an EXPECT because gtest's ASSERT cannot be used in a function that returns a
  // value; callers check the result for null instead.
  PrintScreen* openPanel() {
    unfold();
    EXPECT_TRUE(touchButton(MenuLayer::photoMenuSprite));
    step();
    return panel();
  }
  // Null means that no panel is open, which is how tests confirm that closing worked.
  PrintScreen* panel() const {
    for (eng::Node* child : scene()->getChildren()) {
      if (auto* found = dynamic_cast<PrintScreen*>(child)) return found;
    }
    return nullptr;
  }
  // Null when no panel is open, when the name is unknown, or when the named child is not a sprite.
  eng::Sprite* panelPart(const char* name) const {
    return panel() ? dynamic_cast<eng::Sprite*>(panel()->getChildByName(name)) : nullptr;
  }
  // Whether this machine could draw the photo at all.
  bool photoTaken() const {
    // Each link is tested before the next is followed, so a missing photo gives false and lets the
    // caller skip its pixel or file checks.
    eng::Sprite* photo = panelPart("printscreen");
    return photo && photo->getTexture() && photo->getTexture()->getImage();
  }
  // Nothing is created here: within one test each call names the same folder, that of _temp. gtest
  // builds a new fixture object for each test, so tests do not share it.
  std::string freshFolder() { return _temp.str(); }
  // A failed ASSERT leaves only this helper, not the test that called it.
  void answerGate() {
    ASSERT_NE(ParentalGate::current(), nullptr) << "the e-mail waits behind the gate";
    // The gate is answered through the fixture's own tap, handed over as a callback.
    gatetest::answer([this](eng::Vec2 p) { tap(p); });
    EXPECT_EQ(ParentalGate::current(), nullptr);
  }
  testsupport::TempFolder _temp{"menu_photo"};
};

TEST_F(MenuPhotoTest, PhotoButtonOpensThePanelAboveTheHostAndItKeepsEveryTouch) {
  GameScene* host = openHost(0);
  // Calls made while the host opened are dropped, so the hideAdmobJNI count below belongs to the
  // panel alone.
  _platformCalls.clear();
  PrintScreen* shown = openPanel();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->getParent(), host->getParent());
  const auto& siblings = scene()->getChildren();
  // A later place in the child list means above the host. The parent check before it matters: for
  // a panel missing from this list, find would return end(), which also compares greater.
  EXPECT_GT(std::find(siblings.begin(), siblings.end(), shown),
            std::find(siblings.begin(), siblings.end(), host));
  EXPECT_EQ(countAudio("effect", "play takephotos.mp3"), 1);
  EXPECT_EQ(countCalls("hideAdmobJNI"), 1);
  EXPECT_TRUE(MenuLayer::XMenuSprite->isVisible());

  eng::Node* shade = shown->getChildByName("noclick");
  ASSERT_NE(shade, nullptr);
  stepSeconds(PrintScreen::ShadeSeconds);
  EXPECT_EQ(shade->getOpacity(), PrintScreen::ShadeOpacity);

  // The map under the panel hears nothing: the menu button does not fold out.
  tap(centreOf(MenuLayer::XMenuSprite.get()));
  EXPECT_FALSE(MenuLayer::isUnfolded());

  // The banner is counted relative to this moment, so closing must add exactly one call whatever
  // was shown earlier.
  const int bannersBefore = countCalls("showAdmobJNI");
  tap(centreOf(panelPart("print_close")));
  EXPECT_EQ(panel(), nullptr);
  EXPECT_EQ(countCalls("showAdmobJNI"), bannersBefore + 1);
  // The same tap that did nothing under the panel now unfolds the menu, which shows that the panel
  // held it back and that the tap did not simply miss.
  tap(centreOf(MenuLayer::XMenuSprite.get()));
  EXPECT_TRUE(MenuLayer::isUnfolded());
}

TEST_F(MenuPhotoTest, PanelPiecesStandWhereTheFrameScaledToTheWindowPutsThem) {
  // The two windows differ in shape, 3:4 against 9:16, so a piece placed with the horizontal
  // factor where the vertical one belongs cannot fit both.
  const eng::Size sizes[] = {{768, 1024}, {1080, 1920}};
  for (eng::Size size : sizes) {
    SCOPED_TRACE(size.width);
    _winSize = size;
    startEngine(size);
    openHost(5);
    ASSERT_NE(openPanel(), nullptr);
    // The frame is recognised by its picture; the other pieces are found by name.
    eng::Sprite* frame = nullptr;
    for (eng::Node* child : panel()->getChildren()) {
      if (pictureOf(child) == "print_bg.png") frame = dynamic_cast<eng::Sprite*>(child);
    }
    ASSERT_NE(frame, nullptr);
    // The frame is stretched separately on each axis. Insets are given in frame points and
    // multiplied by bx or by, so the close button stands 30 * bx from the right edge and 30 * by
    // from the top.
    const float bx = size.width / frame->getContentSize().width;
    const float by = size.height / frame->getContentSize().height;
    EXPECT_FLOAT_EQ(frame->getScaleX(), bx);
    EXPECT_FLOAT_EQ(frame->getScaleY(), by);
    const struct {
      const char* name;
      eng::Vec2 anchorAt;
    } parts[] = {{"print_close", {size.width - 30 * bx, size.height - 30 * by}},
                 {"print_email", {60 * bx, 45 * by}},
                 {"print_photos", {size.width - 60 * bx, 45 * by}},
                 {"printscreen", {size.width / 2, size.height / 2 + 25 * by}}};
    for (const auto& part : parts) {
      SCOPED_TRACE(part.name);
      eng::Sprite* sprite = panelPart(part.name);
      ASSERT_NE(sprite, nullptr);
      EXPECT_NEAR(sprite->getPositionX(), part.anchorAt.x, 0.01);
      EXPECT_NEAR(sprite->getPositionY(), part.anchorAt.y, 0.01);
    }
    // Unlike the insets, the photo's scale is the same on both windows.
    EXPECT_FLOAT_EQ(panelPart("printscreen")->getScale(), 0.85f);
    // The card is the white point stretched to 30 frame points inside each edge.
    eng::Node* card = childWithPicture("print_white.png", panel());
    ASSERT_NE(card, nullptr);
    // The white picture is taken as one point wide and high, so its scale is also its size in
    // window points. The 60 is 30 frame points for each of two opposite edges.
    EXPECT_FLOAT_EQ(card->getScaleX() * 1, size.width - 60 * bx);
    EXPECT_FLOAT_EQ(card->getScaleY() * 1, size.height - 60 * by);
  }
}

TEST_F(MenuPhotoTest, PhotoLeavesTheMenuOutAndShowsItAgainAfterwards) {
  openHost(5);
  ASSERT_NE(openPanel(), nullptr);
  if (!photoTaken()) GTEST_SKIP() << "no GL context to draw the photo";
  const eng::Image* photo = panelPart("printscreen")->getTexture()->getImage();
  // At this size one photo pixel stands for one window point, which lets the button positions
  // below serve directly as pixel coordinates.
  ASSERT_EQ(photo->width, 768);
  ASSERT_EQ(photo->height, 1024);
  // The menu may be hidden only while the photo is drawn; by now it must be back.
  EXPECT_TRUE(menu()->isVisible());
  // The menu button's orange would be at its centre, and the back button's red at its own
  // (the photo's rows run top to bottom).
  for (const eng::WeakRef<eng::Sprite>* button :
       {&MenuLayer::XMenuSprite, &MenuLayer::backMenuSprite}) {
    const eng::Vec2 at = (*button)->getPosition();
    // Window y counts up from the bottom and photo rows count down from the top: y = 964 is read
    // from row 1024 - 1 - 964 = 59.
    const eng::Color4B seen = photo->pixel(int(at.x), 1024 - 1 - int(at.y));
    // The middle of the same row stands in for the background, so this relies on the scene having
    // one colour at both places.
    const eng::Color4B behind = photo->pixel(384, 1024 - 1 - int(at.y));
    EXPECT_EQ(seen.r, behind.r);
    EXPECT_EQ(seen.g, behind.g);
    EXPECT_EQ(seen.b, behind.b);
  }
}

TEST_F(MenuPhotoTest, SaveThenEmailWritesTheFileOnceAndAsksTwiceInOrder) {
  const std::string file = freshFolder() + "/photo.png";
  answerScreenshots(file);
  openHost(1);
  ASSERT_NE(openPanel(), nullptr);
  if (!photoTaken()) GTEST_SKIP() << "no GL context to draw the photo";

  tap(centreOf(panelPart("print_photos")));
  // The path is asked for and the file written during the tap itself; only the request to the
  // phone waits.
  EXPECT_EQ(_pathsHandedOut, 1);
  ASSERT_TRUE(fs::exists(file));
  // Kept to prove that the e-mail reuses this file: a second write would change the time or ask
  // for another path.
  const auto written = fs::last_write_time(file);
  std::optional<eng::Image> image = eng::Image::load(file);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 768);
  EXPECT_EQ(image->height, 1024);
  // E-mail asked for within the save's wait, past the gate: each request keeps its own kind.
  tap(centreOf(panelPart("print_email")));
  answerGate();
  EXPECT_EQ(_pathsHandedOut, 1);
  EXPECT_EQ(fs::last_write_time(file), written);
  // The frames are counted from after the later request, so both waits are over when the list is
  // compared.
  step(framesIn(PrintScreenManager::RequestDelaySeconds));
  EXPECT_EQ(_requests, (std::vector<std::string>{"savePrintScreen", "sendEmailPrintScreen"}));
  EXPECT_TRUE(PrintScreenManager::getInstance()->isSaved());

  // A new photo is written anew.
  tap(centreOf(panelPart("print_close")));
  ASSERT_NE(openPanel(), nullptr);
  // Opening the panel again clears the saved mark, which is why the same e-mail button now leads
  // to a second path.
  EXPECT_FALSE(PrintScreenManager::getInstance()->isSaved());
  tap(centreOf(panelPart("print_email")));
  EXPECT_EQ(_pathsHandedOut, 1) << "nothing is written before the gate is answered";
  answerGate();
  EXPECT_EQ(_pathsHandedOut, 2);
}

TEST_F(MenuPhotoTest, PhotoThatCannotBeWrittenIsLoggedAndTheRequestStillGoesOut) {
  struct Case {
    const char* what;
    bool pathGiven;
    const char* path;
  };
  const Case cases[] = {{"no such folder", true, "/nonexistent-menu-test/x/photo.png"},
                        {"empty path", true, ""},
                        {"no path service", false, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous round's answer is taken away first, so the round without a path service really
    // has none.
    eng::BridgeRegistry::getInstance().unregisterMethod(platform::UtilityClass, "getSDPictures",
                                                        platform::StringSignature);
    answerScreenshots(c.pathGiven ? std::optional<std::string>(c.path) : std::nullopt);
    // SetUp runs once for the whole test, not for each round, so the records are emptied by hand.
    _requests.clear();
    _logs.clear();
    _pathsHandedOut = 0;
    openHost(5);
    ASSERT_NE(openPanel(), nullptr);
    tap(centreOf(panelPart("print_photos")));
    EXPECT_TRUE(loggedStartingWith("printScreen: no file written"));
    EXPECT_FALSE(PrintScreenManager::getInstance()->isSaved());
    // The case without a service has a null path, from which no filesystem path may be built.
    if (c.path) {
      EXPECT_FALSE(fs::exists(c.path));
    }
    // Pins the request to a single frame: still silent here, sent on the very next step.
    step(framesIn(PrintScreenManager::RequestDelaySeconds) - 2);
    EXPECT_TRUE(_requests.empty());
    step();
    EXPECT_EQ(_requests, std::vector<std::string>{"savePrintScreen"});
    // Nothing was written, so the next request tries the path again.
    tap(centreOf(panelPart("print_email")));
    answerGate();
    // Two paths are handed out here, where a successful save followed by an e-mail needs one.
    EXPECT_EQ(_pathsHandedOut, c.pathGiven ? 2 : 0);
    stepSeconds(PrintScreenManager::RequestDelaySeconds);
    EXPECT_EQ(_requests, (std::vector<std::string>{"savePrintScreen", "sendEmailPrintScreen"}));
    tap(centreOf(panelPart("print_close")));
  }
}

}  // namespace
