#include "engine/platform/SdlHost.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/assets/Image.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/DeferredAudio.h"
#include "engine/audio/SdlMixerAudio.h"
#include "engine/core/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/GLView.h"
#include "engine/render/GLES2Renderer.h"

namespace eng {

namespace {
// How long the first frames go on before the window is fitted without knowing its borders.
constexpr Uint64 BorderWaitMs = 100;

// What GLView::create gives while the window is up; making it titles and shows the window.
class WindowView final : public GLView {
 public:
  WindowView(const std::string& title, Size frameSize) : GLView(title, frameSize) {}
};

PixelSize usableDisplaySize(SDL_Window* window) {
  SDL_Rect bounds{};
  int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
  if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &bounds) != 0) return {};
  int top = 0, left = 0, bottom = 0, right = 0;
  if (window) SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right);
  return {bounds.w - left - right, bounds.h - top - bottom};
}

void setContextAttributes(const GLContextAttrs& attrs) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}
}  // namespace

struct SdlHost::Window {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<GLES2Renderer> renderer;
  bool videoStarted = false;

  ~Window() {
    if (renderer) {
      Director::getInstance()->setRenderer(nullptr);
      renderer.reset();
    }
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

SdlHost::SdlHost(HostOptions options) : _options(options) {}

SdlHost::~SdlHost() {
  GLView::setMaker({});
  _window.reset();
  if (_videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

HostResult SdlHost::run(Application& app) {
  if (auto failure = open(app)) {
    _window.reset();
    return *failure;
  }
  GLView::setMaker([this](const std::string& title) -> GLView* {
    SDL_SetWindowTitle(_window->window, title.c_str());
    fitShownWindow();
    auto* view = new WindowView(title, Size(float(_view.width), float(_view.height)));
    view->autorelease();
    return view;
  });
  // Only now, so that a machine without a display hears nothing about sound devices; the
  // device itself opens once the first frame is on screen.
  if (_options.sound) {
    auto audio = std::make_unique<DeferredAudio>([] { return std::make_unique<SdlMixerAudio>(); });
    _audio = audio.get();
    AudioEngine::setInstance(std::move(audio));
  }
  bool launched = app.applicationDidFinishLaunching();
  if (launched) {
    // A delegate that never asked for its view still gets to be seen.
    fitShownWindow();
    _running = true;
    loop(app);
  }
  GLView::setMaker({});
  _window.reset();
  _audio = nullptr;
  if (_options.sound) AudioEngine::setInstance(nullptr);
  return launched ? HostResult::Closed : HostResult::LaunchFailed;
}

bool SdlHost::startVideo() {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  std::string driver =
      chooseVideoDriver(asked, std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
  if (driver.empty()) {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  } else {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
  }
  // EGL from the start on X11, decided when video starts: otherwise SDL first makes a
  // throw-away GLX context, which loads the software GL driver once more before the window.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  // SDL's first subsystem loads (and, without a session bus, unloads) its D-Bus library: done
  // with events alone, it is over before anything beside video starts to load libraries too.
  const bool events = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
  if (_options.videoStarting) {
    auto starting = std::move(_options.videoStarting);
    _options.videoStarting = nullptr;
    starting();
  }
  const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (!started) _error = SDL_GetError();
  // Video holds events of its own while it is up.
  if (events) SDL_QuitSubSystem(SDL_INIT_EVENTS);
  if (!started) return false;
  if (!(asked && *asked) && isInvisibleVideoDriver(SDL_GetCurrentVideoDriver())) {
    _error = std::string("only the invisible ") + SDL_GetCurrentVideoDriver() + " video driver";
  } else if (SDL_GetNumVideoDisplays() < 1) {
    _error = "no video display";
  } else {
    return true;
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return false;
}

bool SdlHost::canShowWindow() {
  // Video stays up for the window: starting it is most of the wait before the first frame.
  if (_videoUp) return true;
  _videoUp = startVideo();
  return _videoUp;
}

std::optional<HostResult> SdlHost::open(Application& app) {
  _window = std::make_unique<Window>();
  if (!_videoUp && !startVideo()) return HostResult::NoDisplay;
  // The window quits video when it goes.
  _videoUp = false;
  _window->videoStarted = true;
  // Our renderer speaks GLES2 through EGL; ask SDL for the same path on X11 too.
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  setContextAttributes(app.initGLContextAttrs());

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
  if (_options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  PixelSize size = fitWindowToDisplay(_options.windowSize, usableDisplaySize(nullptr));
  _window->window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                     size.height, flags);
  if (!_window->window) {
    _error = SDL_GetError();
    return HostResult::NoDisplay;
  }
  setIcon();
  if (!_options.fullscreen) {
    // Only now are the window's borders known; they take room from the display too.
    PixelSize fitted = fitWindowToDisplay(_options.windowSize, usableDisplaySize(_window->window));
    if (!(fitted == size)) {
      SDL_SetWindowSize(_window->window, fitted.width, fitted.height);
      SDL_SetWindowPosition(_window->window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
  }
  _window->context = SDL_GL_CreateContext(_window->window);
  if (!_window->context) {
    _error = SDL_GetError();
    return HostResult::NoGLContext;
  }
  SDL_GL_MakeCurrent(_window->window, _window->context);
  SDL_GL_SetSwapInterval(1);
  _window->renderer = std::make_unique<GLES2Renderer>();
  Director::getInstance()->setRenderer(_window->renderer.get());
  resized();
  return std::nullopt;
}

void SdlHost::fitShownWindow() {
  if (_shown) return;
  _shown = true;
  SDL_ShowWindow(_window->window);
  if (_options.fullscreen) return;
  // A window manager frames the window once it is mapped; only then are the borders known.
  // The first frames do not wait for it: the loop fits the window when they come (or when
  // none do, as on a display without a window manager).
  _fitPending = true;
  _fitDeadline = SDL_GetTicks64() + BorderWaitMs;
  fitToBorders();
}

void SdlHost::fitToBorders() {
  if (!_fitPending) return;
  SDL_PumpEvents();
  int top = 0;
  const bool framed =
      SDL_GetWindowBordersSize(_window->window, &top, nullptr, nullptr, nullptr) == 0 && top > 0;
  if (!framed && SDL_GetTicks64() < _fitDeadline) return;
  _fitPending = false;
  int w = 0, h = 0;
  SDL_GetWindowSize(_window->window, &w, &h);
  PixelSize fitted = fitWindowToDisplay({w, h}, usableDisplaySize(_window->window));
  if (!(fitted == PixelSize{w, h})) SDL_SetWindowSize(_window->window, fitted.width, fitted.height);
  // Centred with its frame: the window manager's own placement may leave the bottom off screen.
  SDL_Rect usable{};
  int display = SDL_GetWindowDisplayIndex(_window->window);
  int left = 0, bottom = 0, right = 0;
  top = 0;
  SDL_GetWindowBordersSize(_window->window, &top, &left, &bottom, &right);
  if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &usable) == 0) {
    const int outerW = fitted.width + left + right, outerH = fitted.height + top + bottom;
    SDL_SetWindowPosition(_window->window, usable.x + std::max(0, (usable.w - outerW) / 2) + left,
                          usable.y + std::max(0, (usable.h - outerH) / 2) + top);
  }
  if (!(fitted == PixelSize{w, h})) resized();
}

void SdlHost::resized() {
  int width = 0, height = 0, points = 0, pointsHigh = 0;
  SDL_GL_GetDrawableSize(_window->window, &width, &height);
  SDL_GetWindowSize(_window->window, &points, &pointsHigh);
  _pixelsPerPoint = points > 0 ? float(width) / float(points) : 1.0f;
  _view = portraitView({width, height});
  const bool tooSmall = isTooSmallToPlay({width, height});
  if (tooSmall && !_tooSmall) {
    std::fprintf(stderr,
                 "schooltrip: the window (%dx%d) is too small to play; the game goes on in a "
                 "%dx%d view\n",
                 width, height, _view.width, _view.height);
  }
  _tooSmall = tooSmall;
  if (!_running) {
    _gameSize = Size{float(_view.width), float(_view.height)};
    Director::getInstance()->setWinSize(_gameSize);
    if (GLView* view = GLView::getInstalled()) view->setFrameSize(_gameSize);
  }
  // GL counts rows from the bottom.
  _window->renderer->setViewport(_view.x, height - _view.y - _view.height, _view.width,
                                 _view.height);
}

void SdlHost::setIcon() {
  if (_options.iconFile.empty()) return;
  std::string error;
  std::optional<Image> icon = Image::tryLoad(_options.iconFile, error);
  if (!icon || icon->empty()) {
    std::fprintf(stderr, "schooltrip: no window icon (%s: %s); the game goes on\n",
                 _options.iconFile.c_str(), error.empty() ? "empty picture" : error.c_str());
    return;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      icon->rgba.data(), icon->width, icon->height, 32, icon->width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(_window->window, surface);
  SDL_FreeSurface(surface);
}

void SdlHost::toggleFullscreen() {
  const bool full = SDL_GetWindowFlags(_window->window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (SDL_SetWindowFullscreen(_window->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    std::fprintf(stderr, "schooltrip: cannot switch fullscreen: %s\n", SDL_GetError());
  }
  resized();
}

std::optional<Vec2> SdlHost::viewPoint(float x, float y) const {
  return toViewPoint(x * _pixelsPerPoint, y * _pixelsPerPoint, _view, _gameSize);
}

Vec2 SdlHost::viewPointClamped(float x, float y) const {
  return toViewPointClamped(x * _pixelsPerPoint, y * _pixelsPerPoint, _view, _gameSize);
}

void SdlHost::loop(Application& app) {
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  Director* director = Director::getInstance();
  _lastFrame = SDL_GetPerformanceCounter();
  while (!_quit) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(app, event);
    if (_quit || director->isEndRequested()) break;
    // Stopped (the application is in the background): no frames, and none owed afterwards.
    if (!director->isAnimating()) {
      _wasAnimating = false;
      SDL_WaitEventTimeout(nullptr, 100);
      continue;
    }
    Uint64 start = SDL_GetPerformanceCounter();
    if (!_wasAnimating) {
      _lastFrame = start;
      _pacer.restart();
    }
    _wasAnimating = true;
    fitToBorders();
    double dt = clampFrameTime(double(start - _lastFrame) / double(frequency));
    _lastFrame = start;
    director->mainLoop(static_cast<float>(dt));
    SDL_GL_SwapWindow(_window->window);
    if (_audio) {
      _audio->frameShown();
      if (_audio->isOpen()) _audio = nullptr;  // nothing more to do for it each frame
    }
    double now = double(SDL_GetPerformanceCounter()) / double(frequency);
    double wait = _pacer.frameDone(now, app.getAnimationInterval());
    if (wait >= 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
  }
}

void SdlHost::handle(Application& app, const SDL_Event& event) {
  Director* director = Director::getInstance();
  int windowWidth = 0, windowHeight = 0;
  SDL_GetWindowSize(_window->window, &windowWidth, &windowHeight);
  switch (event.type) {
    case SDL_QUIT:
      _quit = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      toBackground(app);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      toForeground(app);
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
          toBackground(app);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          toForeground(app);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          resized();
          break;
        case SDL_WINDOWEVENT_CLOSE:
          _quit = true;
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Touch screens also send made-up mouse events; the finger events already said it.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      if (_background || _mouseDown) break;
      if (auto point = viewPoint(float(event.button.x), float(event.button.y))) {
        _mouseDown = true;
        _mousePoint = *point;
        director->queueTouchBegan(0, _mousePoint);
      }
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) break;
      _mousePoint = viewPointClamped(float(event.motion.x), float(event.motion.y));
      director->queueTouchMoved(0, _mousePoint);
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      if (!_mouseDown) break;
      _mouseDown = false;
      director->queueTouchEnded(0, viewPointClamped(float(event.button.x), float(event.button.y)));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (_background) break;
      const float fx = event.tfinger.x * float(windowWidth), fy = event.tfinger.y * float(windowHeight);
      Vec2 point = viewPointClamped(fx, fy);
      if (event.type == SDL_FINGERDOWN) {
        // A finger that lands on the bars touches nothing, now or while it moves.
        if (auto inside = viewPoint(fx, fy)) {
          director->queueTouchBegan(_fingers.press(event.tfinger.fingerId, *inside), *inside);
        }
      } else if (event.type == SDL_FINGERMOTION) {
        int id = _fingers.move(event.tfinger.fingerId, point);
        if (id >= 0) director->queueTouchMoved(id, point);
      } else {
        int id = _fingers.lift(event.tfinger.fingerId);
        if (id >= 0) director->queueTouchEnded(id, point);
      }
      break;
    }
    case SDL_KEYDOWN:
      if (isFullscreenKey(event.key.keysym.sym, event.key.keysym.mod)) {
        if (!event.key.repeat) toggleFullscreen();
        break;
      }
      if (!event.key.repeat) director->queueKeyPressed(engineKeyCode(event.key.keysym.sym));
      break;
    case SDL_KEYUP:
      if (isFullscreenKey(event.key.keysym.sym, event.key.keysym.mod)) break;
      director->queueKeyReleased(engineKeyCode(event.key.keysym.sym));
      break;
    default:
      break;
  }
}

void SdlHost::cancelTouches() {
  Director* director = Director::getInstance();
  if (_mouseDown) {
    director->queueTouchCancelled(0, _mousePoint);
    _mouseDown = false;
  }
  _fingers.liftAll([director](int id, Vec2 last) { director->queueTouchCancelled(id, last); });
}

void SdlHost::toBackground(Application& app) {
  if (_background) return;
  _background = true;
  // A finger that was down when the window went away will never come up here.
  cancelTouches();
  app.applicationDidEnterBackground();
  // The phone's sound stops with its frames; only what was playing comes back.
  AudioEngine* audio = AudioEngine::getInstance();
  _pausedMusic = audio->isBackgroundMusicPlaying();
  if (_pausedMusic) audio->pauseBackgroundMusic();
  audio->pauseAllEffects();
  _pausedEffects = true;
}

void SdlHost::toForeground(Application& app) {
  if (!_background) return;
  _background = false;
  app.applicationWillEnterForeground();
  AudioEngine* audio = AudioEngine::getInstance();
  if (_pausedMusic) audio->resumeBackgroundMusic();
  if (_pausedEffects) audio->resumeAllEffects();
  _pausedMusic = _pausedEffects = false;
}

}  // namespace eng
