// Our stand-in of the phone's application object: the game's delegate derives from it and the
// host calls it through the life of the process.
#pragma once

namespace eng {

// Bits the GL context asks for.
struct GLContextAttrs {
  int redBits = 8;
  int greenBits = 8;
  int blueBits = 8;
  int alphaBits = 8;
  int depthBits = 24;
  int stencilBits = 8;
};

class Application {
 public:
  // The newest application becomes the process's one (as on a phone, there is one).
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  static Application* getInstance();

  // Asked before the window and its context exist.
  virtual GLContextAttrs initGLContextAttrs() { return {}; }
  // The engine is ready; false makes the host give up.
  virtual bool applicationDidFinishLaunching() = 0;
  // The window was minimised or lost focus (the phone went to another app).
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;

  // Seconds between frames the host aims at.
  void setAnimationInterval(double seconds);
  double getAnimationInterval() const { return _animationInterval; }

 private:
  double _animationInterval = 1.0 / 60.0;
};

}  // namespace eng
