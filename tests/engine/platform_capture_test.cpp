// Headless pictures of a scene: what a play script's "shot" writes.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Ref.h"
#include "engine/platform/FrameCapture.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

namespace {

TEST(FrameCapture, DrawsTheSceneAtTheWindowSizeWithRowsTopFirst) {
  eng::FrameCapture capture;
  eng::RefPtr<eng::Scene> scene(eng::Scene::create());
  // Bottom quarter green: in a picture whose first row is the top, it is the last rows.
  scene->addChild(eng::LayerColor::create({200, 0, 0, 255}, 64, 48));
  auto* band = eng::LayerColor::create({0, 200, 0, 255}, 64, 12);
  scene->addChild(band);
  std::string error;
  auto picture = capture.capture(scene.get(), {64, 48}, error);
  ASSERT_TRUE(picture) << error;
  ASSERT_EQ(picture->width, 64);
  ASSERT_EQ(picture->height, 48);
  EXPECT_EQ(picture->pixel(32, 2), (eng::Color4B{200, 0, 0, 255}));
  EXPECT_EQ(picture->pixel(32, 45), (eng::Color4B{0, 200, 0, 255}));

  // The next shot of the same size shows the scene as it is now, not the last picture.
  band->setColor({0, 0, 200});
  auto again = capture.capture(scene.get(), {64, 48}, error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(again->pixel(32, 45), (eng::Color4B{0, 0, 200, 255}));
  EXPECT_EQ(again->pixel(32, 2), (eng::Color4B{200, 0, 0, 255}));

  // A shot at another size follows the new size.
  auto smaller = capture.capture(scene.get(), {20, 30}, error);
  ASSERT_TRUE(smaller) << error;
  EXPECT_EQ(smaller->width, 20);
  EXPECT_EQ(smaller->height, 30);
  scene.reset();
  eng::AutoreleasePool::drain();
}

TEST(FrameCapture, WithoutASceneTheWindowIsItsClearColourAndNoSizeIsAnError) {
  eng::FrameCapture capture;
  std::string error;
  auto blank = capture.capture(nullptr, {16, 16}, error);
  ASSERT_TRUE(blank) << error;
  EXPECT_EQ(blank->pixel(8, 8), (eng::Color4B{0, 0, 0, 255}));

  error.clear();
  EXPECT_FALSE(capture.capture(nullptr, {0, 10}, error));
  EXPECT_FALSE(error.empty());
  eng::AutoreleasePool::drain();
}

}  // namespace
