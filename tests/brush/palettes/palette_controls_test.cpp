// The brush controls, expression and brush size palettes made from the
// program's resources on the headless screen, clicked as the event loop
// hands clicks to them: the stored forms their sliders write, what they
// record for sessions, the wet fringe frozen without wet paint, Command-
// clicks, the log size sliders and the Build button.
#include <gtest/gtest.h>

#include <cmath>

#include "brush/bristles.h"
#include "brush/brush_controls.h"
#include "brush/brush_controls_palette.h"
#include "brush/brush_settings.h"
#include "brush/brush_size_palette.h"
#include "brush/dab_table.h"
#include "brush/expression_palette.h"
#include "platform/controls/controls.h"
#include "platform/events/events.h"
#include "platform/quickdraw/ports.h"
#include "platform/resources/resources.h"
#include "session/recording/session_opcodes.h"
#include "shell/framework/fixed_math.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/popups.h"
#include "shell/framework/program_env.h"
#include "shell/framework/resource_byte_order.h"
#include "shell/framework/sliders.h"
#include "shell/framework/window_objects.h"
#include "shell/program_hooks_setup.h"
#include "tests/brush/dabs/dab_fixture.h"
#include "tests/support/headless_screen.h"
#include "tests/support/recording_session.h"

namespace {

// Sends made-up mouse clicks to the palettes' handlers and checks what reaches the settings, the
// controls and the session recording. The palettes are created once and outlive the single tests,
// so each test begins by resetting the settings and loading them into the controls. Data goes both
// ways through current_stroke_block and current_dab_block: a click writes them, and
// load_brush_controls brings their values back to the sliders, boxes and pop-ups. A control is
// addressed by its dialog item number.
constexpr Fixed kOne = 0x10000;

class PaletteControls : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    start_headless_screen();
    // Keeps the windows from being created again if the suite is set up more than once in one
    // process.
    static bool made = false;
    if (made) return;
    made = true;
    // The hook goes in before the program file is opened, so resources read for the palettes
    // already pass through it.
    vx_res_set_swap_hook(own_resource_type_list, MYAPPBYTESWAP);
    app_resource_file = open_program_file();
    ASSERT_GT(app_resource_file, 0);
    UseResFile(app_resource_file);
    init_window_object_list();
    register_program_hooks();
    reset_dab_globals();
    alloc_bristles();
    create_brush_size_palette();
    create_brush_controls_palette();
    open_expression_palette();
    ASSERT_NE(brush_controls_window, nullptr);
    ASSERT_NE(brush_size_window, nullptr);
    ASSERT_NE(expression_palette_window, nullptr);
  }
  // The byte-order hook is on while these run only: the other suites of the
  // program write resources as files hold them.
  static void TearDownTestSuite() { vx_res_set_swap_hook(nullptr, nullptr); }
  void SetUp() override {
    // Tear-down of the suite removes the hook, and a repeated set-up returns early without
    // restoring it, so it is installed again here.
    vx_res_set_swap_hook(own_resource_type_list, MYAPPBYTESWAP);
    reset_dab_globals();
    current_stroke_block.multi_stroke_count = 2;
    current_stroke_block.spacing = kOne / 4;
    // Sizes 2 and 8 give the ratio of 4 that the size slider test expects to find unchanged.
    current_dab_block.min_size = 2 * kOne;
    current_dab_block.max_size = 8 * kOne;
    current_dab_block.size_step = 0x1028F;
    current_dab_block.thinness = kOne;
    current_dab_block.dab_type = 2;
    // Comes after the settings are filled in, since it copies them into controls that still show
    // what the previous test left.
    load_brush_controls();
  }

  // A click at a point of a palette's window (local coordinates).
  static EventRecord click_at(WindowPtr w, Point local, SInt16 modifiers = 0) {
    // LocalToGlobal converts by the current port, so the palette's port is made current for the
    // call and the caller's port is put back afterwards.
    GrafPtr saved;
    GetPort(&saved);
    SetPort(w);
    Point global = local;
    LocalToGlobal(&global);
    SetPort(saved);
    EventRecord e{};
    e.what = mouseDown;
    e.where = global;
    e.modifiers = modifiers;
    return e;
  }
  static Point track_point(const SliderControl* s, bool right) {
    // A Point holds the vertical coordinate first. The right edge of a Rect lies just outside it,
    // hence the one pixel taken off at that end.
    return {SInt16((s->track.top + s->track.bottom) / 2), SInt16(right ? s->track.right - 1 : s->track.left)};
  }
  static Point right_button(const SliderControl* s) {
    // Four pixels past the end of the track is where the slider's step button is hit.
    return {SInt16((s->track.top + s->track.bottom) / 2), SInt16(s->track.right + 4)};
  }
  static void hit_controls(SInt16 item, Point local, SInt16 modifiers = 0) {
    // Calls the item handler directly with the item number, so no hit test picks the item from the
    // point.
    EventRecord e = click_at(brush_controls_window, local, modifiers);
    brush_controls_palette_item_hit(brush_controls_object, item, &e);
  }
  static Rect dialog_item_rect_of(SInt16 item) { return dialog_item_rect(brush_controls_window, item); }
  static Handle dialog_item_handle_of(SInt16 item) { return dialog_item_handle(brush_controls_window, item); }
  // Looks in the brush size window, whereas the helper above looks in the brush controls window.
  static Handle dialog_item_handle_size(SInt16 item) { return dialog_item_handle(brush_size_window, item); }
  static void click_slider(SInt16 item, bool right_end) {
    hit_controls(item, track_point(brush_controls_slider(item), right_end));
  }
  // The right end of the track is a pixel short of the top: the step button finishes.
  static void slider_to_top(SInt16 item) {
    click_slider(item, true);
    // Clicks beyond the maximum have no effect, so three are enough without knowing how far short
    // the track click fell.
    for (int i = 0; i < 3; ++i) hit_controls(item, right_button(brush_controls_slider(item)));
  }
};

TEST_F(PaletteControls, ResaturationAndBleedStoreTheirOwnForms) {
  // Item 7 is stored upside down, as 0xFFFF minus the slider's value, and item 8 the right way up,
  // so the same clicks leave opposite ends in the two fields.
  slider_to_top(7);
  EXPECT_EQ(current_stroke_block.resaturation, 0);  // 100 %: full resaturation stores 0
  click_slider(7, false);
  EXPECT_EQ(current_stroke_block.resaturation, 0xFFFF);  // 0 %: none
  slider_to_top(8);
  EXPECT_EQ(current_stroke_block.bleed, 0xFFFF);
  click_slider(8, false);
  EXPECT_EQ(current_stroke_block.bleed, 0);
  // Items 10 and 11 are stored as plain whole numbers, unlike the jitter of item 2, which stays in
  // 16.16 form as 4 * kOne.
  slider_to_top(10);
  EXPECT_EQ(current_stroke_block.clone_jitter_amount, 50);
  slider_to_top(11);
  EXPECT_EQ(current_stroke_block.clone_jitter_time, 15);
  slider_to_top(2);
  EXPECT_EQ(current_stroke_block.jitter, 4 * kOne);
}

TEST_F(PaletteControls, TheNumberOfStrokesStaysWithin2And30) {
  SliderControl* s = brush_controls_slider(18);
  // Forty clicks from 2 are more than the 28 whole steps up to 30, so the upper limit has to stop
  // the last ones.
  for (int i = 0; i < 40; ++i) hit_controls(18, right_button(s));
  EXPECT_EQ(current_stroke_block.multi_stroke_count, 30);
  click_slider(18, false);
  EXPECT_EQ(current_stroke_block.multi_stroke_count, 2);
}

TEST_F(PaletteControls, TheWetFringeIsFrozenWithoutWetPaint) {
  current_stroke_block.wet_fringe = kOne / 4;
  current_stroke_block.wet_paint = 0;
  // A click at the right end would store a large value if the slider were live; the quarter set
  // above has to survive it.
  click_slider(13, true);
  EXPECT_EQ(current_stroke_block.wet_fringe, kOne / 4);
  current_stroke_block.wet_paint = 1;
  click_slider(13, false);
  EXPECT_EQ(current_stroke_block.wet_fringe, 0);
  // Loading without wet paint leaves the slider where it was.
  const Fixed shown = *brush_controls_slider(13)->value;
  current_stroke_block.wet_paint = 0;
  current_stroke_block.wet_fringe = 0;
  load_brush_controls();
  EXPECT_EQ(*brush_controls_slider(13)->value, shown);
}

TEST_F(PaletteControls, ACommandClickOnlyBringsThePaletteToTheFront) {
  SliderControl* s = brush_controls_slider(2);
  const Fixed before = current_stroke_block.jitter;
  EventRecord e = click_at(brush_controls_window, track_point(s, true), cmdKey);
  Point local = track_point(s, true);
  // Enters through the window object's click routine, because calling the item handler as the
  // other tests do would pass by the Command-key check. It takes the point in local coordinates
  // beside the global one in the event.
  brush_controls_object->click(brush_controls_object, &e, local);
  EXPECT_EQ(current_stroke_block.jitter, before);
}

TEST_F(PaletteControls, SlidersAndBoxesRecordTheirParameters) {
  RecordingSession rec;
  ASSERT_TRUE(rec.start());
  // The mark is taken once recording runs, so only records of the clicks below are compared.
  const SInt32 from = rec.mark();
  click_slider(7, true);
  const Rect box = dialog_item_rect_of(15);
  const Point in_box{SInt16(box.top + 4), SInt16(box.left + 4)};
  BristleRecord* table = bristle_table;
  // The table is only set aside, and its pointer is put back before the second click, which is
  // then accepted.
  bristle_table = nullptr;
  hit_controls(15, in_box);  // without a bristle table the model stays off
  EXPECT_FALSE(current_stroke_block.stroke_flags & kStrokeNewBrushModel);
  EXPECT_EQ(GetCtlValue(reinterpret_cast<ControlHandle>(dialog_item_handle_of(15))), 0);
  bristle_table = table;
  hit_controls(15, in_box);
  EXPECT_TRUE(current_stroke_block.stroke_flags & kStrokeNewBrushModel);
  hit_controls(14, Point{0, 0});
  click_slider(19, true);
  const auto records = RecordingSession::records_since(from);
  rec.stop();
  // Pairs of opcode and parameter number in click order: item 7 gives 12, item 15 gives 37 twice
  // because the refused click is recorded too, item 14 gives 17 and item 19 gives 41.
  const std::vector<std::pair<int, int>> want = {{op_slider_parameter, 12},
                                                 {op_switch_parameter, 37},
                                                 {op_switch_parameter, 37},
                                                 {op_switch_parameter, 17},
                                                 {op_slider_parameter, 41}};
  EXPECT_EQ(records, want);
  set_new_brush_model(false);
  set_multiple_bristles(false);
}

TEST_F(PaletteControls, LoadingTheControlsReachesEveryPalette) {
  // These values differ from those of SetUp, so a control that was not loaded would still show the
  // old one.
  current_stroke_block.jitter = 3 * kOne;
  current_stroke_block.resaturation = 0x4000;
  current_stroke_block.multi_stroke_count = 12;
  current_stroke_block.expression_size = 4;
  current_stroke_block.expression_bleed = 8;
  current_stroke_block.multiple_bristles = 1;
  current_dab_block.min_size = 3 * kOne;
  current_dab_block.max_size = 12 * kOne;
  load_brush_controls();
  EXPECT_EQ(*brush_controls_slider(2)->value, 3 * kOne);
  EXPECT_EQ(*brush_controls_slider(7)->value, 0xFFFF - 0x4000);
  EXPECT_EQ(*brush_controls_slider(18)->value, 12 * kOne);
  EXPECT_EQ(GetCtlValue(reinterpret_cast<ControlHandle>(dialog_item_handle_of(14))), 1);
  // The size slider holds the mean of the two logarithms: for 3 and 12 that is ln 6, about 1.792.
  // The range slider holds half their difference, ln 2, about 0.693, so the sizes come back as 6 /
  // 2 and 6 * 2.
  EXPECT_NEAR(*brush_size_slider(10)->value / 65536.0, (std::log(3.0) + std::log(12.0)) / 2, 0.002);
  EXPECT_NEAR(*brush_size_slider(11)->value / 65536.0, std::log(2.0), 0.002);
  EXPECT_EQ(*expression_popup(2)->value, 4);
  EXPECT_EQ(*expression_popup(16)->value, 8);
  set_multiple_bristles(false);
}

TEST_F(PaletteControls, TheSizeSliderKeepsTheRatioAndTheRangeSliderTheMean) {
  // Copying the block marks the settings as built without building a table, so that the slider
  // click alone makes a build necessary.
  last_built_dab_block = current_dab_block;
  ASSERT_FALSE(dab_needs_build());
  SliderControl* size = brush_size_slider(10);
  SliderControl* range = brush_size_slider(11);
  auto hit_size = [](SInt16 item, Point local) {
    EventRecord e = click_at(brush_size_window, local);
    brush_size_palette_item_hit(nullptr, item, &e);
  };
  // Moving the mean of the logarithms multiplies both sizes by the same factor, so 8 / 2 stays 4
  // within rounding.
  hit_size(10, Point{SInt16((size->track.top + size->track.bottom) / 2), SInt16((size->track.left + size->track.right) / 2)});
  const double ratio = double(current_dab_block.max_size) / current_dab_block.min_size;
  EXPECT_NEAR(ratio, 4.0, 0.01);
  EXPECT_NE(current_dab_block.min_size, 2 * kOne);
  // The table is unbuilt now: the Build button is active.
  EXPECT_TRUE(dab_needs_build());
  auto build = reinterpret_cast<ControlHandle>(dialog_item_handle_size(9));
  // A highlight of 0 means an active control and 255 an inactive one.
  EXPECT_EQ((**build).contrlHilite, 0);

  // The geometric mean is what the size slider stands for; the range slider moves the two sizes
  // apart or together around it. The comparison is a quotient, which leaves one per cent for
  // rounding.
  const double mean = std::sqrt(double(current_dab_block.min_size) * current_dab_block.max_size);
  hit_size(11, Point{SInt16((range->track.top + range->track.bottom) / 2), SInt16(range->track.left + 3)});
  EXPECT_NEAR(std::sqrt(double(current_dab_block.min_size) * current_dab_block.max_size) / mean, 1.0, 0.01);

  hit_size(9, Point{0, 0});  // Build
  EXPECT_FALSE(dab_needs_build());
  EXPECT_EQ((**build).contrlHilite, 255);
  // Frees the table that the Build click made.
  free_live_dab_table();
}

TEST_F(PaletteControls, AnUnchangedExpressionChoiceRecordsNothing) {
  RecordingSession rec;
  // Recording has to be running, or the empty list below would prove nothing.
  ASSERT_TRUE(rec.start());
  const SInt32 from = rec.mark();
  const SInt16 before = current_stroke_block.expression_size;
  EventRecord e = click_at(expression_palette_window, Point{10, 150});
  expression_palette_item_hit(nullptr, 2, &e);  // the menu is let go where nothing is chosen
  EXPECT_EQ(current_stroke_block.expression_size, before);
  EXPECT_TRUE(RecordingSession::records_since(from).empty());
  rec.stop();
}

}  // namespace
