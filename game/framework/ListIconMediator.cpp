/*
 * Builds the contents of one list icon and switches its look between ticked, hidden, faint and
 * normal. The build methods place sprites around the layer's origin and set the content size, from
 * which the list later works out the cell size. Tags tie the two halves together: the look methods
 * find the picture by its tag and do nothing when there is none. The touch methods are empty
 * defaults for subclasses to override.
 */
#include "game/framework/ListIconMediator.h"

#include "engine/scene/Sprite.h"
#include "game/core/GameData.h"
#include "game/core/GameOther.h"

namespace {

// The studio's own creations are drawn big; in a strip they show at a fraction.
constexpr const char* PrivateMakeLarge = "privateMake1";
constexpr const char* PrivateMake = "privateMake";
constexpr float PrivateMakeLargeScale = 0.3f;
constexpr float PrivateMakeScale = 0.25f;
// zhuangshitu (decoration picture): sits a little higher in its cell.
constexpr const char* Decoration = "zhuangshitu";
constexpr float DecorationLift = 10;
constexpr int PictureZ = 3;
constexpr int RewardBadgeZ = 4;
constexpr int CaptionZ = 2;
constexpr int LabelZ = 1;
constexpr int TickZ = 100;
constexpr float BadgeRotation = 20;
constexpr eng::Vec2 BadgePosition{0, 5};
constexpr float BadgeMargin = 80;
constexpr float RowMargin = 30;
constexpr float CaptionTop = 60;
constexpr float LabelOffsetLarge = -40;
constexpr float LabelOffset = -20;
constexpr uint8_t FaintOpacity = 100;

bool contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

ListIconMediator* ListIconMediator::create() {
  auto* icon = new ListIconMediator();
  icon->init();
  icon->autorelease();
  return icon;
}

// Goes straight to eng::Layer and so passes over GameMediator's onEnter, which keeps the icon from
// setting up touch handling of its own.
void ListIconMediator::onEnter() { eng::Layer::onEnter(); }

void ListIconMediator::onBeginTouch(eng::Touch*) {}
void ListIconMediator::onMoveTouch(eng::Touch*) {}
void ListIconMediator::onEndTouch(eng::Touch*) {}
void ListIconMediator::onTouchBegan(eng::Touch*) {}
void ListIconMediator::onDropBeginTouch(eng::Touch*) {}
void ListIconMediator::onClick(bool) {}

// Gives null when no child carries the tag. Icons built by addFadeFileNmae tag nothing, so hiding,
// fading and restoring leave them unchanged.
eng::Sprite* ListIconMediator::getPicture() const {
  return dynamic_cast<eng::Sprite*>(getChildByTag(PictureTag));
}

// Finds ordinary badges only: addFileName gives the reward badge RewardBadgeTag instead, so for
// that one this returns null.
eng::Sprite* ListIconMediator::getBadge() const {
  return dynamic_cast<eng::Sprite*>(getChildByTag(BadgeTag));
}

// The icon's origin is the centre of its cell: every piece is placed around (0, 0), and the
// content size only tells the list how much room the icon wants.
void ListIconMediator::addFileName(eng::Sprite* source, const std::string& badge,
                                   const std::string& caption, const std::string& label) {
  eng::Sprite* picture = GameOther::cloneSprite(source);
  if (!picture) return;
  const std::string name = source->getName();
  setFileName(name);
  // The longer name must be tested first, since every name containing privateMake1 also contains
  // privateMake.
  if (contains(name, PrivateMakeLarge)) {
    picture->setScale(PrivateMakeLargeScale);
  } else if (contains(name, PrivateMake)) {
    picture->setScale(PrivateMakeScale);
  }
  addChild(picture, PictureZ, PictureTag);
  picture->setPosition(0, contains(name, Decoration) ? DecorationLift : 0);

  const eng::Size size = picture->getContentSize();
  const float high = size.height * picture->getScaleY();
  // A first size, which a later step may replace: a 200 by 160 picture at scale 0.25 gives 25 by
  // 70. It stands for a reward badge or a caption without a label; an ordinary badge, a label or a
  // bare picture sets its own, and a label has the last word.
  setContentSize({size.width * 0.5f * picture->getScaleX(), high + RowMargin});

  if (!badge.empty()) {
    eng::Sprite* mark = eng::Sprite::create(badge);
    mark->setName(badge);
    addChild(mark, PictureZ, BadgeTag);
    mark->setAnchorPoint({0.5f, 0.5f});
    mark->setPosition(BadgePosition);
    mark->setRotation(BadgeRotation);
    if (badge != RewardBadge) {
      setContentSize({size.width * 0.5f + BadgeMargin + mark->getContentSize().width,
                      size.height + RowMargin});
    } else {
      // The reward badge gets its own tag, moves from BadgePosition to the picture's centre and is
      // drawn above it. It is also entered in GameData's list, so code outside this icon can reach
      // it.
      mark->setTag(RewardBadgeTag);
      mark->setLocalZOrder(RewardBadgeZ);
      mark->setPosition(picture->getPosition());
      GameData::getInstance()->_dressUpBadges.emplace_back(mark);
    }
  }
  if (!caption.empty()) {
    eng::Sprite* text = eng::Sprite::create(caption);
    text->setName(caption);
    addChild(text, CaptionZ);
    text->setAnchorPoint({0.5f, 1.0f});
    // The anchor is the caption's top edge. For a picture 160 high that edge is at 60 - 80 = -20,
    // which is 60 above the picture's bottom when it is centred at 0; the lower z puts the overlap
    // behind the picture.
    text->setPosition(0, CaptionTop - high * 0.5f);
  }
  if (!label.empty()) {
    eng::Sprite* tag = eng::Sprite::create(label);
    tag->setName(label);
    addChild(tag, LabelZ);
    tag->setAnchorPoint({0.5f, 0.5f});
    const float off = contains(name, PrivateMakeLarge) ? LabelOffsetLarge
                      : contains(name, PrivateMake)    ? LabelOffset
                                                       : 0.0f;
    // off is zero or negative, so it lowers the label and, subtracted below, adds the same amount
    // to the height. With high 40 and off -20 the label is at -40 and the icon is 40 + 30 + 20 =
    // 90 high.
    tag->setPosition(0, off - high * 0.5f);
    setContentSize({size.width, high + RowMargin - off});
  }
  if (badge.empty() && caption.empty() && label.empty()) {
    setContentSize({size.width, high + RowMargin});
  }
}

// Only the base picture sets the size; a larger overlay does not widen the cell. The file name is
// not stored, so getFileName keeps its earlier value.
void ListIconMediator::addFadeFileNmae(const std::string& picture, const std::string& overlay) {
  eng::Sprite* base = eng::Sprite::create(picture);
  addChild(base);
  setContentSize(base->getContentSize());
  base->setAnchorPoint({0.5f, 0.5f});
  base->setPosition(0, 0);
  if (overlay.empty()) return;
  eng::Sprite* top = eng::Sprite::create(overlay);
  addChild(top);
  top->setAnchorPoint({0.5f, 0.5f});
  top->setPosition(0, 0);
}

// A second call changes nothing, so one noClickIcon is enough to undo it. Call it after the icon
// is built, because the corner comes from the content size: 120 by 150 puts the tick at (60, -75).
void ListIconMediator::addClickIcon() {
  if (getChildByTag(TickTag)) return;
  eng::Sprite* tick = eng::Sprite::create(TickPicture);
  tick->setAnchorPoint({1.0f, 0.0f});
  addChild(tick, TickZ, TickTag);
  tick->setPosition(getContentSize().width * 0.5f, -getContentSize().height * 0.5f);
}

void ListIconMediator::noClickIcon() { removeChildByTag(TickTag, true); }

void ListIconMediator::onClickVisi() {
  if (eng::Sprite* picture = getPicture()) picture->setVisible(false);
}

void ListIconMediator::onClickAlpha() {
  if (eng::Sprite* picture = getPicture()) picture->setOpacity(FaintOpacity);
}

// Undoes both onClickVisi and onClickAlpha, so the caller need not know which was used.
void ListIconMediator::onNoClick() {
  if (eng::Sprite* picture = getPicture()) {
    picture->setVisible(true);
    picture->setOpacity(255);
  }
}
