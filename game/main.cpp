// For now the program opens the window on a test card that exercises the engine: pictures by
// name from the asset pack, colour layers, a spinning and a breathing sprite, music and a click.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>

#include "engine/actions/ColorActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/RepeatActions.h"
#include "engine/actions/RotateActions.h"
#include "engine/assets/AssetIndex.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/platform/Application.h"
#include "engine/platform/GLView.h"
#include "engine/platform/SdlHost.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

// Turns the command line into host options, runs one application object under the SDL host and
// converts the host's result into the exit code. Arguments are settled first, so a bad one or a
// help request ends the program before a host is built. The application's launch step then scans
// the assets, makes sure a view is installed, starts the music and hands the director a scene
// built in one go.
constexpr const char* Usage = "usage: schooltrip [--size WxH] [--fullscreen] [--help]";

struct CommandLine {
  eng::HostOptions host;
  bool help = false;
};

// Accepts exactly two numbers from 1 to 16384 joined by a lowercase x; everything else gives
// nullopt.
std::optional<eng::PixelSize> parseSize(const std::string& text) {
  int width = 0, height = 0;
  char tail = 0;
  // The extra %c catches trailing text: "768x1024" fills two fields and passes, "768x1024px" fills
  // three and "768" only one, so both of those are refused.
  if (std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &tail) != 2) return std::nullopt;
  if (width < 1 || height < 1 || width > 16384 || height > 16384) return std::nullopt;
  return eng::PixelSize{width, height};
}

// nullopt after printing the one-line reason.
std::optional<CommandLine> parseCommandLine(int argc, char** argv) {
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help") {
      line.help = true;
    } else if (arg == "--fullscreen") {
      line.host.fullscreen = true;
    } else if (arg == "--size") {
      // The bound check comes first, so --size as the last argument takes the same error path as a
      // malformed value.
      auto size = i + 1 < argc ? parseSize(argv[i + 1]) : std::nullopt;
      if (!size) {
        std::fprintf(stderr, "schooltrip: --size needs WxH, e.g. --size 768x1024\n");
        return std::nullopt;
      }
      line.host.windowSize = *size;
      // Steps over the value just used, which would otherwise be read as an unknown argument.
      ++i;
    } else {
      std::fprintf(stderr, "schooltrip: unknown argument %s (%s)\n", arg.c_str(), Usage);
      return std::nullopt;
    }
  }
  return line;
}

// Pictures the card lays out in a row; any the pack lacks shows the magenta placeholder, which
// is worth seeing too.
constexpr const char* CardPictures[] = {"loading.png", "getfree.png", "Default.png"};
// A picture with writing on it, so that its turning shows.
constexpr const char* SpinnerPicture = "getfree.png";

eng::Scene* makeTestCard() {
  eng::Size win = eng::Director::getInstance()->getWinSize();
  auto* scene = eng::Scene::create();
  scene->addChild(eng::LayerColor::create({40, 70, 120, 255}));
  scene->addChild(eng::LayerColor::create({230, 190, 60, 255}, win.width, win.height * 0.1f));

  // With three pictures and a window 768 wide, a cell is 256, so the centres fall at x 128, 384
  // and 640.
  float cell = win.width / float(std::size(CardPictures));
  for (std::size_t i = 0; i < std::size(CardPictures); ++i) {
    auto* picture = eng::Sprite::create(CardPictures[i]);
    eng::Size size = picture->getContentSize();
    float longest = std::max(size.width, size.height);
    // Scales by the longer side to keep the proportions: in a 256 cell that side becomes 204.8. A
    // picture of zero size keeps its scale, since dividing by zero would spoil it.
    if (longest > 0) picture->setScale(cell * 0.8f / longest);
    picture->setPosition(cell * (float(i) + 0.5f), win.height * 0.78f);
    scene->addChild(picture);
  }

  auto* spinner = eng::Sprite::create(SpinnerPicture);
  spinner->setPosition(win.width * 0.5f, win.height * 0.45f);
  spinner->runAction(eng::RepeatForever::create(eng::RotateBy::create(2.0f, 360.0f)));
  scene->addChild(spinner);

  // Both sides come from the window's width, so the patch is square whatever the window's shape.
  auto* breather = eng::LayerColor::create({220, 60, 90, 255}, win.width * 0.2f, win.width * 0.2f);
  breather->setPosition(win.width * 0.1f, win.height * 0.15f);
  // One breath takes 1.6 seconds, from opacity 255 down to 60 and back. It ends at the value it
  // started from, so the repeat shows no jump.
  breather->runAction(eng::RepeatForever::create(
      eng::Sequence::create(eng::FadeTo::create(0.8f, 60), eng::FadeTo::create(0.8f, 255))));
  scene->addChild(breather);

  auto* clicks = eng::EventListenerTouchOneByOne::create();
  // No position is tested, so a touch anywhere plays the click.
  clicks->onTouchBegan = [](eng::Touch*, eng::Event*) {
    eng::AudioEngine::getInstance()->playEffect("buttonup.mp3");
    return true;
  };
  eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(clicks,
                                                                                             scene);
  return scene;
}

class TestCardApp final : public eng::Application {
 public:
  // A failed scan is only logged and the launch still succeeds. The scan precedes the music and
  // the scene because both name their files, and the view is in place before makeTestCard asks for
  // the window size.
  bool applicationDidFinishLaunching() override {
    auto& assets = eng::AssetIndex::getInstance();
    if (!assets.scan(eng::defaultAssetFolders())) eng::log("%s", assets.error().c_str());
    // A view installed earlier is kept; a second one is not created over it.
    if (!eng::GLView::getInstalled()) eng::GLView::install(eng::GLView::create("My Game"));
    setAnimationInterval(1.0 / 60.0);
    eng::AudioEngine::getInstance()->playBackgroundMusic("bg_start.mp3", true);
    eng::Director::getInstance()->runWithScene(makeTestCard());
    return true;
  }
  void applicationDidEnterBackground() override { eng::Director::getInstance()->stopAnimation(); }
  void applicationWillEnterForeground() override { eng::Director::getInstance()->startAnimation(); }
};

}  // namespace

// Exit codes: 0 for help or a closed window, 1 for a failed launch, 2 for a bad command line, 3
// when there is no display or no GL context.
int main(int argc, char** argv) {
  auto line = parseCommandLine(argc, argv);
  if (!line) return 2;
  if (line->help) {
    std::printf("%s\n", Usage);
    return 0;
  }
  eng::SdlHost host(line->host);
  TestCardApp app;
  eng::HostResult result = host.run(app);
  switch (result) {
    case eng::HostResult::Closed:
      return 0;
    case eng::HostResult::NoDisplay:
      std::fprintf(stderr,
                   "schooltrip: no display available; use --headless to run without a window\n");
      return 3;
    case eng::HostResult::NoGLContext:
      std::fprintf(stderr, "schooltrip: no OpenGL ES 2 context (%s)\n", host.error().c_str());
      return 3;
    case eng::HostResult::LaunchFailed:
      std::fprintf(stderr, "schooltrip: the game could not start\n");
      return 1;
  }
  return 1;
}
