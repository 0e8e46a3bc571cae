// The host's callbacks as modules call them: Command-period stops a run,
// and the host callback's selectors.
#include <gtest/gtest.h>

#include "fileio/plugin_callbacks.h"
#include "platform/events/events.h"

namespace {

// Calls the host's callbacks directly, with no module loaded. The abort test posts one key event
// and checks three things that must agree: the answer, plugin_run.user_abort and whether the key
// is still pending. The selector test passes a value by pointer and finds the answer written over
// it.
struct KeyCase {
  char key;
  UInt16 modifiers;
  uint8_t answer;
};

TEST(PluginCallbacks, CommandPeriodAbortsAndTakesTheKeysAway) {
  for (const KeyCase c : {KeyCase{'.', cmdKey, 255}, {'.', 0, 0}, {'a', cmdKey, 0}, {'.', cmdKey | shiftKey, 255}}) {
    SCOPED_TRACE(std::string(1, c.key) + " " + std::to_string(c.modifiers));
    // A key that does not abort stays in the queue and user_abort outlives a call, so both are
    // cleared before the next case.
    FlushEvents(everyEvent, 0);
    plugin_run = PluginRunState{};
    EventRecord e{};
    e.what = keyDown;
    e.message = c.key;
    e.modifiers = c.modifiers;
    ASSERT_EQ(vx_post_event_record(e), noErr);
    EXPECT_EQ(ps_test_abort(), c.answer);
    EXPECT_EQ(bool(plugin_run.user_abort), c.answer == 255);
    EventRecord left;
    EXPECT_EQ(bool(EventAvail(keyDownMask, &left)), c.answer == 0) << "an abort takes the pending keys";
  }
  FlushEvents(everyEvent, 0);
  plugin_run = PluginRunState{};
}

TEST(PluginCallbacks, HostCallbackSelectors) {
  struct Case {
    int16_t selector;
    intptr_t in, out;
  };
  // Selector 0 answers 1 for 0x7FFF but 0 for 0x8000, which is negative as a signed 16-bit number.
  // Selectors 10, 3 and -1 answer -4.
  for (const Case c : {Case{0, 1, 1}, {0, 0x7FFF, 1}, {0, 0, 0}, {0, 0x8000, 0}, {2, 77, 2}, {10, 0, -4}, {3, 5, -4},
                       {-1, 5, -4}}) {
    intptr_t v = c.in;
    my_host_callback(c.selector, &v);
    EXPECT_EQ(v, c.out) << c.selector << " " << c.in;
  }
  // The challenge's answer depends on every byte of it.
  intptr_t a = 0x01020304, b = 0x01020305, again = 0x01020304;
  my_host_callback(1, &a);
  my_host_callback(1, &b);
  my_host_callback(1, &again);
  EXPECT_NE(a, b);
  EXPECT_EQ(a, again);
  my_host_callback(0, nullptr);  // a module handing no value is ignored
}

TEST(PluginCallbacks, TheSpaceOfferedIsNeverNegative) {
  EXPECT_GE(plugin_space_offered(), 0);
  // A quarter of 4 MB would be 1 MB, yet 1.5 MB is expected; 10 MB gives its plain quarter, 2.5
  // MB.
  EXPECT_EQ(acquire_space_offered(4 * 1024 * 1024), 3 * 1024 * 1024 / 2);
  EXPECT_EQ(acquire_space_offered(10 * 1024 * 1024), 10 * 1024 * 1024 / 4);
}

}  // namespace
