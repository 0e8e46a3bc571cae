// One headless screen for every test of this binary (the host is started
// once: a second start after a stop is not supported).
#include <gtest/gtest.h>

#include "platform/host/drive_api.h"
#include "platform/quickdraw/ports.h"
#include "platform/wm/windows.h"

namespace {

class HeadlessScreen : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(vx_drive_start_headless(1024, 768));
    InitGraf(&qd.thePort);
    InitWindows();
  }
  void TearDown() override { vx_drive_stop(); }
};

const auto* const kScreen = ::testing::AddGlobalTestEnvironment(new HeadlessScreen);

}  // namespace
