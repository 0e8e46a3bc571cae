// Effect commands over documents: the program's resources as its own, a
// picture's pixels read whole, and a command run with the heap too small
// for its rows. Header-only, for the colour test folders.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "platform/base/log.h"
#include "platform/memory/memory.h"
#include "tests/support/document_fixture.h"

class EffectCommandTest : public DocumentTest {
 protected:
  static void SetUpTestSuite() { open_program_resources_as_the_programs(); }
  static void TearDownTestSuite() { close_program_resources_as_the_programs(); }
  static std::vector<UInt32> all(PictureRecord* p) {
    std::vector<UInt32> v(size_t(p->width) * p->height);
    for (SInt32 y = 0; y < p->height; ++y) tile_grid_read_row(&p->pixel_grid, y, 0, p->width, &v[size_t(y) * p->width]);
    return v;
  }
  // The command on a 10 x 3000 picture with less room than one row of
  // 12,000 bytes: message 11, no undo level, nothing changed.
  void expect_refused_without_memory(void (*command)()) {
    PictureRecord* p = open_doc(10, 3000);
    ASSERT_NE(p, nullptr);
    clear_undo();
    p->changed = false;
    const auto before = all(p);
    const uint64_t budget = vx_heap_budget();
    ASSERT_TRUE(vx_drive_answer("1"));
    vx_log_clear();
    vx_heap_set_budget(vx_heap_used() + 8000);
    command();
    vx_heap_set_budget(budget);
    EXPECT_TRUE(vx_log_contains("message", "11"));
    EXPECT_FALSE(undo_available);
    EXPECT_FALSE(p->changed);
    EXPECT_EQ(all(p), before);
  }
};
