// The logo card shown for 1.5 s at every start of the program, before the start screen.
#pragma once

#include "game/framework/GameMediator.h"

namespace eng {
class Scene;
}

class LogoMediator : public GameMediator {
 public:
  static eng::Scene* createScene();
  static LogoMediator* create();
  // The wait is over: the start screen follows, without a transition.
  void endCallBack();

  // How long the card stays, in seconds.
  static constexpr float ShowSeconds = 1.5f;

 protected:
  LogoMediator() = default;
  void onRun() override;
};
