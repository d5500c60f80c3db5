// Mending the clothes: the needle over a hole zooms the boy in, and each of the four stitches of
// a hole is made by touching its start point and then its end point with the needle; the hole
// narrows a quarter per stitch. The first hole is shut before the second is worked on.
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "game/core/GameOther.h"
#include "game/levels/trip/LevelThree.h"
#include "game/levels/trip/LevelThreeNames.h"

using namespace levelthree;

namespace {

constexpr float ZoomScale = 2;
constexpr float ZoomSeconds = 0.5f;
constexpr float NarrowSeconds = 0.5f;
constexpr float NarrowStep = 0.25f;
constexpr float Radians = 3.14159265f / 180;

// How the test point is found from the finger, by hole and stitch (the needle's tip in each pose).
enum class TestPoint { FirstOdd, FirstEven, SecondOdd, SecondTwo, SecondFour };

struct Stitch {
  const char* guide;
  const char* firstTouch;
  const char* thenTouch;
  // The needle while this stitch is made: its anchor x (y is 0) and its rotation.
  float anchorX;
  float rotation;
  TestPoint testPoint;
  // How long the needle takes to turn to this stitch after the one before.
  float turnSeconds;
};

// podong1: guides 1 to 4; stitch 2 runs back from its end (zhongdian) to its start (qiandian).
constexpr Stitch FirstHole[LevelThree::StitchCount] = {
    {"xuxian1_1", "qidian1", "zhongdian1", 9, 52, TestPoint::FirstOdd, 0},
    {"xuxian1_2", "zhongdian2", "qiandian2", -9, -130, TestPoint::FirstEven, 0.1f},
    {"xuxian1_3", "qiandian3", "zhongdian3", 9, 52, TestPoint::FirstOdd, 0.01f},
    {"xuxian1_4", "qiandian4", "zhongdian4", -9, -130, TestPoint::FirstEven, 0.1f},
};
// podong2: guides 4 to 1; stitches 2 and 4 run back to their qidian.
constexpr Stitch SecondHole[LevelThree::StitchCount] = {
    {"xuxian1_4", "qidian1", "zhongdian1", -9, -39, TestPoint::SecondOdd, 0},
    {"xuxian1_3", "zhongdian2", "qidian2", 9, 140, TestPoint::SecondTwo, 0.01f},
    {"xuxian1_2", "qidian3", "zhongdian3", -9, -39, TestPoint::SecondOdd, 0.01f},
    {"xuxian1_1", "zhongdian4", "qidian4", 9, 140, TestPoint::SecondFour, 0.01f},
};
constexpr const Stitch* HoleStitches[LevelThree::HoleCount] = {FirstHole, SecondHole};

// The second hole answers to the needle from further away.
constexpr float ZoomBoxExtraFirst = 20;
constexpr float ZoomBoxTimesSecond = 2;
constexpr float SecondOddShiftX = 30;
constexpr float SecondOddShiftY = 65;
constexpr float FirstEvenReach = 30;

float cosd(float degrees) { return std::cos(degrees * Radians); }
float sind(float degrees) { return std::sin(degrees * Radians); }

}  // namespace

eng::Node* LevelThree::holeNode(int hole) const {
  eng::Node* holes = _bodyItems.get() ? _bodyItems->getChildByName(Holes) : nullptr;
  return holes ? holes->getChildByName(numbered(Holes, hole + 1)) : nullptr;
}

eng::Node* LevelThree::holePicture(int hole) const {
  eng::Node* node = holeNode(hole);
  return node ? node->getChildByName(Holes) : nullptr;
}

int LevelThree::availableStitch(int hole) const {
  eng::Node* node = holeNode(hole);
  if (!node) return 0;
  for (int k = 1; k <= StitchCount; ++k) {
    eng::Node* guide = node->getChildByName(HoleStitches[hole][k - 1].guide);
    if (guide && guide->isVisible()) return k;
  }
  return 0;
}

void LevelThree::ZhenXian1(eng::Touch* touch) { stitchHole(0, touch); }
void LevelThree::ZhenXian2(eng::Touch* touch) { stitchHole(1, touch); }

void LevelThree::stitchHole(int hole, eng::Touch* touch) {
  eng::Node* target = getDropTargetNode();
  eng::Node* picture = holePicture(hole);
  if (!target || !picture || isHoleShut(hole)) return;
  const float w = target->getContentSize().width;
  const eng::Vec2 location = touch->getLocation();
  const int zoomBox = hole == 0 ? int(w + ZoomBoxExtraFirst) : int(ZoomBoxTimesSecond * w);
  if (getDropIcon() && GameOther::getIsClickRectNode(picture, location, zoomBox, false)) {
    removeArrows();
    if (_zoom == Zoom::Rest) zoomIn(hole);
  }
  if (!_zoomedIn) return;

  const int stitch = availableStitch(hole);
  eng::Sprite* icon = getDropIcon();
  eng::Node* node = holeNode(hole);
  if (stitch == 0 || !icon || !node) return;
  const Stitch& rule = HoleStitches[hole][stitch - 1];
  const eng::Vec2 point = stitchTestPoint(hole, stitch, location, icon);
  if (GameOther::getIsClickRectNode(node->getChildByName(rule.firstTouch), point, int(w), false)) {
    _stitchStarted[stitch - 1] = true;
  }
  // The hole must have finished narrowing from the stitch before.
  const bool ready = _stitchesStarted[hole] == stitch - 1 && _stitchesDone[hole] == stitch - 1;
  if (!_stitchStarted[stitch - 1] || !ready ||
      !GameOther::getIsClickRectNode(node->getChildByName(rule.thenTouch), point, int(w), false)) {
    return;
  }
  _stitchesStarted[hole] = stitch;
  eng::WeakRef<LevelThree> self(this);
  picture->runAction(eng::Sequence::create(
      eng::ScaleTo::create(NarrowSeconds, picture->getScaleX() - NarrowStep, 1.0f),
      eng::CallFunc::create([self, hole, stitch] {
        if (LevelThree* level = self.get()) level->stitchDone(hole, stitch);
      })));
}

eng::Vec2 LevelThree::stitchTestPoint(int hole, int stitch, const eng::Vec2& touch,
                                      eng::Sprite* icon) const {
  const float h = icon->getContentSize().height;
  const eng::Vec2 anchor = icon->getAnchorPoint();
  const eng::Vec2 s = GameOther::getNodeToParentScale(icon);
  const float ax = anchor.x;
  const float ay = anchor.y;
  switch (HoleStitches[hole][stitch - 1].testPoint) {
    case TestPoint::FirstOdd:
      return {touch.x + h * (9 - ax) * cosd(38) * s.x, touch.y + h * ay * sind(38) * s.y};
    case TestPoint::FirstEven:
      return {touch.x - (h + (ax + 9) * FirstEvenReach * cosd(40) * s.x),
              touch.y - h * ay * sind(40) * s.y};
    case TestPoint::SecondOdd:
      return {touch.x - (h * (ax + 9) * -cosd(51) * s.x - SecondOddShiftX),
              touch.y + h * ay * sind(51) * s.y + SecondOddShiftY};
    case TestPoint::SecondTwo:
      return {touch.x - h * (9 - ax) * sind(40) * s.x, touch.y - h * ay * cosd(40) * s.y};
    case TestPoint::SecondFour:
      return {touch.x - h * (9 - ax) * cosd(51) * s.x, touch.y + h * ay * sind(51) * s.y};
  }
  return touch;
}

void LevelThree::poseNeedle(eng::Sprite* icon, int hole, int stitch) const {
  if (!icon || stitch < 1 || stitch > StitchCount) return;
  const Stitch& rule = HoleStitches[hole][stitch - 1];
  icon->setAnchorPoint({rule.anchorX, 0});
  icon->setRotation(rule.rotation);
}

void LevelThree::zoomIn(int hole) {
  eng::Node* boy = _boyRenwu.get();
  if (!boy) return;
  _zoom = Zoom::Growing;
  eng::WeakRef<LevelThree> self(this);
  boy->stopAllActions();
  boy->runAction(eng::Sequence::create(
      eng::ScaleTo::create(ZoomSeconds, ZoomScale), eng::CallFunc::create([self, hole] {
        LevelThree* level = self.get();
        if (!level) return;
        level->_zoom = Zoom::Zoomed;
        level->_zoomedIn = true;
        // Only a needle still in the hand turns to the stitch; one back in the box has no copy.
        if (eng::Sprite* icon = level->heldNeedle())
          level->poseNeedle(icon, hole, level->availableStitch(hole));
      })));
}

void LevelThree::zoomOut() {
  eng::Node* boy = _boyRenwu.get();
  _zoomedIn = false;
  if (!boy) return;
  _zoom = Zoom::Shrinking;
  eng::WeakRef<LevelThree> self(this);
  boy->stopAllActions();
  boy->runAction(
      eng::Sequence::create(eng::ScaleTo::create(ZoomSeconds, 1.0f), eng::CallFunc::create([self] {
                              if (LevelThree* level = self.get()) level->_zoom = Zoom::Rest;
                            })));
}

void LevelThree::stitchDone(int hole, int stitch) {
  _stitchesDone[hole] = stitch;
  if (eng::Node* node = holeNode(hole)) {
    if (eng::Node* guide = node->getChildByName(HoleStitches[hole][stitch - 1].guide))
      guide->setVisible(false);
  }
  _stitchStarted[stitch - 1] = false;
  if (stitch < StitchCount) {
    eng::Sprite* icon = heldNeedle();
    // A needle let go during the narrowing leaves the stitch made and turns nothing.
    if (!icon) return;
    const Stitch& next = HoleStitches[hole][stitch];
    icon->setVisible(false);
    icon->setAnchorPoint({next.anchorX, 0});
    icon->runAction(eng::Sequence::create(eng::RotateTo::create(next.turnSeconds, next.rotation),
                                          eng::Show::create()));
    return;
  }
  setClickTargetNode(nullptr);
  if (getDropIcon()) {
    // Home it goes; its return zooms the boy out and, both holes shut, puts the needle away.
    onDropEndBegin();
  } else if (isHoleShut(0) && isHoleShut(1)) {
    // Let go during the last narrowing, the needle is home already: the mending ends here.
    finishMending();
  }
}

eng::Sprite* LevelThree::heldNeedle() const {
  eng::Sprite* icon = getDropIcon();
  eng::Node* target = getDropTargetNode();
  if (!icon || !target || target->getName() != Needle || icon->getActionByTag(FlightTag))
    return nullptr;
  return icon;
}

void LevelThree::finishMending() {
  setToolOpen(Needle, false);
  GaoXing(_boy.get());
}

void LevelThree::placeNeedleHint() {
  for (int hole = 0; hole < HoleCount; ++hole) {
    eng::Node* picture = holePicture(hole);
    if (!picture || !isHoleUntouched(hole)) continue;
    arrowAt(picture->getParent(), picture->getPosition());
    return;
  }
}
