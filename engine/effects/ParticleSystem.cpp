/*
 * Simulates and draws a particle emitter configured from a plist file. Loading fills the settings,
 * picks the texture and reserves the pool; from then on, while the node is on stage, each update
 * emits the particles that have fallen due, ages and moves the living ones, and drops the dead. A
 * particle stores its emission point and its offset from that point separately. The emission point
 * lives in the space chosen by the positions setting, so emissionOrigin() and
 * particleSpaceToWorld() must agree on that space, and draw() joins both parts into textured
 * quads.
 */
#include "engine/effects/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetIndex.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/effects/DefaultParticleTexture.h"
#include "engine/scene/RenderQueue.h"

namespace eng {

namespace {

// Durations end within a microsecond, like every other timer of the engine.
constexpr float TimeTolerance = 1e-6f;

// Every call draws a new number, so base + variance * spread() covers base ± variance: 50 with
// variance 10 gives 40 to 60.
float spread() { return random().randomMinus1To1(); }

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Each channel has its own draw, so a variance can shift the hue and not just the brightness.
detail::ParticleColor randomColor(const detail::ParticleColor& base,
                                  const detail::ParticleColor& var) {
  return {clamp01(base.r + var.r * spread()), clamp01(base.g + var.g * spread()),
          clamp01(base.b + var.b * spread()), clamp01(base.a + var.a * spread())};
}

uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255)); }

}  // namespace

// The result of initWithFile() is ignored: a file that is missing or does not parse still yields a
// node, with default settings whose zero rate emits nothing.
ParticleSystem* ParticleSystem::create(const std::string& file) {
  auto* ps = new ParticleSystem();
  ps->initWithFile(file);
  ps->autorelease();
  return ps;
}

bool ParticleSystem::initWithFile(const std::string& file) {
  Node::init();
  _file = file;
  std::optional<std::string> text = AssetIndex::getInstance().readText(file);
  if (!text) {
    log("particle file %s is missing", file.c_str());
    return false;
  }
  std::string error;
  std::optional<detail::PlistDict> dict = detail::parsePlistDict(*text, error);
  if (!dict) {
    log("particle file %s does not parse: %s", file.c_str(), error.c_str());
    return false;
  }
  std::vector<std::string> problems;
  _config = detail::ParticleConfig::fromPlist(*dict, &problems);
  // Bad values are only logged; the system still runs with what fromPlist() kept.
  for (const std::string& problem : problems) log("particle file %s: %s", file.c_str(), problem.c_str());
  // Overwrites any earlier position, so a caller that wants its own must set it after loading.
  setPosition(Vec2(_config.sourceX, _config.sourceY));
  _texture = _config.textureName.empty() ? detail::defaultParticleTexture()
                                         : TextureCache::getInstance().addImage(_config.textureName);
  // update() never lets the pool grow past maxParticles, so emitting does not reallocate it.
  _particles.reserve(static_cast<std::size_t>(_config.maxParticles));
  _active = _config.maxParticles > 0;
  return true;
}

// Only emission ends here; living particles play out their remaining time. resetSystem(), by
// contrast, removes them at once.
void ParticleSystem::stopSystem() {
  _active = false;
  _elapsed = _config.duration;
  _emitCounter = 0;
}

void ParticleSystem::resetSystem() {
  _particles.clear();
  _active = _config.maxParticles > 0;
  _elapsed = 0;
  _emitCounter = 0;
}

// Updates run only between onEnter() and onExit(). Off stage the particles stand still and resume
// where they were.
void ParticleSystem::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void ParticleSystem::onExit() {
  unscheduleUpdate();
  Node::onExit();
}

void ParticleSystem::update(float dt) {
  // The rate test also guards the division below.
  if (_active && _config.emissionRate > 0) {
    const float interval = 1.0f / _config.emissionRate;
    // A full pool gathers no emission time; otherwise the stored time would burst out as soon as
    // particles died.
    if (getParticleCount() < _config.maxParticles) _emitCounter += dt;
    int due = 0;
    // At 50 particles a second the interval is 0.02, so a counter of 0.05 makes two due and
    // carries 0.01 over to the next frame.
    while (getParticleCount() + due < _config.maxParticles && _emitCounter >= interval - TimeTolerance) {
      ++due;
      _emitCounter -= interval;
    }
    emit(due);
    _elapsed += dt;
    // Any negative duration is endless. A duration of 0 stops after the first update, which still
    // emits what was due in it.
    if (_config.duration >= 0 && _elapsed >= _config.duration - TimeTolerance) stopSystem();
  }

  for (std::size_t i = 0; i < _particles.size();) {
    Particle& p = _particles[i];
    p.life -= dt;
    if (p.life > TimeTolerance) {
      stepParticle(p, dt);
      ++i;
    } else {
      // The last particle fills the gap, which avoids shifting the rest but changes the drawing
      // order. The index stays put so that the moved particle is stepped this frame too.
      p = _particles.back();
      _particles.pop_back();
    }
  }

  // Waits for the last particle to fade. The scheduler holds a reference around update(), so the
  // node outlives its own removal here.
  if (_autoRemove && !_active && _particles.empty() && _parent) removeFromParent();
}

void ParticleSystem::emit(int count) {
  // Computed once, so all particles of one frame share an emission point.
  const Vec2 origin = emissionOrigin();
  for (int i = 0; i < count; ++i) {
    Particle& p = _particles.emplace_back();
    p.emitFrom = origin;
    initParticle(p);
  }
}

void ParticleSystem::initParticle(Particle& p) const {
  const detail::ParticleConfig& c = _config;
  p.life = std::max(0.0f, c.life + c.lifeVar * spread());
  // Used only as a divisor: a particle born with zero life would otherwise divide by zero in the
  // rates below.
  const float life = std::max(p.life, TimeTolerance);
  p.source = {c.sourceVarX * spread(), c.sourceVarY * spread()};
  p.pos = p.source;

  detail::ParticleColor start = randomColor(c.startColor, c.startColorVar);
  detail::ParticleColor end = randomColor(c.endColor, c.endColorVar);
  p.color = start;
  // Rates are per second and reach the end value as life runs out: red from 1 to 0 over 2 seconds
  // changes by -0.5 a second.
  p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                  (end.a - start.a) / life};

  p.size = std::max(0.0f, c.startSize + c.startSizeVar * spread());
  // A negative end size makes the rate zero, so the particle keeps its start size.
  const float endSize = c.endSize < 0 ? p.size : std::max(0.0f, c.endSize + c.endSizeVar * spread());
  p.deltaSize = (endSize - p.size) / life;

  p.rotation = c.startSpin + c.startSpinVar * spread();
  const float endRotation = c.endSpin + c.endSpinVar * spread();
  p.deltaRotation = (endRotation - p.rotation) / life;

  const float angle = (c.angle + c.angleVar * spread()) * DegToRad;
  if (c.emitter == detail::ParticleConfig::Emitter::Gravity) {
    const float speed = c.speed + c.speedVar * spread();
    p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
    p.radialAccel = c.radialAccel + c.radialAccelVar * spread();
    p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * spread();
  } else {
    // In radius mode particles travel from maxRadius to minRadius. Nothing requires the first to
    // be larger, so they may also spiral outwards.
    const float startRadius = c.maxRadius + c.maxRadiusVar * spread();
    const float endRadius = c.minRadius + c.minRadiusVar * spread();
    p.radius = startRadius;
    p.deltaRadius = (endRadius - startRadius) / life;
    p.angle = angle;
    // Despite the field's name the stored value is in radians per second, which stepParticle()
    // adds straight to the angle.
    p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVar * spread()) * DegToRad;
    // Must match the formula in stepParticle(), or the particle would jump on its first step.
    // Angle 0 lies on the negative x side of the source.
    p.pos = p.source + Vec2(-std::cos(p.angle), -std::sin(p.angle)) * p.radius;
  }
}

void ParticleSystem::stepParticle(Particle& p, float dt) const {
  if (_config.emitter == detail::ParticleConfig::Emitter::Gravity) {
    Vec2 radial;
    const float len = p.pos.length();
    // Exactly at the emission point there is no outward direction, so radial and tangential
    // acceleration are both zero there.
    if (len > 0) radial = p.pos / len;
    // The outward direction turned a quarter: (1, 0) becomes (0, 1).
    const Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangentialAccel;
    const Vec2 accel =
        radial * p.radialAccel + tangential + Vec2(_config.gravityX, _config.gravityY);
    // dir is a velocity, not a unit vector, and the position uses its already updated value.
    p.dir += accel * dt;
    p.pos += p.dir * dt;
  } else {
    p.angle += p.degreesPerSecond * dt;
    p.radius += p.deltaRadius * dt;
    p.pos = p.source + Vec2(-std::cos(p.angle), -std::sin(p.angle)) * p.radius;
  }
  p.color.r += p.deltaColor.r * dt;
  p.color.g += p.deltaColor.g * dt;
  p.color.b += p.deltaColor.b * dt;
  p.color.a += p.deltaColor.a * dt;
  // Size is clamped at each step, while colours may drift slightly out of range and are clamped in
  // draw().
  p.size = std::max(0.0f, p.size + p.deltaSize * dt);
  p.rotation += p.deltaRotation * dt;
}

Vec2 ParticleSystem::emissionOrigin() const {
  switch (_config.positions) {
    case detail::ParticleConfig::Positions::Free:
      return getNodeToWorldTransform().apply({0, 0});
    case detail::ParticleConfig::Positions::Relative:
      return getNodeToParentTransform().apply({0, 0});
    case detail::ParticleConfig::Positions::Grouped:
      break;
  }
  return {0, 0};
}

Affine ParticleSystem::particleSpaceToWorld(const Affine& nodeToWorld) const {
  switch (_config.positions) {
    case detail::ParticleConfig::Positions::Free:
      return Affine::identity();
    case detail::ParticleConfig::Positions::Relative:
      // Undoing the node's own transform leaves the parent's, so moving the emitter does not drag
      // along the points already emitted.
      return nodeToWorld * getParentToNodeTransform();
    case detail::ParticleConfig::Positions::Grouped:
      break;
  }
  return nodeToWorld;
}

void ParticleSystem::draw(RenderQueue& queue, const Affine& nodeToWorld, uint8_t opacity,
                          Color3B color) {
  if (_particles.empty()) return;
  const Affine toWorld = particleSpaceToWorld(nodeToWorld);
  // Offsets inside the node scale and turn with it; only the emission point stays behind.
  const Affine linear{nodeToWorld.a, nodeToWorld.b, nodeToWorld.c, nodeToWorld.d, 0, 0};
  const BlendMode blend = _config.additive ? BlendMode::Additive : BlendMode::Normal;
  const float nodeAlpha = opacity / 255.0f;
  const float tint[3] = {color.r / 255.0f, color.g / 255.0f, color.b / 255.0f};
  // Columns are the x and y sign of the corner and its u and v; v runs against y.
  constexpr float Corners[4][4] = {{-1, -1, 0, 1}, {1, -1, 1, 1}, {-1, 1, 0, 0}, {1, 1, 1, 0}};

  for (const Particle& p : _particles) {
    const Vec2 centre = toWorld.apply(p.emitFrom) + linear.apply(p.pos);
    const float half = p.size * 0.5f;
    const float turn = p.rotation * DegToRad;
    const float cs = std::cos(turn), sn = std::sin(turn);
    const float a = clamp01(p.color.a) * nodeAlpha;
    // Colour is multiplied by alpha before it reaches the vertex: full red at half alpha is stored
    // as 128, not 255.
    const uint8_t r = toByte(clamp01(p.color.r) * tint[0] * a);
    const uint8_t g = toByte(clamp01(p.color.g) * tint[1] * a);
    const uint8_t b = toByte(clamp01(p.color.b) * tint[2] * a);
    Vertex v[4];
    for (int k = 0; k < 4; ++k) {
      // Positive rotation turns clockwise on screen.
      const Vec2 local(Corners[k][0] * half * cs + Corners[k][1] * half * sn,
                       -Corners[k][0] * half * sn + Corners[k][1] * half * cs);
      const Vec2 w = centre + linear.apply(local);
      v[k] = {w.x, w.y, Corners[k][2], Corners[k][3], r, g, b, toByte(a)};
    }
    queue.addQuad(_texture.get(), v, blend);
  }
}

}  // namespace eng
