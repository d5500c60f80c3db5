// The start screen: the intro animation, then a start button that leads into the scene host.
// The in-game menu's home button comes back here.
#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "game/core/GameStatics.h"

namespace eng {
class Event;
class Scene;
class Skeleton;
class Touch;
}  // namespace eng

class StartScene : public eng::Layer {
 public:
  // noStart: opened from the in-game home button rather than from the logo.
  static eng::Scene* createScene(bool noStart);
  static StartScene* create();
  bool init() override;

  // Shows the loading picture on `node`; 0.2 s later the scene host for `houseType` replaces
  // the running scene.
  static void setLoading(eng::Node* node, int houseType);
  // The button's entrance at the end of the intro.
  void initAnimation();
  // One-shot timer, the frame after the entrance: the ring spins and the glow blinks for good.
  void scheduleUpdate(float dt);

  bool getIsStarted() const { return isStarted; }
  bool getIsIntroPending() const { return isIntroPending; }
  eng::Node* getButtonLayout() const { return buttonLayout.get(); }
  eng::Skeleton* getIntroSkeleton() const;

  static inline bool _isNoStart = false;
  // The start screen now showing; the skeleton's completion callback reaches it through this.
  static inline eng::WeakRef<StartScene> gameStartScene;
  // The player's sound switch, shared with the sound manager and the menu.
  static inline bool& isSound = GameStatics::isSound;

  static constexpr float LoadingSeconds = 0.2f;

 protected:
  StartScene() = default;

 private:
  void registerInput();
  void addIntro();
  void preloadEffects();
  void onStartTouchEnded(eng::Touch* touch);
  void onBackKey(int keyCode);
  eng::Node* findButtonPart(const char* name) const;

  bool isStarted = false;
  bool isIntroPending = true;
  eng::WeakRef<eng::Node> buttonLayout;
  eng::WeakRef<eng::Skeleton> introSkeleton;
};
