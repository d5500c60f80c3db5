#include "engine/platform/Application.h"

namespace eng {

namespace {
Application* current = nullptr;
}  // namespace

Application::Application() { current = this; }

Application::~Application() {
  if (current == this) current = nullptr;
}

Application* Application::getInstance() { return current; }

void Application::setAnimationInterval(double seconds) {
  // Nothing sensible is faster than a 1000 Hz loop; a bad value keeps the one we had.
  if (seconds >= 0.001 && seconds <= 1.0) _animationInterval = seconds;
}

}  // namespace eng
