/*
 * Checks the tool palette inside the test process: clicks are posted to a headless screen, event
 * loop passes handle them, and the results are read from the tool globals, the log and the
 * screen's pixels. One palette window is made for the whole suite, so a test that changes its size
 * has to put it back. Before each test, four neighbouring palettes are replaced by counting ones,
 * the brush is selected and the last click is forgotten. Double clicks depend on a virtual clock,
 * so tests either click twice in a row or wait the double-click time out first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "brush/brush_palette.h"
#include "brush/stroke_input.h"
#include "picture/floater_palette.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/selection_state.h"
#include "platform/base/log.h"
#include "platform/events/events.h"
#include "platform/osutils/clock.h"
#include "platform/host/drive_api.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/regions.h"
#include "platform/quickdraw/rects.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"
#include "selection/frisket_palette_window.h"
#include "selection/outline_tools.h"
#include "selection/paint_bucket.h"
#include "selection/text_tool.h"
#include "session/recording/session_recorder.h"
#include "shell/app_startup.h"
#include "shell/document_windows.h"
#include "shell/event_loop.h"
#include "shell/framework/resource_byte_order.h"
#include "shell/tool_palette.h"
#include "shell/framework/window_objects.h"
#include "tests/support/document_fixture.h"

namespace {

// A stand-in palette whose show method counts its calls.
struct CountingPalette {
  // count_show recognises a palette by the address of this member, so the struct must not be moved
  // or copied while it is registered.
  WindowObject object{};
  int shows = 0;
};
// Holds pointers into the running test's fixture. SetUp fills it and TearDown empties it, because
// the fixture object is gone before the next test starts.
std::vector<CountingPalette*> g_counting;

// The show method receives nothing but the window object, so the counter is found by comparing
// addresses. An object that is not registered is ignored.
void count_show(WindowObject* self) {
  for (CountingPalette* c : g_counting)
    if (&c->object == self) ++c->shows;
}

// The palette lives for the whole suite, so each test keeps the window
// object list it is in (the document fixture's set-up would start a new one).
class ToolPalette : public DocumentTest {
 protected:
  // The order matters: the object list and the byte-order hook are in place before the resource
  // file is opened, and app_resource_file is set before the palette is created.
  static void SetUpTestSuite() {
    start_headless_screen();
    init_window_object_list();
    // The program's own records come through the byte-order hook, as in a run.
    vx_res_set_swap_hook(own_resource_type_list, MYAPPBYTESWAP);
    const SInt16 ref = vx_open_res_path(std::string(VX_PROGRAM_DIR) + "/VELMORIX.RSR", 1);
    ASSERT_GT(ref, 0);
    app_resource_file = ref;
    create_tool_palette();
    ASSERT_NE(tool_palette_window, nullptr);
    ASSERT_NE(tool_palette_object, nullptr);
    // The layout is not saved in a test run: show the palette at its large size.
    ShowWindow(tool_palette_window);
    // ShowWindow is called on the window directly, so the object's own flag is set by hand to
    // agree with it.
    tool_palette_object->shown = true;
    tool_palette_object->zoom(tool_palette_object, true);
  }
  // The hook is a global setting, so it is taken off again for whatever runs after this suite.
  static void TearDownTestSuite() { vx_res_set_swap_hook(nullptr, nullptr); }

  // Selecting the brush writes log lines and may run palette code, so the counting objects are in
  // place before it, and the log is cleared last. Each test then sees only what it caused itself.
  void SetUp() override {
    // The regions outlive a test; they are made once and used again by the later tests.
    if (!wait_mouse_region) wait_mouse_region = NewRgn();
    if (!mouse_region_work) mouse_region_work = NewRgn();
    make_pool(40);
    for (CountingPalette* c : {&brush_, &frisket_, &bucket_, &floaters_}) {
      init_window_object(&c->object, kClassPalette);
      // The counting method goes in after the initialisation, so that nothing the initialisation
      // stores can replace it.
      c->object.show = count_show;
      c->shows = 0;
      g_counting.push_back(c);
    }
    brush_palette_object = &brush_.object;
    frisket_palette_object = &frisket_.object;
    fill_palette_object = &bucket_.object;
    floater_palette_object = &floaters_.object;
    BringToFront(tool_palette_window);
    select_tool(kToolBrush);
    settle();
    // No tool has the number -1, so the first click of a test cannot pair with an earlier one.
    last_tool_click = -1;
    vx_log_clear();
  }
  // The four palette globals point at members of this fixture and must be null before it is
  // destroyed. Documents are closed first, while those objects still exist.
  void TearDown() override {
    close_all_documents();
    brush_palette_object = nullptr;
    frisket_palette_object = nullptr;
    fill_palette_object = nullptr;
    floater_palette_object = nullptr;
    g_counting.clear();
    polygon_lasso_open = false;
    text_caret_shown = false;
    session_recording = false;
    DocumentTest::TearDown();
  }

  // Runs the loop until the posted input has been handled.
  static void settle() {
    for (int i = 0; i < 12; ++i) event_loop_pass();
  }
  // A button's centre on the screen.
  static Point button_centre(SInt16 tool) {
    // Button rectangles are in the window's own coordinates, so the centre is converted before it
    // is used as a place to click.
    const Rect& r = tool_button_rects[tool];
    return palette_point(SInt16((r.left + r.right) / 2), SInt16((r.top + r.bottom) / 2));
  }
  // The horizontal coordinate comes first here, while a Point written with braces lists the
  // vertical one first.
  static Point palette_point(SInt16 h, SInt16 v) { return global(tool_palette_window, h, v); }
  // One click, handled at once so that the clock does not run on: two
  // clicks in a row are a double click.
  static void click(Point p, uint16_t modifiers = 0) {
    vx_drive_click(p.h, p.v, modifiers);
    EventRecord e;
    // EventAvail looks at the queue without taking anything from it. The loop ends as soon as no
    // mouse event is waiting, which keeps the number of passes, and so the time that goes by,
    // small; six is the upper limit.
    for (int i = 0; i < 6 && EventAvail(mDownMask | mUpMask, &e); ++i) event_loop_pass();
  }
  static UInt32 pixel_at(SInt16 h, SInt16 v) {
    const Point g = palette_point(h, v);
    return vx_drive_pixel(g.h, g.v);
  }
  // Waits out the double-click time on the virtual clock.
  static void wait_past_double_click() {
    // Two ticks beyond the double-click time put the next click clearly outside it. The loop ends
    // only because the event loop passes move the clock on.
    const UInt32 until = UInt32(TickCount()) + GetDblTime() + 2;
    while (UInt32(TickCount()) < until) event_loop_pass();
  }
  // Keeps the lines that start with "tool: " and drops those six characters, so "tool: select 2"
  // is returned as "select 2".
  std::vector<std::string> tool_log() {
    std::vector<std::string> lines;
    for (const std::string& l : vx_log_lines())
      if (l.rfind("tool: ", 0) == 0) lines.push_back(l.substr(6));
    return lines;
  }

  CountingPalette brush_, frisket_, bucket_, floaters_;
};

TEST_F(ToolPalette, AClickOnEachButtonChoosesItsTool) {
  // The brush, tool 2, comes last: it is current at the start, so clicking it first would show no
  // change.
  for (SInt16 tool : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 2}) {
    wait_past_double_click();
    click(button_centre(tool));
    EXPECT_EQ(current_tool, tool);
    EXPECT_EQ(highlighted_tool, tool);
    EXPECT_EQ(last_tool_click, tool);
  }
  // The edges of a button belong to it; the pixel after its right edge does not.
  wait_past_double_click();
  click(palette_point(tool_button_rects[4].left, 2));
  EXPECT_EQ(current_tool, 4);
  wait_past_double_click();
  // Rectangles leave out their right edge, so this point is already outside button 4. The tool
  // staying at 4 shows that the next button was not chosen either.
  click(palette_point(tool_button_rects[4].right, 12));  // the 2-pixel gap after it
  EXPECT_EQ(current_tool, 4);
}

// The clicks follow each other without a wait, so the bucket's first click is still recent at the
// end. Had a gap click reset last_tool_click, the final click would count as a first one and the
// palette would not be shown.
TEST_F(ToolPalette, TheGapBetweenSixAndSevenChoosesNothingAndKeepsTheDoubleClick) {
  wait_past_double_click();
  click(button_centre(kToolPaintBucket));
  ASSERT_EQ(current_tool, kToolPaintBucket);
  for (SInt16 x = 154; x <= 160; ++x) {
    click(palette_point(x, 12));
    EXPECT_EQ(current_tool, kToolPaintBucket) << x;
    EXPECT_EQ(last_tool_click, kToolPaintBucket) << x;
  }
  // The gap clicks left the double-click test alone: the next quick click on
  // the bucket is its double click.
  click(button_centre(kToolPaintBucket));
  EXPECT_EQ(bucket_.shows, 1);
}

TEST_F(ToolPalette, CommandClickBringsThePaletteForwardAndChoosesNothing) {
  // The fields are top, left, bottom, right, so the window is 200 wide and 100 high.
  const Rect r = {300, 300, 400, 500};
  WindowPtr other =
      NewCWindow(nullptr, &r, reinterpret_cast<ConstStringPtr>("\x05other"), true, floatProc, vx_in_front(), true, 0);
  ASSERT_NE(other, nullptr);
  BringToFront(other);
  // The palette has to be behind another window here, or the click could not be seen to bring it
  // forward.
  ASSERT_EQ(FrontWindow(), other);
  wait_past_double_click();
  click(button_centre(kToolText), cmdKey);
  EXPECT_EQ(FrontWindow(), tool_palette_window);
  EXPECT_EQ(current_tool, kToolBrush);
  // The command click is not remembered either, so a plain click after it would count as a first
  // click.
  EXPECT_EQ(last_tool_click, -1);
  DisposeWindow(other);
  settle();
}

TEST_F(ToolPalette, ADoubleClickRunsTheToolsActionOnce) {
  struct Case {
    SInt16 tool;
    CountingPalette* palette;
  };
  for (const Case& c : {Case{kToolBrush, &brush_}, Case{kToolFloater, &floaters_}, Case{kToolPaintBucket, &bucket_},
                        Case{kToolFreehandOutline, &frisket_}, Case{kToolPolygonOutline, &frisket_},
                        Case{kToolOutlineAdjuster, &frisket_}}) {
    // Three of the tools share the frisket palette, whose count grows from case to case, so each
    // case compares with the count before its own clicks.
    const int before = c.palette->shows;
    wait_past_double_click();
    click(button_centre(c.tool));
    EXPECT_EQ(c.palette->shows, before) << "the first click only selects, tool " << c.tool;
    click(button_centre(c.tool));
    EXPECT_EQ(c.palette->shows, before + 1) << "tool " << c.tool;
    EXPECT_EQ(current_tool, c.tool);
  }
}

// A double click needs the same button twice within the time limit. The first part breaks the
// same-button condition, the second the time condition.
TEST_F(ToolPalette, QuickClicksOnTwoButtonsRunNoAction) {
  wait_past_double_click();
  click(button_centre(kToolPaintBucket));
  click(button_centre(kToolBrush));
  EXPECT_EQ(current_tool, kToolBrush);
  EXPECT_EQ(brush_.shows, 0);
  EXPECT_EQ(bucket_.shows, 0);
  // Slow clicks on one button are two single clicks.
  wait_past_double_click();
  click(button_centre(kToolBrush));
  EXPECT_EQ(brush_.shows, 0);
}

TEST_F(ToolPalette, DoubleClickingTheMagnifierReturnsToActualSize) {
  // No document: nothing beyond choosing the magnifier.
  wait_past_double_click();
  click(button_centre(kToolMagnifier));
  click(button_centre(kToolMagnifier));
  EXPECT_EQ(current_tool, kToolMagnifier);

  PictureRecord* p = new_picture_record(200, 200, nullptr);
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(open_document_window(p));
  // The palette is put in front of the new document window so that the clicks land on its buttons.
  BringToFront(tool_palette_window);
  p->zoom_level = 2;
  wait_past_double_click();
  click(button_centre(kToolMagnifier));
  // The first click only selects the magnifier and leaves the level at 2; the second sets it to 0,
  // which is actual size.
  EXPECT_EQ(p->zoom_level, 2);
  click(button_centre(kToolMagnifier));
  EXPECT_EQ(p->zoom_level, 0);
}

TEST_F(ToolPalette, DoubleClickingTheSelectionToolTogglesTheWindowAreaSelected) {
  PictureRecord* p = new_picture_record(300, 300, nullptr);
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(open_document_window(p));
  BringToFront(tool_palette_window);
  Boolean rectangular = false, floater = false;
  // There must be no selection at first, since the same double click would otherwise remove one.
  ASSERT_FALSE(get_selection_kind(p, &rectangular, &floater));
  wait_past_double_click();
  click(button_centre(kToolRectangleSelection));
  click(button_centre(kToolRectangleSelection));
  ASSERT_TRUE(get_selection_kind(p, &rectangular, &floater));
  EXPECT_TRUE(rectangular);
  EXPECT_FALSE(floater);
  // Waiting here makes the next two clicks a fresh pair instead of a continuation of the last one.
  wait_past_double_click();
  click(button_centre(kToolRectangleSelection));
  click(button_centre(kToolRectangleSelection));
  EXPECT_FALSE(get_selection_kind(p, &rectangular, &floater));
}

// A change of tool first ends the old tool's work, then starts the new one's, and logs "select"
// last. The log lines are compared in sequence, so swapping these steps fails the test.
TEST_F(ToolPalette, LeavingAndEnteringToolsEndAndStartTheirWorkInOrder) {
  PictureRecord* p = new_picture_record(100, 100, nullptr);
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(open_document_window(p));

  // From the brush: the straight-line anchor is forgotten.
  line_anchor_set = true;
  select_tool(kToolPolygonOutline);
  EXPECT_FALSE(line_anchor_set);

  // Choosing a brush with an open polygon closes the polygon first.
  polygon_lasso_open = true;
  vx_log_clear();
  select_tool(kToolBrush);
  EXPECT_FALSE(polygon_lasso_open);
  const std::vector<std::string> closing = tool_log();
  ASSERT_EQ(closing.size(), 2u);
  EXPECT_EQ(closing[0], "leave polygon: polygon finished");
  EXPECT_EQ(closing[1], "select 2");

  // One change of tool: the state to set up before it and the log lines it must write, in order.
  struct Step {
    SInt16 from, to;
    bool polygon_open, caret_shown;
    std::vector<std::string> log;
  };
  const Step steps[] = {
      {kToolPolygonOutline, kToolOutlineAdjuster, false, false,
       {"leave polygon: marker erased", "enter adjuster: outlines active, handles drawn", "select 9"}},
      {kToolOutlineAdjuster, kToolText, false, false, {"leave adjuster: handles erased", "select 10"}},
      {kToolText, kToolOutlineAdjuster, false, true,
       {"leave text: caret hidden", "enter adjuster: outlines active, handles drawn", "select 9"}},
      {kToolText, kToolBrush, false, false, {"select 2"}},  // no caret to hide
      {kToolBrush, kToolFloater, false, false, {"leave brush: straight-line marker cleared", "select 5"}},
  };
  for (const Step& s : steps) {
    // The flags are set after this call, because it is a change of tool itself and could clear
    // them. The log is cleared after it for the same reason. When the starting tool is already
    // current, the call does nothing.
    select_tool(s.from);
    polygon_lasso_open = s.polygon_open;
    text_caret_shown = s.caret_shown;
    vx_log_clear();
    select_tool(s.to);
    EXPECT_EQ(tool_log(), s.log) << s.from << " -> " << s.to;
    EXPECT_EQ(current_tool, s.to);
    EXPECT_EQ(highlighted_tool, s.to);
    // Checked for each step: no change of tool leaves the caret showing.
    EXPECT_FALSE(text_caret_shown);
  }
  // Choosing the current tool ends nothing.
  polygon_lasso_open = true;
  // This call enters the polygon tool from the floater and leaves the flag alone. Only the second
  // call, after the log is cleared, chooses the current tool.
  select_tool(kToolPolygonOutline);
  vx_log_clear();
  select_tool(kToolPolygonOutline);
  EXPECT_TRUE(polygon_lasso_open);
  EXPECT_TRUE(tool_log().empty());
}

TEST_F(ToolPalette, EnteringTheAdjusterWithoutAPictureOnlySelectsIt) {
  // With a picture, the log would also have an "enter adjuster" line; without one, the outlines
  // are not activated and no handles are drawn.
  ASSERT_EQ(current_picture, nullptr);
  select_tool(kToolBrush);
  vx_log_clear();
  select_tool(kToolOutlineAdjuster);
  EXPECT_EQ(tool_log(), (std::vector<std::string>{"leave brush: straight-line marker cleared", "select 9"}));
}

TEST_F(ToolPalette, OnlyAChangeOfToolIsRecorded) {
  Handle chunk = NewHandle(65536);
  ASSERT_NE(chunk, nullptr);
  session_recorder = SessionRecorder{};
  session_recorder.chunk = chunk;
  // The free count has to match the size of the chunk, as the recorder is set up by hand here.
  session_recorder.bytes_free = 65536;
  session_recording = true;
  // The brush is already current from SetUp, so nothing may be written.
  select_tool(kToolBrush);
  EXPECT_EQ(session_recorder.write_offset, 0);
  select_tool(kToolDropper);
  const SInt32 after_change = session_recorder.write_offset;
  EXPECT_GT(after_change, 0);
  // The record ends with the new tool's number.
  const UInt8* bytes = reinterpret_cast<const UInt8*>(*chunk);
  // The number is stored high byte first: the dropper, 3, gives the bytes 0 and 3.
  EXPECT_EQ(bytes[after_change - 2] << 8 | bytes[after_change - 1], kToolDropper);
  select_tool(kToolDropper);
  EXPECT_EQ(session_recorder.write_offset, after_change);
  // Recording stops and the recorder is cleared before the chunk is freed, so nothing still refers
  // to it.
  session_recording = false;
  session_recorder = SessionRecorder{};
  DisposeHandle(chunk);
}

TEST_F(ToolPalette, TheCurrentButtonIsDrawnInvertedAndTheGapGrey) {
  InvalRect(&tool_palette_window->portRect);
  // Draws at once, so the pixels can be read without running the event loop.
  update_window_now(tool_palette_window);
  // The separator bar between the bucket and the freehand outline.
  for (SInt16 x = 156; x <= 158; ++x) EXPECT_EQ(pixel_at(x, 12), 0x808080u) << x;
  // The pixels on either side must differ, which fixes the bar at exactly three pixels, 156 to
  // 158.
  EXPECT_NE(pixel_at(155, 12), 0x808080u);
  EXPECT_NE(pixel_at(159, 12), 0x808080u);
  // Button frames are black; the brush button's inside is inverted (black
  // corner pixel just inside the frame), the dropper's is not.
  const Rect& brush = tool_button_rects[kToolBrush];
  const Rect& dropper = tool_button_rects[kToolDropper];
  EXPECT_EQ(pixel_at(brush.left, brush.top), 0u);
  EXPECT_EQ(pixel_at(SInt16(brush.left + 1), SInt16(brush.top + 1)), 0u);
  EXPECT_EQ(pixel_at(SInt16(dropper.left + 1), SInt16(dropper.top + 1)), 0xFFFFFFu);
  // Nothing is invalidated between this call and the checks below, so selecting a tool must itself
  // redraw both the old and the new button.
  select_tool(kToolDropper);
  EXPECT_EQ(pixel_at(SInt16(brush.left + 1), SInt16(brush.top + 1)), 0xFFFFFFu);
  EXPECT_EQ(pixel_at(SInt16(dropper.left + 1), SInt16(dropper.top + 1)), 0u);
  // A full redraw draws the highlight once, not twice.
  InvalRect(&tool_palette_window->portRect);
  update_window_now(tool_palette_window);
  // Inverting twice would bring back white, so black here shows that it was done once.
  EXPECT_EQ(pixel_at(SInt16(dropper.left + 1), SInt16(dropper.top + 1)), 0u);
}

TEST_F(ToolPalette, IconsAreTheCursorImagesAtTheirInsets) {
  // None of the buttons checked below is the brush's, so they are all drawn uninverted: ink is
  // black and the rest white.
  select_tool(kToolBrush);
  InvalRect(&tool_palette_window->portRect);
  update_window_now(tool_palette_window);
  for (SInt16 tool : {0, 3, 4, 9, 10}) {
    const Cursor* c = tool_icon_cursors[tool];
    ASSERT_NE(c, nullptr) << tool;
    const Rect& b = tool_button_rects[tool];
    const SInt16 inset = tool_icon_offsets[tool];
    // The icon may not go past column 18 of its button. An inset of 3 fits all 16 columns, 3 to
    // 18; an inset of 5 leaves 19 - 5 = 14, which are columns 5 to 18.
    const SInt16 columns = inset <= 3 ? 16 : SInt16(19 - inset);
    for (SInt16 row = 0; row < 16; ++row)
      for (SInt16 col = 0; col < columns; ++col) {
        // The leftmost pixel of a row is the highest bit of its 16-bit word.
        const bool ink = (c->data[row] >> (15 - col)) & 1;
        ASSERT_EQ(pixel_at(SInt16(b.left + inset + col), SInt16(b.top + 2 + row)), ink ? 0u : 0xFFFFFFu)
            << "tool " << tool << " row " << row << " column " << col;
      }
    // The cut icon of the adjuster leaves the frame's right edge standing.
    if (inset > 3) {
      for (SInt16 row = 0; row < 16; ++row)
        EXPECT_EQ(pixel_at(SInt16(b.right - 1), SInt16(b.top + 2 + row)), 0u) << row;
    }
  }
}

TEST_F(ToolPalette, ZoomSwitchesBetweenTheTwoSizes) {
  tool_palette_object->zoom(tool_palette_object, false);
  // At 156 pixels the window ends just before the separator bar, so the small size has only the
  // buttons to the left of it.
  EXPECT_EQ(tool_palette_window->portRect.right - tool_palette_window->portRect.left, 156);
  EXPECT_EQ(tool_palette_window->portRect.bottom - tool_palette_window->portRect.top, 24);
  // Restores the large size, which the other tests of the suite rely on.
  tool_palette_object->zoom(tool_palette_object, true);
  EXPECT_EQ(tool_palette_window->portRect.right - tool_palette_window->portRect.left, 249);
}

}  // namespace

namespace {

TEST_F(ToolPalette, TheZoomBoxTogglesTheSize) {
  // The content region is in screen coordinates, unlike portRect, so the click points are worked
  // out from it.
  const Rect content = (**vx_peek(tool_palette_window)->contRgn).rgnBBox;
  const SInt16 width = SInt16(tool_palette_window->portRect.right - tool_palette_window->portRect.left);
  // The floating title bar's zoom box sits 4 pixels in from its right end.
  const Point box = {SInt16(content.top - 6), SInt16(content.right - 8)};
  WindowPtr hit = nullptr;
  // Which of the two part codes is returned depends on the current size, so either one is
  // accepted.
  EXPECT_TRUE(FindWindow(box, &hit) == inZoomIn || FindWindow(box, &hit) == inZoomOut);
  EXPECT_EQ(hit, tool_palette_window);
  click(box);
  const SInt16 after = SInt16(tool_palette_window->portRect.right - tool_palette_window->portRect.left);
  EXPECT_NE(after, width);
  // The zoom box moves with the right edge, so its place is worked out again from the new width.
  // Going from 249 to 156, it moves 93 pixels to the left, while the window's top left corner
  // stays where it was.
  click(Point{SInt16(content.top - 6), SInt16(tool_palette_window->portRect.right - tool_palette_window->portRect.left +
                                                content.left - 8)});
  EXPECT_EQ(tool_palette_window->portRect.right - tool_palette_window->portRect.left, width);
}

}  // namespace
