// The pattern every level screen follows, written once: how a touch is routed (menu first, then
// the start illustration, then the level's tools), press-and-hold, blinking and faces, the back
// key, reward badges and the timed end of a level. A level supplies its hit test and its
// characters and one LevelRules value; it overrides a hook only for behaviour of its own.
#pragma once

#include <array>
#include <optional>

#include "engine/base/Math.h"
#include "engine/input/Touch.h"
#include "game/framework/Actions.h"
#include "game/framework/GameDropMediator.h"
#include "game/framework/LevelRules.h"

class LevelBase : public GameDropMediator {
 public:
  int getHouseIndex() const { return _houseIndex; }
  bool isLevelReady() const { return _isLevelReady; }
  const LevelRules& getRules() const { return _rules; }

  // What the shared part of a touch down decided.
  enum class TouchDown {
    Refuse,   // a touch or drag in progress, the illustration, or not ready yet
    Claimed,  // the menu took it
    Tools,    // the level hit-tests its tools now
  };
  // Steps 1 to 5 of every touch down.
  TouchDown routeTouchDown(eng::Touch* touch);
  // The same as a touch-down handler's answer: false (refused) or true (the menu took it), or
  // nothing when the level's own tools are to be tested now. A level with a touch-down of its
  // own starts with `if (auto answer = routedTouchDown(touch)) return *answer;`.
  std::optional<bool> routedTouchDown(eng::Touch* touch);
  // The first hit of the level's hit test: remembered, press-and-hold armed, menu told.
  bool claimClickTarget(eng::Node* node, eng::Touch* touch);
  // Hands the touch to the menu as one the level has seen.
  void passToMenu(eng::Touch* touch);

  // Arms the 0.1 s press-and-hold timer (never for the full-screen table mask).
  void decodeTouch();
  // Holding still for 0.1 s lifts the click target.
  void decodeTouchTimer(float dt);
  // A move: lifts the click target if the level allows it, or drags the icon.
  void moveTouch(eng::Touch* touch);

  // Every 1.0 s: one chance in two every third call to blink.
  void winkUpdate(float dt);
  // Every 1.0 s: every second call, one chance in two, the mouth bounces to a new face.
  void changeExpression(float dt);
  // A random face, never the one shown last, on a shared character.
  void changeMouth(eng::Node* character);
  // The named faces of the shared characters: sad, happy, surprised, normal.
  void NanGuo(eng::Node* character);
  void GaoXing(eng::Node* character);
  void JingYa(eng::Node* character);
  void MouthZhengChang(eng::Node* character);

  // Every frame while the level waits for its start illustration to be closed.
  void scheduleUpdate(float dt);
  using eng::Node::scheduleUpdate;

  // A "getfree.png" badge named "RewardLock" on a tool a ready reward video can unlock; false
  // when the level is not showing, no video is ready, the slot is unlocked or a badge is there.
  bool addRewardBadge(eng::Node* tool, int slot, const eng::Vec2& position,
                      eng::WeakRef<eng::Sprite>& badge);
  // A tapped tool with a badge: unlocked for the run, badge gone, a video asked for. False for a
  // tool without a badge.
  bool unlockRewardTool(eng::Node* tool, int slot);
  static bool isRewardLocked(eng::Node* tool);

  // The goal is reached: a star burst after 1 s, the map after 3 s.
  void AddScene();
  // The level switch out of this level, made once however often it is asked for (the back
  // key during the end's wait, say); false when the level has already left.
  bool leaveLevel(int houseType, int delaySeconds);
  // The same through a new host and a cross-fade of `seconds` (`refresh`: the map's car starts
  // again at its first station).
  bool fadeToHouse(int houseType, bool refresh, float seconds);
  bool isLeaving() const { return _isLeaving; }

  // The shared handlers; each is built from the steps above.
  bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
  void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
  void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
  void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;
  // The back key returns to the map, but only from the level the host is showing.
  void onKeyReleased(int keyCode, eng::Event* event) override;

  static constexpr float HoldSeconds = 0.1f;
  static constexpr float FaceTimerSeconds = 1.0f;
  static constexpr float BurstSeconds = 1.0f;
  static constexpr float LeaveSeconds = 3.0f;
  static constexpr float ChaHuaFadeSeconds = 1.0f;

 protected:
  LevelBase(int houseType, const LevelRules& rules) : _houseIndex(houseType), _rules(rules) {}

  // The level's tools in its fixed order: the first one under the touch, or null.
  virtual eng::Node* hitTestTools(eng::Touch* touch);
  // Whether a move lifts the click target: the rules' lift by default; a level whose tools
  // differ overrides it.
  virtual bool liftsOnMove(eng::Touch* touch);
  // Whether moves drag at all just now (a level may ignore them while a piece is on its way).
  virtual bool acceptsMove() const { return true; }
  // The level's live test of the icon against its targets, on every move of a drag.
  virtual void decodeGameEffect(eng::Touch* touch);
  // Release: by default the tool flies home; a level applies a tool dropped on its target.
  virtual void touchEnd(eng::Touch* touch);
  // The illustration's close button was hit; its fade has begun.
  virtual void onChaHuaClosing() {}

  // The character to blink now (a level may pick one and name it); the shared one by default.
  virtual eng::Node* winkCharacter() { return _character.get(); }
  // The character whose mouth changes; the shared one by default.
  virtual eng::Node* expressionCharacter() { return _character.get(); }
  // Where a named face puts its pictures; the shared face group by default.
  virtual eng::Sprite* faceMouth(eng::Node* character);
  virtual eng::Sprite* faceEyebrows(eng::Node* character);
  // The level's own animation after a named face is set.
  virtual void onFaceSet(eng::Node*) {}

  // Shows the main mediator's illustration on this level at `z` and waits for it to close.
  void showChaHua(int z);
  // Polls until the illustration is closed, then starts the level.
  void waitForChaHua();
  // Ready for touches, and the blink (and random face) timers running.
  virtual void onLevelStart();
  void startFaceTimers();

  // Sets the mouth and eyebrow pictures, dropping what either carried.
  void setFace(eng::Node* character, const std::string& mouth, const std::string& eyebrows);

  int _houseIndex;
  const LevelRules _rules;
  Actions _actions;
  eng::WeakRef<eng::Node> _character;
  bool _isLevelReady = false;
  bool _isMoved = false;
  // A copy: the engine's touch is not ours to keep past its handlers.
  eng::Touch _savedTouch;
  eng::Vec2 _touchDownLocation;
  int _winkCount = 0;
  bool _isExpression = false;
  int _lastExpression = -1;

 private:
  void closeChaHua(eng::Node* chaHua, eng::Node* closeButton);
  void namedFace(eng::Node* character, int face);
  // The bounce of a mouth or eyebrow sprite, made once and run again at every random face.
  struct KeptBounce {
    eng::WeakRef<eng::Sprite> sprite;
    eng::RefPtr<eng::Action> bounce;
  };
  void runKeptBounce(eng::Sprite* sprite, eng::Node* character, bool withFaceChange);
  std::array<KeptBounce, 4> _bounces;
  std::size_t _nextBounce = 0;

  bool _isLeaving = false;
  bool _isCompleted = false;
};
