/*
 * Brings the game up on the engine and pauses it in the background. The start hook gets a factory
 * for this delegate, and launching then prepares the view, the frame interval and the layout node
 * types before the first scene runs.
 */
#include "game/app/AppDelegate.h"

#include <memory>

#include "engine/core/Director.h"
#include "engine/effects/EffectsLayoutTypes.h"
#include "engine/platform/GLView.h"
#include "game/app/LogoMediator.h"
#include "game/app/NativeBridge.h"

namespace {
constexpr const char* WindowTitle = "My Game";
// In seconds, about 16.7 milliseconds a frame.
constexpr double FrameInterval = 1.0 / 60.0;
}  // namespace

void AppDelegate::registerWithStartHook() {
  native::setDelegateFactory([] { return std::make_unique<AppDelegate>(); });
}

eng::GLContextAttrs AppDelegate::initGLContextAttrs() {
  eng::GLContextAttrs attrs;
  attrs.redBits = 8;
  attrs.greenBits = 8;
  attrs.blueBits = 8;
  attrs.alphaBits = 8;
  // Depth and stencil together fill 32 bits.
  attrs.depthBits = 24;
  attrs.stencilBits = 8;
  return attrs;
}

bool AppDelegate::applicationDidFinishLaunching() {
  if (!eng::GLView::getInstalled()) eng::GLView::install(eng::GLView::create(WindowTitle));
  setAnimationInterval(FrameInterval);
  // Layouts hold fires, sparkles and animated figures; without their node types they would load
  // as empty nodes.
  eng::registerEffectsLayoutTypes();
  // Comes last because building the scene may already load layouts that need the types registered
  // above.
  eng::Director::getInstance()->runWithScene(LogoMediator::createScene());
  return true;
}

void AppDelegate::applicationDidEnterBackground() { eng::Director::getInstance()->stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() {
  eng::Director::getInstance()->startAnimation();
}
