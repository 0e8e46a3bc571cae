// Every dialog test of this binary draws on one screen, started before the
// first suite.
#include "tests/support/headless_screen.h"

namespace {

const auto* const kScreen = ::testing::AddGlobalTestEnvironment(new HeadlessScreenEnvironment(640, 480));

}  // namespace
