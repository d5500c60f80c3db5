// What the drawable nodes put into the render queue: sprites, nine-slices, colour layers,
// and the clipping markers around their children.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "engine/assets/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/EngineFixture.h"

using namespace eng;
using Kind = RenderCommand::Kind;

namespace {

// Opaque: a fully transparent picture draws nothing and never reaches the queue.
RefPtr<Texture> picture(const char* name, int w, int h) {
  // The picture is one flat grey, so tests tell its parts apart by texture coordinates and not by
  // colour.
  return RefPtr<Texture>(
      Texture::create(name, std::make_shared<const Image>(Image(w, h, {90, 90, 90, 255}))));
}

class SceneDrawing : public enginetest::EngineFixture {
 protected:
  // Visits the scene afresh on each call. The result refers to the shared _queue, so commands
  // taken from it hold only until the next drawn() or kinds().
  const RenderQueue& drawn() {
    _queue.clear();
    director()->visitScene(_queue);
    return _queue;
  }
  // Goes through drawn() and leaves the same frame in _queue, so a test can check the sequence
  // first and then look at single commands there.
  std::vector<Kind> kinds() {
    std::vector<Kind> out;
    for (const RenderCommand& c : drawn().commands()) out.push_back(c.kind);
    return out;
  }
  RenderQueue _queue;
};

TEST_F(SceneDrawing, SpriteQuadCoversItsRectangleAroundTheAnchor) {
  RefPtr<Texture> tex = picture("sheet.png", 100, 50);
  Sprite* s = add(Sprite::createWithTexture(tex.get(), Rect(20, 10, 40, 30)));
  s->setPosition(200, 300);
  EXPECT_EQ(s->getContentSize(), Size(40, 30));
  EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));

  const RenderQueue& q = drawn();
  ASSERT_EQ(q.quadCount(), 1u);
  const RenderCommand& c = q.commands()[0];
  EXPECT_EQ(c.texture, tex.get());
  // Corners bl, br, tl, tr; v = 0 is the picture's top row, where the rectangle starts.
  const Vertex expected[4] = {{180, 285, 0.2f, 0.8f}, {220, 285, 0.6f, 0.8f},
                              {180, 315, 0.2f, 0.2f}, {220, 315, 0.6f, 0.2f}};
  // The 40x30 rectangle is centred on (200, 300), so x runs from 180 to 220 and y from 285 to 315.
  // On the 100x50 picture u runs from 20/100 to 60/100 and v from 10/50 to 40/50.
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(c.v[i].x, expected[i].x, 1e-3) << i;
    EXPECT_NEAR(c.v[i].y, expected[i].y, 1e-3) << i;
    EXPECT_NEAR(c.v[i].u, expected[i].u, 1e-5) << i;
    EXPECT_NEAR(c.v[i].v, expected[i].v, 1e-5) << i;
  }
}

TEST_F(SceneDrawing, FlipsSwapThePictureNotThePlace) {
  struct Case {
    bool flipX, flipY;
    float blU, blV;  // texture coordinates at the bottom-left corner
  };
  // v grows downwards in the picture, so an unflipped bottom-left corner has v = 1. Flipping x
  // changes only u, and flipping y only v.
  const Case cases[] = {{false, false, 0, 1}, {true, false, 1, 1}, {false, true, 0, 0},
                        {true, true, 1, 0}};
  RefPtr<Texture> tex = picture("face.png", 16, 16);
  for (const Case& c : cases) {
    Sprite* s = add(Sprite::createWithTexture(tex.get()));
    // Half of 16, so with the centred anchor the bottom-left corner falls on (0, 0).
    s->setPosition(8, 8);
    s->setFlippedX(c.flipX);
    s->setFlippedY(c.flipY);
    const RenderCommand& cmd = drawn().commands().at(0);
    EXPECT_FLOAT_EQ(cmd.v[0].u, c.blU);
    EXPECT_FLOAT_EQ(cmd.v[0].v, c.blV);
    // The corner stays at the origin in all four cases; a flip done by negative scaling would move
    // it.
    EXPECT_FLOAT_EQ(cmd.v[0].x, 0);
    EXPECT_FLOAT_EQ(cmd.v[0].y, 0);
    s->removeFromParent();
  }
}

TEST_F(SceneDrawing, SpriteTakesPicturesFromFilesFramesAndTextures) {
  RefPtr<Texture> big = picture("big.png", 64, 32);
  RefPtr<Texture> small = picture("small.png", 8, 4);
  Sprite* s = add(Sprite::createWithTexture(big.get()));
  EXPECT_EQ(s->getContentSize(), Size(64, 32));
  // A texture keeps the rectangle; a frame brings its own.
  s->setTexture(small.get());
  // The rectangle is still 64x32, although the new picture measures just 8x4.
  EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 64, 32));
  s->setSpriteFrame(SpriteFrame::create(small.get(), Rect(2, 0, 4, 4)));
  EXPECT_EQ(s->getTexture(), small.get());
  EXPECT_EQ(s->getContentSize(), Size(4, 4));
  // Held here because the sprite is about to switch to another frame, and this one is compared
  // again afterwards.
  RefPtr<SpriteFrame> shown(s->getSpriteFrame());
  EXPECT_TRUE(s->isFrameDisplayed(shown.get()));
  s->setSpriteFrame(SpriteFrame::create(big.get(), Rect(0, 0, 64, 32)));
  EXPECT_FALSE(s->isFrameDisplayed(shown.get()));

  // Registering the picture under a name lets Sprite::create find it without a file on disk. It is
  // left unfilled, as only its size is checked.
  TextureCache::getInstance().addImage("registered.png", Image(12, 6));
  Sprite* f = add(Sprite::create("registered.png"));
  EXPECT_EQ(f->getTexture()->getName(), "registered.png");
  EXPECT_EQ(f->getContentSize(), Size(12, 6));
}

// Asking what a sprite shows (a held list icon asks on every touch) makes no new frame while it
// shows the same, and a frame handed out keeps no picture alive the sprite has let go.
TEST_F(SceneDrawing, TheShownFrameIsReusedAndLetGoWithItsPicture) {
  RefPtr<Texture> big = picture("big.png", 64, 32);
  Sprite* s = add(Sprite::createWithTexture(big.get()));
  SpriteFrame* first = s->getSpriteFrame();
  // The same pointer proves the reuse; an equal but new frame would fail here.
  EXPECT_EQ(s->getSpriteFrame(), first);
  // A new rectangle makes the earlier frame out of date, so the next request must describe the
  // crop.
  s->setTextureRect(Rect(0, 0, 8, 8));
  SpriteFrame* cropped = s->getSpriteFrame();
  ASSERT_NE(cropped, nullptr);
  EXPECT_EQ(cropped->getRect(), Rect(0, 0, 8, 8));
  EXPECT_TRUE(s->isFrameDisplayed(cropped));

  // Pending autoreleases would inflate the count, so they are settled before it is recorded.
  AutoreleasePool::drain();
  const int held = big->getReferenceCount();
  {
    // The test's own reference to small ends with this scope, while the sprite goes on showing it.
    RefPtr<Texture> small = picture("small.png", 8, 4);
    s->setTexture(small.get());
  }
  EXPECT_EQ(big->getReferenceCount(), held - 2) << "the sprite and its frame let the picture go";
  // After the change, the frame handed out has to follow the new picture and not repeat the
  // cropped one.
  EXPECT_EQ(s->getSpriteFrame()->getTexture(), s->getTexture());
}

TEST_F(SceneDrawing, MissingPictureShowsThePlaceholderInsteadOfFailing) {
  Sprite* s = add(Sprite::create("no-such-picture-anywhere.png"));
  ASSERT_NE(s->getTexture(), nullptr);
  EXPECT_TRUE(s->getTexture()->isPlaceholder());
  // The placeholder brings a size of its own, so a missing picture still takes up visible space.
  EXPECT_GT(s->getContentSize().width, 0);
  EXPECT_EQ(drawn().quadCount(), 1u);
}

TEST_F(SceneDrawing, SpriteOpacityIsPremultipliedAndBlendCarried) {
  RefPtr<Texture> tex = picture("glow.png", 4, 4);
  Sprite* s = add(Sprite::createWithTexture(tex.get()));
  s->setColor({200, 100, 0});
  s->setOpacity(128);
  s->setBlendMode(BlendMode::Additive);
  // at() throws on an empty queue, so a sprite that was not drawn fails the test instead of
  // reading past the end.
  const RenderCommand& c = drawn().commands().at(0);
  EXPECT_EQ(c.blend, BlendMode::Additive);
  EXPECT_EQ(c.v[3].a, 128);
  // 200 * 128 / 255 is 100.4, stored as 100; green, 100 * 128 / 255, is 50.2 and becomes 50.
  // Additive blending leaves this multiplication and the alpha as they are.
  EXPECT_EQ(c.v[3].r, 100);
  EXPECT_EQ(c.v[3].g, 50);
  EXPECT_EQ(c.v[3].b, 0);
}

TEST_F(SceneDrawing, QuadsThatDrawNothingNeverReachTheQueue) {
  // An image made without a fill colour is fully transparent, unlike those from picture().
  RefPtr<Texture> clear(Texture::create("touch.png", std::make_shared<const Image>(Image(8, 8))));
  RefPtr<Texture> solid = picture("solid.png", 8, 8);
  ASSERT_TRUE(clear->isFullyTransparent());
  ASSERT_FALSE(solid->isFullyTransparent());
  struct Case {
    const char* what;
    // The builders are captureless lambdas behind a function pointer, so both textures are passed
    // to each of them, needed or not.
    void (*build)(Node* root, Texture* clear, Texture* solid);
    std::size_t quads;
  };
  const Case cases[] = {
      {"a touch area of a fully transparent picture",
       [](Node* root, Texture* clear, Texture*) { root->addChild(Sprite::createWithTexture(clear)); },
       0},
      {"a sprite at opacity 0",
       [](Node* root, Texture*, Texture* solid) {
         Sprite* s = Sprite::createWithTexture(solid);
         s->setOpacity(0);
         root->addChild(s);
       },
       0},
      {"the child of a faded-out parent",
       [](Node* root, Texture*, Texture* solid) {
         // The child keeps its own full opacity; only the value cascaded from the parent makes it
         // invisible.
         Node* parent = Node::create();
         parent->setOpacity(0);
         parent->addChild(Sprite::createWithTexture(solid));
         root->addChild(parent);
       },
       0},
      {"an additive sprite at opacity 0",
       [](Node* root, Texture*, Texture* solid) {
         Sprite* s = Sprite::createWithTexture(solid);
         // With opacity 0 the premultiplied colour is black, so adding it would change nothing on
         // screen.
         s->setBlendMode(BlendMode::Additive);
         s->setOpacity(0);
         root->addChild(s);
       },
       0},
      {"a faint sprite still draws",
       [](Node* root, Texture*, Texture* solid) {
         Sprite* s = Sprite::createWithTexture(solid);
         // The lowest opacity above zero: the cut-off is exactly 0, not merely something small.
         s->setOpacity(1);
         root->addChild(s);
       },
       1},
      // A mask shapes the stencil whatever it shows.
      {"a transparent stencil around a drawn child",
       [](Node* root, Texture* clear, Texture* solid) {
         // The same transparent picture that gave no quad as a plain sprite must give one as a
         // stencil, which with the child makes two.
         ClippingNode* clip = ClippingNode::create(Sprite::createWithTexture(clear));
         clip->addChild(Sprite::createWithTexture(solid));
         root->addChild(clip);
       },
       2},
  };
  for (const Case& c : cases) {
    // The builders attach straight to the scene, so the previous case's nodes must go before quads
    // are counted again.
    scene()->removeAllChildren();
    c.build(scene(), clear.get(), solid.get());
    EXPECT_EQ(drawn().quadCount(), c.quads) << c.what;
  }
}

TEST_F(SceneDrawing, NineSliceKeepsCornersAndStretchesTheMiddle) {
  struct Case {
    Size preferred;
    Rect caps;  // empty: thirds
    std::vector<float> xs, ys;  // distinct quad edges in node space
    std::size_t quads;
  };
  // Without caps the 30x30 picture is cut into thirds of 10, giving edges at 0, 10, 90 and 100.
  // Caps {4, 6, 22, 18} leave 30 - 4 - 22 = 4 at the right and 30 - 6 - 18 = 6 at the top, hence
  // 96 and 54. At width 10 two corners of 10 do not fit: each shrinks to 5, and two columns by
  // three rows make 6 quads.
  const Case cases[] = {
      {{100, 60}, {}, {0, 10, 90, 100}, {0, 10, 50, 60}, 9},
      {{100, 60}, {4, 6, 22, 18}, {0, 4, 96, 100}, {0, 6, 54, 60}, 9},
      // Narrower than both corners: the corners shrink alike and the centre column goes.
      {{10, 60}, {}, {0, 5, 10}, {0, 10, 50, 60}, 6},
  };
  RefPtr<Texture> tex = picture("panel.png", 30, 30);
  for (const Case& c : cases) {
    Scale9Sprite* s = Scale9Sprite::create();
    s->setTexture(tex.get());
    s->setCapInsets(c.caps);
    s->setPreferredSize(c.preferred);
    // With the anchor at the corner and no position set, vertex coordinates equal node space and
    // can be compared with the table directly.
    s->setAnchorPoint({0, 0});
    add(s);
    const RenderQueue& q = drawn();
    EXPECT_EQ(q.quadCount(), c.quads);
    // The sets sort the edges and merge equal ones. Floats are compared exactly, so neighbouring
    // quads must share the very same edge value or an extra entry appears.
    std::set<float> xs, ys;
    for (const RenderCommand& cmd : q.commands()) {
      for (const Vertex& v : cmd.v) {
        xs.insert(v.x);
        ys.insert(v.y);
      }
    }
    EXPECT_EQ(std::vector<float>(xs.begin(), xs.end()), c.xs);
    EXPECT_EQ(std::vector<float>(ys.begin(), ys.end()), c.ys);
    s->removeFromParent();
  }
}

TEST_F(SceneDrawing, NineSliceCornerShowsTheCornerOfThePicture) {
  RefPtr<Texture> tex = picture("frame.png", 30, 30);
  Scale9Sprite* s = Scale9Sprite::create();
  s->setTexture(tex.get());
  // Ten times the picture's size, which would make the corner 100 points wide if it stretched with
  // the rest.
  s->setPreferredSize({300, 300});
  s->setAnchorPoint({0, 0});
  add(s);
  // The bottom-left quad is drawn first: the picture's bottom-left third, at 10x10 points.
  const RenderCommand& bl = drawn().commands().at(0);
  EXPECT_FLOAT_EQ(bl.v[3].x, 10);
  EXPECT_FLOAT_EQ(bl.v[3].y, 10);
  EXPECT_NEAR(bl.v[0].u, 0, 1e-6);
  EXPECT_NEAR(bl.v[0].v, 1, 1e-6);
  EXPECT_NEAR(bl.v[3].u, 1.0 / 3, 1e-6);
  // The quad spans the lowest third of the picture, so v goes from 1 at its bottom row up to 2/3.
  EXPECT_NEAR(bl.v[3].v, 2.0 / 3, 1e-6);
}

TEST_F(SceneDrawing, LayersFillTheWindowByDefault) {
  // Sets the window size that the default sizes below are measured against.
  startEngine({320, 480});
  EXPECT_EQ(scene()->getContentSize(), Size(320, 480));
  EXPECT_EQ(Layer::create()->getContentSize(), Size(320, 480));
  LayerColor* lc = add(LayerColor::create({10, 20, 30, 40}));
  EXPECT_EQ(lc->getContentSize(), Size(320, 480));
  EXPECT_EQ(lc->getAnchorPoint(), Vec2(0, 0));
  // The colour's fourth component becomes the node's opacity.
  EXPECT_EQ(lc->getOpacity(), 40);
  EXPECT_EQ(LayerColor::create({0, 0, 0, 255}, 5, 6)->getContentSize(), Size(5, 6));
  const RenderCommand& c = drawn().commands().at(0);
  // A colour layer has no picture, so its quad carries a null texture.
  EXPECT_EQ(c.texture, nullptr);
  EXPECT_FLOAT_EQ(c.v[3].x, 320);
  EXPECT_FLOAT_EQ(c.v[3].y, 480);
}

TEST_F(SceneDrawing, ClippingNodeWrapsStencilThenContent) {
  // The red values 1, 2 and 3 mark the stencil, the clipped child and the layer outside the clip.
  ClippingNode* clip = add(ClippingNode::create(LayerColor::create({1, 0, 0, 255}, 10, 10)));
  clip->setInverted(true);
  clip->setAlphaThreshold(0.25f);
  clip->setOpacity(100);
  add(LayerColor::create({2, 0, 0, 255}, 10, 10), clip);
  // z 1 puts this layer after the clipping node, so its quad has to follow the end marker.
  add(LayerColor::create({3, 0, 0, 255}, 10, 10), scene(), 1);

  const std::vector<Kind> expected = {Kind::StencilBegin, Kind::Quad, Kind::StencilContent,
                                      Kind::Quad, Kind::StencilEnd, Kind::Quad};
  EXPECT_EQ(kinds(), expected);
  // kinds() has just filled _queue, so these are the commands of the sequence checked above.
  const auto& cmds = _queue.commands();
  EXPECT_TRUE(cmds[0].inverted);
  EXPECT_FLOAT_EQ(cmds[0].alphaThreshold, 0.25f);
  EXPECT_EQ(cmds[1].v[0].a, 255) << "the mask does not fade with the clipped content";
  EXPECT_EQ(cmds[3].v[0].a, 100);
  EXPECT_EQ(cmds[5].v[0].r, 3) << "what follows is outside the clip";

  clip->setStencil(nullptr);
  // Without a stencil the child is still drawn, merely with no markers around it.
  EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::Quad, Kind::Quad}));
}

TEST_F(SceneDrawing, StencilRunsWithTheClippingNode) {
  Node* stencil = Node::create();
  ClippingNode* clip = ClippingNode::create(stencil);
  // Being handed to a clipping node that is off the stage does not start the stencil.
  EXPECT_FALSE(stencil->isRunning());
  add(clip);
  EXPECT_TRUE(stencil->isRunning());
  clip->removeFromParent();
  EXPECT_FALSE(stencil->isRunning());
}

TEST_F(SceneDrawing, ClippingRectangleScissorsInWindowSpace) {
  Node* holder = add(Node::create());
  holder->setPosition(100, 200);
  holder->setScale(2);
  ClippingRectangleNode* clip = add(ClippingRectangleNode::create(Rect(5, 10, 20, 30)), holder);
  clip->setPosition(10, 0);
  add(LayerColor::create({9, 9, 9, 255}, 100, 100), clip);

  EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::ScissorPush, Kind::Quad, Kind::ScissorPop}));
  // Copied, because the later kinds() calls clear the queue. The holder scales by 2: x is 100 + 2
  // * (10 + 5) = 130, y is 200 + 2 * (0 + 10) = 220, and the size 20x30 doubles to 40x60.
  const Rect r = _queue.commands()[0].rect;
  EXPECT_FLOAT_EQ(r.origin.x, 130);
  EXPECT_FLOAT_EQ(r.origin.y, 220);
  EXPECT_FLOAT_EQ(r.size.width, 40);
  EXPECT_FLOAT_EQ(r.size.height, 60);

  // Switching the clipping off drops the markers but keeps the child; hiding the node, tried next,
  // drops both.
  clip->setClippingEnabled(false);
  EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::Quad}));
  clip->setVisible(false);
  EXPECT_TRUE(kinds().empty());
}

}  // namespace
