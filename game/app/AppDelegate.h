// The game's application object: how the engine is configured and what runs first.
#pragma once

#include "engine/platform/Application.h"

class AppDelegate : public eng::Application {
 public:
  // Makes the native start hook create this delegate; call once before the hook runs.
  static void registerWithStartHook();

  eng::GLContextAttrs initGLContextAttrs() override;
  // Opens the view if the host has none, aims at 60 frames a second and runs the logo.
  bool applicationDidFinishLaunching() override;
  // On a phone the game must stand still while another app is in front: no updates, no drawing.
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
};
