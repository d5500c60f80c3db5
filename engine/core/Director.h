// The one director: window size, the running scene and its switches, the input queue, and
// the frame (input, scheduler, scene switch, draw, end-of-frame release).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/RenderQueue.h"

namespace eng {

class ActionManager;
class EventDispatcher;
class Node;
class Scene;
class Scheduler;

class Director {
 public:
  // Headless frames and tests.
  static constexpr float FrameTime = 1.0f / 60.0f;
  // A longer frame (a stall, a debugger) is cut to this so the game never jumps far.
  static constexpr float MaxFrameTime = 0.1f;
  static constexpr float DefaultFadeDuration = 0.5f;
  // Portrait tablet, the size play scripts start with.
  static constexpr Size DefaultWinSize{768, 1024};

  static Director* getInstance();

  // Window points equal pixels; there is no design resolution.
  void setWinSize(const Size& size);
  const Size& getWinSize() const { return _winSize; }
  const Size& getVisibleSize() const { return _winSize; }
  Vec2 getVisibleOrigin() const { return {}; }

  // Scenes. The switch waits for the frame's switch point; the director retains the scene.
  void runWithScene(Scene* scene);
  void replaceScene(Scene* scene);
  // Cross-fade: the new scene enters now and draws under the old one, which fades out and
  // leaves at the end; input is ignored meanwhile.
  void replaceSceneWithFade(Scene* scene, float duration = DefaultFadeDuration);
  // The scene switched to last (during a cross-fade, the incoming one).
  Scene* getRunningScene() const { return _runningScene.get(); }
  bool isInTransition() const { return static_cast<bool>(_outgoingScene); }

  // Called whenever the running scene changes: the new scene, whether by a fade and how long.
  using SceneChangeListener = std::function<void(Scene* scene, bool fade, float duration)>;
  int addSceneChangeListener(SceneChangeListener listener);
  void removeSceneChangeListener(int id);

  // One frame of `dt` seconds (clamped to 0..MaxFrameTime). Does nothing while stopped.
  void mainLoop(float dt);
  // Builds the render queue of what is on screen now and hands it to the renderer.
  void drawScene();
  // Pushes the running scene(s) into `queue` as drawn (the cross-fade as two groups).
  void visitScene(RenderQueue& queue);
  const RenderQueue& getRenderQueue() const { return _queue; }
  // Numbers every node of the running scene in drawing order, hidden ones included.
  void updateDrawOrder();

  // Background: the frame loop stops entirely; foreground resumes with no catch-up.
  void stopAnimation() { _animating = false; }
  void startAnimation() { _animating = true; }
  bool isAnimating() const { return _animating; }

  // Input from hosts and play scripts, delivered at the start of the next frame.
  void queueTouchBegan(int id, Vec2 windowPoint);
  void queueTouchMoved(int id, Vec2 windowPoint);
  void queueTouchEnded(int id, Vec2 windowPoint);
  void queueTouchCancelled(int id, Vec2 windowPoint);
  void queueKeyPressed(int keyCode);
  void queueKeyReleased(int keyCode);

  Scheduler* getScheduler() const { return _scheduler.get(); }
  ActionManager* getActionManager() const;
  EventDispatcher* getEventDispatcher() const { return _dispatcher.get(); }
  // Null restores the null renderer. Not owned.
  void setRenderer(Renderer* renderer);
  Renderer* getRenderer() const { return _renderer; }
  void setClearColor(const Color4B& color) { _clearColor = color; }

  // Game time: frames run and seconds elapsed in them.
  unsigned getTotalFrames() const { return _totalFrames; }
  double getGameTime() const { return _gameTime; }
  float getDeltaTime() const { return _deltaTime; }

  // The game asks to quit; the host reads it after the frame.
  void end() { _endRequested = true; }
  bool isEndRequested() const { return _endRequested; }

  // Ends the running scene and forgets every scene, listener, timer, queued input and
  // count, so each test starts from a fresh director.
  void reset();

 private:
  Director();
  ~Director() = delete;

  struct InputEvent {
    enum class Kind : unsigned char { Began, Moved, Ended, Cancelled, KeyPressed, KeyReleased };
    Kind kind;
    int id;  // touch id or key code
    Vec2 point;
  };
  struct PendingSwitch {
    RefPtr<Scene> scene;
    float fade = 0;
  };

  void queueInput(InputEvent::Kind kind, int id, Vec2 point);
  void deliverInput();
  void performSwitch();
  void advanceTransition(float dt);
  void finishTransition();
  void endScene(Scene* scene);
  void notifySceneChange(Scene* scene, float fade);
  static void numberInDrawingOrder(Node* node);

  Size _winSize = DefaultWinSize;
  RefPtr<Scene> _runningScene;
  RefPtr<Scene> _outgoingScene;
  std::unique_ptr<PendingSwitch> _pending;
  float _fadeDuration = 0;
  float _fadeElapsed = 0;
  std::vector<std::pair<int, SceneChangeListener>> _sceneListeners;
  int _nextListenerId = 1;

  std::unique_ptr<Scheduler> _scheduler;
  std::unique_ptr<EventDispatcher> _dispatcher;
  NullRenderer _nullRenderer;
  Renderer* _renderer = &_nullRenderer;
  Color4B _clearColor{0, 0, 0, 255};
  RenderQueue _queue;
  std::vector<InputEvent> _input;
  std::vector<InputEvent> _delivering;

  bool _animating = true;
  bool _endRequested = false;
  unsigned _totalFrames = 0;
  double _gameTime = 0;
  float _deltaTime = 0;
};

}  // namespace eng
