/*
 * Turns engine and game callbacks into EventLog events. The constructor registers a listener with
 * each source and the destructor takes them off again. In between, the lambdas run when a source
 * calls them, and they put the details into the text after the event's kind.
 */
#include "game/automation/EventTap.h"

#include <cstdio>
#include <string>

#include "engine/audio/RecordingAudio.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/BridgeRegistry.h"
#include "engine/scene/Scene.h"
#include "game/app/GameScene.h"
#include "game/automation/EventLog.h"
#include "game/automation/Target.h"
#include "game/core/PlatformClasses.h"

namespace automation {

namespace {

// "0.5", "1", "0.25": the fade time as written in scripts.
std::string shortSeconds(float seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(seconds));
  return text;
}

}  // namespace

// The lambdas capture log by reference, so the log must outlive the tap. So must a non-null audio,
// since the destructor calls it.
EventTap::EventTap(EventLog& log, eng::RecordingAudio* audio) : _audio(audio) {
  _logListener = eng::addLogListener([&log](const std::string& line) { log.event("log", line); });
  _bridgeListener = eng::BridgeRegistry::getInstance().addListener([&log](const eng::BridgeCall& call) {
    // A method that hands back a text (the screenshot path) says what it gave.
    bool returnsText = call.signature == platform::StringSignature;
    log.event("platform", returnsText ? call.method + " -> " + call.result : call.method);
  });
  _sceneListener = eng::Director::getInstance()->addSceneChangeListener(
      [&log](eng::Scene* scene, bool fade, float duration) {
        std::string name = rootLayerName(scene);
        // A fade of half a second reads NAME fade 0.5; a switch without one gives the name alone.
        log.event("scene", fade ? name + " fade " + shortSeconds(duration) : name);
      });
  GameScene::setHouseBuiltObserver([&log](int house) { log.event("house", std::to_string(house)); });
  if (_audio) {
    _audio->setListener([&log](const eng::AudioEvent& e) { log.event(e.kind, e.text); });
  }
}

// Undoes the constructor in reverse order, so that no source is left holding a lambda whose log
// may be gone.
EventTap::~EventTap() {
  if (_audio) _audio->setListener(nullptr);
  GameScene::setHouseBuiltObserver(nullptr);
  eng::Director::getInstance()->removeSceneChangeListener(_sceneListener);
  eng::BridgeRegistry::getInstance().removeListener(_bridgeListener);
  eng::removeLogListener(_logListener);
}

}  // namespace automation
