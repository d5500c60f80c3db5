// Pixels the renderer must produce: colours, blending, texture orientation, clips and layers.
#include "tests/engine/render_fixture.h"

namespace {

using eng::Color4B;
using eng::Image;
using eng::Rect;
using eng::RenderQueue;
using rendertest::addRect;
using rendertest::makeTexture;
using rendertest::near;

class RenderPixels : public rendertest::RenderFixture {
 protected:
  // Window coordinates (y up) to the picture read back (top row first).
  static Color4B at(const Image& image, int x, int yUp) {
    return image.pixel(x, image.height - 1 - yUp);
  }
};

constexpr Color4B Black{0, 0, 0, 255};
constexpr Color4B White{255, 255, 255, 255};
constexpr Color4B Green{0, 255, 0, 255};
const Rect Whole(0, 0, 32, 32);

TEST_F(RenderPixels, VertexColourTintsAndOpacityBlendsOverTheClearColour) {
  struct Case {
    const char* what;
    Color4B clear, colour, expected;
  };
  constexpr Case cases[] = {
      {"tint", Black, {255, 128, 0, 255}, {255, 128, 0, 255}},
      {"half red over black", Black, {255, 0, 0, 128}, {128, 0, 0, 255}},
      {"half red over blue", {0, 0, 255, 255}, {255, 0, 0, 128}, {128, 0, 127, 255}},
      {"invisible", {10, 20, 30, 255}, {255, 255, 255, 0}, {10, 20, 30, 255}},
  };
  auto white = makeTexture("white", Image(4, 4, White));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (eng::Texture* texture : {white.get(), static_cast<eng::Texture*>(nullptr)}) {
      RenderQueue queue;
      addRect(queue, texture, Whole, c.colour);
      const Image image = draw(queue, c.clear);
      EXPECT_TRUE(near(at(image, 16, 16), c.expected));
    }
  }
}

TEST_F(RenderPixels, PictureKeepsItsTopRowAtTheTopAndItsStraightAlpha) {
  // Four rows: red on top, then green, blue, and half-transparent white at the bottom.
  Image picture(4, 4);
  constexpr Color4B Rows[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255},
                              {255, 255, 255, 128}};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) picture.setPixel(x, y, Rows[y]);
  }
  for (const bool alone : {false, true}) {
    SCOPED_TRACE(alone ? "own texture" : "atlas page");
    // Drawn at its own size on whole pixels, so every pixel samples one texel exactly; the
    // wide copy is too big for the atlas and hangs off both sides of the target.
    const int width = alone ? 600 : 4;
    Image source(width, 4);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < width; ++x) source.setPixel(x, y, Rows[y]);
    }
    auto texture = makeTexture(alone ? "wide" : "rows", source);
    RenderQueue queue;
    const float left = alone ? 16.0f - 300.0f : 14.0f;
    addRect(queue, texture.get(), Rect(left, 10, float(width), 4));
    const Image image = draw(queue, {0, 0, 0, 0});
    for (int row = 0; row < 4; ++row) {
      // Rows 18..21 from the top of a 32-high target hold window rows 13 down to 10.
      EXPECT_TRUE(near(image.pixel(15, 18 + row), Rows[row])) << "row " << row;
    }
    EXPECT_TRUE(near(image.pixel(15, 17), {0, 0, 0, 0}));
  }
}

TEST_F(RenderPixels, AdditiveBlendAddsAndNormalBlendCovers) {
  auto white = makeTexture("white", Image(2, 2, White));
  struct Case {
    eng::BlendMode blend;
    Color4B expected;
  };
  constexpr Case cases[] = {{eng::BlendMode::Normal, {100, 50, 0, 255}},
                            {eng::BlendMode::Additive, {150, 100, 50, 255}}};
  for (const Case& c : cases) {
    RenderQueue queue;
    addRect(queue, white.get(), Whole, {100, 50, 0, 255}, c.blend);
    const Image image = draw(queue, {50, 50, 50, 255});
    EXPECT_TRUE(near(at(image, 3, 3), c.expected)) << int(c.blend);
  }
}

// A mask picture: its left half opaque, its right half at alpha 100 (below a 0.5 threshold).
eng::RefPtr<eng::Texture> halfMask() {
  Image mask(8, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) mask.setPixel(x, y, {255, 255, 255, uint8_t(x < 4 ? 255 : 100)});
  }
  return makeTexture("mask", mask);
}

TEST_F(RenderPixels, StencilClipFollowsAlphaThresholdAndInversion) {
  auto mask = halfMask();
  struct Case {
    const char* what;
    float threshold;
    bool inverted;
    bool leftShown, rightShown;
  };
  constexpr Case cases[] = {
      {"alpha 0.5", 0.5f, false, true, false},
      {"alpha 0.5 inverted", 0.5f, true, false, true},
      {"threshold 1 keeps the whole mask", 1.0f, false, true, true},
      {"threshold 1 inverted hides everything under the mask", 1.0f, true, false, false},
      {"alpha 0.2 keeps the faint half too", 0.2f, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RenderQueue queue;
    queue.beginStencil(c.threshold, c.inverted);
    addRect(queue, mask.get(), Rect(0, 0, 32, 16));
    queue.beginStencilContent();
    addRect(queue, nullptr, Whole, Green);
    queue.endStencil();
    const Image image = draw(queue);
    EXPECT_TRUE(near(at(image, 4, 8), c.leftShown ? Green : Black));
    EXPECT_TRUE(near(at(image, 28, 8), c.rightShown ? Green : Black));
    // Above the mask quad: only an inverted clip draws there.
    EXPECT_TRUE(near(at(image, 4, 24), c.inverted ? Green : Black));
    // The mask itself never reaches the colour buffer.
    EXPECT_FALSE(near(at(image, 4, 8), White, 10));
  }
}

TEST_F(RenderPixels, NestedStencilClipsIntersectAndUnwindInOrder) {
  constexpr Color4B Red{255, 0, 0, 255}, Blue{0, 0, 255, 255};
  RenderQueue queue;
  queue.beginStencil(1.0f, false);
  addRect(queue, nullptr, Rect(0, 0, 16, 32));  // left half
  queue.beginStencilContent();
  queue.beginStencil(1.0f, false);
  addRect(queue, nullptr, Rect(0, 0, 32, 16));  // bottom half
  queue.beginStencilContent();
  addRect(queue, nullptr, Whole, Green);
  queue.endStencil();
  addRect(queue, nullptr, Rect(0, 24, 32, 8), Red);  // top band, only the left clip applies
  // A sibling at the inner level must not see the earlier sibling's mask.
  queue.beginStencil(1.0f, true);
  addRect(queue, nullptr, Rect(0, 0, 32, 4));  // drawn outside the bottom strip
  queue.beginStencilContent();
  addRect(queue, nullptr, Rect(0, 0, 32, 8), Blue);
  queue.endStencil();
  queue.endStencil();
  addRect(queue, nullptr, Rect(28, 28, 4, 4), White);  // after both: unclipped
  const Image image = draw(queue);

  struct Probe {
    int x, y;
    Color4B expected;
  };
  constexpr Probe probes[] = {
      {4, 12, Green},   {20, 12, Black},  {4, 20, Black}, {20, 20, Black}, {4, 28, Red},
      {20, 26, Black},  {4, 6, Blue},     {4, 2, Green},  {20, 6, Black},  {30, 30, White},
  };
  for (const Probe& p : probes) {
    EXPECT_TRUE(near(at(image, p.x, p.y), p.expected)) << "at " << p.x << "," << p.y;
  }
}

TEST_F(RenderPixels, DeepStencilNestingNeverLosesTheOuterClips) {
  // Ten levels, two past the stencil's bits: the outer eight still clip, nothing crashes.
  RenderQueue queue;
  for (int level = 0; level < 10; ++level) {
    queue.beginStencil(1.0f, false);
    addRect(queue, nullptr, Rect(float(level), 0, 32.0f - float(level), 32));
    queue.beginStencilContent();
  }
  addRect(queue, nullptr, Whole, Green);
  for (int level = 0; level < 10; ++level) queue.endStencil();
  const Image image = draw(queue);
  EXPECT_TRUE(near(at(image, 6, 16), Black));
  EXPECT_TRUE(near(at(image, 20, 16), Green));
}

TEST_F(RenderPixels, ScissorsIntersectWhenNestedAndRestoreWhenPopped) {
  RenderQueue queue;
  queue.pushScissor(Rect(0, 0, 20, 20));
  queue.pushScissor(Rect(10, 10, 20, 20));
  addRect(queue, nullptr, Whole, Green);  // only 10..20 on both axes
  queue.popScissor();
  addRect(queue, nullptr, Rect(0, 0, 32, 4), White);  // back to 0..20
  queue.popScissor();
  addRect(queue, nullptr, Rect(28, 28, 4, 4), White);  // no scissor left
  const Image image = draw(queue);

  struct Probe {
    int x, y;
    Color4B expected;
  };
  constexpr Probe probes[] = {{15, 15, Green}, {9, 15, Black},   {15, 21, Black}, {25, 25, Black},
                              {2, 2, White},   {24, 2, Black},   {30, 30, White}, {19, 19, Green},
                              {20, 19, Black}};
  for (const Probe& p : probes) {
    EXPECT_TRUE(near(at(image, p.x, p.y), p.expected)) << "at " << p.x << "," << p.y;
  }
}

TEST_F(RenderPixels, GroupIsFlattenedThenCompositedAtItsOpacity) {
  // Overlapping opaque quads inside a half-opacity group: the overlap shows only the top
  // quad at half strength, as one picture would, not the two mixed.
  RenderQueue queue;
  queue.beginGroup();
  addRect(queue, nullptr, Rect(0, 0, 20, 32), {255, 0, 0, 255});
  addRect(queue, nullptr, Rect(12, 0, 20, 32), Green);
  queue.endGroup(128);
  addRect(queue, nullptr, Rect(0, 28, 4, 4), White);  // after the group: full strength again
  const Image image = draw(queue, {0, 0, 255, 255});
  EXPECT_TRUE(near(at(image, 4, 10), {128, 0, 127, 255}));
  EXPECT_TRUE(near(at(image, 16, 10), {0, 128, 127, 255}));
  EXPECT_TRUE(near(at(image, 2, 30), White));
  EXPECT_EQ(_renderer->lastDrawCalls(), 3);
}

TEST_F(RenderPixels, ClipsWorkInsideAGroupAndAroundIt) {
  RenderQueue queue;
  queue.beginStencil(1.0f, false);
  addRect(queue, nullptr, Rect(0, 0, 16, 32));
  queue.beginStencilContent();
  queue.beginGroup();
  queue.beginStencil(1.0f, false);
  addRect(queue, nullptr, Rect(0, 0, 32, 16));
  queue.beginStencilContent();
  addRect(queue, nullptr, Whole, White);
  queue.endStencil();
  queue.endGroup(255);
  queue.endStencil();
  const Image image = draw(queue);
  EXPECT_TRUE(near(at(image, 4, 4), White));
  EXPECT_TRUE(near(at(image, 20, 4), Black));  // outer clip applies to the composite
  EXPECT_TRUE(near(at(image, 4, 20), Black));  // inner clip applied inside the layer
}

TEST_F(RenderPixels, UnbalancedQueueLeavesNoClipForTheNextFrame) {
  RenderQueue broken;
  broken.pushScissor(Rect(0, 0, 4, 4));
  broken.beginStencil(1.0f, false);
  addRect(broken, nullptr, Rect(0, 0, 2, 2));
  broken.beginStencilContent();
  broken.beginGroup();
  broken.endStencil();
  broken.endStencil();
  broken.popScissor();
  broken.popScissor();
  draw(broken);
  RenderQueue next;
  addRect(next, nullptr, Whole, Green);
  const Image image = draw(next);
  EXPECT_TRUE(near(at(image, 30, 30), Green));
  EXPECT_TRUE(near(at(image, 1, 1), Green));
}

TEST_F(RenderPixels, PicturesComeBackAfterTheContextIsRecreated) {
  auto texture = makeTexture("red", Image(4, 4, {255, 0, 0, 255}));
  RenderQueue queue;
  addRect(queue, texture.get(), Whole);
  draw(queue);
  const unsigned before = _renderer->generation();
  _renderer->contextRecreated();
  EXPECT_NE(_renderer->generation(), before);
  const Image image = draw(queue);
  EXPECT_TRUE(near(at(image, 16, 16), {255, 0, 0, 255}));
  EXPECT_EQ(texture->renderData().generation, _renderer->generation());
}

}  // namespace
