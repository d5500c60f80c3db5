/*
 * Runs a character's blink and eyebrow shake as engine actions on sprites inside its layout. wink
 * finds the eye, then reuses an idle blink from a small ring of kept ones or has makeWink build
 * another from the picture names in CharacterFaces.
 */
#include "game/framework/Actions.h"

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "game/core/GameData.h"
#include "game/framework/CharacterFaces.h"

namespace {

constexpr const char* Rabbit = "rabbit";
constexpr const char* RabbitEyeGroup = "biyan";
constexpr const char* RabbitClosedEye = "biyan1_rabbit";

struct ShakeStep {
  float seconds;
  float dy;
};
// Each dy is measured from the given point, not from the step before. With point.y at 100 the
// brows go to 92, 112, 92, 112 and back to 100, in 0.92 s.
constexpr ShakeStep EyebrowShake[] = {{0.24f, -8}, {0.2f, 12}, {0.24f, -8}, {0.2f, 12}, {0.04f, 0}};

}  // namespace

void Actions::wink(eng::Node* character) {
  if (!character) return;
  eng::Sprite* eye = findEyeSprite(character);
  if (!eye) return;
  eye->setVisible(true);

  // A kept blink still running (its target set) is left to finish; this one is made afresh.
  for (KeptWink& kept : _winks) {
    if (kept.eye.get() == eye && kept.blink && !kept.blink->getTarget()) {
      eye->runAction(kept.blink.get());
      return;
    }
  }
  eng::Action* blink = makeWink(character, eye);
  if (!blink) return;
  // The slots are filled in turn, so with four of them the fifth new blink replaces the one in
  // slot 0.
  _winks[_nextWink] = {eye, blink};
  _nextWink = (_nextWink + 1) % _winks.size();
  eye->runAction(blink);
}

eng::Action* Actions::makeWink(eng::Node* character, eng::Sprite* eye) {
  eng::Animation* blink = eng::Animation::create();
  for (int frame = 1; frame <= WinkFrames; ++frame) {
    const std::string picture = winkFramePicture(character->getName(), eye->getName(), frame);
    if (picture.empty()) return nullptr;
    blink->addSpriteFrameWithFile(picture);
  }
  blink->setDelayPerUnit(WinkFrameSeconds);
  blink->setLoops(1);
  blink->setRestoreOriginalFrame(true);

  // The eye lies inside the character, so the blink stops before the character can go.
  eng::Node* rabbit = character->getName() == Rabbit ? character : nullptr;
  return eng::Sequence::create(eng::Animate::create(blink), eng::CallFunc::create([rabbit] {
    // The flag is read when the blink ends, not when it is built, so a kept blink obeys its
    // current value. For the rabbit, the sprite hidden below is the same one that wink made
    // visible.
    if (!rabbit || GameData::getInstance()->_isKeepEyeClosed) return;
    eng::Node* group = rabbit->getChildByName(RabbitEyeGroup);
    if (eng::Node* closed = group ? group->getChildByName(RabbitClosedEye) : nullptr) {
      closed->setVisible(false);
    }
  }));
}

void Actions::eyeBrowsShock(eng::Sprite* sprite, const eng::Vec2& point, float) {
  if (!sprite) return;
  std::vector<eng::FiniteTimeAction*> steps;
  for (const ShakeStep& step : EyebrowShake) {
    steps.push_back(eng::MoveTo::create(step.seconds, eng::Vec2(point.x, point.y + step.dy)));
  }
  sprite->runAction(eng::Sequence::create(steps));
}
