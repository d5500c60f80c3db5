/*
 * Builds a modal panel over the running scene, asks for three digits and reports the result
 * through a callback. Two listeners feed it: touches go through onTouch to press or cancel, and
 * the back key goes to cancel. Every ending reaches onExit, either through close or because the
 * scene goes away, and there the listeners are removed. The callback is moved out of its field
 * before it runs, which is what keeps it to a single call whichever way the gate ends.
 */
#include "game/core/ParentalGate.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/core/GameOther.h"

namespace {

// Above the game and above the phone layer's own panels (advertisements, the quit message).
constexpr int GateZ = (1 << 30) + 16;
// Asked before every other listener, the phone layer's panels included.
constexpr int GatePriority = -2000;
constexpr eng::Color4B Shade{0, 0, 0, 215};
// A digit of the question once it has been tapped.
constexpr eng::Color3B Answered{110, 200, 110};

// Places in design points from the window centre, scaled with the window.
struct Place {
  float x, y;
};
constexpr Place TitleAt{0, 300};
constexpr float PromptY = 175;
constexpr float PromptGap = 110;
constexpr float KeyGap = 165;
constexpr float KeyRowsTop = 35;
constexpr float KeyRowGap = 125;
constexpr Place CancelAt{0, -345};

constexpr const char* PanelPicture = "gate_panel.png";
constexpr const char* TitlePicture = "gate_title.png";
constexpr const char* CancelPicture = "gate_cancel.png";
constexpr const char* DigitPictureFormat = "gate_digit_%d.png";
constexpr const char* KeyPictureFormat = "gate_key_%d.png";

// Shared by all gates and built on first use; the fixed seed makes the sequence of questions
// repeatable.
eng::Random& gateRandom() {
  static eng::Random source(0x5eed);
  return source;
}

// A weak reference, so the scene alone decides how long the gate lives and a destroyed gate reads
// as null.
eng::WeakRef<ParentalGate>& shown() {
  static eng::WeakRef<ParentalGate> gate;
  return gate;
}

std::string formatted(const char* format, int value) {
  char text[40];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

void ParentalGate::seed(long seed) { gateRandom().seed48(seed); }

ParentalGate* ParentalGate::current() { return shown().get(); }

// The earlier gate's callback runs inside cancel(), before the new gate exists. The new one is
// built and given its question before it joins the scene, so it never shows the placeholder
// digits.
void ParentalGate::ask(Answer answer) {
  if (ParentalGate* open = current()) open->cancel();
  eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
  if (!scene) {
    eng::log("parental gate: no screen to ask on");
    if (answer) answer(false);
    return;
  }
  auto* gate = new ParentalGate();
  gate->init();
  // Hands the creating reference to the autorelease pool; from addChild on, the scene holds the
  // gate.
  gate->autorelease();
  gate->_answer = std::move(answer);
  gate->build();
  gate->newQuestion();
  scene->addChild(gate, GateZ);
  shown() = gate;
  eng::log("parental gate: asked");
}

void ParentalGate::build() {
  setName(NodeName);
  const eng::Size win = eng::Director::getInstance()->getWinSize();
  const float s = GameOther::getWindowSmallScale();
  const eng::Vec2 centre(win.width / 2, win.height / 2);
  // Turns design offsets into window positions: at a scale of 0.5, the title's 300 becomes 150
  // above the centre.
  auto at = [&](float x, float y) { return centre + eng::Vec2(x * s, y * s); };

  auto* shade = eng::LayerColor::create(Shade, win.width, win.height);
  shade->setName("gate_shade");
  addChild(shade);
  auto addSprite = [&](const std::string& picture, const std::string& name, eng::Vec2 position) {
    eng::Sprite* sprite = eng::Sprite::create(picture);
    sprite->setName(name);
    sprite->setScale(s);
    sprite->setPosition(position);
    addChild(sprite);
    return sprite;
  };
  addSprite(PanelPicture, "gate_panel", centre);
  addSprite(TitlePicture, "gate_title", at(TitleAt.x, TitleAt.y));
  for (int i = 0; i < Digits; ++i) {
    // Picture 1 is a placeholder until newQuestion sets the real digits. The offsets from the
    // centre are -110, 0 and 110 before scaling.
    _prompt[i] = addSprite(formatted(DigitPictureFormat, 1), formatted(PromptNameFormat, i),
                           at((i - 1) * PromptGap, PromptY));
  }
  // A telephone's keypad: 1 2 3 on top.
  for (int digit = 1; digit <= 9; ++digit) {
    // Digit 6 gets column 2 and row 1, so it lies at x 165 and y 35 - 125 = -90 in design points.
    const int column = (digit - 1) % 3, row = (digit - 1) / 3;
    _keys[digit - 1] = addSprite(formatted(KeyPictureFormat, digit), formatted(KeyNameFormat, digit),
                                 at((column - 1) * KeyGap, KeyRowsTop - row * KeyRowGap));
  }
  _cancel = addSprite(CancelPicture, CancelName, at(CancelAt.x, CancelAt.y));

  eng::EventDispatcher* dispatcher = eng::Director::getInstance()->getEventDispatcher();
  _touches = eng::EventListenerTouchOneByOne::create();
  _touches->setSwallowTouches(true);
  _touches->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
    return onTouch(touch->getLocation());
  };
  // A listener with a fixed priority is not bound to a node, so it does not leave with the gate;
  // onExit has to remove it, as its callback holds a bare `this`.
  dispatcher->addEventListenerWithFixedPriority(_touches.get(), GatePriority);
  // The back key closes the gate on its release, as the game acts on releases; neither half of
  // the key reaches the screen beneath.
  _keysListener = eng::EventListenerKeyboard::create();
  _keysListener->onKeyPressed = [](int key, eng::Event* event) {
    if (key == eng::KeyCode::Back) event->stopPropagation();
  };
  _keysListener->onKeyReleased = [this](int key, eng::Event* event) {
    if (key != eng::KeyCode::Back) return;
    event->stopPropagation();
    cancel();
  };
  dispatcher->addEventListenerWithFixedPriority(_keysListener.get(), GatePriority);
}

void ParentalGate::newQuestion() {
  // Three different digits: the first three of a shuffled 1 to 9.
  std::array<int, 9> digits{};
  std::iota(digits.begin(), digits.end(), 1);
  for (int i = 0; i < Digits; ++i) {
    // Drawing only from slot i onwards keeps the digits already chosen out of reach, so none
    // repeats. If the first draw is slot 4, the question starts with 5 and the 1 moves to slot 4,
    // where it can still be drawn.
    std::swap(digits[i], digits[gateRandom().randomInt(i, 8)]);
    _question[i] = digits[i];
  }
  // Only the progress starts over; the mistakes carry on from question to question, or the limit
  // would never be reached.
  _progress = 0;
  showQuestion();
}

// Redraws all three digits from the current state, colouring those before the progress mark as
// answered.
void ParentalGate::showQuestion() {
  for (int i = 0; i < Digits; ++i) {
    eng::Sprite* digit = _prompt[i].get();
    if (!digit) continue;
    digit->setTexture(formatted(DigitPictureFormat, _question[i]));
    digit->setColor(i < _progress ? Answered : eng::Color3B::white());
  }
}

// Cancel is tested before the keys, and at most one key is pressed for a touch.
bool ParentalGate::onTouch(const eng::Vec2& point) {
  if (GameOther::getIsClickNode(_cancel.get(), point)) {
    cancel();
    return true;
  }
  for (int digit = 1; digit <= 9; ++digit) {
    if (GameOther::getIsClickNode(_keys[digit - 1].get(), point)) {
      press(digit);
      break;
    }
  }
  // Nothing beneath hears a touch while the gate is up.
  return true;
}

// For the question 3 7 1, tapping 3 moves the progress to 1; tapping 1 next is a mistake and
// brings a new question from the start. The third mistake closes the gate instead.
void ParentalGate::press(int digit) {
  if (digit == _question[_progress]) {
    if (++_progress == Digits) {
      close(true);
      return;
    }
    showQuestion();
    return;
  }
  if (++_mistakes >= MistakesAllowed) {
    close(false);
    return;
  }
  eng::log("parental gate: wrong, asked again");
  newQuestion();
}

void ParentalGate::cancel() { close(false); }

// The answer is taken out first because removing the gate runs onExit, which would otherwise
// report false for a gate that was passed. A second call finds neither an answer nor a parent and
// returns; a gate opened with an empty callback still closes, as it has a parent.
void ParentalGate::close(bool passed) {
  Answer answer = std::exchange(_answer, nullptr);
  if (!answer && !getParent()) return;
  // Removal may drop the last other reference, so this one keeps the object alive until the
  // function returns.
  const eng::RefPtr<ParentalGate> keep(this);
  eng::log(passed ? "parental gate: passed" : "parental gate: closed");
  removeFromParent();
  // Comes last, when the gate is already off the screen, so the callback may itself ask a new
  // question.
  if (answer) answer(passed);
}

void ParentalGate::onExit() {
  eng::EventDispatcher* dispatcher = eng::Director::getInstance()->getEventDispatcher();
  if (_touches) dispatcher->removeEventListener(_touches.get());
  if (_keysListener) dispatcher->removeEventListener(_keysListener.get());
  _touches.reset();
  _keysListener.reset();
  // Clears the record only if it still names this gate, so a newer one is not forgotten.
  if (shown().get() == this) shown() = nullptr;
  // Taken away with its screen (a scene switch): nothing passed.
  if (_answer) {
    eng::log("parental gate: closed");
    // The field is emptied before the call, so a close() from within the callback cannot answer
    // again.
    std::exchange(_answer, nullptr)(false);
  }
  eng::Node::onExit();
}
