// The software renderer's rules, case by case: each case is drawn by it and checked against the
// values the rule gives, and where a GL context can be made the GLES 2 renderer draws the same
// queue and the two pictures must agree pixel for pixel (within a step of rounding).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/SoftwareRenderer.h"
#include "render_fixture.h"
#include "tests/support/TempFolder.h"

namespace {

using rendertest::addRect;
using rendertest::corner;
using rendertest::near;

// Draws small render queues in software and checks chosen pixels, log lines and figures. cases()
// pairs a function that fills a queue with one that checks the picture soft() returns for it.
// EachRuleAsTheGPUDrawsIt runs that table and, given a GL context, draws the same queue into a
// target of the same size to compare whole pictures. The other tests build their own queues for
// the clip warning, the draw call figures, pixels read again from a file and refused sizes. Points
// have y up while picture rows run top first, so the checks read through at().
constexpr int Side = 16;
constexpr eng::Color4B Black{0, 0, 0, 255};

// A pixel by window point (y up), as the queue's corners give it.
eng::Color4B at(const eng::Image& picture, int x, int y) {
  // Row 0 of a picture is its top, so window point (0, 0) is read from row 15 of a 16 pixel
  // picture.
  return picture.pixel(x, picture.height - 1 - y);
}

eng::RefPtr<eng::Texture> picture(const std::string& name, int w, int h,
                                  const std::vector<eng::Color4B>& pixels) {
  // The pixels come row by row from the top, and there must be at least w * h of them, since the
  // index y * w + x is not checked.
  eng::Image image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, pixels[size_t(y * w + x)]);
  return rendertest::makeTexture(name, std::move(image));
}

// Alpha rising from left to right: 8, 40, ... 248 over 8 texels.
eng::RefPtr<eng::Texture> alphaRamp() {
  std::vector<eng::Color4B> texels;
  // The last texel gets 8 + 32 * 7 = 232, so the cast to uint8_t loses nothing.
  for (int x = 0; x < 8; ++x) texels.push_back({255, 255, 255, uint8_t(8 + 32 * x)});
  return picture("ramp", 8, 1, texels);
}

// A quad from four window points (bl, br, tl, tr) showing the whole picture.
void addCorners(eng::RenderQueue& queue, eng::Texture* texture, const float (&p)[4][2],
                eng::Color4B colour, eng::BlendMode blend = eng::BlendMode::Normal) {
  // Window points have y up but v runs down from the picture's top row, so the two bottom corners
  // take v = 1 and the two top ones v = 0.
  const eng::Vertex v[4] = {corner(p[0][0], p[0][1], 0, 1, colour),
                            corner(p[1][0], p[1][1], 1, 1, colour),
                            corner(p[2][0], p[2][1], 0, 0, colour),
                            corner(p[3][0], p[3][1], 1, 0, colour)};
  queue.addQuad(texture, v, blend);
}

// One rule: the queue that build fills is drawn over clear, and check looks at the software
// picture. The GPU's picture does not go through check; it is compared with the software one
// instead.
struct Case {
  const char* name;
  eng::Color4B clear;
  std::function<void(eng::RenderQueue&)> build;
  std::function<void(const eng::Image&)> check;
};

// Additive grey of 100 everywhere a quad lands: a pixel drawn twice shows 200.
constexpr eng::Color4B Once{100, 100, 100, 255};

// The box is half open: x0 and y0 are inside, x1 and y1 are not. Red alone is read because the
// quads are grey; inside the box 0 means a pixel was missed and 200 that it was drawn twice.
void expectEachPixelOnce(const eng::Image& p, int x0, int y0, int x1, int y1) {
  int wrong = 0;
  for (int y = 0; y < Side; ++y) {
    for (int x = 0; x < Side; ++x) {
      const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
      const uint8_t expected = inside ? 100 : 0;
      if (at(p, x, y).r != expected) {
        ++wrong;
        ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(at(p, x, y).r) << ", not "
                      << int(expected);
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

// The table is built on the first call and kept until the program ends. The textures are static
// too, so the lambdas can use them without capturing them, and the RefPtrs hold them while the
// tests drain the autorelease pool.
const std::vector<Case>& cases() {
  static const eng::RefPtr<eng::Texture> corners =
      picture("corners", 2, 2, {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255},
                                {255, 255, 255, 255}});
  static const eng::RefPtr<eng::Texture> fringe =
      picture("fringe", 2, 1, {{255, 0, 0, 255}, {0, 0, 0, 0}});
  static const eng::RefPtr<eng::Texture> ramp = alphaRamp();
  static const std::vector<Case> all = {
      {"a queue cut short in a group, a clip and a scissor draws what it reached", Black,
       [](eng::RenderQueue& q) {
         // Nothing opened here is closed again, so the renderer has to finish the open group
         // itself for its quad to show at all. Pixel (6, 2) is inside the scissor but outside the
         // mask; (2, 10) is inside the mask but above the scissor.
         q.pushScissor({0, 0, 8, 8});
         q.beginStencil(1.0f, false);
         addRect(q, nullptr, {0, 0, 4, Side});
         q.beginStencilContent();
         q.beginGroup();
         addRect(q, nullptr, {0, 0, Side, Side}, {250, 250, 250, 255});
       },
       [](const eng::Image& p) {
         EXPECT_EQ(at(p, 2, 2), (eng::Color4B{250, 250, 250, 255}));
         EXPECT_EQ(at(p, 6, 2), Black);
         EXPECT_EQ(at(p, 2, 10), Black);
       }},
      {"pixel centres on the edges of four quads and both diagonals: each drawn once", Black,
       [](eng::RenderQueue& q) {
         // The edges lie at 2.5, 8.5 and 14.5, all pixel centres. A centre on a left or bottom
         // edge counts as inside and one on a right or top edge does not: column 8 belongs to the
         // right-hand quads alone, and column 14 stays black.
         for (float x : {2.5f, 8.5f})
           for (float y : {2.5f, 8.5f})
             addRect(q, nullptr, {x, y, 6, 6}, Once, eng::BlendMode::Additive);
       },
       [](const eng::Image& p) { expectEachPixelOnce(p, 2, 2, 14, 14); }},
      {"a slanted edge shared by two quads and a fan around a point: drawn once", Black,
       [](eng::RenderQueue& q) {
         // Two quads meeting along the line from (8, 1.5) to (6, 14.5), their lower and upper
         // edges through pixel centres.
         addCorners(q, nullptr, {{1, 1.5f}, {8, 1.5f}, {1, 14.5f}, {6, 14.5f}}, Once,
                    eng::BlendMode::Additive);
         // It repeats the points (8, 1.5) and (6, 14.5) of the first quad, so a gap along the line
         // would show 0 and an overlap 200. Row 1 is drawn and row 14 is not, as their centres lie
         // on the lower and upper edges.
         addCorners(q, nullptr, {{8, 1.5f}, {15, 1.5f}, {6, 14.5f}, {15, 14.5f}}, Once,
                    eng::BlendMode::Additive);
       },
       [](const eng::Image& p) { expectEachPixelOnce(p, 1, 1, 15, 14); }},
      {"linear filtering clamps at the picture's edge and blends its texels between", Black,
       [](eng::RenderQueue& q) { addRect(q, corners.get(), {0, 0, Side, Side}); },
       [](const eng::Image& p) {
         // Picture's top row (red, green) is the window's top.
         EXPECT_EQ(at(p, 0, Side - 1), (eng::Color4B{255, 0, 0, 255}));
         EXPECT_EQ(at(p, Side - 1, Side - 1), (eng::Color4B{0, 255, 0, 255}));
         EXPECT_EQ(at(p, 0, 0), (eng::Color4B{0, 0, 255, 255}));
         EXPECT_EQ(at(p, Side - 1, 0), (eng::Color4B{255, 255, 255, 255}));
         // Pixel 8 has its centre at 8.5 / 16 of the width, which is 0.5625 of the way from the
         // red texel's centre to the green one's: 255 * 0.4375 = 112 red and 255 * 0.5625 = 143
         // green.
         EXPECT_TRUE(near(at(p, 8, Side - 1), {112, 143, 0, 255}, 1));
       }},
      {"filtering is of premultiplied texels: no dark fringe beside a transparent one",
       {0, 0, 0, 0}, [](eng::RenderQueue& q) { addRect(q, fringe.get(), {0, 0, Side, 1}); },
       [](const eng::Image& p) {
         // Pixel 8 takes 0.4375 of the red texel and the rest from the clear one, (112, 0, 0, 112)
         // premultiplied. The picture holds straight colour, so dividing by alpha brings red back
         // to 255.
         EXPECT_EQ(at(p, 0, 0), (eng::Color4B{255, 0, 0, 255}));
         EXPECT_EQ(at(p, Side - 1, 0), (eng::Color4B{0, 0, 0, 0}));
         // Between, red fading out, not darkening: straight texels would give (112, 0, 0, 112).
         EXPECT_TRUE(near(at(p, 8, 0), {255, 0, 0, 112}, 1));
       }},
      {"normal blending is premultiplied source over, on a premultiplied clear colour",
       {0, 0, 200, 128},
       [](eng::RenderQueue& q) {
         // The blended (128, 0, 50, 192) is premultiplied; read as straight colour it becomes 128
         // * 255 / 192 = 170 red and 50 * 255 / 192 = 66 blue.
         addRect(q, nullptr, {0, 0, 8, Side}, {255, 0, 0, 128});
         addRect(q, nullptr, {8, 0, 8, Side}, {255, 0, 0, 255});
       },
       [](const eng::Image& p) {
         // Clear premultiplied: (0, 0, 100, 128); over it (128, 0, 0, 128): (128, 0, 50, 192).
         EXPECT_TRUE(near(at(p, 2, 2), {170, 0, 66, 192}, 1));
         EXPECT_EQ(at(p, 12, 2), (eng::Color4B{255, 0, 0, 255}));
       }},
      {"additive blending adds and saturates", {0, 100, 200, 255},
       [](eng::RenderQueue& q) {
         // Red is 0 + 200; green is 100 + 200 and blue 200 + 100, and both stop at 255 instead of
         // wrapping round.
         addRect(q, nullptr, {0, 0, Side, Side}, {200, 200, 100, 255}, eng::BlendMode::Additive);
       },
       [](const eng::Image& p) { EXPECT_EQ(at(p, 5, 5), (eng::Color4B{200, 255, 255, 255})); }},
      {"a vertex colour multiplies the picture; colours run across the quad", Black,
       [](eng::RenderQueue& q) {
         // The upper half shows the picture with its green halved, so the green texel at the top
         // right gives 128. The lower half has no picture, just red running into blue.
         addRect(q, corners.get(), {0, 8, Side, 8}, {255, 128, 255, 255});
         const eng::Vertex v[4] = {corner(0, 0, 0, 1, {255, 0, 0, 255}),
                                   corner(Side, 0, 1, 1, {0, 0, 255, 255}),
                                   corner(0, 8, 0, 0, {255, 0, 0, 255}),
                                   corner(Side, 8, 1, 0, {0, 0, 255, 255})};
         q.addQuad(nullptr, v);
       },
       [](const eng::Image& p) {
         EXPECT_TRUE(near(at(p, Side - 1, Side - 1), {0, 128, 0, 255}, 1));
         // Colours are taken at pixel centres. Pixel 0 is 0.5 / 16 of the way across, so blue is
         // 255 / 32 = 8 and red 247; pixel 8 is 8.5 / 16 across, which gives about 120 and 135.
         EXPECT_EQ(at(p, 0, 2), (eng::Color4B{247, 0, 8, 255}));
         EXPECT_TRUE(near(at(p, 8, 2), {120, 0, 135, 255}, 1));
       }},
      {"alpha mask, content inside it, an inverted one inside that", Black,
       [](eng::RenderQueue& q) {
         // The order of calls is the clip's grammar: what is drawn after beginStencil is the mask,
         // what follows beginStencilContent is clipped by it, and endStencil returns to the clip
         // outside.
         q.beginStencil(0.5f, false);
         addRect(q, ramp.get(), {0, 0, Side, Side});  // alpha above 0.5 from texel 4 on
         q.beginStencilContent();
         // Inverted, the clip keeps what lies outside its mask, here the rows from 4 up, and still
         // only within the outer mask.
         q.beginStencil(1.0f, true);
         addRect(q, nullptr, {0, 0, Side, 4});  // kept whole: the bottom rows
         q.beginStencilContent();
         addRect(q, nullptr, {0, 0, Side, Side}, {0, 200, 0, 255});
         q.endStencil();
         q.endStencil();
         addRect(q, nullptr, {0, 0, 2, 2}, {200, 0, 0, 255});  // after both: unclipped
       },
       [](const eng::Image& p) {
         for (int x = 0; x < Side; ++x) {
           for (int y = 0; y < Side; ++y) {
             // The last red quad covers this corner after both clips have ended; it is checked by
             // itself below.
             if (x < 2 && y < 2) continue;
             // The ramp's alpha at pixel x is 8 + 32 * (x / 2 - 0.25): above half from x = 8.
             const bool inMask = x >= 8, inInverted = y >= 4;
             // At x = 8 the ramp gives 8 + 32 * 3.75 = 128, just over half of 255; at x = 7 it
             // gives 112 and is cut.
             const eng::Color4B want = inMask && inInverted ? eng::Color4B{0, 200, 0, 255} : Black;
             EXPECT_EQ(at(p, x, y), want) << x << "," << y;
           }
         }
         EXPECT_EQ(at(p, 0, 0), (eng::Color4B{200, 0, 0, 255}));
       }},
      {"a threshold of 1 keeps a mask whole even where its picture is clear", Black,
       [](eng::RenderQueue& q) {
         q.beginStencil(1.0f, false);
         addRect(q, fringe.get(), {0, 0, 8, Side});  // half of it fully transparent
         q.beginStencilContent();
         addRect(q, nullptr, {0, 0, Side, Side}, {0, 0, 250, 255});
         q.endStencil();
       },
       [](const eng::Image& p) {
         // Pixel 7 lies where the mask's picture has alpha 0 and is kept all the same: at
         // threshold 1 the quad's shape decides, not its alpha.
         EXPECT_EQ(at(p, 7, 5), (eng::Color4B{0, 0, 250, 255}));
         EXPECT_EQ(at(p, 8, 5), Black);
       }},
      {"scissors intersect, with edges on the pixels whose centres they enclose", Black,
       [](eng::RenderQueue& q) {
         // Spans 2.4 to 11.4 across and 2.6 to 11.6 up. Column 2 has its centre at 2.5 and is in,
         // row 2 has the same centre and is out, leaving columns 2 to 10 and rows 3 to 11.
         q.pushScissor({2.4f, 2.6f, 9, 9});
         // Alone this would keep columns from 6 and rows 0 to 6; together with the outer scissor
         // that leaves columns 6 to 10 and rows 3 to 6.
         q.pushScissor({5.6f, 0, 20, 7.2f});
         addRect(q, nullptr, {0, 0, Side, Side}, {250, 250, 0, 255});
         q.popScissor();
         // The pop brings back the outer scissor, not the whole window, so of these three columns
         // just column 2 shows.
         addRect(q, nullptr, {0, 0, 3, Side}, {0, 0, 250, 255});
         q.popScissor();
       },
       [](const eng::Image& p) {
         for (int x = 0; x < Side; ++x) {
           for (int y = 0; y < Side; ++y) {
             eng::Color4B want = Black;
             if (x >= 6 && x < 11 && y >= 3 && y < 7) want = {250, 250, 0, 255};
             if (x >= 2 && x < 3 && y >= 3 && y < 12) want = {0, 0, 250, 255};
             EXPECT_EQ(at(p, x, y), want) << x << "," << y;
           }
         }
       }},
      {"a group is drawn on a clear layer and laid over at its opacity, nested too",
       {0, 0, 200, 255},
       [](eng::RenderQueue& q) {
         q.beginGroup();
         addRect(q, nullptr, {0, 0, 8, Side}, {255, 0, 0, 255});
         q.beginGroup();
         addRect(q, nullptr, {4, 0, 8, Side}, {0, 255, 0, 255});
         q.endGroup(128);
         q.endGroup(128);
         q.beginGroup();
         q.endGroup(255);  // an empty one leaves no trace
       },
       [](const eng::Image& p) {
         EXPECT_EQ(at(p, 2, 2), (eng::Color4B{128, 0, 100, 255}));
         // Where both quads lie, the inner group turns the outer layer into (127, 128, 0, 255).
         // Laid over at 128 that gives 64 red and 64 green, with about half of the blue 200 left.
         EXPECT_TRUE(near(at(p, 6, 2), {64, 64, 100, 255}, 1));
         // Green alone is halved twice, to an alpha of 64, so about three quarters of the blue
         // shows through: 150.
         EXPECT_TRUE(near(at(p, 10, 2), {0, 64, 150, 255}, 1));
         EXPECT_EQ(at(p, 14, 2), (eng::Color4B{0, 0, 200, 255}));
       }},
      {"a group inside a clip is clipped as it is laid over, not inside", Black,
       [](eng::RenderQueue& q) {
         q.beginStencil(1.0f, false);
         addRect(q, nullptr, {0, 0, 8, Side});
         q.beginStencilContent();
         q.beginGroup();
         // This clip opens and closes within the group and keeps rows 8 and up; the outer one
         // keeps columns 0 to 7. The checks take one pixel that both keep, one cut by the inner
         // clip and one cut by the outer.
         q.beginStencil(1.0f, true);
         addRect(q, nullptr, {0, 0, Side, 8});
         q.beginStencilContent();
         addRect(q, nullptr, {0, 0, Side, Side}, {0, 250, 0, 255});
         q.endStencil();
         q.endGroup(255);
         q.endStencil();
       },
       [](const eng::Image& p) {
         EXPECT_EQ(at(p, 4, 12), (eng::Color4B{0, 250, 0, 255}));
         EXPECT_EQ(at(p, 4, 4), Black);
         EXPECT_EQ(at(p, 12, 12), Black);
       }},
      {"past eight nested clips the inner one is ignored, its mask left undrawn", Black,
       [](eng::RenderQueue& q) {
         for (int level = 0; level < 9; ++level) {
           q.beginStencil(1.0f, false);
           // Each mask a column narrower from the right; the ninth would leave one column.
           addRect(q, nullptr, {0, 0, float(Side - level), Side});
           if (level == 8) addRect(q, nullptr, {0, 0, 1, Side});
           q.beginStencilContent();
         }
         addRect(q, nullptr, {0, 0, Side, Side}, {250, 0, 250, 255});
         // The ignored ninth clip still takes its own endStencil, so begins and ends stay paired.
         for (int level = 0; level < 9; ++level) q.endStencil();
       },
       [](const eng::Image& p) {
         EXPECT_EQ(at(p, 0, 3), (eng::Color4B{250, 0, 250, 255}));
         // The eight masks in force are 16 down to 9 columns wide, so columns 0 to 8 remain.
         // Column 8 would turn black if the ninth mask, 8 columns wide, were applied.
         EXPECT_EQ(at(p, Side - 8, 3), (eng::Color4B{250, 0, 250, 255}));
         EXPECT_EQ(at(p, Side - 7, 3), Black) << "the eighth clip";
       }},
  };
  return all;
}

// Gives each test a fresh renderer, which is then reused for all the draws within that test.
class SoftwareRendererRules : public ::testing::Test {
 protected:
  void TearDown() override { eng::AutoreleasePool::drain(); }

  eng::Image soft(const eng::RenderQueue& queue, eng::Color4B clear, int side = Side) {
    std::string error;
    // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
    // After a failed draw the caller still gets whatever picture the renderer holds.
    EXPECT_TRUE(_renderer.draw(queue, side, side, clear, error)) << error;
    return _renderer.picture();
  }
  eng::SoftwareRenderer _renderer;
};

TEST_F(SoftwareRendererRules, EachRuleAsTheGPUDrawsIt) {
  std::string error;
  eng::OffscreenContext* context = rendertest::sharedContext(error);
  std::unique_ptr<eng::GLES2Renderer> gl;
  eng::RefPtr<eng::RenderTexture> target;
  if (context) {
    // GL calls act on the current context, so it is made current before the renderer and its
    // target are created.
    context->makeCurrent();
    gl = std::make_unique<eng::GLES2Renderer>();
    target = eng::RenderTexture::create(Side, Side);
  }
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    eng::RenderQueue queue;
    c.build(queue);
    const eng::Image picture = soft(queue, c.clear);
    // Stops here if the size is wrong, since the checks below read pixels up to the last row and
    // column.
    ASSERT_EQ(picture.width, Side);
    c.check(picture);
    // Without a target the rules have been checked already and there is nothing to compare with.
    if (!target) continue;
    target->render(*gl, queue, c.clear);
    const eng::Image drawn = target->readPixels();
    int differing = 0;
    for (int y = 0; y < Side; ++y) {
      for (int x = 0; x < Side; ++x) {
        if (near(picture.pixel(x, y), drawn.pixel(x, y), 1)) continue;
        // All differing pixels are counted but just the first four are printed; y is turned back
        // to window rows for the message.
        if (++differing <= 4) {
          ADD_FAILURE() << "pixel " << x << "," << (Side - 1 - y) << ": "
                        << near(picture.pixel(x, y), drawn.pixel(x, y), 1).message();
        }
      }
    }
    EXPECT_EQ(differing, 0) << "pixels unlike the GPU's";
  }
  // Skipping comes after the loop, so the software picture has been checked in every case by then.
  if (!context) GTEST_SKIP() << "checked by the rules alone; no GL context: " << error;
}

TEST_F(SoftwareRendererRules, TheNinthClipSaysItIsIgnoredOnce) {
  std::vector<std::string> lines;
  // The listener holds a reference to lines, so it has to be removed before lines goes away.
  const int listener = eng::addLogListener([&](const std::string& line) { lines.push_back(line); });
  eng::RenderQueue queue;
  for (int level = 0; level < 9; ++level) {
    queue.beginStencil(1.0f, false);
    queue.beginStencilContent();
  }
  // The warning is given while drawing, not while the queue is built. The nine clips are left
  // open, and exactly one line may be logged, so any other message fails the test too.
  soft(queue, Black);
  eng::removeLogListener(listener);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("clipping nested deeper than 8 levels; the inner clip is ignored"),
            std::string::npos)
      << lines[0];
}

// The figures a shot reports: a draw call per run of quads of one picture and blend.
TEST_F(SoftwareRendererRules, DrawCallsAreRunsOfOnePictureAndBlend) {
  static const eng::RefPtr<eng::Texture> a = picture("a", 1, 1, {{255, 0, 0, 255}});
  static const eng::RefPtr<eng::Texture> b = picture("b", 1, 1, {{0, 255, 0, 255}});
  eng::RenderQueue queue;
  // The first run holds three quads, as the one without a picture needs no change of texture.
  addRect(queue, a.get(), {0, 0, 4, 4});
  addRect(queue, a.get(), {4, 0, 4, 4});
  addRect(queue, nullptr, {8, 0, 4, 4});  // white joins the run
  addRect(queue, b.get(), {0, 4, 4, 4});  // 2
  addRect(queue, b.get(), {4, 4, 4, 4}, {255, 255, 255, 255}, eng::BlendMode::Additive);  // 3
  queue.pushScissor({0, 0, 8, 8});
  // Same picture and blend as the quad before, but the new scissor ends the run.
  addRect(queue, b.get(), {0, 8, 4, 4}, {255, 255, 255, 255}, eng::BlendMode::Additive);  // 4
  queue.popScissor();
  queue.beginGroup();
  addRect(queue, a.get(), {0, 0, 4, 4});  // 5
  queue.endGroup(100);                     // 6: the layer laid over
  soft(queue, Black);
  const eng::RenderStats stats = _renderer.lastStats();
  EXPECT_EQ(stats.drawCalls, 6);
  // Seven quads are added here, and the group's layer laid over counts as the eighth.
  EXPECT_EQ(stats.quads, 8);
  EXPECT_EQ(stats.textureBinds, 4);  // a, b (b again is no change), a, the layer
  EXPECT_EQ(_renderer.lastDrawCalls(), 6);
}

// A picture whose pixels went once a GPU had them is read again from its file, and kept; one
// that cannot be read is drawn plain white, said once a picture.
TEST_F(SoftwareRendererRules, PixelsLetGoOfAreReadAgainFromTheFile) {
  const testsupport::TempFolder folder("soft");
  const std::string path = (folder.path() / "teal.png").string();
  eng::Image teal(4, 4, {0, 128, 128, 255});
  ASSERT_TRUE(teal.save(path));
  eng::RefPtr<eng::Texture> kept(eng::Texture::createFromFile(
      "teal.png", path, std::make_shared<const eng::Image>(teal)));
  // The pixels have to be gone before the draw, or it would use the copy in memory and never open
  // the file.
  ASSERT_TRUE(kept->releasePixels());
  eng::RenderQueue queue;
  addRect(queue, kept.get(), {0, 0, 8, 8});
  EXPECT_EQ(at(soft(queue, Black), 4, 4), (eng::Color4B{0, 128, 128, 255}));
  EXPECT_TRUE(kept->hasPixelsInMemory());

  std::vector<std::string> lines;
  const int listener = eng::addLogListener([&](const std::string& line) { lines.push_back(line); });
  // Now both sources are taken away, memory and file. The queue still holds its first quad, so
  // with the one added next the same picture is asked for twice in one draw.
  kept->releasePixels();
  std::filesystem::remove(path);
  addRect(queue, kept.get(), {8, 8, 8, 8});
  const eng::Image white = soft(queue, Black);
  eng::removeLogListener(listener);
  EXPECT_EQ(at(white, 4, 4), (eng::Color4B{255, 255, 255, 255}));
  EXPECT_EQ(at(white, 12, 12), (eng::Color4B{255, 255, 255, 255}));
  int said = 0, tried = 0;
  for (const std::string& line : lines) {
    // The comparison yields 0 or 1, so each sum counts matching lines; unrelated messages do no
    // harm here.
    said += line == "renderer: picture teal.png has no pixels; drawn plain white";
    tried += line.find("teal.png cannot be read again") != std::string::npos;
  }
  EXPECT_EQ(said, 1);
  EXPECT_EQ(tried, 1) << "the file is tried once a picture, not once a quad";
}

TEST_F(SoftwareRendererRules, APictureItCannotDrawIsAnErrorAndLeavesNothing) {
  eng::RenderQueue queue;
  addRect(queue, nullptr, {0, 0, 4, 4});
  std::string error;
  const int tooWide = eng::SoftwareRenderer::MaxSide + 1;
  // A zero width, a negative height and a width one past the limit are refused alike: draw returns
  // false, the error names the size, and both the picture and the figures are empty.
  for (const auto& size : {std::pair{0, 4}, std::pair{4, -1}, std::pair{tooWide, 4}}) {
    EXPECT_FALSE(_renderer.draw(queue, size.first, size.second, Black, error));
    EXPECT_NE(error.find(std::to_string(size.first) + "x" + std::to_string(size.second)),
              std::string::npos)
        << error;
    EXPECT_TRUE(_renderer.picture().empty());
    EXPECT_EQ(_renderer.lastStats().drawCalls, 0);
  }
}

}  // namespace
