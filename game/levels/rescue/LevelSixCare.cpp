// The care: eye drops on the two red eyes, the brush through the burrs, and the meals from the
// food panel with the reward badges on two of its foods.
#include "engine/actions/Actions.h"
#include "engine/input/Touch.h"
#include "game/core/GameData.h"
#include "game/core/GameOther.h"
#include "game/core/GameSoundManager.h"
#include "game/levels/rescue/LevelSix.h"
#include "game/levels/rescue/LevelSixNames.h"

using namespace levelsix;

namespace {

// The eyes by side (1 left, 2 right): the red eye, where its drop lands, the drop, the tap hint
// and where the bottle hangs over it (in the tool box's points).
struct EyeSide {
  const char* eye;
  const char* mark;
  const char* drop;
  const char* tapHint;
  eng::Vec2 bottleAt;
};
constexpr EyeSide EyeSides[] = {
    {LeftEye, LeftEyeMark, LeftDrop, LeftTapHint, {463.0f, 622.5f}},
    {RightEye, RightEyeMark, RightDrop, RightTapHint, {618.0f, 622.5f}},
};
constexpr float BottleToEyeSeconds = 0.2f;
constexpr float SqueezeSeconds = 0.5f;
constexpr float DropFallSeconds = 0.2f;
constexpr float DropFadeSeconds = 0.2f;
constexpr float DropRestoreSeconds = 1.0f;
constexpr float EyeFadeSeconds = 0.5f;
// Three drops take an eye from 255 to 0 in equal steps: 255, 170, 85, 0. A change to DropsPerEye
// needs this step changed with it.
constexpr int RednessStep = 85;
constexpr int Untreated = 255;
constexpr eng::Vec2 BottleHome{101.0f, 464.0f};
constexpr float BottleHomeSeconds = 0.5f;

constexpr float BrushReach = 80.0f;
constexpr int BrushedTag = 1;
constexpr eng::Vec2 BurrFall{0.0f, -200.0f};
constexpr float BurrFallSeconds = 2.0f;
constexpr float BurrFadeSeconds = 2.5f;

constexpr float PanelSlideSeconds = 0.5f;
constexpr float FoodGrowSeconds = 0.1f;
constexpr float FoodPicked = 1.5f;
constexpr float FoodBackSeconds = 0.5f;
constexpr float EatenFoodSeconds = 0.5f;
constexpr float EyebrowShakeAmount = 10.0f;

// The chewing: the mouth dips and springs, after the bite.
constexpr float ChewDelaySeconds = 0.5f;
constexpr float ChewDipSeconds = 0.2f;
constexpr float ChewDip = 0.6f;
constexpr float ChewGrowSeconds = 0.2f;
constexpr float ChewGrow = 1.1f;
constexpr float ChewSettleSeconds = 0.1f;

// Any side but 1 and 2 gives null, including the 0 that _eyeSide holds until a bottle has reached
// an eye.
const EyeSide* eyeSide(int side) { return side == 1 || side == 2 ? &EyeSides[side - 1] : nullptr; }

}  // namespace

void LevelSix::pickBottle(eng::Node* button) {
  JingYa(_mouthNode.get());
  showClosedEye(false);
  eng::Node* left = childOf(bodyChild(RedEyes), LeftEye);
  eng::Node* right = childOf(bodyChild(RedEyes), RightEye);
  if (left && left->isVisible()) {
    arrowAt(left);
  } else if (right && right->isVisible()) {
    arrowAt(right);
  }
  setClickTargetNode(button);
  decodeTouch();
}

// Called on moves of the drag: the first untreated eye under the finger ends the drag, and the
// real bottle takes over from the dragged icon and travels to hang over that eye.
void LevelSix::toolsYanYaoShui(eng::Touch* touch) {
  eng::Node* button = getDropTargetNode();
  if (!button || !touch) return;
  const int width = int(button->getContentSize().width);
  for (int side = 1; side <= 2; ++side) {
    const EyeSide& eye = *eyeSide(side);
    eng::Node* red = childOf(bodyChild(RedEyes), eye.eye);
    // Full opacity marks an untreated eye; once a drop has landed the eye is below 255 and is
    // passed over.
    if (!red || red->getOpacity() != Untreated) continue;
    if (!GameOther::getIsClickRectNode(red, touch->getLocation(), width, false)) continue;

    GaoXing(_mouthNode.get());
    eng::Node* bottle = toolBoxChild(Bottle);
    eng::Sprite* icon = getDropIcon();
    if (bottle && icon) {
      // The bottle takes the icon's place on screen, so this must run before the icon is removed.
      // The icon's position is in the level's points and is carried through world points into
      // those of the bottle's parent.
      bottle->setPosition(bottle->getParent()->convertToNodeSpace(convertToWorldSpace(icon->getPosition())));
    }
    if (bottle) bottle->setVisible(true);
    if (icon) icon->removeFromParent();
    setDropIcon(nullptr);
    setDropTargetNode(nullptr);
    setClickTargetNode(nullptr);
    if (!bottle) return;
    eng::WeakRef<LevelSix> self(this);
    bottle->stopAllActions();
    bottle->runAction(eng::Sequence::create(
        eng::MoveTo::create(BottleToEyeSeconds, eye.bottleAt), eng::CallFunc::create([self, side] {
          LevelSix* level = self.get();
          if (!level) return;
          GameSoundManager::getInstance()->playEffect(TouchSound);
          if (eng::Node* hint = level->toolBoxChild(eyeSide(side)->tapHint)) {
            hint->setVisible(true);
            hint->runAction(eng::Sequence::create(eng::Animate::create(GameOther::createAnimation(0)),
                                                  eng::RemoveSelf::create()));
          }
          // Set only on arrival, together with the side squeezeBottle works on, so the bottle does
          // not count as ready while still on its way.
          level->_bottleReady = true;
          level->_eyeSide = side;
        })));
    return;
  }
}

void LevelSix::squeezeBottle() {
  const EyeSide* eye = eyeSide(_eyeSide);
  eng::Node* red = eye ? childOf(bodyChild(RedEyes), eye->eye) : nullptr;
  eng::Node* drop = eye ? toolBoxChild(eye->drop) : nullptr;
  eng::Node* mark = eye ? roleChild(eye->mark) : nullptr;
  if (!red || !drop || !mark) return;
  // A squeeze right after a drop must not read an eye still fading from the one before.
  red->stopAllActions();
  // Worked out from the drop count and not from the node: after one drop it is 255 - 85 * 1 = 170,
  // even if the fade was cut short.
  red->setOpacity(Untreated - RednessStep * _dropCount);
  _eyeOpacity = red->getOpacity();
  // Stays false while the drop falls; dropLanded raises it again after the first and the second.
  _bottleReady = false;

  if (!_bottle) _bottle = dynamic_cast<eng::Sprite*>(toolBoxChild(Bottle));
  if (eng::Sprite* bottle = _bottle.get()) {
    bottle->setTexture(BottlePicture);
    eng::WeakRef<eng::Sprite> squeezed(bottle);
    // The file name is kept as a bare pointer until the action runs, so pass only constants here,
    // never a temporary string.
    auto picture = [squeezed](const char* file) {
      return eng::CallFunc::create([squeezed, file] {
        if (eng::Sprite* node = squeezed.get()) node->setTexture(file);
      });
    };
    // The squeezed picture comes at 0.5 s, just when the drop below appears, and goes at 1.0 s.
    bottle->runAction(eng::Sequence::create(eng::DelayTime::create(SqueezeSeconds), picture(SqueezedPicture),
                                            eng::DelayTime::create(SqueezeSeconds), picture(BottlePicture)));
  }

  const eng::Vec2 start = _eyeSide == 1 ? _dropStart1 : _dropStart2;
  drop->stopAllActions();
  drop->setPosition(start);
  drop->setOpacity(Untreated);
  // The mark belongs to the rabbit's layout and the drop to the tool box, so the landing point
  // goes through world points.
  const eng::Vec2 target = drop->getParent()->convertToNodeSpace(mark->getParent()->convertToWorldSpace(mark->getPosition()));
  eng::WeakRef<LevelSix> self(this);
  const int side = _eyeSide;
  // The drop shows at 0.5 s, lands at 0.7 s, has faded at 0.9 s and only then counts, through
  // dropLanded.
  drop->runAction(eng::Sequence::create(eng::DelayTime::create(SqueezeSeconds), eng::Show::create(),
                                        eng::MoveTo::create(DropFallSeconds, target),
                                        eng::FadeTo::create(DropFadeSeconds, 0), eng::CallFunc::create([self, side] {
                                          if (LevelSix* level = self.get()) level->dropLanded(side);
                                        })));
}

void LevelSix::dropLanded(int side) {
  const EyeSide* eye = eyeSide(side);
  eng::Node* red = eye ? childOf(bodyChild(RedEyes), eye->eye) : nullptr;
  eng::Node* drop = eye ? toolBoxChild(eye->drop) : nullptr;
  if (!red || !drop) return;
  ++_dropCount;
  if (_dropCount == DropsPerEye) {
    // Back to 0 so the other eye starts with its own three drops.
    _dropCount = 0;
    // The way home takes 0.5 s, as long as the eye's fade, so the bottle is back in place when
    // eyeHealed swaps it for the button.
    if (eng::Node* bottle = toolBoxChild(Bottle)) bottle->runAction(eng::MoveTo::create(BottleHomeSeconds, BottleHome));
    eng::WeakRef<LevelSix> self(this);
    red->runAction(eng::Sequence::create(eng::FadeTo::create(EyeFadeSeconds, 0), eng::Hide::create(),
                                         eng::CallFunc::create([self] {
                                           if (LevelSix* level = self.get()) level->eyeHealed();
                                         })));
  } else {
    // The first drop fades the eye from 255 to 170, the second from 170 to 85; the third takes the
    // branch above.
    red->runAction(eng::FadeTo::create(EyeFadeSeconds, uint8_t(_eyeOpacity - RednessStep)));
    // The third drop puts the bottle back: only the first two leave it ready to squeeze.
    _bottleReady = true;
  }
  drop->setVisible(false);
  drop->setPosition(side == 1 ? _dropStart1 : _dropStart2);
  drop->runAction(eng::FadeTo::create(DropRestoreSeconds, Untreated));
}

void LevelSix::eyeHealed() {
  if (eng::Sprite* bottle = _bottle.get()) bottle->removeAllChildren();
  _bottle.reset();
  if (eng::Node* button = toolBoxChild(DropsButton)) button->setVisible(true);
  if (eng::Node* bottle = toolBoxChild(Bottle)) bottle->setVisible(false);
  NanGuo(_mouthNode.get());
  // After the first eye the drops button stays open for the other; only the second eye goes on to
  // close it and open the brush.
  if (++_eyesHealed < 2) return;
  setToolOpen(DropsButton, false);
  setToolOpen(BrushButton, true);
  _eyesHealed = 0;
  NanGuo(_mouthNode.get());
  showClosedEye(true);
  setKeepEyeClosed(true);
}

void LevelSix::pickBrush(eng::Node* button) {
  JingYa(_mouthNode.get());
  showClosedEye(false);
  setClickTargetNode(button);
  decodeTouch();
  if (!_brushHintPending) return;
  _brushHintPending = false;
  arrowAt(childOf(bodyChild(Burrs), BrushHintBurr));
}

void LevelSix::toolsMaoShua(eng::Touch* touch) {
  eng::Node* brush = getDropTargetNode();
  eng::Node* burrs = bodyChild(Burrs);
  if (!brush || !burrs || !touch) return;
  // Burrs are tested 80 points above the finger, not under it.
  const eng::Vec2 point = touch->getLocation() + eng::Vec2(0.0f, BrushReach);
  const int side = int(brush->getContentSize().height);
  // The loop goes on after a hit, so one move can brush out several burrs. A burr is not removed
  // from its parent here, so the list being walked does not change.
  for (eng::Node* burr : burrs->getChildren()) {
    // A brushed burr remains a child while it falls, and its tag keeps it from being counted
    // again.
    if (burr->getTag() == BrushedTag || !GameOther::getIsClickRectNode(burr, point, side, false)) continue;
    ++_burrCount;
    burr->setTag(BrushedTag);
    GaoXing(_mouthNode.get());
    showClosedEye(false);
    removeArrow();
    burr->runAction(eng::Spawn::create(eng::MoveBy::create(BurrFallSeconds, BurrFall),
                                       eng::FadeTo::create(BurrFadeSeconds, 0)));
  }
}

void LevelSix::openFoodPanel() {
  eng::Node* panel = _foodPanelNode.get();
  _carrotReady = false;
  if (!panel || !_panelIdle) return;
  // Sliding in is not idle either: a close tap now would stop the panel half-way.
  slideFoodPanel(panel, [](LevelSix& level) {
    level._carrotReady = true;
    level.setToolOpen(CarrotButton, false);
  });
}

void LevelSix::closeFoodPanel() {
  eng::Node* panel = _foodPanelNode.get();
  if (!panel) return;
  // The flag waits for the slide to finish, so AddScene cannot end the level while the panel is
  // still moving.
  slideFoodPanel(panel, [](LevelSix& level) { level._feedingDone = true; });
}

// The target is the negated x of the moment, so a slide must start from rest: begun half-way, say
// at 100 between -300 and 300, it would head for -100. _panelIdle is what tells callers that the
// panel is at rest.
void LevelSix::slideFoodPanel(eng::Node* panel, void (*arrived)(LevelSix& level)) {
  _panelIdle = false;
  eng::WeakRef<LevelSix> self(this);
  panel->runAction(eng::Sequence::create(
      eng::MoveTo::create(PanelSlideSeconds, eng::Vec2(-panel->getPositionX(), panel->getPositionY())),
      eng::CallFunc::create([self, arrived] {
        LevelSix* level = self.get();
        if (!level) return;
        level->_panelIdle = true;
        arrived(*level);
      })));
}

void LevelSix::pickFood(eng::Node* food, eng::Touch* touch) {
  GameData* data = GameData::getInstance();
  const std::string& name = food->getName();
  // An unlocked food is not picked; the menu still hears the touch, as with every other badge.
  if (name == Broccoli && unlockRewardTool(food, BroccoliSlot)) {
    data->_isRabbitBroccoliBadge = false;
    passToMenu(touch);
    return;
  }
  if (name == Potato && unlockRewardTool(food, PotatoSlot)) {
    data->_isRabbitPotatoBadge = false;
    passToMenu(touch);
    return;
  }
  arrowAt(childOf(roleChild(MouthGroup), MouthArrowPoint));
  setClickTargetNode(food);
  food->runAction(eng::ScaleTo::create(FoodGrowSeconds, FoodPicked));
  // Allows one meal per pick; toolsFood clears it once the mouth has been fed.
  _foodReady = true;
  ChiDongXi2(_mouthNode.get());
}

// Only the picture changes: the size is left alone and no chewing starts until the food reaches
// the mouth. The flag that keeps the eye closed is lowered too.
void LevelSix::ChiDongXi2(eng::Node* mouth) {
  if (auto* sprite = dynamic_cast<eng::Sprite*>(mouth)) sprite->setTexture(EatingMouth);
  setKeepEyeClosed(false);
}

void LevelSix::toolsFood(eng::Touch* touch) {
  eng::Node* food = getDropTargetNode();
  eng::Sprite* mouth = _mouthNode.get();
  if (!_foodReady || !food || !mouth || !touch) return;
  const int side = int(food->getContentSize().width);
  if (!GameOther::getIsClickRectNode(mouth, touch->getLocation(), side, false)) return;

  ChiDongXi(mouth);
  showClosedEye(false);
  if (eng::Sprite* eyebrows = _eyebrowsNode.get()) {
    eyebrows->removeAllChildren();
    eyebrows->setTexture(EatingEyebrows);
  }
  shakeEyebrows();
  removeArrow();

  eng::Node* eaten = roleChild(EatenFood);
  eng::Sprite* icon = getDropIcon();
  eng::Node* mouthGroup = roleChild(MouthGroup);
  if (eaten && icon && mouthGroup) {
    eaten->stopAllActions();
    eaten->removeAllChildren();
    eng::Sprite* bite = eng::Sprite::createWithTexture(icon->getTexture());
    bite->setName(EatenFoodSprite);
    eaten->addChild(bite);
    eaten->setScale(1.0f);
    // The bite starts where the food was drawn under the finger.
    const eng::Size size = icon->getContentSize();
    const eng::Vec2 centre = icon->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
    eaten->setPosition(eaten->getParent()->convertToNodeSpace(centre));
    // The mouth group's position is used unconverted, so the two nodes must share a parent.
    eaten->runAction(eng::Spawn::create(eng::MoveTo::create(EatenFoodSeconds, mouthGroup->getPosition()),
                                        eng::ScaleTo::create(EatenFoodSeconds, 0.0f)));
  }
  if (icon) icon->removeFromParent();
  setDropIcon(nullptr);
  setDropTargetNode(nullptr);
  // Stops the growth to 1.5 from the pick, which could otherwise compete with the regrowth from 0
  // to 1 that brings the food back on the panel.
  food->stopAllActions();
  food->setVisible(true);
  food->setScale(0.0f);
  food->runAction(eng::ScaleTo::create(FoodBackSeconds, 1.0f));
  setClickTargetNode(nullptr);
  _foodReady = false;
}

// Traced from the call: the sound comes at 0.5 s, the first dip ends at 0.7 s with the normal
// mouth, the second dip and spring run from 1.0 s to 1.5 s, and the third dip ends at 1.7 s with
// the happy mouth, settled at 2.0 s.
void LevelSix::ChiDongXi(eng::Node* mouth) {
  auto* sprite = dynamic_cast<eng::Sprite*>(mouth);
  if (!sprite) return;
  sprite->setTexture(EatingMouth);
  showClosedEye(false);
  eng::WeakRef<LevelSix> self(this);
  eng::WeakRef<eng::Node> chewing(mouth);
  auto face = [self, chewing](void (LevelSix::*set)(eng::Node*)) {
    return eng::CallFunc::create([self, chewing, set] {
      if (LevelSix* level = self.get()) (level->*set)(chewing.get());
    });
  };
  auto dip = [] { return eng::ScaleTo::create(ChewDipSeconds, ChewDip); };
  auto spring = [] {
    return eng::Sequence::create(eng::ScaleTo::create(ChewGrowSeconds, ChewGrow),
                                 eng::ScaleTo::create(ChewSettleSeconds, 1.0f));
  };
  // Two chews from 0.5 s with the normal mouth, then from 1.5 s the happy one.
  eng::Sequence* chew = eng::Sequence::create(
      {eng::DelayTime::create(ChewDelaySeconds),
       eng::CallFunc::create([] { GameSoundManager::getInstance()->playEffect(EatSound); }), dip(),
       face(&LevelSix::MouthZhengChang), spring(), dip(), spring(), dip(), face(&LevelSix::GaoXing), spring()});
  // A second meal starts its chewing afresh.
  mouth->stopActionByTag(ChewTag);
  // The chewing just stopped may have left the mouth anywhere between 0.6 and 1.1.
  mouth->setScale(1.0f);
  eng::Action* action = mouth->runAction(chew);
  // While an action with this tag is running BiaoqingAction starts no pulse, so the face changes
  // inside the chewing leave its scaling alone.
  action->setTag(ChewTag);
}

void LevelSix::shakeEyebrows() {
  eng::Sprite* eyebrows = _eyebrowsNode.get();
  if (!eyebrows) return;
  // Shaken around where they belong, so meals close together never leave them drifting.
  eyebrows->stopAllActions();
  eyebrows->setPosition(_eyebrowsHome);
  _actions.eyeBrowsShock(eyebrows, _eyebrowsHome, EyebrowShakeAmount);
}
