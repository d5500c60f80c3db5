// The engine headless for one test: a fresh director, an empty running scene, fixed frames,
// and touches and keys going in through the director's input queue as a host's would.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

namespace enginetest {

class EngineFixture : public ::testing::Test {
 protected:
  static constexpr float Frame = eng::Director::FrameTime;

  void SetUp() override { startEngine(eng::Director::DefaultWinSize); }
  void TearDown() override { director()->reset(); }

  // Starts over with this window size and a new empty scene, entered after one frame.
  void startEngine(eng::Size winSize) {
    director()->reset();
    director()->setWinSize(winSize);
    director()->runWithScene(eng::Scene::create());
    step();
  }

  static eng::Director* director() { return eng::Director::getInstance(); }
  static eng::Scene* scene() { return director()->getRunningScene(); }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) director()->mainLoop(Frame);
  }
  // Rounded to whole frames, as play scripts do.
  static int framesIn(double seconds) { return int(std::lround(seconds / Frame)); }
  void stepSeconds(double seconds) { step(framesIn(seconds)); }

  // Each event is delivered at the start of the frame that follows it.
  void touchDown(eng::Vec2 p, int id = 0) { director()->queueTouchBegan(id, p); step(); }
  void touchMove(eng::Vec2 p, int id = 0) { director()->queueTouchMoved(id, p); step(); }
  void touchUp(eng::Vec2 p, int id = 0) { director()->queueTouchEnded(id, p); step(); }
  void touchCancel(eng::Vec2 p, int id = 0) { director()->queueTouchCancelled(id, p); step(); }
  void tap(eng::Vec2 p, int id = 0) {
    touchDown(p, id);
    touchUp(p, id);
  }
  void pressKey(int keyCode) {
    director()->queueKeyPressed(keyCode);
    director()->queueKeyReleased(keyCode);
    step();
  }

  // Adds `node` to the running scene (or to `parent`) and hands it back.
  template <class T>
  T* add(T* node, eng::Node* parent = nullptr, int z = 0) {
    (parent ? parent : scene())->addChild(node, z);
    return node;
  }
};

}  // namespace enginetest
