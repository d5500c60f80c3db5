// The base of every interactive screen: a layer that hears its own touches and keys once it is on
// stage, and keeps the three nodes a screen may want to remember.
#pragma once

#include "engine/base/Ref.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Layer.h"

class GameMediator : public eng::Layer {
 public:
  // Root of the layout file the screen reads.
  virtual eng::Node* getReaderNode() const { return _readerNode.get(); }
  virtual void setReaderNode(eng::Node* node) { _readerNode = node; }
  // A node the screen keeps for its callbacks.
  virtual eng::Node* getCallBackNode() const { return _callBackNode.get(); }
  virtual void setCallBackNode(eng::Node* node) { _callBackNode = node; }
  // A node the screen remembers as clicked.
  virtual eng::Node* getClickNode() const { return _clickNode.get(); }
  virtual void setClickNode(eng::Node* node) { _clickNode = node; }

  // Builds the screen, then registers the listeners, then the ordinary entering of the stage.
  // A screen builds itself in onRun and does not call it again from its own onEnter.
  void onEnter() override;
  // The listeners go with the screen, so a screen that comes back is not heard twice.
  void onExit() override;

  // The screen's own handlers, called by its listeners. A touch is claimed by returning true;
  // a claimed touch is swallowed, so layers behind never hear it.
  virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
  virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
  virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);
  virtual void onTouchCancelled(eng::Touch* touch, eng::Event* event);
  virtual void onKeyPressed(int keyCode, eng::Event* event);
  virtual void onKeyReleased(int keyCode, eng::Event* event);

  // The interactive screen that last published itself (the map does, on entering the stage).
  static inline eng::WeakRef<GameMediator> instance;

 protected:
  GameMediator() = default;
  // The screen's own building, first thing on entering the stage.
  virtual void onRun() {}

 private:
  void registerListeners();
  void unregisterListeners();

  eng::WeakRef<eng::Node> _readerNode;
  eng::WeakRef<eng::Node> _callBackNode;
  eng::WeakRef<eng::Node> _clickNode;
  eng::RefPtr<eng::EventListenerTouchOneByOne> _touchListener;
  eng::RefPtr<eng::EventListenerKeyboard> _keyListener;
};
