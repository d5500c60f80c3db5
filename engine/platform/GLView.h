// The platform view the game's delegate asks for: a window on the desktop, nothing visible when
// headless. The running host decides what `create` makes.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace eng {

class GLView : public Ref {
 public:
  using Maker = std::function<GLView*(const std::string& title)>;

  // Autoreleased. The host's maker builds it (the SDL host titles and shows its window); with no
  // host a plain view of the default portrait size stands in, so the delegate never sees null.
  static GLView* create(const std::string& title);
  // Hosts register what `create` makes; an empty maker restores the plain view.
  static void setMaker(Maker maker);

  // The view the engine draws into, held until replaced; null before the delegate installs one.
  static GLView* getInstalled();
  static void install(GLView* view);

  const std::string& getTitle() const { return _title; }
  Size getFrameSize() const { return _frameSize; }
  void setFrameSize(Size size) { _frameSize = size; }

 protected:
  GLView(std::string title, Size frameSize) : _title(std::move(title)), _frameSize(frameSize) {}

 private:
  std::string _title;
  Size _frameSize;
};

}  // namespace eng
