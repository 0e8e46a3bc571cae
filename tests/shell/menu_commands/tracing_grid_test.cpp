// Tracing paper and the grid: each shows over the canvas, never both; the
// paper needs a clone source that lines up with the picture.
#include "brush/clone_state.h"
#include "picture/grid.h"
#include "platform/quickdraw/regions.h"
#include "tests/shell/menu_commands/command_fixture.h"

namespace {

class TracingGrid : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    doc_ = open_doc(80, 90, 1);
    source_ = open_doc(80, 90, 2);
    ASSERT_TRUE(doc_ && source_);
    make_document_current(doc_);
    clone_source_picture = source_;
    clone_offset_pending = true;
  }
  void TearDown() override {
    clone_source_picture = nullptr;
    CommandTest::TearDown();
  }
  static void choose(SInt16 item) { dispatch_menu_command(choice(kCanvasMenuId, item), 0); }
  static bool checked(SInt16 item) { return read_item(kCanvasMenuId, item).checked; }
  bool window_invalidated() const { return !EmptyRgn(vx_peek(doc_->window)->updateRgn); }
  void validate() {
    ValidRect(&doc_->window->portRect);
    ASSERT_FALSE(window_invalidated());
  }
  PictureRecord* doc_ = nullptr;
  PictureRecord* source_ = nullptr;
};

TEST_F(TracingGrid, TurningEitherOnTurnsTheOtherOffAndUnchecksIt) {
  SetPort(doc_->window);
  validate();
  choose(9);
  EXPECT_TRUE(tracing_on);
  EXPECT_TRUE(checked(9));
  EXPECT_TRUE(window_invalidated());
  validate();
  choose(10);
  EXPECT_TRUE(grid_shown);
  EXPECT_TRUE(checked(10));
  EXPECT_FALSE(tracing_on);
  EXPECT_FALSE(checked(9));
  EXPECT_TRUE(window_invalidated());
  choose(9);
  EXPECT_TRUE(tracing_on);
  EXPECT_FALSE(grid_shown);
  EXPECT_FALSE(checked(10));
  // Turning one off leaves the other off.
  choose(9);
  EXPECT_FALSE(tracing_on);
  EXPECT_FALSE(grid_shown);
  EXPECT_FALSE(checked(9));
}

TEST_F(TracingGrid, TracingPaperNeedsASameSizedOtherSourceWhoseOffsetIsStillPending) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
  };
  PictureRecord* odd = open_doc(80, 91, 3);
  ASSERT_NE(odd, nullptr);
  make_document_current(doc_);
  const Case cases[] = {
      {"no clone source", [&] { clone_source_picture = nullptr; }},
      {"the picture itself", [&] { clone_source_picture = doc_; }},
      {"another width", [&] { clone_source_picture = odd; }},
      {"offset already fixed", [&] { clone_offset_pending = false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clone_source_picture = source_;
    clone_offset_pending = true;
    c.arrange();
    choose(9);
    EXPECT_FALSE(tracing_on);
    EXPECT_FALSE(checked(9));
  }
}

TEST_F(TracingGrid, WithoutADocumentTheGridStaysAsItIs) {
  while (current_picture_window) ASSERT_TRUE(close_document_window(current_picture_window));
  choose(10);
  EXPECT_FALSE(grid_shown);
  EXPECT_FALSE(checked(10));
}

}  // namespace
