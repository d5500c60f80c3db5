/*
 * Runs the frame and owns the scene on screen. Input and scene requests are only stored when they
 * arrive; mainLoop then delivers the input, updates the scheduler, moves a running cross-fade on,
 * carries out the pending switch, draws, and drains the autorelease pool, in that order. A
 * cross-fade keeps two scenes alive, and _outgoingScene being set is what marks it. Scenes that
 * are let go pass through the pool, so they outlast the switch and the draw of that frame.
 */
#include "engine/core/Director.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"

namespace eng {

namespace {
// Float steps of 1/60 s do not add up to 0.5 exactly.
constexpr float TimeTolerance = 1e-6f;

// The director's hold on a scene it lets go: the scene dies at the end of the frame, not in
// the middle of the switch.
void releaseAtEndOfFrame(RefPtr<Scene>& scene) {
  // The extra retain is the one the pool later drops. A scene held only here goes from count 1 to
  // 2, back to 1 at reset, and to 0 in the drain. Without the retain, reset would destroy it on
  // the spot and leave the pool a dead pointer.
  if (!scene) return;
  scene->retain();
  scene->autorelease();
  scene.reset();
}
}  // namespace

Director* Director::getInstance() {
  // Never destroyed: nodes freed during static destruction still find it.
  static Director* instance = new Director();
  return instance;
}

Director::Director()
    : _scheduler(std::make_unique<Scheduler>()), _dispatcher(std::make_unique<EventDispatcher>()) {
  // Both lists get room because deliverInput swaps them, so each takes its turn as the one being
  // filled.
  _input.reserve(64);
  _delivering.reserve(64);
}

void Director::setWinSize(const Size& size) {
  if (!std::isfinite(size.width) || !std::isfinite(size.height) || size.width <= 0 ||
      size.height <= 0) {
    log("Director: refused window size %gx%g", double(size.width), double(size.height));
    return;
  }
  _winSize = size;
}

ActionManager* Director::getActionManager() const { return &_scheduler->getActionManager(); }

void Director::setRenderer(Renderer* renderer) { _renderer = renderer ? renderer : &_nullRenderer; }

void Director::runWithScene(Scene* scene) {
  if (_runningScene) log("runWithScene: a scene is running already; it is replaced");
  replaceScene(scene);
}

void Director::replaceScene(Scene* scene) { replaceSceneWithFade(scene, 0); }

void Director::replaceSceneWithFade(Scene* scene, float duration) {
  if (!scene) {
    log("replaceScene: no scene given");
    return;
  }
  // An unusable duration becomes 0, which performSwitch treats as a switch without a fade.
  if (!std::isfinite(duration) || duration < 0) duration = 0;
  // The last request of a frame wins; an earlier one never enters.
  _pending = std::make_unique<PendingSwitch>();
  _pending->scene = scene;
  _pending->fade = duration;
}

int Director::addSceneChangeListener(SceneChangeListener listener) {
  _sceneListeners.emplace_back(_nextListenerId, std::move(listener));
  return _nextListenerId++;
}

void Director::removeSceneChangeListener(int id) {
  for (auto it = _sceneListeners.begin(); it != _sceneListeners.end(); ++it) {
    if (it->first == id) {
      _sceneListeners.erase(it);
      return;
    }
  }
}

void Director::notifySceneChange(Scene* scene, float fade) {
  // Iterates over a copy, so a listener may add or remove listeners during the call. One removed
  // that way is still called this time.
  const auto listeners = _sceneListeners;
  for (const auto& entry : listeners) entry.second(scene, fade > 0, fade);
}

void Director::mainLoop(float dt) {
  if (!_animating) return;
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  // A stall of 3 seconds runs as a single step of 0.1, and game time also grows by 0.1 only.
  dt = std::min(dt, MaxFrameTime);
  _deltaTime = dt;
  _scheduler->beginFrame();
  deliverInput();
  _scheduler->update(dt);
  if (_outgoingScene) advanceTransition(dt);
  // Runs after the scheduler, so a timer or handler that asks for a new scene finishes while its
  // own scene is still running.
  if (_pending) performSwitch();
  drawScene();
  AutoreleasePool::drain();
  ++_totalFrames;
  _gameTime += dt;
}

void Director::queueInput(InputEvent::Kind kind, int id, Vec2 point) {
  _input.push_back({kind, id, point});
}

void Director::queueTouchBegan(int id, Vec2 p) { queueInput(InputEvent::Kind::Began, id, p); }
void Director::queueTouchMoved(int id, Vec2 p) { queueInput(InputEvent::Kind::Moved, id, p); }
void Director::queueTouchEnded(int id, Vec2 p) { queueInput(InputEvent::Kind::Ended, id, p); }
void Director::queueTouchCancelled(int id, Vec2 p) {
  queueInput(InputEvent::Kind::Cancelled, id, p);
}
void Director::queueKeyPressed(int keyCode) {
  queueInput(InputEvent::Kind::KeyPressed, keyCode, {});
}
void Director::queueKeyReleased(int keyCode) {
  queueInput(InputEvent::Kind::KeyReleased, keyCode, {});
}

void Director::deliverInput() {
  if (_input.empty()) return;
  // What the handlers queue belongs to the next frame.
  _delivering.swap(_input);
  for (const InputEvent& e : _delivering) {
    // Events that arrive during a cross-fade are dropped, not saved for later.
    if (isInTransition()) continue;
    switch (e.kind) {
      case InputEvent::Kind::Began:
        // Renumbered for each such event, not once per batch, because an earlier handler may have
        // added or reordered nodes.
        updateDrawOrder();
        _dispatcher->dispatchTouchBegan(e.id, e.point);
        break;
      case InputEvent::Kind::Moved: _dispatcher->dispatchTouchMoved(e.id, e.point); break;
      case InputEvent::Kind::Ended: _dispatcher->dispatchTouchEnded(e.id, e.point); break;
      case InputEvent::Kind::Cancelled: _dispatcher->dispatchTouchCancelled(e.id, e.point); break;
      case InputEvent::Kind::KeyPressed:
        updateDrawOrder();
        _dispatcher->dispatchKeyPressed(e.id);
        break;
      case InputEvent::Kind::KeyReleased:
        updateDrawOrder();
        _dispatcher->dispatchKeyReleased(e.id);
        break;
    }
  }
  _delivering.clear();
}

void Director::endScene(Scene* scene) {
  scene->onExitTransitionDidStart();
  scene->onExit();
  scene->cleanup();
}

void Director::performSwitch() {
  // Taken out of _pending first, so a replaceScene called from onEnter or a listener is stored
  // afresh and carried out in the next frame.
  const std::unique_ptr<PendingSwitch> next = std::move(_pending);
  // A fade still under way is completed at once. Its incoming scene thus gets
  // onEnterTransitionDidFinish before it is itself replaced.
  if (_outgoingScene) finishTransition();
  RefPtr<Scene> incoming = next->scene;
  if (incoming.get() == _runningScene.get()) {
    log("replaceScene: that scene is running already");
    return;
  }
  // The old scene's fingers will never be lifted on it.
  _dispatcher->cancelAllTouches();
  // With no scene to fade from, the switch is immediate and listeners are told 0 seconds.
  const bool fade = next->fade > 0 && _runningScene;
  if (fade) {
    _outgoingScene = _runningScene;
    _fadeDuration = next->fade;
    _fadeElapsed = 0;
    // The old scene is only told that its exit has begun; onExit and cleanup wait for
    // finishTransition.
    _outgoingScene->onExitTransitionDidStart();
    _runningScene = incoming;
    incoming->onEnter();
  } else {
    // Without a fade the old scene is ended completely before the new one enters.
    if (_runningScene) endScene(_runningScene.get());
    releaseAtEndOfFrame(_runningScene);
    _runningScene = incoming;
    incoming->onEnter();
    incoming->onEnterTransitionDidFinish();
  }
  notifySceneChange(incoming.get(), fade ? next->fade : 0);
}

void Director::advanceTransition(float dt) {
  _fadeElapsed += dt;
  // The switch comes after this step in mainLoop, so a fade's first frame is drawn with 0 elapsed.
  // The tolerance keeps 30 steps of 1/60 s from falling just short of 0.5 and costing one more
  // frame.
  if (_fadeElapsed >= _fadeDuration - TimeTolerance) finishTransition();
}

// Needs an outgoing scene; the callers check. It is released before the last call, so
// isInTransition() is already false when the new scene hears that its transition has finished.
void Director::finishTransition() {
  _outgoingScene->onExit();
  _outgoingScene->cleanup();
  releaseAtEndOfFrame(_outgoingScene);
  if (_runningScene) _runningScene->onEnterTransitionDidFinish();
}

void Director::drawScene() {
  _queue.clear();
  visitScene(_queue);
  _renderer->render(_queue, _winSize, _clearColor);
}

void Director::visitScene(RenderQueue& queue) {
  Node::resetDrawOrder();
  const Affine root = Affine::identity();
  if (_outgoingScene && _runningScene) {
    // The division is sound because a fade starts only with a duration above 0.
    const float shown = std::clamp(_fadeElapsed / _fadeDuration, 0.0f, 1.0f);
    queue.beginGroup();
    _runningScene->visit(queue, root, 255, Color3B::white());
    queue.endGroup(255);
    queue.beginGroup();
    _outgoingScene->visit(queue, root, 255, Color3B::white());
    // The incoming scene lies beneath at full strength and only the old one changes. At 0.25 s of
    // a 0.5 s fade, shown is 0.5 and the old group's opacity is 127.5, rounded to 128.
    queue.endGroup(uint8_t(std::lround(255.0f * (1.0f - shown))));
  } else if (_runningScene) {
    _runningScene->visit(queue, root, 255, Color3B::white());
  }
}

void Director::updateDrawOrder() {
  Node::resetDrawOrder();
  if (_runningScene) numberInDrawingOrder(_runningScene.get());
}

void Director::numberInDrawingOrder(Node* node) {
  node->sortChildrenIfNeeded();
  // Relies on the children being sorted by z. With children at -1, 0 and 2, the order is the child
  // at -1, the node itself, then those at 0 and 2, each with its whole subtree.
  const std::vector<Node*>& children = node->_children;
  std::size_t i = 0;
  for (; i < children.size() && children[i]->_localZOrder < 0; ++i)
    numberInDrawingOrder(children[i]);
  node->_drawOrder = Node::nextDrawOrder();
  for (; i < children.size(); ++i) numberInDrawingOrder(children[i]);
}

// Scenes are ended first, while the scheduler and dispatcher they used still exist. Both are then
// replaced, so pointers fetched from the getters earlier must not be kept across a reset.
void Director::reset() {
  _pending.reset();
  if (_outgoingScene) {
    _outgoingScene->onExit();
    _outgoingScene->cleanup();
    releaseAtEndOfFrame(_outgoingScene);
  }
  if (_runningScene) endScene(_runningScene.get());
  releaseAtEndOfFrame(_runningScene);
  _sceneListeners.clear();
  _dispatcher = std::make_unique<EventDispatcher>();
  _input.clear();
  _delivering.clear();
  _queue.clear();
  // Frees the ended scenes before the old scheduler goes.
  AutoreleasePool::drain();
  // Timers and actions of nodes that outlive the reset (held by a test) go with the old one.
  _scheduler = std::make_unique<Scheduler>();
  // Releases whatever was queued while the old scheduler was being destroyed.
  AutoreleasePool::drain();
  _renderer = &_nullRenderer;
  _clearColor = {0, 0, 0, 255};
  _winSize = DefaultWinSize;
  _animating = true;
  _endRequested = false;
  _totalFrames = 0;
  _gameTime = 0;
  _deltaTime = 0;
}

}  // namespace eng
