// A level's conventions as one value: how its touches are routed and lifted and how its faces
// move. Each level hands LevelBase one constexpr LevelRules; what differs by state stays code.
#pragma once

struct LevelRules {
  // Which moves of the finger lift the touched tool.
  enum class Lift {
    AnyMove,         // every move
    SidewaysWithin,  // only while the finger stays within liftSideways of where it went down
    SidewaysBeyond,  // only once the finger is further than liftSideways sideways
  };
  // When a move counts as moved (a moved touch is not lifted again by the hold timer).
  enum class Moved {
    AnyMove,
    BothAxes,  // only a move that changes both x and y
  };
  // What a cancelled touch (a system gesture, the app sent away) does with a lifted tool.
  enum class Cancel {
    Release,            // as a finger lifted there
    ReleaseAndFlyHome,  // as a finger lifted there, then the icon flies home in any case
  };

  // A finger held still for 0.1 s lifts the touched tool; without it only a move lifts.
  bool pressAndHold = true;
  Lift lift = Lift::AnyMove;
  float liftSideways = 0;
  Moved moved = Moved::AnyMove;
  Cancel cancel = Cancel::Release;
  // Before the level is ready not even the menu hears a touch.
  bool menuWaitsForReady = false;
  // A touch that misses the open illustration's close button still reaches the menu.
  bool missedChaHuaTouchToMenu = false;
  // Closing the illustration lets it go at once (its reference and the dimming layer before the
  // fade, not after) and readies the level there and then.
  bool releasesChaHuaAtOnce = false;
  // Faces: the random mouth changer runs; how far the mouth shrinks before a new face, and
  // whether the eyebrows bounce with it.
  bool randomFaces = false;
  float mouthLowScale = 0.4f;
  bool bouncesEyebrows = false;
};
