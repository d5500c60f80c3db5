// The first-aid level on the real host, headless: started past its illustration with the box in,
// and a finger that knows where each tool works on each target. Places are read from the nodes
// at the moment they are needed, so they hold with the boy zoomed or not.
#pragma once

#include <string>

#include "engine/scene/Sprite.h"
#include "game/core/GameOther.h"
#include "game/core/GameSoundManager.h"
#include "game/levels/trip/LevelThree.h"
#include "tests/game/level_fixture.h"

namespace firstaidtest {

class FirstAidFixture : public leveltest::LevelFixture {
 protected:
  LevelThree* level() const { return LevelThree::gameLevelThree.get(); }

  // Past the illustration, with the box slid in.
  LevelThree* start() {
    LevelThree* opened = openLevel<LevelThree>(House::FirstAid);
    EXPECT_NE(opened, nullptr);
    EXPECT_TRUE(closeChaHua());
    stepSeconds(1.5);
    return level();
  }

  // A node's own place (its anchor point) in window points.
  static eng::Vec2 placeOf(const eng::Node* node) {
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                             : node->getPosition();
  }
  eng::Node* items(const char* group) const {
    return level()->getBodyItems()->getChildByName(group);
  }
  eng::Node* item(const char* group, const std::string& name) const {
    eng::Node* parent = items(group);
    return parent ? parent->getChildByName(name) : nullptr;
  }
  eng::Node* tool(const char* name) const { return level()->getTool(name); }
  bool isOpen(const char* name) const { return !LevelThree::isGrey(tool(name)); }
  std::string mouthPicture() const {
    eng::Sprite* mouth = level()->getMouth();
    return mouth && mouth->getTexture() ? mouth->getTexture()->getName() : "";
  }

  // Finger down on a tool and held still until it lifts.
  void lift(const char* name) {
    _finger = centreOf(tool(name));
    touchDown(_finger);
    stepSeconds(0.15);
  }
  void moveTo(eng::Vec2 p) {
    _finger = p;
    touchMove(p);
  }
  void release() { touchUp(_finger); }

  static float big() { return GameOther::getWindowBigScale(); }
  static float small() { return GameOther::getWindowSmallScale(); }
  // The tweezers' tip sits up and to the left of the finger, by half its touch box.
  eng::Vec2 tweezersOn(const eng::Node* target) const {
    return placeOf(target) + eng::Vec2(20, -20) * big();
  }
  // Pulls sting `i` with the tweezers already in hand.
  void pull(int i) { moveTo(tweezersOn(item("mifengci", "mifengci" + std::to_string(i)))); }
  // The tray has slid in: the held sting goes over it.
  void overTray() {
    stepSeconds(0.25);
    moveTo(placeOf(level()->getTray()));
  }
  // One sting from the body into the tray, the tweezers home again.
  void stingToTray(int i) {
    lift("niezi");
    pull(i);
    overTray();
    stepSeconds(0.8);
    release();
  }
  void removeAllStings() {
    for (int i = 1; i <= LevelThree::TargetCount; ++i) {
      stingToTray(i);
      stepSeconds(0.8);
    }
  }
  void bandageAll() {
    for (int i = 1; i <= LevelThree::TargetCount; ++i) {
      lift("bingdai");
      moveTo(placeOf(item("bao", "bao" + std::to_string(i))));
      release();
      stepSeconds(3.5);
    }
  }
  // The spray's test point lies left of and above the finger, the water's nozzle left and below.
  eng::Vec2 sprayOn(const eng::Node* wound) const {
    return placeOf(wound) + eng::Vec2(50 * small(), 20 * small() - 41);
  }
  eng::Vec2 waterOn(const eng::Node* spot) const {
    return placeOf(spot) + eng::Vec2(41 * big(), 4 * big() + 40);
  }
  // Keeps the tool on a target with small moves until it has faded away.
  void workOn(eng::Vec2 p, double seconds = 1.8) {
    for (int k = 0; k * 0.1 < seconds; ++k) {
      moveTo(p + eng::Vec2(float(k % 2), 0));
      stepSeconds(0.1);
    }
  }
  void sprayAll() {
    lift("xiaoyanpenji");
    for (int i = 1; i <= LevelThree::TargetCount; ++i) {
      if (eng::Node* wound = item("shangkou", "shangkou" + std::to_string(i)))
        workOn(sprayOn(wound));
    }
    stepSeconds(0.5);
    release();
  }
  void washAll() {
    lift("pentou");
    for (int i = 1; i <= LevelThree::TargetCount; ++i) {
      if (eng::Node* spot = item("wuni", "wuni" + std::to_string(i))) workOn(waterOn(spot));
    }
    stepSeconds(0.5);
    release();
  }

  // The stitching: the points of hole h (0, 1) and where the finger goes so that the needle's
  // test point lands on them.
  eng::Node* hole(int h) const { return item("podong", "podong" + std::to_string(h + 1)); }
  eng::Node* holePoint(int h, const char* name) const { return hole(h)->getChildByName(name); }
  eng::Vec2 needleOn(int h, int stitch, const char* point) const {
    const eng::Vec2 at = placeOf(holePoint(h, point));
    constexpr float NeedleLength = 120;
    if (h == 0) return stitch % 2 == 0 ? at + eng::Vec2(NeedleLength, 0) : at;
    return stitch % 2 == 1 ? at - eng::Vec2(30, 65) : at;
  }
  // First touch and then touch of each stitch, by hole.
  static constexpr const char* Points[2][4][2] = {
      {{"qidian1", "zhongdian1"},
       {"zhongdian2", "qiandian2"},
       {"qiandian3", "zhongdian3"},
       {"qiandian4", "zhongdian4"}},
      {{"qidian1", "zhongdian1"},
       {"zhongdian2", "qidian2"},
       {"qidian3", "zhongdian3"},
       {"zhongdian4", "qidian4"}},
  };
  // The needle in hand over hole h until the boy has grown.
  void zoomOver(int h) {
    moveTo(placeOf(hole(h)->getChildByName("podong")) + eng::Vec2(-20, 0));
    stepSeconds(0.6);
  }
  void makeStitch(int h, int stitch) {
    moveTo(needleOn(h, stitch, Points[h][stitch - 1][0]));
    moveTo(needleOn(h, stitch, Points[h][stitch - 1][1]));
    stepSeconds(0.6);
  }
  void mendHole(int h) {
    lift("zhenxian");
    zoomOver(h);
    for (int stitch = 1; stitch <= LevelThree::StitchCount; ++stitch) makeStitch(h, stitch);
    stepSeconds(0.4);
    release();
    stepSeconds(1.0);
  }

  int loopsPlaying() const { return int(GameSoundManager::getInstance()->loopEffects().size()); }

  eng::Vec2 _finger;
};

}  // namespace firstaidtest
