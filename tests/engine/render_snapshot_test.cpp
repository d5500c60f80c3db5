// Nodes drawn into pictures off screen: the photo, pictures made from sprites, a play script's
// shots. Without a window the snapshot makes its own GL context; with one it draws in the
// window's; with neither it says why instead of crashing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/render/GLES2Renderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Snapshot.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/RenderQueue.h"
#include "engine/scene/Scene.h"
#include "render_fixture.h"

namespace {

// A machine without GL: every attempt at a context fails, with the driver's reason.
struct NoGL {
  int attempts = 0;
  eng::Snapshot::ContextMaker maker() {
    return [this](std::string& error) -> std::unique_ptr<eng::OffscreenContext> {
      ++attempts;
      error = "eglInitialize failed";
      return nullptr;
    };
  }
};

class SnapshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    if (!rendertest::sharedContext(error)) GTEST_SKIP() << "no GL context: " << error;
  }
  void TearDown() override {
    eng::Director::getInstance()->setRenderer(nullptr);
    eng::AutoreleasePool::drain();
  }
};

TEST_F(SnapshotTest, DrawsTheSceneAtTheWindowSizeWithRowsTopFirst) {
  eng::Snapshot snapshot;
  eng::RefPtr<eng::Scene> scene(eng::Scene::create());
  // Bottom quarter green: in a picture whose first row is the top, it is the last rows.
  scene->addChild(eng::LayerColor::create({200, 0, 0, 255}, 64, 48));
  auto* band = eng::LayerColor::create({0, 200, 0, 255}, 64, 12);
  scene->addChild(band);
  std::string error;
  auto picture = snapshot.drawScene(scene.get(), {64, 48}, error);
  ASSERT_TRUE(picture) << error;
  ASSERT_EQ(picture->width, 64);
  ASSERT_EQ(picture->height, 48);
  EXPECT_EQ(picture->pixel(32, 2), (eng::Color4B{200, 0, 0, 255}));
  EXPECT_EQ(picture->pixel(32, 45), (eng::Color4B{0, 200, 0, 255}));

  // The next shot of the same size shows the scene as it is now, not the last picture.
  band->setColor({0, 0, 200});
  auto again = snapshot.drawScene(scene.get(), {64, 48}, error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(again->pixel(32, 45), (eng::Color4B{0, 0, 200, 255}));
  EXPECT_EQ(again->pixel(32, 2), (eng::Color4B{200, 0, 0, 255}));

  // A shot at another size follows the new size; without a scene it is the window's black.
  auto smaller = snapshot.drawScene(nullptr, {20, 30}, error);
  ASSERT_TRUE(smaller) << error;
  EXPECT_EQ(smaller->width, 20);
  EXPECT_EQ(smaller->height, 30);
  EXPECT_EQ(smaller->pixel(10, 15), (eng::Color4B{0, 0, 0, 255}));
}

TEST_F(SnapshotTest, ANodeIsDrawnFromItsOriginOverTheClearColourAndAQueueAsBuilt) {
  eng::Snapshot snapshot;
  // A node of its own, not in any scene: the sprite copies the illustration is made from.
  eng::RefPtr<eng::LayerColor> square(eng::LayerColor::create({10, 120, 240, 255}, 8, 8));
  std::string error;
  auto picture = snapshot.drawNode(square.get(), 16, 12, {0, 0, 0, 0}, error);
  ASSERT_TRUE(picture) << error;
  ASSERT_EQ(picture->width, 16);
  ASSERT_EQ(picture->height, 12);
  EXPECT_EQ(picture->pixel(2, 10), (eng::Color4B{10, 120, 240, 255})) << "bottom left";
  EXPECT_EQ(picture->pixel(12, 2), (eng::Color4B{0, 0, 0, 0})) << "outside: the clear colour";

  eng::RenderQueue queue;
  square->visit(queue, eng::Affine::identity(), 255, eng::Color3B::white());
  auto drawn = snapshot.drawQueue(queue, 16, 12, {255, 255, 255, 255}, error);
  ASSERT_TRUE(drawn) << error;
  EXPECT_EQ(drawn->pixel(2, 10), (eng::Color4B{10, 120, 240, 255}));
  EXPECT_EQ(drawn->pixel(12, 2), (eng::Color4B{255, 255, 255, 255}));
}

TEST_F(SnapshotTest, AnEmptySizeIsAnErrorNotAPicture) {
  eng::Snapshot snapshot;
  eng::RefPtr<eng::LayerColor> square(eng::LayerColor::create({10, 120, 240, 255}, 8, 8));
  const int sizes[][2] = {{0, 10}, {10, 0}, {0, 0}, {-4, 8}};
  for (const auto& size : sizes) {
    std::string error;
    EXPECT_FALSE(snapshot.drawNode(square.get(), size[0], size[1], {}, error));
    EXPECT_NE(error.find(std::to_string(size[0]) + "x" + std::to_string(size[1])),
              std::string::npos)
        << error;
  }
  std::string error;
  EXPECT_FALSE(snapshot.drawScene(square.get(), {0.4f, 30}, error)) << "rounds to no width";
  EXPECT_FALSE(error.empty());
  // The snapshot is still good for a picture of a real size.
  EXPECT_TRUE(snapshot.drawNode(square.get(), 4, 4, {}, error)) << error;
}

TEST_F(SnapshotTest, WithoutAnyGLContextEveryPictureIsTheSameClearErrorAndEGLIsAskedOnce) {
  NoGL gl;
  eng::Snapshot snapshot(gl.maker());
  eng::RefPtr<eng::Scene> scene(eng::Scene::create());
  std::string error;
  EXPECT_FALSE(snapshot.drawScene(scene.get(), {32, 32}, error));
  EXPECT_NE(error.find("no off-screen GL context"), std::string::npos) << error;
  EXPECT_NE(error.find("eglInitialize failed"), std::string::npos) << error;

  std::string again;
  EXPECT_FALSE(snapshot.drawNode(scene.get(), 8, 8, {}, again));
  eng::RenderQueue queue;
  std::string third;
  EXPECT_FALSE(snapshot.drawQueue(queue, 8, 8, {}, third));
  EXPECT_EQ(again, error);
  EXPECT_EQ(third, error);
  EXPECT_EQ(gl.attempts, 1);
}

TEST_F(SnapshotTest, WithAWindowItsRendererDrawsAndNoContextOfItsOwnIsMade) {
  NoGL gl;
  eng::Snapshot snapshot(gl.maker());
  std::string error;
  rendertest::sharedContext(error)->makeCurrent();
  eng::GLES2Renderer window;
  eng::Director::getInstance()->setRenderer(&window);
  eng::RefPtr<eng::LayerColor> square(eng::LayerColor::create({240, 200, 0, 255}, 8, 8));
  auto picture = snapshot.drawNode(square.get(), 8, 8, {0, 0, 0, 255}, error);
  eng::Director::getInstance()->setRenderer(nullptr);
  ASSERT_TRUE(picture) << error;
  EXPECT_EQ(picture->pixel(4, 4), (eng::Color4B{240, 200, 0, 255}));
  EXPECT_EQ(gl.attempts, 0);
}

}  // namespace
