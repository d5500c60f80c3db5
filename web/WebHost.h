// The browser host: a WebGL context on the page's canvas, fingers, mouse and keys turned into
// the engine's touches and keys, the tab's visibility as background and foreground, and frames
// on the browser's animation beat.
#pragma once

#include <memory>
#include <optional>

#include "engine/base/Math.h"
#include "engine/platform/HostLogic.h"

namespace eng {
class Application;
}

namespace web {

class WebHost {
 public:
  enum class Start { Running, NoWebGL, LaunchFailed };

  WebHost();
  ~WebHost();
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  // Makes the context, launches the application and hands the loop to the browser; returns at
  // once (the page keeps the process alive).
  Start start(eng::Application& app);
  static WebHost* getInstance();

  // The game's window, in points (fixed at the first view), and the canvas size in pixels.
  eng::Size gameSize() const { return _gameSize; }
  eng::PixelSize canvasPixels() const { return _canvas; }
  long framesDrawn() const { return _frames; }
  // The back key, as the browser's back button or the phone's back gesture gives it.
  void backKey();

  // Browser events, kept as members so that they see the host's state.
  void onTouch(int type, int id, float cssX, float cssY);
  void onMouse(int type, float cssX, float cssY);
  void onKey(bool pressed, int engineKey);
  void onVisibility(bool hidden);
  void onContextLost();
  void onContextRestored();
  void onResize();
  void frame();

 private:
  struct Context;
  void toBackground();
  void toForeground();
  void cancelTouches();
  // A CSS pixel of the canvas in game points; nullopt outside the canvas.
  std::optional<eng::Vec2> gamePoint(float cssX, float cssY) const;
  eng::Vec2 gamePointClamped(float cssX, float cssY) const;

  std::unique_ptr<Context> _context;
  eng::Application* _app = nullptr;
  eng::PixelSize _canvas;
  // Where the game's picture lies in the canvas (all of it, but for rounding).
  eng::PixelRect _view;
  float _pixelsPerCss = 1.0f;
  eng::Size _gameSize;
  eng::FingerIds _fingers;
  bool _mouseDown = false;
  eng::Vec2 _mousePoint;
  bool _background = false;
  bool _pausedMusic = false;
  bool _pausedEffects = false;
  bool _contextLost = false;
  bool _wasAnimating = true;
  double _lastFrame = 0;
  long _frames = 0;
  bool _ended = false;
};

}  // namespace web
