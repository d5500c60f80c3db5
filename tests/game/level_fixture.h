// A level on the real scene host, headless, as every level family's tests start it: the same
// seed, fresh game data, the host built for the level's house, and the level-start illustration
// closed the way a child closes it. A family's fixture derives from this one.
#pragma once

#include "engine/base/Random.h"
#include "game/core/GameData.h"
#include "game/core/LevelHost.h"
#include "tests/game/app_fixture.h"

namespace leveltest {

class LevelFixture : public apptest::AppFixture {
 protected:
  static constexpr long Seed = 7;

  void SetUp() override {
    AppFixture::SetUp();
    GameData::getInstance()->reset();
    eng::random().seed48(Seed);
  }
  void TearDown() override {
    GameData::getInstance()->reset();
    AppFixture::TearDown();
  }

  // The host for `house`, entered with one frame; its content (tag 1113) as the level's class.
  template <class Level>
  Level* openLevel(int house) {
    GameScene* host = openHost(house);
    return host ? dynamic_cast<Level*>(host->getChildByTag(GameScene::ContentTag)) : nullptr;
  }

  // Waits `dropSeconds` for the illustration to drop in, taps its close button and lets the
  // fade finish; false when the house shows no illustration.
  bool closeChaHua(double dropSeconds = 3.5) {
    stepSeconds(dropSeconds);
    LevelHost* host = LevelHost::get();
    eng::Node* chaHua = host ? host->chaHuaNode() : nullptr;
    eng::Node* close = chaHua ? chaHua->getChildByName("chahao_chahua") : nullptr;
    if (!close) return false;
    tap(centreOf(close));
    stepSeconds(1.1);
    return true;
  }
};

}  // namespace leveltest
