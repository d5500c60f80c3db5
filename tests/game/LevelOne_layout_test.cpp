// What the child sees of the shop, measured on the real screen: every goods item can be scrolled
// into view with most of it clear of the shopper, the list, the cart and the menu; the list
// stays clear of the menu's buttons with and without a banner; goods dropped into the cart
// land inside its picture.
#include <algorithm>
#include <vector>

#include "engine/scene/Sprite.h"
#include "game/app/MenuLayer.h"
#include "game/core/GameStatics.h"
#include "tests/game/LevelOne_fixture.h"

namespace {

using leveltest::LevelOneFixture;

class LevelOneLayout : public LevelOneFixture {
 protected:
  void TearDown() override {
    GameStatics::menuOffY = 0;
    LevelOneFixture::TearDown();
  }
};

// The window rectangle a node covers.
eng::Rect worldRect(const eng::Node* node) {
  const eng::Size size = node->getContentSize();
  const eng::Vec2 a = node->convertToWorldSpace(eng::Vec2(0, 0));
  const eng::Vec2 b = node->convertToWorldSpace(eng::Vec2(size.width, size.height));
  return eng::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// What the visible pictures under `node` cover, one rectangle per picture.
void visiblePictures(const eng::Node* node, std::vector<eng::Rect>& out) {
  if (!node->isVisible() || node->getOpacity() == 0) return;
  const auto* sprite = dynamic_cast<const eng::Sprite*>(node);
  if (sprite && sprite->getTexture() && sprite->getContentSize().width > 4) {
    out.push_back(worldRect(node));
  }
  for (const eng::Node* child : node->getChildren()) visiblePictures(child, out);
}

float overlap(const eng::Rect& a, const eng::Rect& b) {
  const float w = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
  const float h = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
  return w > 0 && h > 0 ? w * h : 0;
}

// The share of `goods` left uncovered (obstacles that overlap each other count twice, which
// only makes the measure stricter).
float clearShare(const eng::Rect& goods, const std::vector<eng::Rect>& obstacles) {
  float covered = 0;
  for (const eng::Rect& o : obstacles) covered += overlap(goods, o);
  return 1 - covered / (goods.size.width * goods.size.height);
}

TEST_F(LevelOneLayout, NoGoodsHidesBehindTheShopperAndEveryOneScrollsClearOfListCartAndMenu) {
  for (float banner : {0.0f, -120.0f}) {
    SCOPED_TRACE(banner);
    GameStatics::menuOffY = banner;
    GameData::getInstance()->reset();
    LevelOne* one = startShopping();
    const eng::Size win = _winSize;
    for (int shopper = 0; shopper < LevelOne::ShopperCount; ++shopper) {
      SCOPED_TRACE(shopper);
      ASSERT_TRUE(one->isActive());
      std::vector<eng::Rect> shopperParts;
      visiblePictures(one->getCurrentShopper(), shopperParts);
      ASSERT_FALSE(shopperParts.empty());
      std::vector<eng::Rect> obstacles = shopperParts;
      obstacles.push_back(worldRect(one->getListLayout()->getChildByName("changdan_chaoshi")));
      obstacles.push_back(worldRect(one->getCart()->getChildByName("gouwuche1_1_chaoshi")));
      for (const auto* button : {&MenuLayer::XMenuSprite, &MenuLayer::backMenuSprite}) {
        obstacles.push_back(worldRect(button->get()));
      }
      eng::TableView* view = one->getAisleView();
      const float farthest = -(one->getAisleWidth() - win.width);
      for (int id = 1; id <= 24; ++id) {
        SCOPED_TRACE(id);
        view->setContentOffset(eng::Vec2(0, 0));
        const eng::Rect atRest = worldRect(shelfGoods(id));
        // Where every visit starts, at the aisle's left end, nothing hides behind the shopper.
        EXPECT_GE(clearShare(atRest, shopperParts), 0.75f) << "goods " << id << " behind the shopper";
        float best = 0;
        for (float offset = 0; offset >= farthest; offset -= 8) {
          eng::Rect goods = atRest;
          goods.origin.x += offset;
          if (goods.getMinX() < 0 || goods.getMaxX() > win.width) continue;
          best = std::max(best, clearShare(goods, obstacles));
        }
        EXPECT_GE(best, 0.75f) << "goods " << id << " stays covered";
      }
      view->setContentOffset(eng::Vec2(0, 0));
      for (int id : listIds()) carryToCart(id);
      stepSeconds(1.3 + 1.1);
    }
  }
}

TEST_F(LevelOneLayout, TheListSheetStaysClearOfTheMenuButtonsWithAndWithoutABanner) {
  for (float banner : {0.0f, -120.0f}) {
    SCOPED_TRACE(banner);
    GameStatics::menuOffY = banner;
    LevelOne* one = startShopping();
    const eng::Rect sheet = worldRect(one->getListLayout()->getChildByName("changdan_chaoshi"));
    for (const auto* button : {&MenuLayer::XMenuSprite, &MenuLayer::backMenuSprite}) {
      EXPECT_EQ(overlap(sheet, worldRect(button->get())), 0.0f);
    }
    // Nor does the banner, across the top of the window, hide any of it.
    const eng::Rect bannerArea(0, _winSize.height + banner, _winSize.width, -banner);
    EXPECT_EQ(overlap(sheet, bannerArea), 0.0f);
    // A tap on each list entry leaves the child in the shop.
    for (int i = 0; i < LevelOne::ListLength; ++i) tap(centreOf(one->getListSprite(i)));
    stepSeconds(1.5);
    EXPECT_TRUE(_housesBuilt.empty() || _housesBuilt.back() == LevelOne::HouseIndex);
    EXPECT_EQ(GameScene::_houseIndex, LevelOne::HouseIndex);
  }
}

TEST_F(LevelOneLayout, GoodsDroppedAnywhereTheCartAcceptsThemLandInsideItsPicture) {
  LevelOne* one = startShopping();
  eng::Node* cartPicture = one->getCart()->getChildByName("gouwuche1_1_chaoshi");
  const eng::Rect cart = worldRect(cartPicture);
  const eng::Rect area = worldRect(one->getCart()->getChildByName("gouwuche1_1_chaoshitouming"));
  // The drop area is the cart picture; the hit test leaves out the area's rightmost 50 points.
  EXPECT_NEAR(area.getMinX(), cart.getMinX(), 1);
  EXPECT_NEAR(area.getMaxX() - 50, cart.getMaxX(), 1);
  const std::vector<int> ids = listIds();
  // From the far left to the far right of where a drop still counts.
  const float fingers[] = {cart.getMinX() - 20, cart.getMinX() + 5, cart.getMidX(),
                           cart.getMaxX() - 5};
  for (std::size_t k = 0; k < ids.size(); ++k) {
    SCOPED_TRACE(k);
    const eng::Vec2 finger(fingers[k], cart.getMidY());
    const eng::Vec2 from = bringIntoView(ids[k]);
    touchDown(from);
    touchMove(from + eng::Vec2(4, 4));
    touchMove(finger);
    touchUp(finger);
    ASSERT_EQ(basket()->getChildrenCount(), k + 1) << "the drop did not count";
    const eng::Rect landed = worldRect(basket()->getChildren().back());
    EXPECT_GE(landed.getMinX(), cart.getMinX() - 0.5f);
    EXPECT_LE(landed.getMaxX(), cart.getMaxX() + 0.5f);
    EXPECT_GT(overlap(landed, cart), 0.5f * landed.size.width * landed.size.height);
    if (k + 1 == ids.size()) break;
  }
}

}  // namespace
