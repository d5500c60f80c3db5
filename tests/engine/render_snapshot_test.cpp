// Nodes drawn into pictures off screen: the photo, pictures made from sprites, a play script's
// shots. Without a window the software renderer draws them, no GL asked; with one the window's
// renderer draws them in its context; a picture that cannot be drawn says why.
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

class SnapshotTest : public ::testing::Test {
 protected:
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

TEST_F(SnapshotTest, APictureTooLargeToDrawIsTheSameKindOfError) {
  eng::Snapshot snapshot;
  eng::RefPtr<eng::Scene> scene(eng::Scene::create());
  std::string error;
  EXPECT_FALSE(snapshot.drawScene(scene.get(), {20000, 30}, error));
  EXPECT_NE(error.find("20000x30"), std::string::npos) << error;
  // The next picture is drawn, and its figures are its own.
  eng::RefPtr<eng::LayerColor> square(eng::LayerColor::create({10, 120, 240, 255}, 8, 8));
  auto picture = snapshot.drawNode(square.get(), 8, 8, {}, error);
  ASSERT_TRUE(picture) << error;
  EXPECT_EQ(picture->pixel(4, 4), (eng::Color4B{10, 120, 240, 255}));
  EXPECT_EQ(snapshot.lastStats().quads, 1);
  EXPECT_EQ(snapshot.lastStats().drawCalls, 1);
}

TEST_F(SnapshotTest, WithAWindowItsRendererDraws) {
  std::string error;
  eng::OffscreenContext* context = rendertest::sharedContext(error);
  if (!context) GTEST_SKIP() << "no GL context: " << error;
  eng::Snapshot snapshot;
  context->makeCurrent();
  eng::GLES2Renderer window;
  eng::Director::getInstance()->setRenderer(&window);
  eng::RefPtr<eng::LayerColor> square(eng::LayerColor::create({240, 200, 0, 255}, 8, 8));
  auto picture = snapshot.drawNode(square.get(), 8, 8, {0, 0, 0, 255}, error);
  const eng::RenderStats stats = window.lastStats();
  eng::Director::getInstance()->setRenderer(nullptr);
  ASSERT_TRUE(picture) << error;
  EXPECT_EQ(picture->pixel(4, 4), (eng::Color4B{240, 200, 0, 255}));
  EXPECT_EQ(stats.quads, 1) << "drawn by the window's renderer";
  EXPECT_EQ(snapshot.lastStats().drawCalls, stats.drawCalls);
  // Without the window again, the software renderer draws.
  auto later = snapshot.drawNode(square.get(), 8, 8, {0, 0, 0, 255}, error);
  ASSERT_TRUE(later) << error;
  EXPECT_EQ(later->pixel(4, 4), (eng::Color4B{240, 200, 0, 255}));
}

}  // namespace
