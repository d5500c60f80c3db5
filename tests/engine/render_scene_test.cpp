// A small scene of real nodes drawn through a render texture must give the pixels worked out
// by hand: tint, translucency, nine-slice corners, an alpha-threshold mask and a scissor.
#include "engine/assets/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render_fixture.h"

namespace {

using eng::Color3B;
using eng::Color4B;
using eng::Image;
using eng::Rect;
using rendertest::near;

constexpr int SceneWidth = 96, SceneHeight = 64;
constexpr int Tolerance = 3;

// The blend the renderer is meant to do, done here on plain integers: premultiplied source
// colour over an opaque picture, and a tint multiplying a picture's channels.
constexpr uint8_t scaled(int channel, int by) { return uint8_t((channel * by + 127) / 255); }
constexpr Color4B over(Color3B colour, int opacity, Color4B under) {
  return {uint8_t(scaled(colour.r, opacity) + scaled(under.r, 255 - opacity)),
          uint8_t(scaled(colour.g, opacity) + scaled(under.g, 255 - opacity)),
          uint8_t(scaled(colour.b, opacity) + scaled(under.b, 255 - opacity)), 255};
}
constexpr Color4B tinted(Color4B picture, Color3B tint) {
  return {scaled(picture.r, tint.r), scaled(picture.g, tint.g), scaled(picture.b, tint.b),
          picture.a};
}

constexpr Color4B Backdrop{40, 40, 40, 255};

// Tinted sprite: a 4x4 picture scaled 4 times around (16, 48), so it covers x 8..24, y 40..56.
constexpr Color4B SpritePicture{200, 160, 100, 255};
constexpr Color3B SpriteTint{255, 128, 0};

// Translucent layer: 24x24 at (4, 4).
constexpr Color3B VeilColour{255, 255, 0};
constexpr int VeilOpacity = 128;

// Nine-slice: a 9x9 picture with 3x3 corners stretched to 24x21 at (36, 4); the corners keep
// their 3x3 points, so the top-left one covers x 36..39, y 22..25.
constexpr Color4B CornerTopLeft{255, 0, 0, 255}, CornerTopRight{0, 255, 0, 255},
    CornerBottomLeft{0, 0, 255, 255}, CornerBottomRight{255, 255, 255, 255},
    SliceMiddle{0, 255, 255, 255};

// Stencil clip at (36, 40): the mask is an 8x8 picture scaled twice (16x16 points), opaque on
// its left half and at alpha 64 on its right half; the content is a 24x20 layer.
constexpr Color3B MaskedColour{0, 255, 0};

// Scissor: a node at (64, 0) clipping to (8, 8, 16, 40) of its own space, that is window
// x 72..88, y 8..48, a layer far bigger than the whole picture.
constexpr Color3B ScissoredColour{255, 128, 0};

Image picture(int side, Color4B (*colourAt)(int x, int y)) {
  Image image(side, side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) image.setPixel(x, y, colourAt(x, y));
  }
  return image;
}

Color4B sliceColour(int x, int y) {
  const bool left = x < 3, right = x >= 6, top = y < 3, bottom = y >= 6;
  if (top && left) return CornerTopLeft;
  if (top && right) return CornerTopRight;
  if (bottom && left) return CornerBottomLeft;
  if (bottom && right) return CornerBottomRight;
  return SliceMiddle;
}

Color4B maskColour(int x, int) { return {255, 255, 255, uint8_t(x < 4 ? 255 : 64)}; }

Color4B spriteColour(int, int) { return SpritePicture; }

class RenderScene : public rendertest::RenderFixture {
 protected:
  void TearDown() override {
    RenderFixture::TearDown();
    eng::TextureCache::getInstance().removeAll();
  }

  // Built as a game screen would be: pictures by name from the texture cache.
  static eng::Scene* buildScene() {
    auto& cache = eng::TextureCache::getInstance();
    cache.addImage("golden_sprite.png", picture(4, spriteColour));
    cache.addImage("golden_slices.png", picture(9, sliceColour));
    cache.addImage("golden_mask.png", picture(8, maskColour));

    eng::Scene* scene = eng::Scene::create();
    scene->addChild(eng::LayerColor::create({Backdrop.r, Backdrop.g, Backdrop.b, 255},
                                            float(SceneWidth), float(SceneHeight)));

    // Early in the drawing order, so a scissor that leaked or stayed on would spoil the rest.
    eng::ClippingRectangleNode* scissor = eng::ClippingRectangleNode::create(Rect(8, 8, 16, 40));
    scissor->setPosition(64, 0);
    eng::LayerColor* flood = eng::LayerColor::create(
        {ScissoredColour.r, ScissoredColour.g, ScissoredColour.b, 255}, 400, 400);
    flood->setPosition(-200, -200);
    scissor->addChild(flood);
    scene->addChild(scissor);

    eng::Sprite* sprite = eng::Sprite::create("golden_sprite.png");
    sprite->setScale(4);
    sprite->setPosition(16, 48);
    sprite->setColor(SpriteTint);
    scene->addChild(sprite);

    eng::LayerColor* veil = eng::LayerColor::create(
        {VeilColour.r, VeilColour.g, VeilColour.b, uint8_t(VeilOpacity)}, 24, 24);
    veil->setPosition(4, 4);
    scene->addChild(veil);

    eng::Scale9Sprite* slices = eng::Scale9Sprite::create("golden_slices.png", Rect(3, 3, 3, 3));
    slices->setPreferredSize({24, 21});
    slices->setAnchorPoint({0, 0});
    slices->setPosition(36, 4);
    scene->addChild(slices);

    eng::Sprite* mask = eng::Sprite::create("golden_mask.png");
    mask->setAnchorPoint({0, 0});
    mask->setScale(2);
    eng::ClippingNode* clip = eng::ClippingNode::create(mask);
    clip->setAlphaThreshold(0.5f);
    clip->setPosition(36, 40);
    clip->addChild(eng::LayerColor::create({MaskedColour.r, MaskedColour.g, MaskedColour.b, 255},
                                           24, 20));
    scene->addChild(clip);
    return scene;
  }
};

TEST_F(RenderScene, SceneOfRealNodesGivesTheHandWorkedPixels) {
  eng::RefPtr<eng::RenderTexture> target = eng::RenderTexture::create(SceneWidth, SceneHeight);
  ASSERT_TRUE(target) << "render texture unavailable";
  target->visit(*_renderer, buildScene());
  const Image image = target->readPixels();

  constexpr Color4B Tinted = tinted(SpritePicture, SpriteTint);
  constexpr Color4B Veiled = over(VeilColour, VeilOpacity, Backdrop);
  constexpr Color4B Masked = over(MaskedColour, 255, Backdrop);
  constexpr Color4B Scissored = over(ScissoredColour, 255, Backdrop);
  struct Probe {
    const char* what;
    int x, y;  // window pixels, y up
    Color4B expected;
  };
  constexpr Probe probes[] = {
      {"sprite centre", 16, 48, Tinted},
      {"sprite bottom-left pixel", 8, 40, Tinted},
      {"sprite top-right pixel", 23, 55, Tinted},
      {"left of the sprite", 7, 48, Backdrop},
      {"above the sprite", 16, 56, Backdrop},

      {"veil centre", 16, 16, Veiled},
      {"veil bottom-left pixel", 4, 4, Veiled},
      {"veil top-right pixel", 27, 27, Veiled},
      {"right of the veil", 28, 16, Backdrop},
      {"below the veil", 16, 3, Backdrop},

      {"top-left corner", 37, 23, CornerTopLeft},
      {"top-left corner's inner pixel", 38, 22, CornerTopLeft},
      {"top-right corner", 58, 23, CornerTopRight},
      {"bottom-left corner", 37, 5, CornerBottomLeft},
      {"bottom-right corner", 58, 5, CornerBottomRight},
      // A plainly scaled picture would still be red here: its corner would span 8x7 points.
      {"top edge beside the corner", 43, 23, SliceMiddle},
      {"left edge below the corner", 37, 19, SliceMiddle},
      {"stretched centre", 48, 14, SliceMiddle},
      {"right of the nine-slice", 60, 14, Backdrop},
      {"above the nine-slice", 48, 25, Backdrop},

      {"opaque half of the mask", 38, 48, Masked},
      {"last opaque column", 43, 48, Masked},
      {"first faint column", 44, 48, Backdrop},
      {"faint half of the mask", 49, 48, Backdrop},
      {"content right of the mask", 56, 48, Backdrop},
      {"content above the mask", 40, 57, Backdrop},
      {"top row of the mask", 40, 55, Masked},
      {"bottom row of the mask", 40, 40, Masked},
      {"below the mask and content", 40, 39, Backdrop},

      {"scissor centre", 80, 28, Scissored},
      {"scissor bottom-left pixel", 72, 8, Scissored},
      {"scissor top-right pixel", 87, 47, Scissored},
      {"left of the scissor", 71, 28, Backdrop},
      {"right of the scissor", 88, 28, Backdrop},
      {"below the scissor", 80, 7, Backdrop},
      {"above the scissor", 80, 48, Backdrop},
      {"far corner of the picture", 95, 63, Backdrop},
  };
  for (const Probe& p : probes) {
    const Color4B actual = image.pixel(p.x, SceneHeight - 1 - p.y);
    EXPECT_TRUE(near(actual, p.expected, Tolerance)) << p.what << " at " << p.x << "," << p.y;
  }
}

}  // namespace
