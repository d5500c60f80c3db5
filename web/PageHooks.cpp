// What the page (and a browser test driving it) may ask the running game: which house and
// scene are on screen, where a named node is, how many frames were drawn, what the phone layer
// did; and the back key, which the page's history gives it.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/GameScene.h"
#include "game/automation/Target.h"
#include "game/core/ParentalGate.h"
#include "web/WebHost.h"
#include "web/WebPlatform.h"

extern "C" {

// The house index the running scene host shows, or -1 when none is running.
EMSCRIPTEN_KEEPALIVE int schooltrip_house() {
  eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
  GameScene* host = GameScene::gameScene.get();
  if (!scene || !host || host->getParent() != scene) return -1;
  return GameScene::_houseIndex;
}

// The class of the running scene's root layer ("StartScene", "GameScene").
EMSCRIPTEN_KEEPALIVE const char* schooltrip_scene() {
  static std::string name;
  name = automation::rootLayerName(eng::Director::getInstance()->getRunningScene());
  return name.c_str();
}

// Where a touch at a play-script target (a node name, a path) lands, in game points (origin
// bottom-left) with the game's size and whether it shows: {"x":..,"y":..,"width":..,
// "height":..,"visible":..}; "null" when the target does not parse or is not in the scene.
EMSCRIPTEN_KEEPALIVE const char* schooltrip_target(const char* word) {
  static std::string json;
  json = "null";
  std::string error;
  auto target = automation::parseTarget(word ? word : "", error);
  web::WebHost* host = web::WebHost::getInstance();
  if (!target || !host) return json.c_str();
  eng::Node* scene = eng::Director::getInstance()->getRunningScene();
  auto point = automation::targetPoint(*target, scene);
  if (!point) return json.c_str();
  // Shown when it and every node above it are: what a child could see (and touch).
  bool shown = true;
  for (eng::Node* n = automation::findTarget(*target, scene); n && shown; n = n->getParent()) {
    shown = n->isVisible();
  }
  char text[192];
  std::snprintf(text, sizeof text,
                "{\"x\":%.2f,\"y\":%.2f,\"width\":%.2f,\"height\":%.2f,\"visible\":%s}",
                double(point->x), double(point->y), double(host->gameSize().width),
                double(host->gameSize().height), shown ? "true" : "false");
  json = text;
  return json.c_str();
}

EMSCRIPTEN_KEEPALIVE int schooltrip_frames() {
  web::WebHost* host = web::WebHost::getInstance();
  return host ? static_cast<int>(host->framesDrawn()) : 0;
}

// Photos offered as downloads and mail messages opened by the phone layer.
EMSCRIPTEN_KEEPALIVE int schooltrip_downloads() {
  web::WebPlatform* platform = web::WebPlatform::getInstance();
  return platform ? platform->downloads() : 0;
}

EMSCRIPTEN_KEEPALIVE int schooltrip_mails() {
  web::WebPlatform* platform = web::WebPlatform::getInstance();
  return platform ? platform->mails() : 0;
}

// The parental gate's question while it is open ("[4,1,7]": the keys to tap in order), else
// "null". A grown-up reads it off the screen; a test reads it here.
EMSCRIPTEN_KEEPALIVE const char* schooltrip_gate() {
  static std::string json;
  json = "null";
  if (ParentalGate* gate = ParentalGate::current()) {
    json = "[";
    for (int digit : gate->question()) json += (json.size() > 1 ? "," : "") + std::to_string(digit);
    json += "]";
  }
  return json.c_str();
}

EMSCRIPTEN_KEEPALIVE void schooltrip_back_key() {
  if (web::WebHost* host = web::WebHost::getInstance()) host->backKey();
}

}  // extern "C"
