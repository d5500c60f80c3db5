/*
 * Starts particle effects scaled to the window and records each with its key node.
 */
#include "game/app/GameEffectLayer.h"

#include "engine/effects/ParticleSystem.h"
#include "game/core/GameOther.h"

GameEffectLayer* GameEffectLayer::getInstance() {
  // The reference is weak: unless a parent takes the new layer, it dies with its autorelease and a
  // later call makes another.
  if (!_s_instance) _s_instance = create();
  return _s_instance.get();
}

GameEffectLayer* GameEffectLayer::create() {
  auto* layer = new GameEffectLayer();
  layer->init();
  layer->autorelease();
  return layer;
}

eng::ParticleSystem* GameEffectLayer::addParticleSystemQuad(const std::string& file,
                                                            eng::Node* key,
                                                            const eng::Vec2& position,
                                                            eng::Node* parent) {
  eng::ParticleSystem* system = eng::ParticleSystem::create(file);
  if (parent) {
    parent->addChild(system);
  } else {
    addChild(system, -1);
  }
  system->setPosition(position);
  float scale = GameOther::getWindowSmallScale();
  system->setScale(scale);
  // Cancels the node's scale: at 0.5, a start size of 20 becomes 40 and is drawn as 20.
  system->setStartSize(system->getStartSize() / scale);
  system->setStartSizeVar(system->getStartSizeVar() / scale);
  _particles.push_back({key, system});
  return system;
}
