// The checkout's own line in the play scripts' `data`: which bag and shopper are up, and whether
// the bag may be taken.
#include "game/framework/ScriptState.h"
#include "game/levels/supermarket/SaoMa.h"

void SaoMa::publishState() {
  // Read through the published pointer, so a level that has gone reads as empty.
  scriptstate::publish("SaoMa", [] {
    scriptstate::Json state = scriptstate::Json::object();
    if (SaoMa* saoMa = gameSaoMa.get()) {
      state["wuPinIndex"] = saoMa->getWuPinIndex();
      state["roleIndex"] = saoMa->getRoleIndex();
      state["goodsId"] = saoMa->getGoodsId();
      state["ready"] = saoMa->isWuPinReady();
      eng::Node* role = saoMa->getCurrentRole();
      state["role"] = role ? role->getTag() : -1;
    }
    return state;
  });
}
