// The `expect` checks: whether one held, and if not, what was expected and what was found.
#pragma once

#include <string>

namespace eng {
class Node;
}

namespace automation {

class EventLog;
struct Command;
struct RunnerHooks;

struct CheckResult {
  bool held = false;
  // "begin3 visible: expected visible, found hidden" when it did not hold.
  std::string message;
};

CheckResult checkExpectation(const Command& c, eng::Node* scene, const EventLog& log,
                             const RunnerHooks& hooks);

}  // namespace automation
