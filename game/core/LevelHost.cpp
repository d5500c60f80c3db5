/*
 * Each function looks up the installed host anew on every call, so a replaced host is picked up at
 * once and callers need no null check.
 */
#include "game/core/LevelHost.h"

namespace host {

void setLoading(int houseType, int delaySeconds) {
  if (LevelHost* current = LevelHost::get()) current->setLoading(houseType, delaySeconds);
}

void readAhead(eng::Node* carrier, int houseType) {
  if (LevelHost* current = LevelHost::get()) current->readAhead(carrier, houseType);
}

void backToMap() { setLoading(House::Map, BackToMapSeconds); }

int shownHouse() {
  LevelHost* current = LevelHost::get();
  return current ? current->houseIndex() : House::Map;
}

}  // namespace host
