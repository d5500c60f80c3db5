/*
 * Runs the game in a browser page. Starting it creates the WebGL context and renderer, fits the
 * view to the canvas, hooks up the page's events and launches the application; from then on the
 * browser calls back for each frame. The event functions get the host as their data pointer and
 * pass input on to it, where it is turned from CSS pixels into game points and queued on the
 * Director. The background, ended and lost-context flags are shared by these paths: the first two
 * shut out input, the last two hold back drawing.
 */
#include "web/WebHost.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstring>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/Application.h"
#include "engine/platform/GLView.h"
#include "engine/render/GLES2Renderer.h"
#include "web/WebPage.h"

namespace web {

namespace {

constexpr const char* Canvas = "#canvas";

// Holds the host built last, or null; the page hooks reach the running game through it.
WebHost*& current() {
  static WebHost* host = nullptr;
  return host;
}

// What GLView::create gives in the browser: the canvas, at the game's size.
class CanvasView final : public eng::GLView {
 public:
  CanvasView(const std::string& title, eng::Size frameSize) : GLView(title, frameSize) {}
};

// Keys a browser gives for "go back"; every other key means nothing to the game.
constexpr const char* BackKeys[] = {"Escape", "Backspace", "BrowserBack", "GoBack"};

bool isBackKey(const char* key) {
  for (const char* back : BackKeys) {
    if (std::strcmp(key, back) == 0) return true;
  }
  return false;
}

enum TouchPhase { Began, Moved, Ended, Cancelled };

EM_BOOL touchEvent(int eventType, const EmscriptenTouchEvent* event, void* data) {
  auto* host = static_cast<WebHost*>(data);
  const int phase = eventType == EMSCRIPTEN_EVENT_TOUCHSTART  ? Began
                    : eventType == EMSCRIPTEN_EVENT_TOUCHMOVE ? Moved
                    : eventType == EMSCRIPTEN_EVENT_TOUCHEND  ? Ended
                                                              : Cancelled;
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& t = event->touches[i];
    // The event lists all fingers on the page, also those that did nothing; passing these on would
    // repeat a press or lift a finger that is still down.
    if (!t.isChanged) continue;
    host->onTouch(phase, static_cast<int>(t.identifier), float(t.targetX), float(t.targetY));
  }
  // Taken: no page scroll, no zoom, no made-up mouse events after the fingers.
  return EM_TRUE;
}

EM_BOOL mouseEvent(int eventType, const EmscriptenMouseEvent* event, void* data) {
  // Browsers report button 0 for plain moves, so this drops the other buttons without losing the
  // drag.
  if (event->button != 0) return EM_FALSE;
  auto* host = static_cast<WebHost*>(data);
  const int phase = eventType == EMSCRIPTEN_EVENT_MOUSEDOWN   ? Began
                    : eventType == EMSCRIPTEN_EVENT_MOUSEMOVE ? Moved
                                                              : Ended;
  // Window-wide moves and releases: a drag that leaves the canvas still ends.
  const PagePoint at = canvasPoint(float(event->clientX), float(event->clientY));
  host->onMouse(phase, at.x, at.y);
  // Only the press is taken from the page; moves and releases are heard window-wide and stay
  // available to it.
  return phase == Began ? EM_TRUE : EM_FALSE;
}

EM_BOOL keyEvent(int eventType, const EmscriptenKeyboardEvent* event, void* data) {
  if (!isBackKey(event->key)) return EM_FALSE;
  // A held key repeats its keydown. The repeats are still taken, so the browser does not act on
  // them, but the game sees one press and one release.
  if (event->repeat && eventType == EMSCRIPTEN_EVENT_KEYDOWN) return EM_TRUE;
  static_cast<WebHost*>(data)->onKey(eventType == EMSCRIPTEN_EVENT_KEYDOWN, eng::KeyCode::Back);
  return EM_TRUE;
}

EM_BOOL visibilityEvent(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
  static_cast<WebHost*>(data)->onVisibility(event->hidden);
  return EM_FALSE;
}

EM_BOOL contextLost(int, const void*, void* data) {
  static_cast<WebHost*>(data)->onContextLost();
  // Taking the event prevents its default action, without which the browser would not restore the
  // context later.
  return EM_TRUE;
}

EM_BOOL contextRestored(int, const void*, void* data) {
  static_cast<WebHost*>(data)->onContextRestored();
  return EM_TRUE;
}

EM_BOOL resizeEvent(int, const EmscriptenUiEvent*, void* data) {
  static_cast<WebHost*>(data)->onResize();
  return EM_FALSE;
}

void frameThunk(void* data) { static_cast<WebHost*>(data)->frame(); }

}  // namespace

struct WebHost::Context {
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle = 0;
  std::unique_ptr<eng::GLES2Renderer> renderer;

  // The order matters: the Director first forgets the renderer, the renderer then frees its GL
  // objects while their context still exists, and the context goes last.
  ~Context() {
    if (renderer) {
      eng::Director::getInstance()->setRenderer(nullptr);
      renderer.reset();
    }
    if (handle) emscripten_webgl_destroy_context(handle);
  }
};

WebHost::WebHost() { current() = this; }

WebHost::~WebHost() {
  if (current() == this) current() = nullptr;
  // The maker set in start captures this host, so it must not outlive it.
  eng::GLView::setMaker({});
}

WebHost* WebHost::getInstance() { return current(); }

// Each step relies on those before it: the renderer needs a current context, onResize needs the
// renderer, the game size needs the view that onResize computes, and the launch needs all of them.
// A failure returns before the main loop is set.
WebHost::Start WebHost::start(eng::Application& app) {
  _app = &app;
  const eng::GLContextAttrs asked = app.initGLContextAttrs();
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  // The page behind shows through nowhere: the game fills its view, bars are the page's.
  attrs.alpha = EM_FALSE;
  attrs.depth = asked.depthBits > 0;
  attrs.stencil = asked.stencilBits > 0;
  attrs.antialias = EM_FALSE;
  attrs.premultipliedAlpha = EM_TRUE;
  attrs.majorVersion = 1;
  attrs.minorVersion = 0;
  _context = std::make_unique<Context>();
  _context->handle = emscripten_webgl_create_context(Canvas, &attrs);
  // Emscripten reports a failed creation as zero or a negative number.
  if (_context->handle <= 0) {
    _context.reset();
    return Start::NoWebGL;
  }
  emscripten_webgl_make_context_current(_context->handle);
  _context->renderer = std::make_unique<eng::GLES2Renderer>();
  eng::Director::getInstance()->setRenderer(_context->renderer.get());
  onResize();
  // The game size is fixed here. Later resizes change the view alone, and the conversion of points
  // makes up for the difference.
  _gameSize = eng::Size(float(_view.width), float(_view.height));
  eng::Director::getInstance()->setWinSize(_gameSize);
  eng::GLView::setMaker([this](const std::string& title) -> eng::GLView* {
    auto* view = new CanvasView(title, _gameSize);
    // The view is handed over autoreleased: whoever asked for it must retain it to keep it.
    view->autorelease();
    return view;
  });

  emscripten_set_touchstart_callback(Canvas, this, EM_TRUE, touchEvent);
  emscripten_set_touchmove_callback(Canvas, this, EM_TRUE, touchEvent);
  emscripten_set_touchend_callback(Canvas, this, EM_TRUE, touchEvent);
  emscripten_set_touchcancel_callback(Canvas, this, EM_TRUE, touchEvent);
  emscripten_set_mousedown_callback(Canvas, this, EM_TRUE, mouseEvent);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, mouseEvent);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, mouseEvent);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, keyEvent);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, keyEvent);
  emscripten_set_visibilitychange_callback(this, EM_FALSE, visibilityEvent);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, resizeEvent);
  emscripten_set_webglcontextlost_callback(Canvas, this, EM_FALSE, contextLost);
  emscripten_set_webglcontextrestored_callback(Canvas, this, EM_FALSE, contextRestored);

  if (!app.applicationDidFinishLaunching()) return Start::LaunchFailed;
  // Taken after the launch, so the time spent loading does not count as part of the first frame.
  _lastFrame = emscripten_get_now();
  // A rate of 0 lets the browser's animation frames set the pace; the last argument makes this
  // call return, so start can finish.
  emscripten_set_main_loop_arg(frameThunk, this, 0, EM_FALSE);
  // A page opened in a hidden tab starts in the background, as a phone app launched behind.
  if (pageHidden()) onVisibility(true);
  return Start::Running;
}

void WebHost::onResize() {
  if (!_context) return;
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(Canvas, &cssW, &cssH);
  double ratio = emscripten_get_device_pixel_ratio();
  // Written this way round, the test catches NaN as well as zero and negative ratios.
  if (!(ratio > 0)) ratio = 1;
  _pixelsPerCss = float(ratio);
  // The canvas gets real device pixels, rounded to the nearest: 411 CSS pixels at a ratio of 2.625
  // are 1078.875, so 1079.
  _canvas = {int(cssW * ratio + 0.5), int(cssH * ratio + 0.5)};
  // A canvas that is not laid out measures 0, and the sizes computed from it must stay positive.
  if (_canvas.width < 1 || _canvas.height < 1) _canvas = {1, 1};
  emscripten_set_canvas_element_size(Canvas, _canvas.width, _canvas.height);
  _view = eng::portraitView(_canvas);
  // GL counts rows from the bottom.
  _context->renderer->setViewport(_view.x, _canvas.height - _view.y - _view.height, _view.width,
                                  _view.height);
}

// Gives no point when the position lies outside the view, which is how a press on the bars is told
// from one on the game.
std::optional<eng::Vec2> WebHost::gamePoint(float cssX, float cssY) const {
  return eng::toViewPoint(cssX * _pixelsPerCss, cssY * _pixelsPerCss, _view, _gameSize);
}

eng::Vec2 WebHost::gamePointClamped(float cssX, float cssY) const {
  return eng::toViewPointClamped(cssX * _pixelsPerCss, cssY * _pixelsPerCss, _view, _gameSize);
}

// A touch has to begin inside the view, but may then leave it: later points are clamped to the
// edge. A finger that began on the bars was never pressed into _fingers, so its moves and its lift
// yield a negative number and are dropped.
void WebHost::onTouch(int type, int id, float cssX, float cssY) {
  if (_background || _ended) return;
  eng::Director* director = eng::Director::getInstance();
  const eng::Vec2 point = gamePointClamped(cssX, cssY);
  switch (type) {
    case Began:
      if (auto inside = gamePoint(cssX, cssY)) {
        // The browser's finger identifiers are swapped for the engine's own touch numbers, under
        // which the later events are queued.
        director->queueTouchBegan(_fingers.press(id, *inside), *inside);
      }
      break;
    case Moved: {
      const int touch = _fingers.move(id, point);
      if (touch >= 0) director->queueTouchMoved(touch, point);
      break;
    }
    case Ended:
    case Cancelled: {
      const int touch = _fingers.lift(id);
      if (touch < 0) break;
      if (type == Ended) {
        director->queueTouchEnded(touch, point);
      } else {
        director->queueTouchCancelled(touch, point);
      }
      break;
    }
    default:
      break;
  }
}

// The mouse plays the part of touch 0, and _mouseDown stands for its being pressed. Without it,
// moves and releases anywhere in the window would reach the game with no touch begun.
void WebHost::onMouse(int type, float cssX, float cssY) {
  if (_background || _ended) return;
  eng::Director* director = eng::Director::getInstance();
  switch (type) {
    case Began:
      if (_mouseDown) break;
      if (auto inside = gamePoint(cssX, cssY)) {
        _mouseDown = true;
        // Remembered so that cancelTouches can name the last position when no mouse event supplies
        // one.
        _mousePoint = *inside;
        director->queueTouchBegan(0, _mousePoint);
      }
      break;
    case Moved:
      if (!_mouseDown) break;
      _mousePoint = gamePointClamped(cssX, cssY);
      director->queueTouchMoved(0, _mousePoint);
      break;
    default:
      if (!_mouseDown) break;
      _mouseDown = false;
      director->queueTouchEnded(0, gamePointClamped(cssX, cssY));
      break;
  }
}

void WebHost::onKey(bool pressed, int engineKey) {
  if (_background || _ended) return;
  eng::Director* director = eng::Director::getInstance();
  if (pressed) {
    director->queueKeyPressed(engineKey);
  } else {
    director->queueKeyReleased(engineKey);
  }
}

// Queues a full tap of the key, so the game is not left with a key held down. In the background
// both halves are dropped.
void WebHost::backKey() {
  onKey(true, eng::KeyCode::Back);
  onKey(false, eng::KeyCode::Back);
}

void WebHost::onVisibility(bool hidden) {
  if (hidden) {
    toBackground();
  } else {
    toForeground();
  }
}

// Goes straight to the Director's queue, because toBackground has already set the flag that makes
// onTouch and onMouse ignore input.
void WebHost::cancelTouches() {
  eng::Director* director = eng::Director::getInstance();
  if (_mouseDown) {
    director->queueTouchCancelled(0, _mousePoint);
    _mouseDown = false;
  }
  _fingers.liftAll([director](int id, eng::Vec2 last) { director->queueTouchCancelled(id, last); });
}

void WebHost::toBackground() {
  // The page may report the same state twice; a second call would find the music already paused
  // and forget that it has to be resumed.
  if (_background || !_app) return;
  _background = true;
  // A finger down when the tab went away will never come up here.
  cancelTouches();
  _app->applicationDidEnterBackground();
  eng::AudioEngine* audio = eng::AudioEngine::getInstance();
  // Music that is not playing at this point, for instance because the game paused it, is left
  // alone here and on the return.
  _pausedMusic = audio->isBackgroundMusicPlaying();
  if (_pausedMusic) audio->pauseBackgroundMusic();
  audio->pauseAllEffects();
  _pausedEffects = true;
}

void WebHost::toForeground() {
  if (!_background || !_app) return;
  _background = false;
  // The application hears of the return before the sound resumes, the same order as on the way
  // out.
  _app->applicationWillEnterForeground();
  eng::AudioEngine* audio = eng::AudioEngine::getInstance();
  if (_pausedMusic) audio->resumeBackgroundMusic();
  if (_pausedEffects) audio->resumeAllEffects();
  _pausedMusic = _pausedEffects = false;
}

// Only the flag changes here; frame stops drawing while it is set, since GL calls have no effect
// on a lost context.
void WebHost::onContextLost() { _contextLost = true; }

void WebHost::onContextRestored() {
  if (!_context) return;
  _contextLost = false;
  emscripten_webgl_make_context_current(_context->handle);
  // The restored context comes back empty, so it is made current and the renderer told before the
  // next frame draws.
  _context->renderer->contextRecreated();
}

void WebHost::frame() {
  if (_ended) return;
  eng::Director* director = eng::Director::getInstance();
  // The end is noticed between frames: the flag shuts out later input and frames, the loop is
  // cancelled and the page shows that the game is over.
  if (director->isEndRequested()) {
    _ended = true;
    emscripten_cancel_main_loop();
    showEnded();
    return;
  }
  const double now = emscripten_get_now();
  if (!director->isAnimating() || _contextLost) {
    _wasAnimating = false;
    return;
  }
  // After a pause the clock starts afresh, so the time spent standing still is not handed to the
  // game as one long step.
  if (!_wasAnimating) _lastFrame = now;
  _wasAnimating = true;
  // Browser time is in milliseconds, the engine's in seconds: frames 16 ms apart give 0.016 before
  // clamping.
  const double dt = eng::clampFrameTime((now - _lastFrame) / 1000.0);
  _lastFrame = now;
  director->mainLoop(static_cast<float>(dt));
  // The page is told once, after the first pass through the main loop.
  if (++_frames == 1) firstFrameDrawn();
}

}  // namespace web
