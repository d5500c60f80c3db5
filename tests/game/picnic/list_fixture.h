// A strip of list icons on the running scene with a level that writes down what its icons tell
// it, and a layer behind the strip that counts the touches it hears.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "game/core/GameOther.h"
#include "game/framework/GameListIconMediator.h"
#include "game/framework/GameMediator.h"
#include "game/framework/ListMediator.h"
#include "tests/game/app_fixture.h"

namespace picnictest {

// It is a node so that it can live on the scene, and a client so that icons can report to it.
// Every callback ends up in one list, so a test can compare the whole sequence, order and repeats
// included.
class RecordingClient : public eng::Node, public ListIconClient {
 public:
  static RecordingClient* create() {
    auto* c = new RecordingClient();
    c->init();
    c->autorelease();
    return c;
  }
  void onListClick(eng::Sprite*, int n) override { note("click", n); }
  void onTouchListBegan(eng::Sprite*, eng::Touch*, int n) override { note("began", n); }
  void onBeginTouch(eng::Sprite*, eng::Touch*, int n) override { note("pull", n); }
  void onDropBeginTouch(eng::Sprite*, eng::Touch*, int n) override { note("drop", n); }
  void onMoveTouch(eng::Touch*, eng::Sprite*, int n) override { note("move", n); }
  void onEndTouch(eng::Touch*, eng::Sprite*, int n) override { note("end", n); }
  std::vector<std::string> events;

 private:
  // An entry is the callback's short word and the icon's number: onBeginTouch for icon 3 becomes
  // "pull 3".
  void note(const char* what, int n) { events.push_back(std::string(what) + " " + std::to_string(n)); }
};

// Hears whatever the strip in front of it lets through.
class BehindLayer : public GameMediator {
 public:
  static BehindLayer* create() {
    auto* l = new BehindLayer();
    l->init();
    l->autorelease();
    return l;
  }
  bool onTouchBegan(eng::Touch*, eng::Event*) override {
    // Only touch-downs are counted; returning true claims every touch that gets here.
    ++downs;
    return true;
  }
  int downs = 0;
};

// The held icon, the frame map and the level pointers are static and outlive a test, so they are
// reset around each one.
class ListFixture : public apptest::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    startEngine(_winSize);
    GameOther::listTouchingNode.reset();
    GameOther::listSpriteFrameMap.clear();
    // Added before any strip, and strips go in at z 5, so this layer stays behind them.
    behind = add(BehindLayer::create());
    client = add(RecordingClient::create());
  }
  void TearDown() override {
    // The levels are unset before the base class tears down, while the client they point to is
    // still there.
    GameListIconMediator::setDressUpLevel(nullptr);
    GameListIconMediator::setPicnicLevel(nullptr);
    GameOther::listTouchingNode.reset();
    GameOther::listSpriteFrameMap.clear();
    AppFixture::TearDown();
  }

  // `count` icons of `width` x 120 in a strip of `size` at `origin`.
  ListMediator* strip(int count, bool vertical, bool drop, eng::Size size, eng::Vec2 origin,
                      float width = 160) {
    std::vector<ListIconMediator*> items;
    for (int i = 0; i < count; ++i) {
      eng::Sprite* source = eng::Sprite::create("getfree.png");
      // Names count from 1 and icons from 0: icon 0 is "panzi1_guopan_kuang.png".
      source->setName("panzi" + std::to_string(i + 1) + "_guopan_kuang.png");
      source->setTextureRect(eng::Rect(0, 0, width, 120));
      source->setContentSize({width, 120});
      items.push_back(GameListIconMediator::initSprite(i, source, "", "", ""));
    }
    ListMediator* list = ListMediator::create();
    // The argument order differs from strip's own: here the size comes before drop.
    list->setListView(items, vertical, size, drop);
    add(list, nullptr, 5);
    list->setPosition(origin);
    // One frame passes first, because callers touch the strip or read its cells at once.
    step();
    return list;
  }
  // Both traces of a held icon must be gone, the node and the frame map.
  static bool nothingHeld() {
    return !GameOther::listTouchingNode.get() && GameOther::listSpriteFrameMap.empty();
  }

  // Plain pointers that own nothing; they are made anew in SetUp for each test.
  BehindLayer* behind = nullptr;
  RecordingClient* client = nullptr;
};

}  // namespace picnictest
