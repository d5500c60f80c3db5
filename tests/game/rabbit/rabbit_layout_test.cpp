// What the rabbit level asks of its layouts: nodes wide enough for the rectangle hit test,
// seven burrs a brush square apart and within reach, and a tool box that x = 10 hides.
#include <cmath>

#include "tests/game/rabbit/rabbit_fixture.h"

namespace rabbittest {
namespace {

using RabbitLayout = RabbitFixture;

// The rectangle hit test drops the rightmost 50 points of its target.
constexpr float DroppedStrip = 50.0f;
constexpr float BrushReachUp = 80.0f;

TEST_F(RabbitLayout, EveryTargetOfTheRectangleHitTestIsWiderThanTheStripItDrops) {
  ASSERT_NE(open(), nullptr);
  eng::Node* mouth = rabbit("mouth_rabbit_guanka6")->getChildByName("tongku_mouth");
  eng::Node* targets[] = {body("bushoujia"), body("bangtui"), eye(1), eye(2), mouth};
  for (eng::Node* target : targets) {
    ASSERT_NE(target, nullptr);
    EXPECT_GT(target->getContentSize().width, DroppedStrip) << target->getName();
  }
  // The mouth changes its picture with every face; each must stay touchable for a meal.
  auto* sprite = dynamic_cast<eng::Sprite*>(mouth);
  for (const char* face : {"tongku_mouth_rabbit.png", "gaoxing_mouth_rabbit.png", "jingya_mouth_rabbit.png",
                           "zhengchang_mouth_rabbit.png", "chidongxi_mouth_rabbit.png"}) {
    sprite->setTexture(face);
    EXPECT_GT(sprite->getContentSize().width, DroppedStrip) << face;
  }
  for (eng::Node* burr : body("shuzhi")->getChildren()) EXPECT_GT(burr->getContentSize().width, DroppedStrip);
  freeTrap();
  tap(centreOf(tool("button_xguangpian")));
  eng::Node* spot = level()->getXrayWindow()->getChildByTag(100);
  ASSERT_NE(spot, nullptr);
  EXPECT_GT(spot->getContentSize().width, DroppedStrip);
}

TEST_F(RabbitLayout, SevenBurrsABrushSquareApartAndWithinTheBrushesReach) {
  ASSERT_NE(open(), nullptr);
  const auto& burrs = body("shuzhi")->getChildren();
  ASSERT_EQ(burrs.size(), std::size_t(LevelSix::BurrTotal));
  const float square = tool("button_maoshua")->getContentSize().height;
  ASSERT_NE(body("shuzhi")->getChildByName("shuzhi4"), nullptr);
  for (std::size_t i = 0; i < burrs.size(); ++i) {
    EXPECT_NE(burrs[i]->getTag(), 1) << burrs[i]->getName();
    EXPECT_GE(centreOf(burrs[i]).y, BrushReachUp) << burrs[i]->getName();
    for (std::size_t j = i + 1; j < burrs.size(); ++j) {
      const eng::Vec2 d = centreOf(burrs[i]) - centreOf(burrs[j]);
      EXPECT_GE(std::max(std::fabs(d.x), std::fabs(d.y)), square) << burrs[i]->getName() << " " << burrs[j]->getName();
    }
  }
}

TEST_F(RabbitLayout, WhatTheToolBoxShowsAtXTenIsOffTheScreen) {
  openLevel<LevelSix>(LevelSix::HouseIndex);
  eng::Node* box = level()->getToolBoxNode();
  ASSERT_FLOAT_EQ(box->getPositionX(), LevelSix::ToolBoxAwayX);
  // The drops and tap hints wait hidden over the eyes: they show only while the box is home.
  for (eng::Node* child : box->getChildren()) {
    if (!child->isVisible()) continue;
    const eng::Size size = child->getContentSize();
    const eng::Vec2 right = child->convertToWorldSpace(eng::Vec2(size.width, size.height / 2));
    EXPECT_LT(right.x, 0.0f) << child->getName();
  }
  // And the food panel waits off the screen too.
  for (eng::Node* child : level()->getFoodPanelNode()->getChildren()) {
    const eng::Size size = child->getContentSize();
    EXPECT_LT(child->convertToWorldSpace(eng::Vec2(size.width, 0)).x, 0.0f) << child->getName();
  }
}

}  // namespace
}  // namespace rabbittest
