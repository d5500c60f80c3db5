/*
 * Ties a screen's touch and key listeners to its time on stage. Entering builds the screen and
 * registers one listener of each kind, which forward to the virtual handlers; leaving removes
 * both. The handlers here do nothing, so a screen overrides those it needs.
 */
#include "game/framework/GameMediator.h"

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"

void GameMediator::onEnter() {
  // Building comes before listening, so no handler runs on a half-built screen.
  onRun();
  registerListeners();
  eng::Layer::onEnter();
}

void GameMediator::onExit() {
  unregisterListeners();
  eng::Layer::onExit();
}

void GameMediator::registerListeners() {
  // Drops an earlier pair first, so a repeated call never leaves two listeners answering one
  // touch.
  unregisterListeners();
  eng::EventDispatcher* dispatcher = eng::Director::getInstance()->getEventDispatcher();

  auto* touches = eng::EventListenerTouchOneByOne::create();
  // The lambdas capture a bare `this`, so the listeners must not outlive the screen; the calls are
  // virtual and reach the subclass's override.
  touches->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
  touches->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
  touches->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
  touches->onTouchCancelled = [this](eng::Touch* t, eng::Event* e) { onTouchCancelled(t, e); };
  touches->setSwallowTouches(true);
  dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
  _touchListener = touches;

  auto* keys = eng::EventListenerKeyboard::create();
  keys->onKeyPressed = [this](int code, eng::Event* e) { onKeyPressed(code, e); };
  keys->onKeyReleased = [this](int code, eng::Event* e) { onKeyReleased(code, e); };
  dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
  _keyListener = keys;
}

void GameMediator::unregisterListeners() {
  eng::EventDispatcher* dispatcher = eng::Director::getInstance()->getEventDispatcher();
  if (_touchListener) dispatcher->removeEventListener(_touchListener.get());
  if (_keyListener) dispatcher->removeEventListener(_keyListener.get());
  // Cleared after removal, so another call finds nothing to remove.
  _touchListener.reset();
  _keyListener.reset();
}

// Claims nothing by default; a screen that wants the moves and the release must return true here.
bool GameMediator::onTouchBegan(eng::Touch*, eng::Event*) { return false; }
void GameMediator::onTouchMoved(eng::Touch*, eng::Event*) {}
void GameMediator::onTouchEnded(eng::Touch*, eng::Event*) {}
void GameMediator::onTouchCancelled(eng::Touch*, eng::Event*) {}
void GameMediator::onKeyPressed(int, eng::Event*) {}
void GameMediator::onKeyReleased(int, eng::Event*) {}
