// The particle-effect layer of the host (tag 1115, above everything else of a build); a new
// one comes with every rebuild.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace eng {
class ParticleSystem;
}

// One effect started by addParticleSystemQuad: the node it belongs to and its particle system.
struct EFFECTPARTICLE {
  eng::WeakRef<eng::Node> key;
  eng::WeakRef<eng::ParticleSystem> system;
};

class GameEffectLayer : public eng::Layer {
 public:
  // The current layer, made on first use.
  static GameEffectLayer* getInstance();
  static GameEffectLayer* create();

  // Starts the effect of `file` at `position`, on `parent` or else on this layer below its
  // other children. The emitter follows the window's small scale while each particle keeps its
  // drawn size.
  eng::ParticleSystem* addParticleSystemQuad(const std::string& file, eng::Node* key,
                                             const eng::Vec2& position, eng::Node* parent);
  const std::vector<EFFECTPARTICLE>& getParticles() const { return _particles; }

  // The layer of the latest build; the host forgets it before it makes the next.
  static inline eng::WeakRef<GameEffectLayer> _s_instance;

 protected:
  GameEffectLayer() = default;

 private:
  std::vector<EFFECTPARTICLE> _particles;
};
