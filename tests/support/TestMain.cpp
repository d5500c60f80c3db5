// Test entry point shared by every test program: after each test, objects handed to the
// end-of-frame pool are released, as the director would at the end of a frame, so a test that
// never steps a frame leaves nothing behind for the leak checker. The asset folders of this
// build and a silent sound driver are set for every test unless the caller set them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/Ref.h"

namespace {

class DrainPoolAfterEachTest : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { eng::AutoreleasePool::drain(); }
};

}  // namespace

int main(int argc, char** argv) {
  ::setenv("SCHOOLTRIP_SOURCE_ASSETS", SCHOOLTRIP_TEST_SOURCE_ASSETS, 0);
  ::setenv("SCHOOLTRIP_GENERATED_ASSETS", SCHOOLTRIP_TEST_GENERATED_ASSETS, 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new DrainPoolAfterEachTest);
  return RUN_ALL_TESTS();
}
