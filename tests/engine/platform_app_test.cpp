/*
 * Checks the process-wide application object with its defaults, and the creation of views through
 * a maker that the host can replace. Both rest on global state: an application is the current one
 * while it lives, and a maker or installed view stays until it is replaced. The tests therefore
 * keep each application in a scope of its own and clear the maker and the installed view when
 * done.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Ref.h"
#include "engine/platform/Application.h"
#include "engine/platform/GLView.h"

namespace {

struct Delegate : eng::Application {
  bool applicationDidFinishLaunching() override { return true; }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
};

TEST(Application, TheNewestIsTheProcessOneUntilItGoes) {
  EXPECT_EQ(eng::Application::getInstance(), nullptr);
  {
    Delegate app;
    EXPECT_EQ(eng::Application::getInstance(), &app);
    eng::GLContextAttrs attrs = app.initGLContextAttrs();
    EXPECT_EQ(attrs.redBits, 8);
    EXPECT_EQ(attrs.greenBits, 8);
    EXPECT_EQ(attrs.blueBits, 8);
    EXPECT_EQ(attrs.alphaBits, 8);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
  }
  EXPECT_EQ(eng::Application::getInstance(), nullptr);
}

TEST(Application, FrameIntervalKeepsOnlySensibleValues) {
  struct Case {
    double asked, kept;
  };
  const Case cases[] = {{1.0 / 30, 1.0 / 30}, {1.0 / 60, 1.0 / 60}, {0.0, 1.0 / 60},
                        {-1.0, 1.0 / 60},     {NAN, 1.0 / 60},      {5.0, 1.0 / 60}};
  // Each case gets a new application, so a refused value is always compared with the initial 1/60
  // and not with an interval kept from an earlier row.
  for (const Case& c : cases) {
    Delegate app;
    EXPECT_DOUBLE_EQ(app.getAnimationInterval(), 1.0 / 60);
    app.setAnimationInterval(c.asked);
    EXPECT_DOUBLE_EQ(app.getAnimationInterval(), c.kept) << c.asked;
  }
}

struct MadeView : eng::GLView {
  MadeView(const std::string& title) : GLView(title, {300, 400}) {}
};

TEST(GLView, HostMakerDecidesWhatCreateMakesAndInstallHoldsIt) {
  eng::GLView::setMaker({});
  eng::GLView* plain = eng::GLView::create("My Game");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->getTitle(), "My Game");
  EXPECT_EQ(plain->getFrameSize(), eng::Size(768, 1024));

  std::string asked;
  // The maker refers to a local string, so it must be cleared before this test returns.
  eng::GLView::setMaker([&](const std::string& title) -> eng::GLView* {
    asked = title;
    auto* view = new MadeView(title);
    view->autorelease();
    return view;
  });
  eng::GLView* made = eng::GLView::create("Window");
  EXPECT_EQ(asked, "Window");
  EXPECT_NE(dynamic_cast<MadeView*>(made), nullptr);

  eng::WeakRef<eng::GLView> watch(made);
  // Until now only the autorelease pool holds the view. Installing has to take a reference of its
  // own, or the drain would destroy it.
  eng::GLView::install(made);
  eng::AutoreleasePool::drain();
  EXPECT_EQ(watch.get(), made) << "the installed view outlives the frame it was made in";
  EXPECT_EQ(eng::GLView::getInstalled(), made);
  eng::GLView::install(nullptr);
  EXPECT_FALSE(watch);
  eng::GLView::setMaker({});
  eng::AutoreleasePool::drain();
}

}  // namespace
