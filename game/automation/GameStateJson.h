// The `data` line: the game's shared state (game data, the scene host's statics, the sound
// switch, the reward cache, the registered looping sounds) as one JSON object.
#pragma once

#include <functional>
#include <string>

#include "game/automation/JsonText.h"

namespace automation {

Json gameStateJson();

// A level that wants its own state in the `data` line registers it under its class name while
// it is on stage (an empty function removes it).
void setLevelState(const std::string& className, std::function<Json()> state);

}  // namespace automation
