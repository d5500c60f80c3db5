// Process-wide switches that several screens share. The screens' own statics
// (StartScene::isSound, GameScene::menuOffY) are references to these, so the services below the
// screens can read and write them without depending on the screens.
#pragma once

struct GameStatics {
  // The player's sound switch; on at every start of the program.
  static inline bool isSound = true;
  // The menu's y while a banner is shown (0 until the first banner).
  static inline float menuOffY = 0;
};
