// The tool table: start-up registers an entry for every tool and a mode in
// every place of the interaction order, and the document window's click,
// idle, mouse-up and cursor reach the registered entry's routines.
#include <gtest/gtest.h>

#include "platform/events/events.h"
#include "platform/host/drive_api.h"
#include "platform/wm/windows.h"
#include "platform/resources/resources.h"
#include "shell/app_startup.h"
#include "shell/document_windows.h"
#include "shell/framework/tool_entry.h"
#include "shell/framework/tool_state.h"
#include "shell/framework/window_objects.h"
#include "shell/program_hooks_setup.h"
#include "tests/support/document_fixture.h"

namespace {

// What the fake tools were asked, and the flag of their one mode.
struct Calls {
  int downs = 0, cursors = 0, tracks = 0, releases = 0;
  Point down_at{}, cursor_at{};
  PictureRecord* down_picture = nullptr;
  bool mode_on = false;
};
Calls fake, fake_dropper;

bool fake_down(const EventRecord*, const EventRecord* at, PictureRecord* p) {
  ++fake.downs;
  fake.down_at = at->where;
  fake.down_picture = p;
  fake.mode_on = true;
  return true;
}
void fake_cursor(const EventRecord*, Point local, PictureRecord*) {
  ++fake.cursors;
  fake.cursor_at = local;
}
bool fake_dropper_down(const EventRecord*, const EventRecord*, PictureRecord*) {
  ++fake_dropper.downs;
  return true;
}
void fake_dropper_cursor(const EventRecord*, Point, PictureRecord*) { ++fake_dropper.cursors; }

// The fake takes the brush stroke's place in the order.
const InteractionMode kFakeModes[] = {
    {kModeBrushStroke, [] { return fake.mode_on; }, [](const EventRecord*) { ++fake.tracks; },
     [](const EventRecord*) {
       ++fake.releases;
       fake.mode_on = false;
     }},
};

// Fakes in the text tool's slot (the second lends its Command click to the
// dropper) and in the dropper's. The table keeps them: they outlive it.
const ToolEntry kRecordingFake = {kToolText, fake_down, fake_cursor, kFakeModes, 1, false,
                             OtherDocumentClick::kMakeCurrent};
const ToolEntry kLendingFake = {kToolText, fake_down, fake_cursor, kFakeModes, 1, true,
                                OtherDocumentClick::kMakeCurrent};
const ToolEntry kFakeDropper = {kToolDropper, fake_dropper_down, fake_dropper_cursor, nullptr, 0, false,
                                OtherDocumentClick::kDropper};

class ToolEntries : public DocumentTest {
 protected:
  // The real tools' cursors come from the program's resources.
  static void SetUpTestSuite() {
    DocumentTest::SetUpTestSuite();
    open_program_resources_as_the_programs();
  }
  static void TearDownTestSuite() {
    close_program_resources_as_the_programs();
  }
  void SetUp() override {
    DocumentTest::SetUp();
    fake = Calls{};
    fake_dropper = Calls{};
  }
  void TearDown() override {
    register_program_hooks();  // the real entries again
    current_tool = kToolBrush;
    DocumentTest::TearDown();
  }
  void press(WindowPtr w, uint16_t modifiers = 0) {
    const Point g = global(w, 40, 40);
    vx_drive_move(g.h, g.v, modifiers);
    vx_drive_down(modifiers);
    passes(6);
  }
  void release(uint16_t modifiers = 0) {
    vx_drive_up(modifiers);
    passes(6);
  }
};

TEST_F(ToolEntries, EveryToolHasAnEntryWithAMouseDownAndACursor) {
  for (SInt16 tool = 0; tool < kToolCount; ++tool) {
    const ToolEntry* e = tool_entry(tool);
    ASSERT_NE(e, nullptr) << tool;
    EXPECT_EQ(e->tool, tool);
    EXPECT_NE(e->mouse_down, nullptr) << tool;
    EXPECT_NE(e->cursor, nullptr) << tool;
    for (SInt16 i = 0; i < e->mode_count; ++i) {
      EXPECT_NE(e->modes[i].active, nullptr) << tool;
      EXPECT_NE(e->modes[i].track, nullptr) << tool;
      EXPECT_NE(e->modes[i].release, nullptr) << tool;
    }
  }
  EXPECT_EQ(tool_entry(-1), nullptr);
  EXPECT_EQ(tool_entry(kToolCount), nullptr);
}

TEST_F(ToolEntries, EveryPlaceOfTheModeOrderIsHeldByTheToolThatStartsIt) {
  const struct {
    SInt16 order, tool;
  } places[] = {
      {kModeScrollDrag, kToolGrabber},
      {kModeDropper, kToolDropper},
      {kModeBrushStroke, kToolBrush},
      {kModeSelectionDrag, kToolRectangleSelection},
      {kModeFloaterDrag, kToolFloater},
      {kModeFreehandOutline, kToolFreehandOutline},
      {kModePolygonLasso, kToolPolygonOutline},
      {kModeReshapeStroke, kToolFreehandOutline},
      {kModeOutlineMarquee, kToolOutlineAdjuster},
      {kModeOutlineSkew, kToolOutlineAdjuster},
      {kModeOutlineMove, kToolOutlineAdjuster},
      {kModeOutlineRotate, kToolOutlineAdjuster},
      {kModeOutlineScale, kToolOutlineAdjuster},
      {kModePaintBucketDrag, kToolPaintBucket},
  };
  ASSERT_EQ(sizeof places / sizeof places[0], size_t(kInteractionModeCount));
  for (const auto& place : places) {
    const InteractionMode* m = interaction_mode(place.order);
    ASSERT_NE(m, nullptr) << place.order;
    EXPECT_EQ(m->order, place.order);
    const ToolEntry* e = tool_entry(place.tool);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(m >= e->modes && m < e->modes + e->mode_count) << place.order;
  }
  EXPECT_EQ(interaction_mode(kInteractionModeCount), nullptr);
}

TEST_F(ToolEntries, TheClickIdleMouseUpAndCursorReachTheRegisteredEntry) {
  const ToolEntry* brush = tool_entry(kToolBrush);
  register_tool_entry(&kRecordingFake);
  EXPECT_EQ(tool_entry(kToolText), &kRecordingFake);
  // The fake's mode took the brush stroke's place; the brush keeps its entry.
  EXPECT_EQ(interaction_mode(kModeBrushStroke), &kFakeModes[0]);
  EXPECT_EQ(tool_entry(kToolBrush), brush);

  PictureRecord* p = open_doc(200, 200);
  ASSERT_NE(p, nullptr);
  WindowPtr w = current_picture_window;
  WindowObject* o = window_object_of(w);
  current_tool = kToolText;
  press(w);
  EXPECT_EQ(fake.downs, 1);
  EXPECT_EQ(fake.down_at, (Point{40, 40}));
  EXPECT_EQ(fake.down_picture, p);
  EXPECT_TRUE(o->wants_idle);
  EXPECT_GT(fake.tracks, 0);
  release();
  EXPECT_EQ(fake.releases, 1);
  EXPECT_FALSE(o->wants_idle);

  // The loop adjusted the cursor on its own while it ran; this one is ours.
  fake.cursors = 0;
  EventRecord e{};
  o->adjust_cursor(o, &e, Point{50, 60});
  EXPECT_EQ(fake.cursors, 1);
  EXPECT_EQ(fake.cursor_at, (Point{50, 60}));

  // Another tool's click does not reach the fake.
  current_tool = kToolMagnifier;
  press(w);
  release();
  EXPECT_EQ(fake.downs, 1);
}

TEST_F(ToolEntries, ACommandClickWithAToolThatLendsItGoesToTheDropperEntry) {
  register_tool_entry(&kLendingFake);
  register_tool_entry(&kFakeDropper);
  PictureRecord* p = open_doc(200, 200);
  ASSERT_NE(p, nullptr);
  WindowPtr w = current_picture_window;
  WindowObject* o = window_object_of(w);
  current_tool = kToolText;
  struct Row {
    uint16_t modifiers;
    int tool_calls, dropper_calls;
  };
  const Row rows[] = {{0, 1, 0}, {cmdKey, 0, 1}, {uint16_t(cmdKey | shiftKey), 1, 0}, {optionKey | cmdKey, 0, 1}};
  for (const Row& r : rows) {
    fake = Calls{};
    fake_dropper = Calls{};
    press(w, r.modifiers);
    release(r.modifiers);
    EXPECT_EQ(fake.downs, r.tool_calls) << r.modifiers;
    EXPECT_EQ(fake_dropper.downs, r.dropper_calls) << r.modifiers;
    fake.cursors = fake_dropper.cursors = 0;
    EventRecord e{};
    e.modifiers = r.modifiers;
    o->adjust_cursor(o, &e, Point{40, 40});
    EXPECT_EQ(fake.cursors, r.tool_calls) << r.modifiers;
    EXPECT_EQ(fake_dropper.cursors, r.dropper_calls) << r.modifiers;
  }
}

}  // namespace
