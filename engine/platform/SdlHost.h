// The desktop host: an SDL2 window with an OpenGL ES 2 context, input turned into touches and
// keys, the application's background/foreground events, and the real-time frame loop.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/HostLogic.h"

union SDL_Event;

namespace eng {

class Application;
class DeferredAudio;

struct HostOptions {
  PixelSize windowSize{768, 1024};
  bool fullscreen = false;
  // Sounds through the sound device while the window is open; off, they are only recorded.
  bool sound = true;
  // A PNG for the window's icon; empty: none. One that does not load is a line, nothing more.
  std::string iconFile;
  // Called once as video starts, after SDL's own set-up and before the display is opened: work
  // that may run beside the talk with the display server (a thread that loads the GL driver)
  // starts here, when SDL no longer loads libraries of its own.
  std::function<void()> videoStarting;
};

enum class HostResult {
  Closed,        // the player closed the window
  NoDisplay,     // no video device or no window could be made
  NoGLContext,   // a window, but no OpenGL ES 2 context with the asked-for bits
  LaunchFailed,  // the application's launch reported failure
};

class SdlHost {
 public:
  explicit SdlHost(HostOptions options = {});
  ~SdlHost();
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // Whether a window could be shown at all (a display and a visible video driver), the reason
  // in error() if not. run() checks the same; this lets a program say so before it starts.
  bool canShowWindow();
  // Opens the window, launches the application and runs frames until the window closes.
  HostResult run(Application& app);
  // What SDL said when run() gave up (empty after a clean close).
  const std::string& error() const { return _error; }

 private:
  struct Window;
  // Video up with a display to show windows on; false (video down again) with the reason.
  bool startVideo();
  // Window, context and renderer; the reason when one of them cannot be made.
  std::optional<HostResult> open(Application& app);
  void loop(Application& app);
  void handle(Application& app, const SDL_Event& event);
  void toBackground(Application& app);
  void toForeground(Application& app);
  void cancelTouches();
  // The drawable changed size: a new portrait view inside it, and the game's window with it.
  void resized();
  // The window on screen for the first time; fitted to the display with its borders as soon as
  // the window manager has framed it (fitToBorders, from the frame loop), or a moment later.
  void fitShownWindow();
  void fitToBorders();
  void toggleFullscreen();
  void setIcon();
  // A window point (SDL's, top-left) in view points; nullopt over the bars.
  std::optional<Vec2> viewPoint(float x, float y) const;
  Vec2 viewPointClamped(float x, float y) const;

  HostOptions _options;
  std::string _error;
  std::unique_ptr<Window> _window;
  bool _quit = false;
  bool _background = false;
  bool _wasAnimating = true;
  // The sounds the host paused with the frames, to resume only those.
  bool _pausedMusic = false;
  bool _pausedEffects = false;
  bool _shown = false;
  bool _fitPending = false;
  uint64_t _fitDeadline = 0;
  // Started by canShowWindow and not yet handed to a window.
  bool _videoUp = false;
  bool _tooSmall = false;
  PixelRect _view;
  // The game's window size, in points: the first view's, kept while the game runs (its scenes
  // are laid out for it) and scaled into every later view.
  Size _gameSize;
  bool _running = false;
  DeferredAudio* _audio = nullptr;  // the installed sound engine until its device is open
  float _pixelsPerPoint = 1.0f;
  bool _mouseDown = false;
  Vec2 _mousePoint;
  FingerIds _fingers;
  uint64_t _lastFrame = 0;
  FramePacer _pacer;
};

}  // namespace eng
