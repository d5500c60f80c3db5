// Test entry point shared by every test program: after each test, objects handed to the
// end-of-frame pool are released, as the director would at the end of a frame, so a test that
// never steps a frame leaves nothing behind for the leak checker.
#include <gtest/gtest.h>

#include "engine/base/Ref.h"

namespace {

class DrainPoolAfterEachTest : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { eng::AutoreleasePool::drain(); }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new DrainPoolAfterEachTest);
  return RUN_ALL_TESTS();
}
