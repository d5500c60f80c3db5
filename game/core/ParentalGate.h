// A question for grown-ups, asked before anything leaves the game (a photo sent by e-mail, an
// advertisement's "learn more"): three digits shown in a row must be tapped in that order on a
// keypad of nine. A child who cannot yet read numbers does not get through by tapping about; a
// wrong tap asks a new question, and the third wrong answer closes the gate. The cancel button
// and the back key close it at once. Drawn with the engine's own nodes above everything on
// screen, so it behaves the same in a window, headless and in a browser.
#pragma once

#include <array>
#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace eng {
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Sprite;
}  // namespace eng

class ParentalGate : public eng::Node {
 public:
  static constexpr int Digits = 3;
  static constexpr int MistakesAllowed = 3;
  using Question = std::array<int, Digits>;
  // Runs exactly once: true when the grown-up answered, false when the gate closed otherwise.
  using Answer = std::function<void(bool passed)>;

  // Opens the gate over the running scene. A gate already open is closed first (its answer is
  // false). Without a running scene the answer is false at once.
  static void ask(Answer answer);
  // The gate on screen, or null.
  static ParentalGate* current();
  // The gate's own random source, apart from the game's, so asking never changes the game.
  static void seed(long seed);

  const Question& question() const { return _question; }
  // Digits of the question tapped right so far.
  int progress() const { return _progress; }
  int mistakes() const { return _mistakes; }
  // Closes the gate without passing.
  void cancel();

  // Node names a play script or a test can touch.
  static constexpr const char* NodeName = "ParentalGate";
  static constexpr const char* CancelName = "gate_cancel";
  static constexpr const char* KeyNameFormat = "gate_key_%d";
  static constexpr const char* PromptNameFormat = "gate_prompt_%d";

  void onExit() override;

 private:
  ParentalGate() = default;
  void build();
  void newQuestion();
  void showQuestion();
  bool onTouch(const eng::Vec2& point);
  void press(int digit);
  void close(bool passed);

  Question _question{};
  int _progress = 0;
  int _mistakes = 0;
  Answer _answer;
  std::array<eng::WeakRef<eng::Sprite>, Digits> _prompt;
  std::array<eng::WeakRef<eng::Sprite>, 9> _keys;
  eng::WeakRef<eng::Sprite> _cancel;
  eng::RefPtr<eng::EventListenerTouchOneByOne> _touches;
  eng::RefPtr<eng::EventListenerKeyboard> _keysListener;
};
