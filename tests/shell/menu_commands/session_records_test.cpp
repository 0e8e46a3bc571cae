// Commands that change the picture or the painting state append their
// session record once they succeeded, while a session is being recorded.
#include <functional>

#include "picture/selection_state.h"
#include "session/recording/session_recorder.h"
#include "session/recording/session_library_files.h"
#include "session/recording/session_opcodes.h"
#include "session/session_reader.h"
#include "session/recording/session_recorder.h"
#include "tests/shell/menu_commands/command_fixture.h"
#include "tests/support/recording_session.h"

namespace {

// Records a session while commands are dispatched and compares the opcodes that each one appended.
// The helper marks the end of the session before the command and reads from that mark, so earlier
// records do not count. Recording starts after the base fixture is set up and is stopped, with its
// stream closed, before that fixture is torn down.
class SessionRecords : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    ASSERT_TRUE(recording_.start());
  }
  void TearDown() override {
    recording_.stop();
    close_session_stream();
    CommandTest::TearDown();
  }
  // The opcodes of the records the command appended.
  std::vector<int> records_of(SInt32 menu_choice) {
    const SInt32 from = recording_.mark();
    dispatch_menu_command(menu_choice, 0);
    std::vector<int> ops;
    for (const auto& [opcode, subcode] : RecordingSession::records_since(from)) ops.push_back(opcode);
    return ops;
  }
  RecordingSession recording_;
};

TEST_F(SessionRecords, EachRecordedCommandAppendsItsRecord) {
  PictureRecord* a = open_doc(60, 80, 1);
  PictureRecord* b = open_doc(60, 80, 2);
  ASSERT_TRUE(a && b);
  struct Case {
    SInt16 menu, item;
    std::vector<int> ops;
  };
  // The order matters, as the rows share two documents. b was opened last and is current for the
  // first four; the Window menu row switches to a, the first document listed, and the Close row
  // then closes a.
  const Case cases[] = {
      {kEditMenuId, 10, {op_rectangle_selection}},
      {kCanvasMenuId, 16, {op_set_clone_source}},
      {kCanvasMenuId, 6, {op_dry}},
      {kStrokeMenuId, 4, {op_stroke_record}},
      {kWindowMenuId, document_menu_first_item, {op_change_file}},
      {kFileMenuId, 4, {op_close}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.menu) + "/" + std::to_string(c.item));
    // The whole list is compared, so an extra record fails the test just as a missing one does.
    EXPECT_EQ(records_of(choice(c.menu, c.item)), c.ops);
  }
  EXPECT_EQ(current_picture, b);  // a was made current, then closed
}

TEST_F(SessionRecords, DropRecordsTheCommandOnlyNotTheStepsInside) {
  PictureRecord* a = open_doc(60, 80, 1);
  ASSERT_NE(a, nullptr);
  // Recording pauses while the floater is made, which keeps the selection and the floating out of
  // the session. Only Drop runs with it on.
  session_recording = false;
  dispatch_menu_command(choice(kEditMenuId, 10), 0);
  ASSERT_TRUE(float_selection(a, true, true));
  session_recording = true;
  EXPECT_EQ(records_of(choice(kEditMenuId, 13)), std::vector<int>{op_drop_command});
  EXPECT_EQ(a->current_floater, nullptr);
}

TEST_F(SessionRecords, ACommandThatDidNothingRecordsNothing) {
  PictureRecord* a = open_doc(60, 80, 1);
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(records_of(choice(kEditMenuId, 13)).empty());  // no floater to drop
  // With a single document open, the first document item is the current one, so there is no switch
  // to record.
  EXPECT_TRUE(records_of(choice(kWindowMenuId, document_menu_first_item)).empty());  // already current
  EXPECT_TRUE(records_of(choice(kCanvasMenuId, 10)).empty());  // the grid is no picture change
  ASSERT_TRUE(vx_drive_answer("cancel"));
  EXPECT_TRUE(records_of(choice(kFileMenuId, 1)).empty());  // New cancelled
}

}  // namespace
