// The rabbit level on a real host with its illustration closed and its tool box in, and the
// gestures a child makes with each tool, aimed at the nodes of its layouts.
#pragma once

#include <string>

#include "engine/scene/ClippingRectangleNode.h"
#include "game/core/GameData.h"
#include "game/core/GameSoundManager.h"
#include "game/levels/rescue/LevelSix.h"
#include "tests/game/level_fixture.h"

namespace rabbittest {

// Where the brush point (80 above the finger) finds each burr's touchable strip.
constexpr eng::Vec2 BrushReach{25.0f, 80.0f};
// Over the open mouth, and over the red spot under the X-ray plate.
constexpr eng::Vec2 MouthPoint{515.0f, 440.0f};
constexpr eng::Vec2 RedSpotPoint{345.0f, 182.0f};
// The pliers' grip is the finger less the pliers' height: here it closes on the trap.
constexpr eng::Vec2 TrapGripPoint{340.0f, 230.0f};
constexpr eng::Vec2 LegPoint{380.0f, 170.0f};

class RabbitFixture : public leveltest::LevelFixture {
 protected:
  LevelSix* open() {
    LevelSix* level = openLevel<LevelSix>(LevelSix::HouseIndex);
    EXPECT_TRUE(closeChaHua());
    // The tool box slides in at the next check of the second timer.
    stepSeconds(1.6);
    return level;
  }
  LevelSix* level() const { return LevelSix::gameLevelSix.get(); }

  eng::Node* tool(const char* name) const { return level()->getToolBoxNode()->getChildByName(name); }
  eng::Node* body(const char* name) const {
    return level()->getRoleNode()->getChildByName("shenshangzawu")->getChildByName(name);
  }
  eng::Node* eye(int side) const {
    return body("hongyan")->getChildByName(side == 1 ? "hongyan_zuo" : "hongyan_you");
  }
  eng::Node* food(const char* name) const { return level()->getFoodPanelNode()->getChildByName(name); }
  eng::Node* tray(const char* name) const { return level()->getTrayNode()->getChildByName(name); }
  eng::Node* rabbit(const char* name) const { return level()->getRoleNode()->getChildByName(name); }
  static bool isWhite(eng::Node* node) {
    const eng::Color3B c = node->getColor();
    return c.r == 255 && c.g == 255 && c.b == 255;
  }
  static bool isGrey(eng::Node* node) {
    const eng::Color3B c = node->getColor();
    return c.r == 166 && c.g == 166 && c.b == 166;
  }
  int xrayWindows() const {
    int n = 0;
    for (eng::Node* child : level()->getRoleNode()->getChildren()) {
      n += dynamic_cast<eng::ClippingRectangleNode*>(child) != nullptr;
    }
    return n;
  }
  std::string picture(eng::Node* node) const {
    auto* sprite = dynamic_cast<eng::Sprite*>(node);
    return sprite && sprite->getTexture() ? sprite->getTexture()->getName() : "";
  }
  std::string mouthPicture() const {
    return picture(rabbit("mouth_rabbit_guanka6")->getChildByName("tongku_mouth"));
  }

  // Down, held long enough to lift, `moves` even steps, up at the end.
  void drag(eng::Vec2 from, eng::Vec2 to, int moves = 10) {
    touchDown(from);
    stepSeconds(0.15);
    for (int i = 1; i <= moves; ++i) touchMove(from + (to - from) * (float(i) / float(moves)));
    touchUp(to);
  }

  void freeTrap() {
    drag(centreOf(tool("button_qianzi")), TrapGripPoint);
    stepSeconds(3.2);
  }
  void findBone() {
    tap(centreOf(tool("button_xguangpian")));
    stepSeconds(0.7);
    drag(centreOf(body("xguangpian_guanka6")), RedSpotPoint);
    stepSeconds(2.8);
  }
  void fitSplint() {
    drag(centreOf(tray("tuopan")->getChildByName("bangtui_gongju_guanka6")), LegPoint);
    stepSeconds(4.1);
  }
  // Over the top of the head, so the bottle meets no other eye on its way.
  void placeBottle(int side) {
    touchDown(centreOf(tool("button_yanyaoshui")));
    stepSeconds(0.15);
    const eng::Vec2 at = eye(side)->getPosition();
    touchMove(eng::Vec2(300, 900));
    touchMove(eng::Vec2(at.x, 900));
    touchMove(at);
    touchUp(at);
    stepSeconds(0.3);
  }
  void squeeze() {
    tap(centreOf(tool("zhengchang_yanyaoshui")));
    stepSeconds(1.5);
  }
  void healEye(int side) {
    placeBottle(side);
    for (int drop = 0; drop < LevelSix::DropsPerEye; ++drop) squeeze();
    stepSeconds(0.6);
  }
  eng::Vec2 brushPointFor(eng::Node* burr) const { return burr->getPosition() - BrushReach; }
  // Lifts the brush and passes it over the burrs from `first` to `last` (1-based), then lets go.
  void brush(int first = 1, int last = LevelSix::BurrTotal) {
    touchDown(centreOf(tool("button_maoshua")));
    stepSeconds(0.15);
    eng::Node* burrs = body("shuzhi");
    for (int i = first; i <= last; ++i) {
      touchMove(brushPointFor(burrs->getChildByName("shuzhi" + std::to_string(i))));
    }
    touchUp(brushPointFor(burrs->getChildByName("shuzhi" + std::to_string(last))));
    stepSeconds(0.5);
  }
  void openPanel() {
    tap(centreOf(tool("button_huluobo")));
    stepSeconds(0.7);
  }
  void feed(const char* name) {
    drag(centreOf(food(name)), MouthPoint, 6);
    stepSeconds(2.0);
  }
  void closePanel() {
    tap(centreOf(food("button")));
    stepSeconds(0.7);
  }
  // Every tool used in its turn, two meals, the panel open.
  void playToFeeding() {
    freeTrap();
    findBone();
    fitSplint();
    healEye(1);
    healEye(2);
    brush();
    openPanel();
    feed("food_huluobo");
    feed("food_xihongshi");
  }
};

}  // namespace rabbittest
