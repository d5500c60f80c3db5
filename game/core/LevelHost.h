// What a screen inside the scene host may ask of the host: the level switch, the in-game menu's
// touch, the level-start illustration and the shared character layouts. The host (app/)
// installs itself here when it is built, so the screens below it never name it.
#pragma once

#include "game/core/Houses.h"

namespace eng {
class Node;
class Touch;
}  // namespace eng

class LevelHost {
 public:
  // The host showing now, or null before the first one is built (every call below then does
  // nothing through the free functions).
  static LevelHost* get() { return _current; }
  static void install(LevelHost* host) { _current = host; }

  // The house the host shows (or is about to build). A level that has finished sets the next
  // house at once, so that its own back key no longer counts while the switch is pending.
  virtual int houseIndex() const = 0;
  virtual void setHouseIndex(int houseType) = 0;
  // GameScene::setLoading on the host: the loading picture now, the rebuild for `houseType`
  // after `delaySeconds`.
  virtual void setLoading(int houseType, int delaySeconds) = 0;
  // A new host for `houseType` through a cross-fade of `seconds`; `refresh` starts the map's car
  // again at its first station.
  virtual void crossFadeTo(int houseType, bool refresh, float seconds) = 0;
  // Starts reading `houseType` ahead (layouts parsed, pictures decoded, a little each frame) on
  // `carrier`, for a switch the screen already knows is coming; it stops with the carrier.
  virtual void readAhead(eng::Node* carrier, int houseType) = 0;
  // MenuLayer::menuButton with the house's flags; true when the menu took the touch.
  virtual bool menuButton(eng::Touch* touch, bool passedOn) = 0;
  // The host's own layer (every screen of the house is drawn under it), or null.
  virtual eng::Node* hostLayer() const = 0;
  // The in-game menu layer, or null.
  virtual eng::Node* menuLayer() const = 0;
  // The background layer, and the house's background layout inside it; null when absent.
  virtual eng::Node* backgroundLayer() const = 0;
  virtual eng::Node* backgroundNode() const = 0;
  // GameMain's illustration ("chahua.csb"), or null once a level has let it go.
  virtual eng::Node* chaHuaNode() const = 0;
  virtual void releaseChaHua() = 0;
  // A shared layout of this house (GameMain's), or null.
  virtual eng::Node* sharedLayout(MainLayout role) const = 0;

 protected:
  LevelHost() = default;
  ~LevelHost() = default;

 private:
  static inline LevelHost* _current = nullptr;
};

// The level switches every screen makes, written once.
namespace host {

// Back to the city map through the loading picture, after the usual second.
constexpr int BackToMapSeconds = 1;
void backToMap();
void setLoading(int houseType, int delaySeconds);
void readAhead(eng::Node* carrier, int houseType);
// The house the host shows; the map when there is no host.
int shownHouse();

}  // namespace host
