// The SDL host end to end on SDL's offscreen video driver: no display needed, real events.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/Application.h"
#include "engine/platform/GLView.h"
#include "engine/platform/SdlHost.h"
#include "engine/render/OffscreenContext.h"
#include "engine/scene/Scene.h"

namespace {

// SDL keeps motion and button coordinates in different members of the event union, so the type
// decides which one is filled in. The queue takes a copy, so a local event is enough.
void pushMouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  SDL_PushEvent(&e);
}

void pushWindow(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  SDL_PushEvent(&e);
}

void pushKey(Uint32 type, SDL_Keycode key) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

// Plays a short fixed list of platform events, one per frame, and writes down what the game
// heard; it goes to the background once and comes back by itself.
class ScriptedApp final : public eng::Application {
 public:
  // Touches, keys and life cycle calls share this one list, so their order relative to each other
  // is checked too.
  std::vector<std::string> heard;
  int framesInBackground = 0;
  // Starts as true so that the test passes only if the return to the foreground really took place
  // and found the music silent.
  bool musicWhileAway = true;
  eng::Size viewSize;
  std::string viewTitle;

  // Everything is in place before the scene runs: the view is installed, the listeners are bound
  // to the scene and the script is scheduled on it. From then on the scene's own frames drive the
  // script.
  bool applicationDidFinishLaunching() override {
    eng::GLView* view = eng::GLView::create("My Game");
    eng::GLView::install(view);
    viewTitle = view->getTitle();
    viewSize = view->getFrameSize();
    auto* scene = eng::Scene::create();
    auto* touches = eng::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](eng::Touch* t, eng::Event*) {
      note("began", t);
      return true;
    };
    touches->onTouchMoved = [this](eng::Touch* t, eng::Event*) { note("moved", t); };
    touches->onTouchEnded = [this](eng::Touch* t, eng::Event*) { note("ended", t); };
    touches->onTouchCancelled = [this](eng::Touch* t, eng::Event*) { note("cancelled", t); };
    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int code, eng::Event*) {
      heard.push_back("key " + std::to_string(code));
    };
    auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(touches, scene);
    dispatcher->addEventListenerWithSceneGraphPriority(keys, scene);
    scene->schedule([this](float) { step(); }, "script");
    eng::AudioEngine::getInstance()->playBackgroundMusic("music.mp3", true);
    eng::Director::getInstance()->runWithScene(scene);
    return true;
  }
  void applicationDidEnterBackground() override {
    heard.push_back("background");
    eng::Director::getInstance()->stopAnimation();
    // The script moves only with the director's frames, which have just been stopped, so the event
    // that brings the app back has to be queued here.
    pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
  }
  void applicationWillEnterForeground() override {
    heard.push_back("foreground");
    // Read before the animation starts again, while the music is still expected to be paused.
    musicWhileAway = eng::AudioEngine::getInstance()->isBackgroundMusicPlaying();
    eng::Director::getInstance()->startAnimation();
  }

 private:
  void note(const char* what, eng::Touch* t) {
    // Coordinates are cut to whole numbers, which gives entries such as "began 0 10,380".
    eng::Vec2 p = t->getLocation();
    heard.push_back(std::string(what) + " " + std::to_string(t->getId()) + " " +
                    std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
  }
  void step() {
    // The counter is read before it is raised, so the first call sees 0 and does nothing. Steps 7
    // and 8 are idle as well.
    switch (_frame++) {
      case 1:
        pushMouse(SDL_MOUSEBUTTONDOWN, 10, 20);
        break;
      case 2:
        pushMouse(SDL_MOUSEMOTION, 30, 40);
        break;
      case 3:
        pushMouse(SDL_MOUSEBUTTONUP, 50, 60);
        break;
      case 4:
        pushMouse(SDL_MOUSEMOTION, 70, 80);
        break;  // no button down: not a touch
      case 5:
        // Only releases are listened for, so the pair gives a single "key 6".
        pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
        pushKey(SDL_KEYUP, SDLK_ESCAPE);
        break;
      case 6:
        // The press and the loss of focus are queued in the same step. The expected log has the
        // press only after "foreground", followed directly by its cancel, so no touch stays open
        // across the pause.
        pushMouse(SDL_MOUSEBUTTONDOWN, 5, 5);
        pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
        break;
      case 9:
        // Shows that frames go on after the app has come back.
        heard.push_back("frame 9");
        break;
      case 10:
        // Ending the director is what makes run() return, with Closed as its result.
        eng::Director::getInstance()->end();
        break;
      default:
        break;
    }
  }
  int _frame = 0;
};

TEST(SdlHost, EventsBecomeTouchesKeysAndLifeCycleCalls) {
  // Closing the window unloads Mesa's driver, and with it the driver's pointers to its own
  // one-time state, which the leak checker then blames on us. A context of our own keeps the
  // driver loaded, as it is in the game, where the window lives until the process ends.
  std::string noContext;
  static auto keepDriver = eng::OffscreenContext::create(8, 8, noContext);
  // The host gets its driver from the environment, so this has to be set before the host is built.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  eng::Director::getInstance()->reset();
  ScriptedApp app;
  eng::HostResult result;
  {
    eng::SdlHost host(eng::HostOptions{{300, 400}, false, false, "", {}});
    EXPECT_TRUE(host.canShowWindow()) << host.error();
    result = host.run(app);
    if (result == eng::HostResult::NoGLContext) GTEST_SKIP() << "no GLES2 here: " << host.error();
  }
  eng::GLView::install(nullptr);
  eng::Director::getInstance()->reset();
  ASSERT_EQ(result, eng::HostResult::Closed);

  EXPECT_EQ(app.viewTitle, "My Game");
  EXPECT_EQ(app.viewSize, eng::Size(300, 400));
  // Mouse rows count from the top and touches from the bottom of the 400 high view: 20 becomes 380
  // and 60 becomes 340. The mouse is finger 0. The motion to (70, 80) is missing because no button
  // was down.
  const std::vector<std::string> expected = {
      "began 0 10,380", "moved 0 30,360", "ended 0 50,340",    "key 6",   "background",
      "foreground",     "began 0 5,395",  "cancelled 0 5,395", "frame 9",
  };
  EXPECT_EQ(app.heard, expected);
  EXPECT_FALSE(app.musicWhileAway) << "the music pauses with the frames";
  EXPECT_TRUE(eng::AudioEngine::getInstance()->isBackgroundMusicPlaying()) << "and comes back with them";
  eng::AudioEngine::getInstance()->stopBackgroundMusic();
}

// A null value removes the variable altogether, which is not the same as setting it to an empty
// text.
void setOrUnset(const char* name, const char* value) {
  if (value) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
}

TEST(SdlHost, NoDisplayIsReportedAndTheGameNeverLaunches) {
  struct Case {
    const char* driver;
    const char* x11Display;
    const char* why;
  };
  const Case cases[] = {
      {"no-such-driver", nullptr, "no-such-driver"},
      // No X server there: SDL would fall back on its invisible offscreen driver.
      {nullptr, ":12345", "invisible"},
  };
  struct NeverLaunched final : eng::Application {
    bool launched = false;
    // The assignment also yields true, so a launch would be recorded and would succeed.
    bool applicationDidFinishLaunching() override { return launched = true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
  };
  // Without these two a Wayland session on the machine that runs the tests can't offer a display
  // and spoil the second case.
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("XDG_RUNTIME_DIR");
  for (const Case& c : cases) {
    setOrUnset("SDL_VIDEODRIVER", c.driver);
    setOrUnset("DISPLAY", c.x11Display);
    NeverLaunched app;
    // Built anew for each case, after the variables are set. Even though canShowWindow() has
    // already said no, run() must refuse by itself and leave the application unlaunched.
    eng::SdlHost host;
    EXPECT_FALSE(host.canShowWindow()) << c.why;
    EXPECT_EQ(host.run(app), eng::HostResult::NoDisplay) << c.why;
    EXPECT_FALSE(app.launched) << c.why;
    // The message has to name the cause: the driver asked for in the first case, the invisible
    // fallback in the second.
    EXPECT_NE(host.error().find(c.why), std::string::npos) << host.error();
  }
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("DISPLAY");
}

}  // namespace
