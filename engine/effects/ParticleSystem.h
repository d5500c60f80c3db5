// A particle emitter node loaded from a particle file (XML property list).
#pragma once

#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/effects/ParticleConfig.h"
#include "engine/scene/Node.h"

namespace eng {

class ParticleSystem : public Node {
 public:
  // Never null: a missing or broken file logs one line and gives an empty system.
  static ParticleSystem* create(const std::string& file);

  // Size of a new particle in the node's own units, and its random spread.
  void setStartSize(float size) { _config.startSize = size; }
  float getStartSize() const { return _config.startSize; }
  void setStartSizeVar(float var) { _config.startSizeVar = var; }
  float getStartSizeVar() const { return _config.startSizeVar; }
  // Seconds of emission; -1 = endless.
  void setDuration(float d) { _config.duration = d; }
  float getDuration() const { return _config.duration; }
  // Once emission has stopped and the last particle is gone, the system leaves its parent.
  void setAutoRemoveOnFinish(bool on) { _autoRemove = on; }
  bool isAutoRemoveOnFinish() const { return _autoRemove; }

  // Stops emitting; live particles run out their lives.
  void stopSystem();
  // Clears every particle and starts emitting again from the beginning of the duration.
  void resetSystem();
  bool isActive() const { return _active; }
  int getParticleCount() const { return static_cast<int>(_particles.size()); }
  int getTotalParticles() const { return _config.maxParticles; }
  bool isBlendAdditive() const { return _config.additive; }
  // The particle file the system was asked for.
  const std::string& getFile() const { return _file; }

  // Per-frame updates run while the node is on stage, also after it is re-added.
  void onEnter() override;
  void onExit() override;
  void update(float dt) override;
  void draw(RenderQueue& queue, const Affine& nodeToWorld, uint8_t opacity, Color3B color) override;

 protected:
  ParticleSystem() = default;
  bool initWithFile(const std::string& file);

 private:
  struct Particle {
    Vec2 pos;       // offset from the emission point, node units
    Vec2 source;    // the random spread of the emission point, node units
    Vec2 emitFrom;  // the node's origin at emission, in the space the particles live in
    Vec2 dir;       // gravity mode: velocity
    float radialAccel = 0, tangentialAccel = 0;
    float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;  // radius mode (radians)
    detail::ParticleColor color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;
    float life = 0;
  };

  void emit(int count);
  void initParticle(Particle& p) const;
  void stepParticle(Particle& p, float dt) const;
  Vec2 emissionOrigin() const;
  // Transform from the space particles live in to the world, given the node's own one.
  Affine particleSpaceToWorld(const Affine& nodeToWorld) const;

  detail::ParticleConfig _config;
  std::string _file;
  std::vector<Particle> _particles;
  RefPtr<Texture> _texture;
  float _elapsed = 0;
  float _emitCounter = 0;
  bool _active = false;
  bool _autoRemove = false;
};

}  // namespace eng
