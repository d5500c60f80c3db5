// The dress-up studio on the real host, headless: open house 10, close the illustration, wait
// for the category buttons, and touch categories, list icons and the girl as a finger would.
#pragma once

#include <string>

#include "engine/ui/TableView.h"
#include "game/core/ADManager.h"
#include "game/core/GameData.h"
#include "game/core/GameOther.h"
#include "game/framework/ListIconMediator.h"
#include "game/framework/ListMediator.h"
#include "game/levels/dressup/DressUpMediator.h"
#include "tests/game/level_fixture.h"

namespace dressuptest {

class DressUpFixture : public leveltest::LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    ADManager::_isRewardCacheDone = false;
    ADManager::rewardCount = 0;
    GameOther::listTouchingNode.reset();
    GameOther::listSpriteFrameMap.clear();
  }
  void TearDown() override {
    ADManager::_isRewardCacheDone = false;
    ADManager::rewardCount = 0;
    LevelFixture::TearDown();
  }

  DressUpMediator* level() const { return DressUpMediator::dressupMediatorInstance.get(); }

  // The studio with its buttons in place: the illustration closed, all six arrived.
  DressUpMediator* openStudio() {
    EXPECT_NE(openLevel<DressUpMediator>(DressUpMediator::HouseIndex), nullptr);
    EXPECT_TRUE(closeChaHua());
    // The next whole second, then the last button's 3.6 s.
    stepSeconds(1.1 + 3.7);
    return level();
  }

  static eng::Node* findNamed(eng::Node* node, const std::string& name) {
    if (!node) return nullptr;
    if (node->getName() == name) return node;
    for (eng::Node* child : node->getChildren()) {
      if (eng::Node* found = findNamed(child, name)) return found;
    }
    return nullptr;
  }
  eng::Node* layer(const std::string& name) const { return level()->getBodyChild(name); }
  eng::Node* categoryButton(int tag, const char* name = "dressbutton") const {
    for (eng::Node* child : level()->getCategoryLayout()->getChildren()) {
      if (child->getName() == name && child->getTag() == tag) return child;
    }
    return nullptr;
  }
  // Touches a category and lets its list and panels settle.
  void openCategory(int tag) {
    tap(centreOf(categoryButton(tag)));
    stepSeconds(0.6);
  }
  ListMediator* strip() const { return level()->getListStrip(); }
  ListIconMediator* icon(int position) const {
    ListMediator* list = strip();
    return list && position < int(list->getItems().size()) ? list->getItems()[position].get() : nullptr;
  }
  eng::Sprite* iconPicture(int position) const {
    ListIconMediator* item = icon(position);
    return item ? dynamic_cast<eng::Sprite*>(item->getChildByTag(ListIconMediator::PictureTag)) : nullptr;
  }
  // Scrolls the strip until the icon is in view, and returns its point.
  eng::Vec2 bringIconIntoView(int position) {
    eng::TableView* table = strip()->getTableView();
    const eng::Vec2 cell = table->offsetFromIndex(position);
    const eng::Size view = table->getViewSize();
    const eng::Size size = strip()->getIconSize(position);
    eng::Vec2 offset(0, view.height * 0.5f - cell.y - size.height * 0.5f);
    const eng::Vec2 low = table->minContainerOffset(), high = table->maxContainerOffset();
    offset.y = std::max(low.y, std::min(high.y, offset.y));
    table->setContentOffset(offset);
    step();
    return centreOf(iconPicture(position));
  }
  void tapIcon(int position) {
    tap(bringIconIntoView(position));
    step();
  }
  // A pattern pulled sideways out of the strip and let go at `to`.
  void pullIcon(int position, eng::Vec2 to, bool release = true) {
    const eng::Vec2 from = bringIconIntoView(position);
    touchDown(from);
    touchMove(from + eng::Vec2(-20, 0));
    touchMove(from + eng::Vec2(-70, 0));
    touchMove((from + to) * 0.5f);
    touchMove(to);
    if (release) touchUp(to);
  }
  static eng::Color3B colourOf(eng::Node* node) { return node->getColor(); }
  static std::string pictureOf(eng::Node* node) {
    auto* sprite = dynamic_cast<eng::Sprite*>(node);
    return sprite && sprite->getTexture() ? sprite->getTexture()->getName() : "";
  }
  // A garment's centre in window points.
  eng::Vec2 layerPoint(const std::string& name) const { return centreOf(layer(name)); }
};

}  // namespace dressuptest
