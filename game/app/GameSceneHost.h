// The scene host as the screens below it see it (LevelHost), installed by the first GameScene.
#pragma once

class LevelHost;

namespace GameSceneHost {

LevelHost& instance();

}  // namespace GameSceneHost
