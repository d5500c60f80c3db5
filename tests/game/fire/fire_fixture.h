// The fire rescue on the real host, headless, past its illustration: tools picked from the box
// and dragged by a finger, and the game's clock stepped in fixed frames.
#pragma once

#include <string>

#include "engine/scene/Sprite.h"
#include "game/core/ADManager.h"
#include "game/core/GameSoundManager.h"
#include "game/levels/rescue/LevelFour.h"
#include "tests/game/level_fixture.h"

namespace firetest {

class FireFixture : public leveltest::LevelFixture {
 protected:
  // Through the game's own start-up: it registers the layout types the fires are made of.
  void SetUp() override {
    LevelFixture::SetUp();
    launch();
  }
  void TearDown() override {
    ADManager::_isRewardCacheDone = false;
    LevelFixture::TearDown();
  }

  // The level with its illustration closed and the tool box slid in.
  LevelFour* start() {
    openLevel<LevelFour>(LevelFour::HouseIndex);
    closeChaHua();
    stepSeconds(0.6);
    return level();
  }
  LevelFour* level() const { return LevelFour::gameLevelFour.get(); }
  eng::Node* tool(const char* name) const { return level()->getTool(name); }
  eng::Node* role(const char* name) const { return find(level()->getRoleNode(), name); }
  static eng::Node* find(eng::Node* node, const std::string& name) {
    if (!node) return nullptr;
    if (node->getName() == name) return node;
    for (eng::Node* child : node->getChildren()) {
      if (eng::Node* found = find(child, name)) return found;
    }
    return nullptr;
  }
  std::string mouth() const {
    auto* sprite = dynamic_cast<eng::Sprite*>(role("xiao_mouth"));
    return sprite && sprite->getTexture() ? sprite->getTexture()->getName() : "";
  }
  bool loopPlaying(const char* file) const {
    for (const LOOP_EFFECT& loop : GameSoundManager::getInstance()->loopEffects()) {
      if (loop.name == file) return true;
    }
    return false;
  }

  int mapBuilds() const {
    int n = 0;
    for (int house : _housesBuilt) n += house == House::Map;
    return n;
  }

  // A finger on a box tool, held until it lifts.
  void lift(const char* name) {
    touchDown(centreOf(tool(name)));
    stepSeconds(0.15);
  }
  // Where the finger goes so that the extinguisher's spray lands on fire area 1 or 2.
  eng::Vec2 sprayAt(int fire) const {
    return centreOf(role(fire == 0 ? "firesize1" : "firesize2")) + eng::Vec2(42, -60);
  }
  // One spray on a fire, then the 0.5 s step and a little more.
  void spray(int fire, int jiggle = 0) {
    touchMove(sprayAt(fire) + eng::Vec2(float(jiggle), 0));
    stepSeconds(0.55);
  }
  // Both fires out with the extinguisher still in hand.
  void putOutBothFires() {
    lift("miehuoqi");
    for (int fire = 0; fire < 2; ++fire) {
      for (int i = 0; i < 4; ++i) spray(fire, i % 2);
    }
  }
  // Both fires out and the extinguisher back in the box: the mask is open.
  void finishExtinguisher() {
    putOutBothFires();
    touchMove({400, 150});
    stepSeconds(0.4);
    touchUp({400, 150});
  }
  // The mask on her face and its six seconds: the towel is open.
  void finishMask() {
    lift("yangqizhao");
    touchMove(centreOf(role("_yangqizhao")) - eng::Vec2(40, 0));
    touchUp(centreOf(role("_yangqizhao")));
    stepSeconds(6.9);
  }
  // The towel's wipe lands this far above the finger.
  eng::Vec2 wipeAt(eng::Node* spot) const {
    eng::Node* smudge = spot->getChildren().front();
    return centreOf(smudge) - eng::Vec2(0, 48);
  }
  // Three wipes on one spot; the towel is left in hand (or flying home).
  void wipe(eng::Node* spot) {
    lift("maojin");
    for (int i = 0; i < 3; ++i) {
      touchMove(wipeAt(spot) + eng::Vec2(float(i % 2), 0));
      stepSeconds(0.55);
    }
  }
  void finishTowel() {
    eng::Node* dust = role("huichen");
    while (dust && !dust->getChildren().empty()) {
      wipe(dust->getChildren().front());
      stepSeconds(0.4);
      touchUp({400, 150});
    }
  }
  // The needle lands 5 points left of and below the finger.
  eng::Vec2 needleAt(eng::Node* blister) const {
    return centreOf(blister->getChildren().front()) + eng::Vec2(5, 5);
  }
  void landOn(eng::Node* blister) {
    lift("zhentong");
    touchMove(needleAt(blister));
    touchUp(needleAt(blister));
    stepSeconds(0.6);
  }
  eng::Node* bigTool(const char* name) const { return find(level()->getBigToolNode(), name); }
  void finishSyringe() {
    eng::Node* blisters = role("shuipao");
    while (blisters && !blisters->getChildren().empty()) {
      landOn(blisters->getChildren().front());
      tap(centreOf(bigTool("quyu_zhenguan")));
      stepSeconds(1.4);
    }
  }
};

}  // namespace firetest
