// The seat belts: a loose belt swings (a skeleton in the holder's "donghua", animation host);
// dragging its buckle stretches a nine-slice strap from the shoulder towards the finger, and a
// buckle brought over its slot snaps in and stays fastened.
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/effects/Skeleton.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scale9Sprite.h"
#include "game/core/GameOther.h"
#include "game/core/GameSoundManager.h"
#include "game/levels/trip/LevelTwo.h"

namespace {

// Swings the loose belts and turns a buckle drag into a fastened belt. MoveAnQuanDai and
// MoveAnQuanDai2 make a strap when there is none yet, then stretch and turn it on each move,
// keeping it in _girl2Strap or _girl1Strap. testBelt checks the touch against the slot that
// belongs to the held buckle and calls fasten, which sends the drag copy to its place and starts a
// timer of the same length. When that runs out, onFastened shows the fastened buckle and gives the
// strap its final shape. resetStrap removes a strap and brings the swinging belt back.
constexpr const char* SkeletonFile = "anquandai.json";
constexpr const char* SkeletonAtlas = "anquandai.atlas";
// zuo / you: left / right, the way each loose belt swings.
constexpr const char* Girl2Swing = "anquandai_zuo";
constexpr const char* Girl1Swing = "anquandai_you";
constexpr const char* StrapPicture = "anquandai_guanka1.png";
constexpr const char* SnapSound = "tiedongxi.mp3";
constexpr float Girl2StrapY = 460.0f;
// Girl 2's strap stops short of the finger, under her buckle's copy.
constexpr float Girl2StrapShort = 30.0f;
constexpr float StrapHeight = 50.0f;
// The fastened strap: its length and slant for each girl.
constexpr eng::Size FastenedStrap{273, 50};
constexpr float Girl1FastenedRotation = -27.0f;
constexpr float Girl2FastenedRotation = 25.0f;
// A strap let go unfastened shrinks back to the picture's own size before it goes.
constexpr eng::Size LooseStrap{45, 43};
constexpr float Pi = 3.14159265358979f;

// The slant from the strap's root to a point, in degrees; none when the point is the root.
bool slantDegrees(const eng::Vec2& root, const eng::Vec2& point, float& degrees) {
  const float dx = point.x - root.x;
  const float dy = point.y - root.y;
  if (dx == 0 && dy == 0) return false;
  // atan gives angles from -90 to 90 only, so opposite directions share a slant: offsets (10, -10)
  // and (-10, 10) both yield -45. The vertical case is split off to avoid dividing by zero.
  degrees = dx == 0 ? (dy > 0 ? 90.0f : -90.0f) : std::atan(dy / dx) * 180.0f / Pi;
  // A NaN result counts as no slant, and the callers then leave the strap's rotation as it was.
  return std::isfinite(degrees);
}

}  // namespace

void LevelTwo::createBeltSkeletons() {
  const struct {
    int girl;
    const char* animation;
  } swings[] = {{2, Girl2Swing}, {1, Girl1Swing}};
  for (const auto& swing : swings) {
    eng::Node* host = holderChild(swing.girl, "donghua");
    if (!host) continue;
    eng::Skeleton* skeleton = eng::Skeleton::createWithFile(SkeletonFile, SkeletonAtlas, 1.0f);
    skeleton->setAnimation(0, swing.animation, true);
    skeleton->setVisible(true);
    skeleton->setAnchorPoint(eng::Vec2(0, 0));
    skeleton->setPosition(eng::Vec2(0, 0));
    host->addChild(skeleton);
  }
}

// Drag step for girl 2. The copy is placed in the level's space, but root, finger and copy are
// compared in the role node's space, so that length and slant come from one coordinate system.
void LevelTwo::MoveAnQuanDai(eng::Touch* touch) {
  eng::Sprite* icon = getDropIcon();
  eng::Node* holder = beltHolder(2);
  eng::Node* role = _roleNode.get();
  if (!touch || !icon || !holder || !role) return;
  icon->setPosition(convertToNodeSpace(touch->getLocation()));
  // Later moves reuse the strap; once resetStrap has cleared the reference, the next drag makes a
  // fresh one.
  if (!_girl2Strap) {
    eng::Scale9Sprite* strap = eng::Scale9Sprite::create(StrapPicture);
    holder->addChild(strap);
    // Anchored on its left edge, the strap keeps its root at the shoulder while its width changes;
    // girl 1's strap is anchored on the right edge instead.
    strap->setAnchorPoint(eng::Vec2(0, 0.5f));
    eng::Node* belt = holder->getChildByName("anquandai");
    if (belt) belt->setVisible(false);
    strap->setPosition(eng::Vec2(belt ? belt->getPositionX() : 0, Girl2StrapY));
    _girl2Strap = strap;
  }
  eng::Scale9Sprite* strap = _girl2Strap.get();
  const eng::Vec2 root = role->convertToNodeSpace(holder->convertToWorldSpace(strap->getPosition()));
  const eng::Vec2 finger = role->convertToNodeSpace(touch->getLocation());
  // A finger 200 from the root gives a strap 170 long; closer than 30 the length stays at 0
  // instead of going negative.
  const float length = std::max(0.0f, finger.distance(root) - Girl2StrapShort);
  strap->setPreferredSize(eng::Size(length, StrapHeight));
  const eng::Vec2 copy = role->convertToNodeSpace(convertToWorldSpace(icon->getPosition()));
  // The sign is dropped: an offset of (100, -47) slants about -25 degrees and becomes a rotation
  // of 25, the same as the fastened strap's.
  if (float degrees = 0; slantDegrees(root, copy, degrees)) strap->setRotation(std::fabs(degrees));
}

// Mirrors MoveAnQuanDai for girl 1, except that the root takes both coordinates from the belt and
// the strap reaches the full distance to the finger.
void LevelTwo::MoveAnQuanDai2(eng::Touch* touch) {
  eng::Sprite* icon = getDropIcon();
  eng::Node* holder = beltHolder(1);
  eng::Node* role = _roleNode.get();
  if (!touch || !icon || !holder || !role) return;
  icon->setPosition(convertToNodeSpace(touch->getLocation()));
  if (!_girl1Strap) {
    eng::Scale9Sprite* strap = eng::Scale9Sprite::create(StrapPicture);
    holder->addChild(strap);
    strap->setAnchorPoint(eng::Vec2(1, 0.5f));
    eng::Node* belt = holder->getChildByName("anquandai");
    if (belt) belt->setVisible(false);
    strap->setPosition(belt ? belt->getPosition() : eng::Vec2());
    _girl1Strap = strap;
  }
  eng::Scale9Sprite* strap = _girl1Strap.get();
  const eng::Vec2 root = role->convertToNodeSpace(holder->convertToWorldSpace(strap->getPosition()));
  const eng::Vec2 finger = role->convertToNodeSpace(touch->getLocation());
  strap->setPreferredSize(eng::Size(finger.distance(root), StrapHeight));
  const eng::Vec2 copy = role->convertToNodeSpace(convertToWorldSpace(icon->getPosition()));
  // An offset of (-100, -50) slants about 26.6 degrees and gives a rotation of -26.6, close to the
  // fastened -27.
  if (float degrees = 0; slantDegrees(root, copy, degrees)) strap->setRotation(-degrees);
}

void LevelTwo::testBelt(eng::Touch* touch) {
  eng::Node* buckle = getClickTargetNode();
  eng::Sprite* icon = getDropIcon();
  if (!touch || !buckle || !icon) return;
  const eng::Vec2 point = touch->getLocation();
  if (buckle->getTag() == Girl1BuckleTag) {
    const int side = static_cast<int>(2 * icon->getContentSize().width);
    if (GameOther::getIsClickRectNode(holderChild(1, "Lieft"), point, side, false)) fasten(1);
  } else if (!_girl2BeltDone && buckle->getTag() == Girl2BuckleTag) {
    const int side = static_cast<int>(buckle->getContentSize().width);
    if (GameOther::getIsClickRectNode(holderChild(2, "Right"), point, side, false)) fasten(2);
  }
}

void LevelTwo::fasten(int which) {
  eng::Sprite* icon = getDropIcon();
  eng::Node* fastened = holderChild(which, "kou_anquandai");
  if (icon && fastened) {
    icon->runAction(eng::MoveTo::create(SnapSeconds, fastened->getPosition() * GameOther::getWindowSmallScale()));
  }
  // Both targets are cleared before the flight ends, so testBelt finds no buckle and cannot fasten
  // the same belt twice.
  setDropTargetNode(nullptr);
  setClickTargetNode(nullptr);
  (which == 1 ? _girl1BeltOpen : _girl2BeltOpen) = false;
  _isFastening = true;
  // The copy or the level may be gone before the timer fires, hence the weak references. The timer
  // runs on the level, not on the copy, so onFastened is reached even without a copy.
  eng::WeakRef<eng::Sprite> flying(icon);
  eng::WeakRef<LevelTwo> self(this);
  runAction(eng::Sequence::create(eng::DelayTime::create(SnapSeconds), eng::CallFunc::create([self, which, flying] {
                                    if (LevelTwo* level = self.get()) level->onFastened(which, flying);
                                  })));
}

void LevelTwo::onFastened(int which, eng::WeakRef<eng::Sprite> icon) {
  _isFastening = false;
  GameSoundManager::getInstance()->playEffect(SnapSound);
  if (which == 2) _girl2BeltDone = true;
  if (eng::Node* fastened = holderChild(which, "kou_anquandai")) fastened->setVisible(true);
  if (eng::Scale9Sprite* strap = which == 1 ? _girl1Strap.get() : _girl2Strap.get()) {
    strap->setPreferredSize(FastenedStrap);
    strap->setRotation(which == 1 ? Girl1FastenedRotation : Girl2FastenedRotation);
  }
  // Only the copy that snapped: never one a later drag may have made.
  if (eng::Sprite* copy = icon.get()) {
    if (copy == getDropIcon()) setDropIcon(nullptr);
    copy->removeFromParent();
  }
  GaoXing(mouth(which));
  nanGuoLater(mouth(which), FaceResetSeconds);
}

void LevelTwo::resetStrap(int which) {
  // A reference to the member itself, so that the reset below clears the level's field and not a
  // local copy.
  eng::WeakRef<eng::Scale9Sprite>& field = which == 1 ? _girl1Strap : _girl2Strap;
  if (eng::Scale9Sprite* strap = field.get()) {
    strap->setPreferredSize(LooseStrap);
    strap->setCapInsets(eng::Rect());
    strap->setRotation(0);
    strap->removeFromParent();
  }
  field.reset();
  if (eng::Node* host = holderChild(which, "donghua")) host->setVisible(true);
  if (eng::Node* buckle = holderChild(which, which == 1 ? "kou1_anquandai" : "kou2_anquandai")) {
    buckle->setVisible(false);
  }
}
