// The document window's tool dispatch driven through host input: the click
// table, the order of the interaction modes, the key table and the cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brush/brush_methods.h"
#include "brush/brush_settings.h"
#include "brush/dab_apply.h"
#include "brush/dab_table.h"
#include "brush/stroke_input.h"
#include "color/dropper.h"
#include "picture/canvas_scroll.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/selection_tools.h"
#include "picture/tile_grid.h"
#include "platform/base/log.h"
#include "platform/events/events.h"
#include "platform/host/drive_api.h"
#include "platform/memory/memory.h"
#include "platform/menus/menus.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/quickdraw/regions.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"
#include "selection/model/outline.h"
#include "selection/outline_tools.h"
#include "selection/paint_bucket.h"
#include "session/recording/session_recorder.h"
#include "shell/app_startup.h"
#include "shell/document_frame.h"
#include "shell/document_windows.h"
#include "shell/event_loop.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/preferences.h"
#include "shell/framework/tool_state.h"
#include "shell/framework/window_objects.h"
#include "tests/support/document_fixture.h"

namespace {

// Posts mouse and key input through the drive calls, lets the program's event handling take it,
// then checks the globals, window object and picture records that result. A press sets one of a
// set of global mode flags, and the window object's wants_idle says whether the mode wants time
// until the mouse-up ends it. Because those flags, the current tool and the brush settings are
// shared by the whole process, SetUp saves or sets what the tests lean on and TearDown puts it
// back. Two tests call the window object's own function pointers directly, where the order of
// modes or the cursor choice matters more than the input path.
class DocumentTools : public DocumentTest {
 protected:
  // The resources are opened once and shared by the tests of the suite, so a single test must not
  // close them.
  static void SetUpTestSuite() {
    open_program_resources_as_the_programs();
  }
  static void TearDownTestSuite() {
    close_program_resources_as_the_programs();
  }
  // The base fixture is set up first. The brush globals are copied before any of them is altered,
  // so TearDown gives back what the earlier code left and not this fixture's own values.
  void SetUp() override {
    DocumentTest::SetUp();
    saved_dab_ = current_dab_block;
    saved_built_ = last_built_dab_block;
    saved_routine_ = current_dab_routine;
    saved_clone_color_ = current_stroke_block.use_clone_color;
    // A brush whose dab is built, painting without a clone source or wet paint.
    last_built_dab_block = current_dab_block;
    current_dab_routine = nullptr;
    current_stroke_block.use_clone_color = 0;
    vx_log_clear();
  }
  // The order matters: mode flags go down before the documents close, so no mode outlives the
  // picture it was working on, and the recorder is switched off and emptied before its chunk is
  // disposed, so it holds no freed handle. The brush globals are restored last, before the base
  // fixture ends.
  void TearDown() override {
    clear_flags();
    close_all_documents();
    current_tool = kToolBrush;
    clone_source_picture = nullptr;
    straight_line_mode = false;
    line_anchor_set = false;
    session_recording = false;
    session_recorder = SessionRecorder{};
    if (chunk_) DisposeHandle(chunk_);
    chunk_ = nullptr;
    preferences.cursor_choice = 1;
    current_dab_block = saved_dab_;
    last_built_dab_block = saved_built_;
    current_dab_routine = saved_routine_;
    current_stroke_block.use_clone_color = saved_clone_color_;
    DocumentTest::TearDown();
  }

  // Returns the window to no interaction at all. The mode-order test calls it between rows, so a
  // mode flag left out here would stay on into the next row and spoil its result. The marquee is a
  // number, with 0 for idle, unlike its neighbours.
  static void clear_flags() {
    scroll_drag_active = dropper_active = brush_stroke_active = false;
    selection_drag_active = floater_drag_active = false;
    freehand_outline_active = polygon_lasso_active = reshape_stroke_active = false;
    outline_marquee_state = 0;
    outline_skew_active = outline_move_active = outline_rotate_active = outline_scale_active = false;
    bucket_range_drag_active = bucket_rect_drag_active = false;
    polygon_lasso_open = false;
  }

  // The tests' pictures carry the pattern of seed 3.
  PictureRecord* open_doc(SInt16 height, SInt16 width) { return DocumentTest::open_doc(height, width, 3); }
  // Posted input is only queued; a test has to pump before it reads any state that the input
  // should change.
  static void pump() { passes(6); }
  // Starts a recording into a chunk of its own; answers the bytes written so far.
  void start_recording() {
    chunk_ = NewHandle(65536);
    ASSERT_NE(chunk_, nullptr);
    // A fresh recorder each time, so write_offset counts only this recording. bytes_free has to
    // agree with the size given to NewHandle, and session_recording goes on last, once there is a
    // chunk to write into.
    session_recorder = SessionRecorder{};
    session_recorder.chunk = chunk_;
    session_recorder.bytes_free = 65536;
    session_recording = true;
  }
  // Moves to the point 40, 40 of the window, turned into screen coordinates, and presses there.
  // The button is still down on return, so the caller sees the state in mid-drag and must call
  // release, with the same modifiers, to end it.
  void press_in_canvas(WindowPtr w, uint16_t modifiers = 0) {
    const Point g = global(w, 40, 40);
    vx_drive_move(g.h, g.v, modifiers);
    vx_drive_down(modifiers);
    pump();
  }
  void release(uint16_t modifiers = 0) {
    vx_drive_up(modifiers);
    pump();
  }

  // Whole copies of the brush globals the tests change. A test that alters a further brush global
  // needs a copy here, a line in SetUp and a line in TearDown, or the change leaks into later
  // tests.
  BrushDabSettings saved_dab_, saved_built_;
  DabRoutine saved_routine_ = nullptr;
  SInt16 saved_clone_color_ = 0;
  // Owned by the fixture and null unless start_recording ran; the recorder only borrows it.
  Handle chunk_ = nullptr;
};

// Each row is one press and release. The flag is read while the button is down and again after it
// is up, when it must be off whatever the tool.
TEST_F(DocumentTools, EachToolsClickLeavesTheIdleFlagAsItsRowSays) {
  struct Row {
    SInt16 tool;
    uint16_t modifiers;
    bool wants_idle;
    const char* what;
  };
  const Row rows[] = {
      {kToolMagnifier, 0, false, "magnifier"},
      {kToolBrush, cmdKey, true, "brush with Command picks a colour"},
      {kToolBrush, shiftKey, true, "brush with Shift picks the clone source"},
      {kToolDropper, 0, true, "dropper"},
      {kToolRectangleSelection, cmdKey, true, "selection with Command picks a colour"},
      {kToolFloater, cmdKey, true, "floater with Command picks a colour"},
      {kToolPaintBucket, cmdKey, true, "bucket with Command picks a colour"},
      {kToolFreehandOutline, 0, true, "freehand outline"},
      {kToolPolygonOutline, 0, true, "polygon outline"},
      {kToolOutlineAdjuster, 0, true, "outline adjuster"},
      {kToolText, 0, true, "text"},
  };
  PictureRecord* p = open_doc(300, 300);
  ASSERT_NE(p, nullptr);
  WindowPtr w = current_picture_window;
  WindowObject* o = window_object_of(w);
  for (const Row& r : rows) {
    current_tool = r.tool;
    press_in_canvas(w, r.modifiers);
    EXPECT_EQ(bool(o->wants_idle), r.wants_idle) << r.what;
    release(r.modifiers);
    EXPECT_FALSE(o->wants_idle) << r.what;
  }
  // The Shift-click named the clone source; the magnifier zoomed in one level.
  EXPECT_EQ(clone_source_picture, p);
  EXPECT_EQ(p->zoom_level, 1);
  // The magnifier row ran first, so the later rows worked on a picture at zoom level 1. Command
  // reverses the tool, and this click takes the level from 1 back to 0.
  current_tool = kToolMagnifier;
  press_in_canvas(w, cmdKey);
  release(cmdKey);
  EXPECT_EQ(p->zoom_level, 0);
}

TEST_F(DocumentTools, SelectionFloaterAndBucketClicksWantIdleOnlyWhenAModeStarted) {
  PictureRecord* p = open_doc(300, 300);
  ASSERT_NE(p, nullptr);
  WindowPtr w = current_picture_window;
  WindowObject* o = window_object_of(w);
  struct Row {
    SInt16 tool;
    bool (*mode)();
  };
  // The expected value is the mode flag itself and not a constant, so the test holds whether or
  // not the click starts a drag. The bucket has two drags and either one counts. The bool casts
  // give the lambdas the exact return type the function pointer needs.
  const Row rows[] = {
      {kToolRectangleSelection, [] { return bool(selection_drag_active); }},
      {kToolFloater, [] { return bool(floater_drag_active); }},
      {kToolPaintBucket, [] { return bucket_range_drag_active || bucket_rect_drag_active; }},
  };
  for (const Row& r : rows) {
    current_tool = r.tool;
    press_in_canvas(w);
    EXPECT_EQ(bool(o->wants_idle), r.mode()) << r.tool;
    release();
    EXPECT_FALSE(r.mode()) << r.tool;
  }
}

// Each case spoils one condition for painting and expects the number of the alert that answers it.
// Number 30 is reached in two ways, by the clone dab routine and by the clone colour setting, with
// no clone source named in either.
TEST_F(DocumentTools, ABrushClickThatCannotPaintShowsItsAlertAndStartsNothing) {
  PictureRecord* p = open_doc(200, 200);
  ASSERT_NE(p, nullptr);
  WindowPtr w = current_picture_window;
  WindowObject* o = window_object_of(w);
  PictureRecord* floater = new_floater_record(20, 20);
  ASSERT_NE(floater, nullptr);
  list_insert_after(p->floaters.prev, &floater->link);
  struct Case {
    const char* alert;
    void (*arrange)(PictureRecord* p, PictureRecord* floater);
  };
  const Case cases[] = {
      {"3", [](PictureRecord*, PictureRecord*) { current_dab_block.min_size += 1 << 16; }},
      {"30", [](PictureRecord*, PictureRecord*) { current_dab_routine = apply_clone_dab; }},
      {"30", [](PictureRecord*, PictureRecord*) { current_stroke_block.use_clone_color = 1; }},
      {"51", [](PictureRecord* p, PictureRecord*) {
         current_dab_routine = apply_wet_dab;
         p->wet_layer_on = false;
       }},
      {"130", [](PictureRecord* p, PictureRecord* f) {
         current_dab_routine = apply_wet_dab;
         ASSERT_TRUE(create_tile_grid(&p->wet_grid, p, p->width, p->height, kGridEntriesOnly));
         p->wet_layer_on = true;
         p->current_floater = f;
       }},
  };
  current_tool = kToolBrush;
  for (const Case& c : cases) {
    // Marks the brush as built before the case is arranged. The first case then raises min_size by
    // 1 << 16, so the two blocks differ; nothing lowers it again, and this copy makes them equal
    // for the next case.
    last_built_dab_block = current_dab_block;
    c.arrange(p, floater);
    vx_log_clear();
    // The answer is queued before the press because the alert comes up while the press is being
    // pumped.
    ASSERT_TRUE(vx_drive_answer("1"));
    press_in_canvas(w);
    EXPECT_TRUE(vx_log_contains("alert", c.alert)) << c.alert;
    EXPECT_FALSE(o->wants_idle) << c.alert;
    EXPECT_FALSE(brush_stroke_active) << c.alert;
    release();
    EXPECT_FALSE(p->changed) << c.alert;
    // Undoes what a case arranged, so that the next alert has one cause only. The wet layer
    // settings need no reset, as the last case is the one that turns the layer on.
    current_dab_routine = nullptr;
    current_stroke_block.use_clone_color = 0;
    p->current_floater = nullptr;
  }
}

TEST_F(DocumentTools, IdleAndMouseUpServeTheFirstActiveModeOnly) {
  PictureRecord* p = open_doc(200, 200);
  ASSERT_NE(p, nullptr);
  WindowObject* o = window_object_of(current_picture_window);
  // Each pair: the earlier mode ends at the mouse-up and the later one stays.
  struct Flag {
    const char* name;
    void (*set)();
    bool (*get)();
  };
  // The order of the rows is what is being tested. Twelve rows give eleven neighbouring pairs: the
  // first sets dropper and selection, and the mouse-up must clear dropper and leave selection on.
  // A new mode belongs at its place in the order of service, not at the end.
  const Flag flags[] = {
      {"dropper", [] { dropper_active = true; }, [] { return bool(dropper_active); }},
      {"selection", [] { selection_drag_active = true; }, [] { return bool(selection_drag_active); }},
      {"floater", [] { floater_drag_active = true; }, [] { return bool(floater_drag_active); }},
      {"freehand", [] { freehand_outline_active = true; }, [] { return bool(freehand_outline_active); }},
      {"polygon", [] { polygon_lasso_active = true; }, [] { return bool(polygon_lasso_active); }},
      {"reshape", [] { reshape_stroke_active = true; }, [] { return bool(reshape_stroke_active); }},
      {"marquee", [] { outline_marquee_state = 1; }, [] { return outline_marquee_state != 0; }},
      {"skew", [] { outline_skew_active = true; }, [] { return bool(outline_skew_active); }},
      {"move", [] { outline_move_active = true; }, [] { return bool(outline_move_active); }},
      {"rotate", [] { outline_rotate_active = true; }, [] { return bool(outline_rotate_active); }},
      {"scale", [] { outline_scale_active = true; }, [] { return bool(outline_scale_active); }},
      {"bucket", [] { bucket_rect_drag_active = true; }, [] { return bool(bucket_rect_drag_active); }},
  };
  EventRecord up{};
  up.what = mouseUp;
  for (size_t i = 0; i + 1 < sizeof flags / sizeof flags[0]; ++i) {
    clear_flags();
    flags[i].set();
    flags[i + 1].set();
    EXPECT_TRUE(interaction_in_progress());
    // Set by hand because no press came before. The mouse-up must clear it even though the later
    // mode's flag is still up.
    o->wants_idle = true;
    EXPECT_EQ(o->idle(o, &up), 0);
    o->mouse_up(o, &up);
    EXPECT_FALSE(flags[i].get()) << flags[i].name << " before " << flags[i + 1].name;
    EXPECT_TRUE(flags[i + 1].get()) << flags[i + 1].name << " after " << flags[i].name;
    EXPECT_FALSE(o->wants_idle);
  }
  // Every mode but hand scrolling holds updates back.
  for (const Flag& f : flags) {
    clear_flags();
    f.set();
    EXPECT_TRUE(interaction_in_progress()) << f.name;
  }
  clear_flags();
  // The table's bucket row raises only the rectangle drag, so the range drag is checked alone
  // here.
  bucket_range_drag_active = true;
  EXPECT_TRUE(interaction_in_progress());
  clear_flags();
  scroll_drag_active = true;
  EXPECT_FALSE(interaction_in_progress());
  // Hand scrolling comes first: the dropper stays on while it ends.
  dropper_active = true;
  o->mouse_up(o, &up);
  EXPECT_FALSE(scroll_drag_active);
  EXPECT_TRUE(dropper_active);
}

TEST_F(DocumentTools, FunctionKeysOneToFourGoThroughTheMenus) {
  MenuHandle m = NewMenu(250, reinterpret_cast<ConstStringPtr>("\x04Keys"));
  ASSERT_NE(m, nullptr);
  // These are Pascal strings, so the first byte is the length: I, t, e, m, the slash and the key
  // character make 6. The slash makes the character after it the item's key equivalent, and 0x10
  // is the character that classic Mac function keys send.
  AppendMenu(m, reinterpret_cast<ConstStringPtr>("\x06" "Item/\x10"));
  // The menu must be in the menu bar for a key to find it; 0 puts it after the others. At the end
  // it is taken out of the bar before it is disposed, so the bar never holds a freed menu.
  InsertMenu(m, 0);
  open_doc(100, 100);
  for (const char* key : {"f1", "f2", "f3", "f4"}) {
    vx_log_clear();
    ASSERT_TRUE(vx_drive_key_named(key));
    pump();
    EXPECT_TRUE(vx_log_contains("menu", "command 250 1")) << key;
  }
  vx_log_clear();
  ASSERT_TRUE(vx_drive_key_named("f5"));
  pump();
  EXPECT_FALSE(vx_log_contains("menu", "command"));
  DeleteMenu(250);
  DisposeMenu(m);
}

TEST_F(DocumentTools, EnterEndsAStraightLineOrAnOpenPolygon) {
  open_doc(100, 100);
  current_tool = kToolPolygonOutline;
  polygon_lasso_open = true;
  ASSERT_TRUE(vx_drive_key_named("enter"));
  pump();
  EXPECT_FALSE(polygon_lasso_open);
  current_tool = kToolBrush;
  straight_line_mode = true;
  line_anchor_set = true;
  ASSERT_TRUE(vx_drive_key_named("enter"));
  pump();
  EXPECT_FALSE(line_anchor_set);
  // Without an anchor Enter does nothing to the brush.
  straight_line_mode = false;
  // The anchor is set while straight_line_mode is off, so its staying set shows that Enter ends a
  // line only in that mode.
  line_anchor_set = true;
  ASSERT_TRUE(vx_drive_key_named("enter"));
  pump();
  EXPECT_TRUE(line_anchor_set);
}

TEST_F(DocumentTools, BackspaceFillsARectangleSelectionWithPaperUnlessTheToolTakesIt) {
  PictureRecord* p = open_doc(100, 100);
  ASSERT_NE(p, nullptr);
  p->picture_paper_color = 0x00102030;
  // A rectangle selection is a marked picture with no current floater. It is made anew for each
  // tool so that one key press cannot affect the next check. The Rect runs top, left, bottom,
  // right: rows 10 to 29 and columns 20 to 49.
  auto select = [&] {
    p->marked = true;
    p->current_floater = nullptr;
    p->floater_selected = false;
    p->selection_rect = Rect{10, 20, 30, 50};
  };
  // The text tool and the outline adjuster take the key for themselves.
  for (SInt16 tool : {kToolText, kToolOutlineAdjuster}) {
    select();
    current_tool = tool;
    ASSERT_TRUE(vx_drive_key_named("backspace"));
    pump();
    EXPECT_TRUE(p->marked) << tool;
    EXPECT_EQ(get_canvas_pixel(p, 25, 15), test_pixel(25, 15, 3)) << tool;
  }
  select();
  current_tool = kToolBrush;
  start_recording();
  ASSERT_TRUE(vx_drive_key_named("backspace"));
  pump();
  EXPECT_FALSE(p->marked);
  EXPECT_TRUE(p->changed);
  // The mask leaves the top byte out of the comparison. Column 25 lies inside the selection, while
  // 19 and 50 are the columns just outside its left and right edges and must keep the test
  // pattern.
  EXPECT_EQ(get_canvas_pixel(p, 25, 15) & 0x00FFFFFF, 0x00102030u);
  EXPECT_EQ(get_canvas_pixel(p, 19, 15), test_pixel(19, 15, 3));
  EXPECT_EQ(get_canvas_pixel(p, 50, 15), test_pixel(50, 15, 3));
  // The delete is recorded.
  EXPECT_GT(session_recorder.write_offset, 0);
  // Without a selection the key changes nothing.
  p->changed = false;
  // Recording is still on, so an unchanged offset proves that the key wrote no record.
  const SInt32 written = session_recorder.write_offset;
  ASSERT_TRUE(vx_drive_key_named("delete"));
  pump();
  EXPECT_FALSE(p->changed);
  EXPECT_EQ(session_recorder.write_offset, written);
}

TEST_F(DocumentTools, UnderscoreRecordsADelayOnlyWhileRecording) {
  open_doc(100, 100);
  ASSERT_TRUE(vx_drive_type("_"));
  pump();
  start_recording();
  ASSERT_TRUE(vx_drive_type("_"));
  pump();
  const SInt32 one = session_recorder.write_offset;
  EXPECT_GT(one, 0);
  // The handle is followed only after the typing, since its block may move while the program runs.
  // The delay is the record's last two bytes, high byte first: 0 and 5 give 5.
  const UInt8* bytes = reinterpret_cast<const UInt8*>(*chunk_);
  EXPECT_EQ(bytes[one - 2] << 8 | bytes[one - 1], 5);  // five seconds
}

TEST_F(DocumentTools, DiffusionAndColourSetKeysMarkThePictureChanged) {
  PictureRecord* p = open_doc(100, 100);
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(create_tile_grid(&p->wet_grid, p, 100, 100, kGridEntriesOnly));
  p->wet_layer_on = true;
  p->selection_rect = Rect{0, 0, 100, 100};
  ASSERT_TRUE(vx_drive_type("D"));
  pump();
  EXPECT_TRUE(p->changed);
  // Cleared between keys so that each check speaks for its own key and not for the one before.
  p->changed = false;
  ASSERT_TRUE(vx_drive_type("d"));  // letters match as typed
  pump();
  EXPECT_FALSE(p->changed);
  ASSERT_TRUE(vx_drive_type("S"));
  pump();
  EXPECT_TRUE(p->changed);
  EXPECT_EQ(undo_target, p);
}

TEST_F(DocumentTools, ArrowsNudgeTheFloaterOneWindowPixel) {
  PictureRecord* p = open_doc(100, 100);
  ASSERT_NE(p, nullptr);
  PictureRecord* f = new_floater_record(20, 20);
  ASSERT_NE(f, nullptr);
  f->selection_rect = Rect{10, 10, 30, 30};
  list_insert_after(p->floaters.prev, &f->link);
  p->current_floater = f;
  p->floater_selected = true;
  p->marked = true;
  // The picture keeps its own copy of the floater's rectangle, and the loop checks that both move
  // together.
  p->selection_rect = f->selection_rect;
  start_recording();
  struct Step {
    const char* key;
    Rect expect;
  };
  // The steps build on one another and walk a small square: right takes left and right from 10 and
  // 30 to 11 and 31, down does the same to top and bottom, and the last two steps bring the
  // floater back to its start.
  const Step steps[] = {{"right", {10, 11, 30, 31}}, {"down", {11, 11, 31, 31}},
                        {"left", {11, 10, 31, 30}},  {"up", {10, 10, 30, 30}}};
  SInt32 written = 0;
  for (const Step& s : steps) {
    ASSERT_TRUE(vx_drive_key_named(s.key));
    pump();
    EXPECT_EQ(f->selection_rect, s.expect) << s.key;
    EXPECT_EQ(p->selection_rect, s.expect) << s.key;
    EXPECT_GT(session_recorder.write_offset, written) << s.key;  // a float move record each
    written = session_recorder.write_offset;
  }
  EXPECT_TRUE(p->changed);
}

TEST_F(DocumentTools, AnArrowNudgesAFloaterGroupWithItsMembers) {
  PictureRecord* p = open_doc(100, 100);
  ASSERT_NE(p, nullptr);
  PictureRecord* group = new_floater_record(40, 40);
  PictureRecord* member = new_floater_record(10, 10);
  ASSERT_TRUE(group && member);
  group->is_group = true;
  group->selection_rect = Rect{10, 10, 50, 50};
  member->selection_rect = Rect{20, 20, 30, 30};
  list_init(&group->floaters);
  list_insert_after(group->floaters.prev, &member->link);
  list_insert_after(p->floaters.prev, &group->link);
  p->current_floater = group;
  p->floater_selected = true;
  p->marked = true;
  p->selection_rect = group->selection_rect;
  ASSERT_TRUE(vx_drive_key_named("down"));
  pump();
  EXPECT_EQ(group->selection_rect, (Rect{11, 10, 51, 50}));
  // The member has to move by the same pixel as its group. If only the group moved, the member's
  // distance from the group's top would shrink from 10 to 9.
  EXPECT_EQ(member->selection_rect, (Rect{21, 20, 31, 30}));
}

TEST_F(DocumentTools, ArrowsNudgeTheSelectedOutlines) {
  PictureRecord* p = open_doc(100, 100);
  ASSERT_NE(p, nullptr);
  OutlineRecord* o = new_outline(8);
  ASSERT_NE(o, nullptr);
  // Outline coordinates are fixed point with 16 fraction bits, so 10 << 16 is pixel 10 and a nudge
  // of one pixel adds 1 << 16.
  const OutlinePoint square[4] = {{10 << 16, 10 << 16}, {40 << 16, 10 << 16}, {40 << 16, 40 << 16}, {10 << 16, 40 << 16}};
  ASSERT_TRUE(set_outline_points(o, square, 4));
  o->flags = kOutlineSelected;
  append_outline(&p->outlines, o);
  p->frisket_display_on = true;
  p->mask_tint_on = false;
  ASSERT_TRUE(vx_drive_key_named("right"));
  pump();
  EXPECT_EQ(outline_points(o)[0].x, 11 << 16);
  EXPECT_EQ(outline_points(o)[0].y, 10 << 16);
  EXPECT_EQ(nudge_vector.x, 1 << 16);
  // The bounds are stored apart from the points, so a nudge must update both: left goes from 10 to
  // 11 and right from 40 to 41.
  EXPECT_EQ(o->left, 11 << 16);
  EXPECT_EQ(o->right, 41 << 16);
}

TEST_F(DocumentTools, TheBrushCursorIsThePreferencesPaintingCursor) {
  open_doc(200, 200);
  WindowPtr w = current_picture_window;
  WindowObject* o = window_object_of(w);
  current_tool = kToolBrush;
  EventRecord e{};
  const struct {
    SInt16 choice, cursor;
  } table[] = {{1, 228}, {2, 236}, {4, 128}, {5, 213}, {9, 132}, {17, 135}, {21, 129}, {32, 249}, {33, 133}};
  for (const auto& row : table) {
    preferences.cursor_choice = row.choice;
    o->adjust_cursor(o, &e, Point{40, 40});
    EXPECT_EQ(document_cursor_id, row.cursor) << row.choice;
  }
  // A number outside 1..33 leaves the cursor as it was.
  for (SInt16 bad : {0, 34, -1}) {
    // The cursor 133 expected here is the one left by the table's last row, so a row added after
    // it changes this value too.
    preferences.cursor_choice = bad;
    o->adjust_cursor(o, &e, Point{40, 40});
    EXPECT_EQ(document_cursor_id, 133) << bad;
  }
}

TEST_F(DocumentTools, AThirtyThirdDocumentIsRefusedWithAMessage) {
  for (int i = 0; i < kOpenDocumentLimit; ++i) ASSERT_NE(open_doc(16, 16), nullptr) << i;
  PictureRecord* last = current_picture;
  // The record is made without a window, so that the refusal comes from the open_document_window
  // call below and its result can be checked. The current picture and the last table slot must
  // stay as they were.
  PictureRecord* extra = new_picture_record(16, 16, nullptr);
  ASSERT_NE(extra, nullptr);
  vx_log_clear();
  ASSERT_TRUE(vx_drive_answer("1"));
  EXPECT_FALSE(open_document_window(extra));  // and the picture is freed
  EXPECT_TRUE(vx_log_contains("message", "11"));
  EXPECT_EQ(current_picture, last);
  EXPECT_EQ(open_document_table[kOpenDocumentLimit - 1], last);
  EXPECT_EQ(list_count(&open_pictures), kOpenDocumentLimit);
  // After one closes there is room again.
  last->changed = false;
  ASSERT_TRUE(close_document_window(nullptr));
  EXPECT_NE(open_doc(16, 16), nullptr);
  EXPECT_EQ(list_count(&open_pictures), kOpenDocumentLimit);
}

}  // namespace
