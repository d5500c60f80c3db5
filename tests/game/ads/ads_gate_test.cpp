// The grown-ups' gate: what it asks, what lets it pass and what closes it, and that nothing
// beneath it hears a finger or the back key while it is up.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Scene.h"
#include "game/core/ParentalGate.h"
#include "tests/engine/EngineFixture.h"
#include "tests/game/gate_answer.h"

namespace {

// Lays a listening screen under the gate and keeps every answer in order, so a test can check both
// what the gate said and that it said it once.
class GateTest : public enginetest::EngineFixture {
 public:
  void SetUp() override {
    EngineFixture::SetUp();
    // A fixed seed makes the questions the same on every run.
    ParentalGate::seed(11);
    addScreen();
  }
  // A screen of the game that counts what it hears.
  void addScreen() {
    auto* touches = eng::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](eng::Touch*, eng::Event*) {
      ++_gameTouches;
      return true;
    };
    eng::Node* screen = add(eng::Node::create());
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, screen);
    auto* keys = eng::EventListenerKeyboard::create();
    // Press and release are both counted, so a gate that took the press but let the release
    // through would be noticed.
    keys->onKeyPressed = [this](int, eng::Event*) { ++_gameKeys; };
    keys->onKeyReleased = [this](int, eng::Event*) { ++_gameKeys; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, screen);
  }
  void TearDown() override {
    // Cancelling calls the answer callback, which writes to _answers, so it must happen while the
    // fixture is still alive.
    if (ParentalGate* gate = ParentalGate::current()) gate->cancel();
    EngineFixture::TearDown();
  }
  void ask() {
    ParentalGate::ask([this](bool passed) { _answers.push_back(passed); });
    ASSERT_NE(ParentalGate::current(), nullptr);
  }
  void tapKey(int digit) { tap(gatetest::centre(gatetest::key(digit))); }
  void tapCancel() {
    tap(gatetest::centre(ParentalGate::current()->getChildByName(ParentalGate::CancelName)));
  }
  void answer() {
    gatetest::answer([this](eng::Vec2 p) { tap(p); });
  }
  void back() { pressKey(eng::KeyCode::Back); }
  // The new scene has no listeners of its own, so the counting screen is added again; without it
  // the later checks for zero touches would prove nothing.
  void replaceScreen() {
    director()->replaceScene(eng::Scene::create());
    step();
    addScreen();
  }

  std::vector<bool> _answers;
  int _gameTouches = 0;
  int _gameKeys = 0;
};

TEST_F(GateTest, EachQuestionIsThreeDifferentDigitsAndTheyChangeFromGateToGate) {
  std::set<ParentalGate::Question> seen;
  for (int i = 0; i < 20; ++i) {
    ask();
    const ParentalGate::Question q = ParentalGate::current()->question();
    for (int digit : q) {
      EXPECT_GE(digit, 1);
      EXPECT_LE(digit, 9);
    }
    EXPECT_TRUE(q[0] != q[1] && q[1] != q[2] && q[0] != q[2]);
    seen.insert(q);
    ParentalGate::current()->cancel();
  }
  // Three different digits from 1 to 9 give 9 x 8 x 7 = 504 questions, so a few repeats in twenty
  // are tolerated but a short fixed list is not.
  EXPECT_GT(seen.size(), 15u) << "a child cannot learn one answer by heart";

  // The gate's own source: the same seed asks the same, and the game's draws are untouched.
  ParentalGate::seed(3);
  // Draws from a copy of the game's generator, which tells the next number without using it up.
  // The real generator must still give that number after a gate has been asked.
  const long gameDraw = eng::Random(eng::random()).lrand48();
  ask();
  const ParentalGate::Question first = ParentalGate::current()->question();
  ParentalGate::current()->cancel();
  EXPECT_EQ(eng::random().lrand48(), gameDraw);
  ParentalGate::seed(3);
  ask();
  EXPECT_EQ(ParentalGate::current()->question(), first);
}

// Every way through or out of the gate, and the one answer each gives.
TEST_F(GateTest, OnlyTheDigitsInTheirOrderPassAndEveryOtherWayOutSaysNo) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas capture nothing and get the fixture as their
    // argument.
    void (*act)(GateTest&);
    bool passed;
  };
  const Case cases[] = {
      {"the digits in order", [](GateTest& t) { t.answer(); }, true},
      {"two wrong taps, then right",
       [](GateTest& t) {
         // A wrong tap brings a new question, so the wrong digit is looked up afresh for each tap.
         // Two mistakes stay under the limit and the right answer still passes.
         t.tapKey(gatetest::wrongDigit());
         t.tapKey(gatetest::wrongDigit());
         t.answer();
       },
       true},
      {"the cancel button", [](GateTest& t) { t.tapCancel(); }, false},
      {"the back key", [](GateTest& t) { t.back(); }, false},
      {"three wrong taps",
       [](GateTest& t) {
         for (int i = 0; i < ParentalGate::MistakesAllowed; ++i) t.tapKey(gatetest::wrongDigit());
       },
       false},
      {"the first digit right, then a slip three times",
       [](GateTest& t) {
         // Progress goes from 0 to 1 and back to 0 each round while the mistakes climb 1, 2, 3: a
         // right digit does not wipe out earlier slips. The question is read again each time
         // because it has changed.
         for (int i = 0; i < ParentalGate::MistakesAllowed; ++i) {
           t.tapKey(ParentalGate::current()->question()[0]);
           t.tapKey(gatetest::wrongDigit());
         }
       },
       false},
      {"the screen goes away", [](GateTest& t) { t.replaceScreen(); }, false},
      {"another gate is asked for", [](GateTest&) { ParentalGate::ask(nullptr); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    _answers.clear();
    _gameTouches = _gameKeys = 0;
    ask();
    c.act(*this);
    ASSERT_EQ(_answers.size(), 1u) << "one answer, exactly once";
    EXPECT_EQ(_answers[0], c.passed);
    EXPECT_EQ(_gameTouches, 0) << "the screen beneath heard a finger";
    EXPECT_EQ(_gameKeys, 0) << "the screen beneath heard the back key";
    // The case that asks for another gate leaves that second gate open; it is closed here so the
    // next case starts with none.
    if (ParentalGate* other = ParentalGate::current()) other->cancel();
    EXPECT_EQ(ParentalGate::current(), nullptr);
    stepSeconds(1);
    EXPECT_EQ(_answers.size(), 1u) << "no late second answer";
  }
  // Gone, it takes nothing from the screen any more.
  tap({5, 5});
  // The counter was set to zero at the start of the last case, so this one touch shows both that
  // the gate has gone and that the listener works.
  EXPECT_EQ(_gameTouches, 1);
}

TEST_F(GateTest, ATappedDigitTurnsGreenAndAWrongOneAsksANewQuestion) {
  ask();
  ParentalGate* gate = ParentalGate::current();
  const ParentalGate::Question q = gate->question();
  // The cast is unchecked and relies on the prompts being sprites named by position, counted from
  // 0.
  auto prompt = [gate](int i) {
    return static_cast<eng::Sprite*>(gate->getChildByName("gate_prompt_" + std::to_string(i)));
  };
  EXPECT_EQ(prompt(0)->getTexture()->getName(), "gate_digit_" + std::to_string(q[0]) + ".png");
  tapKey(q[0]);
  EXPECT_EQ(gate->progress(), 1);
  EXPECT_NE(prompt(0)->getColor(), eng::Color3B::white());
  EXPECT_EQ(prompt(1)->getColor(), eng::Color3B::white());
  tapKey(gatetest::wrongDigit());
  EXPECT_EQ(gate->progress(), 0);
  EXPECT_EQ(gate->mistakes(), 1);
  EXPECT_EQ(prompt(0)->getColor(), eng::Color3B::white());
  // A touch beside every key and button changes nothing.
  tap({2, 2});
  // Progress alone would not tell a missed tap from a wrong one, since both leave it at 0; the
  // unchanged mistake count does.
  EXPECT_EQ(gate->progress(), 0);
  EXPECT_EQ(gate->mistakes(), 1);
  EXPECT_TRUE(_answers.empty());
}

TEST_F(GateTest, WithoutAScreenTheAnswerIsNoAtOnce) {
  director()->reset();
  // Starts empty, so an answer of no can be told from no answer at all. No frame is stepped, so
  // the callback has to run inside ask itself.
  std::optional<bool> answer;
  ParentalGate::ask([&](bool passed) { answer = passed; });
  EXPECT_EQ(answer, std::optional<bool>(false));
  EXPECT_EQ(ParentalGate::current(), nullptr);
}

}  // namespace
