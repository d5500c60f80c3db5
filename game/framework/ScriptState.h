// What the screens let a play script read: each publishes named state (counters, flags, tags)
// while it is on stage; the script runner reads it for its `data` line. Screens never call the
// script runner, and the runner never reaches into a screen.
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace scriptstate {

using Json = nlohmann::ordered_json;
using Reader = std::function<Json()>;

// Publishes `name`'s state, read afresh each time it is asked for; an empty reader removes it.
void publish(const std::string& name, Reader reader);
// Every published state by name, in name order.
const std::map<std::string, Reader>& published();

}  // namespace scriptstate
