// Shared by the renderer tests: one offscreen context per process and quad helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/assets/Texture.h"
#include "engine/base/Ref.h"
#include "engine/render/GLES2Renderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/RenderQueue.h"

namespace rendertest {

inline eng::OffscreenContext* sharedContext(std::string& error) {
  static std::string reason;
  static std::unique_ptr<eng::OffscreenContext> context =
      eng::OffscreenContext::create(64, 64, reason);
  error = reason;
  return context.get();
}

// Premultiplies a straight colour the way the scene graph does for vertex colours.
inline eng::Vertex corner(float x, float y, float u, float v, eng::Color4B c) {
  auto pm = [&](uint8_t channel) { return uint8_t((unsigned(channel) * c.a + 127) / 255); };
  return {x, y, u, v, pm(c.r), pm(c.g), pm(c.b), c.a};
}

// Adds an axis-aligned quad showing the whole picture (v = 0 at the top edge).
inline void addRect(eng::RenderQueue& queue, eng::Texture* texture, eng::Rect r,
                    eng::Color4B colour = {255, 255, 255, 255},
                    eng::BlendMode blend = eng::BlendMode::Normal) {
  const eng::Vertex v[4] = {corner(r.getMinX(), r.getMinY(), 0, 1, colour),
                            corner(r.getMaxX(), r.getMinY(), 1, 1, colour),
                            corner(r.getMinX(), r.getMaxY(), 0, 0, colour),
                            corner(r.getMaxX(), r.getMaxY(), 1, 0, colour)};
  queue.addQuad(texture, v, blend);
}

inline eng::RefPtr<eng::Texture> makeTexture(const std::string& name, eng::Image image) {
  return eng::RefPtr<eng::Texture>(
      eng::Texture::create(name, std::make_shared<const eng::Image>(std::move(image))));
}

// A GL context made current, a renderer and a render texture of the given size.
class RenderFixture : public ::testing::Test {
 protected:
  static constexpr int Width = 32, Height = 32;

  void SetUp() override {
    std::string error;
    if (!sharedContext(error)) GTEST_SKIP() << "no GL context: " << error;
    _renderer = std::make_unique<eng::GLES2Renderer>();
    _target = eng::RenderTexture::create(Width, Height);
    ASSERT_TRUE(_target) << "render texture unavailable";
  }
  void TearDown() override {
    _target.reset();
    _renderer.reset();
    eng::AutoreleasePool::drain();
  }

  eng::Image draw(const eng::RenderQueue& queue, eng::Color4B clear = {0, 0, 0, 255}) {
    _target->render(*_renderer, queue, clear);
    return _target->readPixels();
  }

  std::unique_ptr<eng::GLES2Renderer> _renderer;
  eng::RefPtr<eng::RenderTexture> _target;
};

// Colours within `tolerance` on every channel (filtering and rounding differ by a step).
inline ::testing::AssertionResult near(eng::Color4B actual, eng::Color4B expected,
                                       int tolerance = 2) {
  auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
  if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
      off(actual.a, expected.a)) {
    return ::testing::AssertionFailure()
           << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << ","
           << int(actual.a) << ") expected (" << int(expected.r) << "," << int(expected.g) << ","
           << int(expected.b) << "," << int(expected.a) << ")";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace rendertest
