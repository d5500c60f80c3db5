// The `data` line: the game's shared state (game data, the scene host's statics, the sound
// switch, the reward cache, the registered looping sounds) as one JSON object.
#pragma once

#include <functional>
#include <string>

#include "game/automation/JsonText.h"

namespace automation {

Json gameStateJson();

}  // namespace automation
