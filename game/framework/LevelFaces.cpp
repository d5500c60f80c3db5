// The blink and face timers every level shares, and the named faces.
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "game/framework/CharacterFaces.h"
#include "game/framework/LevelBase.h"

namespace {

constexpr const char* WinkTimerKey = "winkUpdate";
constexpr const char* ExpressionTimerKey = "changeExpression";
// Two quiet calls, then a draw on the third.
constexpr int WinkQuietCalls = 2;
constexpr float MouthDownSeconds = 0.2f;
constexpr float MouthUpSeconds = 0.2f;
constexpr float MouthSettleSeconds = 0.1f;
constexpr float MouthOvershoot = 1.1f;

// Shrinks to low in 0.2 s, runs atBottom there, overshoots to 1.1 and settles at 1.0: 0.5 s in
// all. With atBottom at the smallest point, the pictures are swapped while the mouth is least
// visible.
eng::Sequence* mouthBounce(float low, eng::FiniteTimeAction* atBottom) {
  return eng::Sequence::create(eng::ScaleTo::create(MouthDownSeconds, low), atBottom,
                               eng::ScaleTo::create(MouthUpSeconds, MouthOvershoot),
                               eng::ScaleTo::create(MouthSettleSeconds, 1.0f));
}

}  // namespace

// Both timers tick every FaceTimerSeconds, under separate keys so that they run side by side. The
// blink always starts; the random face changer needs the level's rule.
void LevelBase::startFaceTimers() {
  schedule([this](float dt) { winkUpdate(dt); }, FaceTimerSeconds, WinkTimerKey);
  if (_rules.randomFaces) {
    schedule([this](float dt) { changeExpression(dt); }, FaceTimerSeconds, ExpressionTimerKey);
  }
}

// _winkCount climbs from 0 to 2 over the quiet calls, then the third call resets it and draws.
// Only an even number winks, so on average one call in six does.
void LevelBase::winkUpdate(float) {
  if (_winkCount < WinkQuietCalls) {
    ++_winkCount;
    return;
  }
  _winkCount = 0;
  if (eng::random().lrand48() % 2 != 0) return;
  _actions.wink(winkCharacter());
}

// _isExpression alternates, so every second call draws and half of those draws go on: about one
// bounce in four calls. No picture changes here; changeMouth does that from the bottom of the
// mouth's bounce.
void LevelBase::changeExpression(float) {
  if (!_isExpression) {
    _isExpression = true;
    return;
  }
  _isExpression = false;
  if (eng::random().lrand48() % 2 != 0) return;
  eng::Node* character = expressionCharacter();
  eng::Sprite* mouth = findMouthSprite(character);
  if (!mouth) return;
  runKeptBounce(mouth, character, true);
  if (_rules.bouncesEyebrows) {
    if (eng::Sprite* eyebrows = findEyebrowSprite(character)) runKeptBounce(eyebrows, character, false);
  }
}

// A kept bounce is matched by sprite alone; character and withFaceChange matter only when a new
// one is built. A given sprite must therefore come with the same two values each time.
void LevelBase::runKeptBounce(eng::Sprite* sprite, eng::Node* character, bool withFaceChange) {
  // One still running (its target set) is left to finish and this one is made afresh.
  for (KeptBounce& kept : _bounces) {
    if (kept.sprite.get() == sprite && kept.bounce && !kept.bounce->getTarget()) {
      sprite->runAction(kept.bounce.get());
      return;
    }
  }
  eng::FiniteTimeAction* atBottom = nullptr;
  if (withFaceChange) {
    // The shoppers walk on into the next level while this one still fades out, so the bounce
    // can end after this level is gone: its end asks first.
    eng::WeakRef<LevelBase> self(this);
    // The character is held weakly as well: if it is gone by then, changeMouth gets null and
    // returns.
    eng::WeakRef<eng::Node> face(character);
    atBottom = eng::CallFunc::create([self, face] {
      if (LevelBase* level = self.get()) level->changeMouth(face.get());
    });
  }
  eng::Action* bounce = mouthBounce(_rules.mouthLowScale, atBottom);
  // The slots form a ring: after the last one _nextBounce wraps to 0, and a new bounce replaces
  // the one stored longest ago.
  _bounces[_nextBounce] = {sprite, bounce};
  _nextBounce = (_nextBounce + 1) % _bounces.size();
  sprite->runAction(bounce);
}

void LevelBase::changeMouth(eng::Node* character) {
  if (!character) return;
  // Drawing again until the face differs from the last needs a FaceCount of at least 2, or the
  // loop would not end. _lastExpression is one value for the whole level, not one per character.
  int face = eng::random().randomInt(0, FaceCount - 1);
  while (face == _lastExpression) face = eng::random().randomInt(0, FaceCount - 1);
  _lastExpression = face;
  const std::string& name = character->getName();
  const std::string& mouth = faceMouthPicture(name, face);
  // Without a mouth picture for this name and face, the eyebrows stay as they are too, so the two
  // never show different faces from this draw.
  if (mouth.empty()) return;
  if (eng::Sprite* sprite = findMouthSprite(character)) {
    sprite->removeAllChildren();
    sprite->setTexture(mouth);
  }
  if (eng::Sprite* sprite = findEyebrowSprite(character)) {
    sprite->removeAllChildren();
    sprite->setTexture(faceEyebrowPicture(name, face));
  }
}

eng::Sprite* LevelBase::faceMouth(eng::Node* character) { return findMouthSprite(character); }
eng::Sprite* LevelBase::faceEyebrows(eng::Node* character) { return findEyebrowSprite(character); }

// Swaps the pictures at once, without a bounce. An empty name leaves that part unchanged, and
// onFaceSet still runs for any non-null character. _lastExpression is not touched, so the next
// random draw may pick the face set here.
void LevelBase::setFace(eng::Node* character, const std::string& mouth, const std::string& eyebrows) {
  if (!character) return;
  if (eng::Sprite* sprite = faceMouth(character); sprite && !mouth.empty()) {
    sprite->removeAllChildren();
    sprite->setTexture(mouth);
  }
  if (eng::Sprite* sprite = faceEyebrows(character); sprite && !eyebrows.empty()) {
    sprite->removeAllChildren();
    sprite->setTexture(eyebrows);
  }
  onFaceSet(character);
}

void LevelBase::namedFace(eng::Node* character, int face) {
  if (!character) return;
  const std::string& name = character->getName();
  setFace(character, faceMouthPicture(name, face), faceEyebrowPicture(name, face));
}

void LevelBase::NanGuo(eng::Node* character) { namedFace(character, int(Face::Sad)); }
void LevelBase::GaoXing(eng::Node* character) { namedFace(character, int(Face::Happy)); }
void LevelBase::JingYa(eng::Node* character) { namedFace(character, int(Face::Surprised)); }
void LevelBase::MouthZhengChang(eng::Node* character) { namedFace(character, int(Face::Normal)); }
