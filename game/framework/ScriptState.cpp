/*
 * Keeps one table from state name to reader function, where publishing a known name again replaces
 * its reader and an empty reader erases it.
 */
#include "game/framework/ScriptState.h"

namespace scriptstate {

namespace {

std::map<std::string, Reader>& readers() {
  static std::map<std::string, Reader> states;
  return states;
}

}  // namespace

void publish(const std::string& name, Reader reader) {
  if (reader) {
    readers()[name] = std::move(reader);
  } else {
    readers().erase(name);
  }
}

const std::map<std::string, Reader>& published() { return readers(); }

}  // namespace scriptstate
