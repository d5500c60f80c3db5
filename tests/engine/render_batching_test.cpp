// Draw-call counts: pictures share atlas pages and consecutive quads share one call.
#include <vector>

#include "tests/engine/render_fixture.h"

namespace {

using eng::Image;
using eng::Rect;
using eng::RefPtr;
using eng::RenderQueue;
using eng::Texture;
using rendertest::addRect;
using rendertest::makeTexture;
using rendertest::near;

// Builds render queues by hand, draws each through the fixture into its 32 by 32 target, then
// checks the renderer's counters or the pixels read back. The draw-call count describes the latest
// draw, so it has to be read before another one. Textures are held in RefPtr until their queue has
// been drawn, because the quads are added with raw pointers.
class RenderBatching : public rendertest::RenderFixture {};

std::vector<RefPtr<Texture>> smallPictures(int count) {
  std::vector<RefPtr<Texture>> pictures;
  for (int i = 0; i < count; ++i) {
    // Widths run from 24 to 203 and differ for any count up to 180, as 37 and 180 share no factor:
    // i = 5 gives 24 + 185 % 180 = 29, and a height of 34.
    const int side = 24 + (i * 37) % 180;
    pictures.push_back(makeTexture("picture" + std::to_string(i),
                                   Image(side, side + i % 7, {uint8_t(i * 6), 100, 200, 255})));
  }
  return pictures;
}

TEST_F(RenderBatching, ManySpritesFromFewSmallPicturesDrawInFewCalls) {
  const auto pictures = smallPictures(40);
  RenderQueue queue;
  for (int i = 0; i < 300; ++i) {
    // Interleaved plain colour quads (LayerColor) use the page's white spot.
    if (i % 25 == 0) addRect(queue, nullptr, Rect(0, 0, 32, 32), {0, 0, 0, 40});
    // As 7 and 40 share no factor, the index visits all 40 pictures before repeating (0, 7, 14,
    // 21, 28, 35, 2), so neighbouring quads never show the same one.
    addRect(queue, pictures[size_t(i * 7 % 40)].get(), Rect(float(i % 30), float(i % 20), 8, 8));
  }
  draw(queue);
  EXPECT_LE(_renderer->lastDrawCalls(), 4);
  // The lower bound keeps a frame that drew nothing from passing.
  EXPECT_GE(_renderer->lastDrawCalls(), 1);
  EXPECT_EQ(_renderer->atlasPages(), 1u);
}

TEST_F(RenderBatching, StateChangesSplitBatches) {
  auto a = makeTexture("a", Image(8, 8, {255, 0, 0, 255}));
  auto b = makeTexture("b", Image(8, 8, {0, 255, 0, 255}));
  // Wider than any atlas page: a texture of its own.
  auto big = makeTexture("big", Image(eng::detail::TextureStore::PageSide + 4, 20, {0, 0, 255, 255}));
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; the textures come in
    // as arguments.
    void (*build)(RenderQueue&, Texture*, Texture*, Texture*);
    int calls;
  };
  const Case cases[] = {
      {"two atlas pictures and a plain quad",
       [](RenderQueue& q, Texture* a, Texture* b, Texture*) {
         addRect(q, a, Rect(0, 0, 8, 8));
         addRect(q, nullptr, Rect(8, 0, 8, 8));
         addRect(q, b, Rect(16, 0, 8, 8));
       },
       1},
      {"a big picture between small ones",
       [](RenderQueue& q, Texture* a, Texture*, Texture* big) {
         addRect(q, a, Rect(0, 0, 8, 8));
         // Quads keep their queue order, so the two around this one cannot be merged across it:
         // three calls.
         addRect(q, big, Rect(0, 8, 32, 8));
         addRect(q, a, Rect(8, 0, 8, 8));
       },
       3},
      {"additive in the middle",
       [](RenderQueue& q, Texture* a, Texture* b, Texture*) {
         addRect(q, a, Rect(0, 0, 8, 8));
         addRect(q, b, Rect(8, 0, 8, 8), {255, 255, 255, 255}, eng::BlendMode::Additive);
         addRect(q, a, Rect(16, 0, 8, 8));
       },
       3},
      {"a scissor around the middle quad",
       [](RenderQueue& q, Texture* a, Texture* b, Texture*) {
         addRect(q, a, Rect(0, 0, 8, 8));
         // The middle quad lies wholly inside this rectangle, so the extra calls come from the
         // state change and not from any cutting.
         q.pushScissor(Rect(0, 0, 16, 16));
         addRect(q, b, Rect(8, 0, 8, 8));
         q.popScissor();
         addRect(q, a, Rect(16, 0, 8, 8));
       },
       3},
      {"an empty group still composites",
       [](RenderQueue& q, Texture*, Texture*, Texture*) {
         q.beginGroup();
         q.endGroup(128);
       },
       1},
  };
  for (const Case& c : cases) {
    RenderQueue queue;
    c.build(queue, a.get(), b.get(), big.get());
    draw(queue);
    EXPECT_EQ(_renderer->lastDrawCalls(), c.calls) << c.what;
  }
}

TEST_F(RenderBatching, ReleasedPicturesGiveTheirPageBack) {
  // Nine of these fill a page; three rounds would need three pages if space were never reused.
  for (int round = 0; round < 3; ++round) {
    std::vector<RefPtr<Texture>> pictures;
    RenderQueue queue;
    for (int i = 0; i < 9; ++i) {
      // Red is 0, 80 or 160 by round, far beyond the tolerance of near, so pixels left from an
      // earlier round would fail.
      pictures.push_back(makeTexture("tile", Image(500, 500, {uint8_t(round * 80), 0, 0, 255})));
      addRect(queue, pictures.back().get(), Rect(0, 0, 32, 32));
    }
    const eng::Image image = draw(queue);
    EXPECT_TRUE(near(image.pixel(16, 16), {uint8_t(round * 80), 0, 0, 255})) << round;
    // References must go before the next round asks for space.
    pictures.clear();
    eng::AutoreleasePool::drain();
  }
  EXPECT_LE(_renderer->atlasPages(), 2u);
}

TEST_F(RenderBatching, PictureWithoutPixelsDrawsWhiteInsteadOfFailing) {
  auto empty = makeTexture("empty", Image());
  RenderQueue queue;
  // White times the tint is the tint itself, hence magenta is expected below.
  addRect(queue, empty.get(), Rect(0, 0, 32, 32), {255, 0, 255, 255});
  const eng::Image image = draw(queue);
  EXPECT_TRUE(near(image.pixel(16, 16), {255, 0, 255, 255}));
}

}  // namespace
