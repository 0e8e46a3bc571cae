// The name dialogs of sessions (58) and looks (94) worked by typing, the
// alert when the name is taken (83 / 95), cancelling, a dialog that cannot
// be made, write errors while naming, and the recording options (101).
#include <string>

#include "platform/base/log.h"
#include "platform/files/files.h"
#include "color/effect_recording.h"
#include "picture/picture_recording.h"
#include "session/session_name_dialog.h"
#include "shell/framework/artist_name.h"
#include "shell/framework/strings.h"
#include "tests/session/recording/recording_fixture.h"

namespace {

// Works the naming step that ends a session or look recording, and checks which chunks the library
// holds afterwards. The chunks are stored before the name is asked, so the outcome decides whether
// they are named, left unnamed or removed. Answers are queued before the call that shows the
// dialog; "manual" leaves it to the typing of a script, which run_with_script feeds while the call
// runs. Chunk ids tell old streams from new ones, as a new stream takes ids after those present.
ConstStringPtr P(const char* s) { return reinterpret_cast<ConstStringPtr>(s); }

class NameDialogTest : public RecordingTest {
 protected:
  // A stored session of two chunks named "Kept" at ids 0 and 1.
  void store_kept_session() {
    // Only the first chunk carries the name; the continuation has its own type and the next id. A
    // recording made after this starts at id 2.
    add_resource(kSessionFirstChunkType, 0, 8, P("\004Kept"));
    add_resource(kSessionNextChunkType, 1, 8);
  }
  // Expects "manual" to be queued already. Finishing runs inside the script because the call does
  // not return until the dialog is closed, and the typed keys must arrive before that. A failed
  // ASSERT here leaves only this helper, not the test that called it.
  void record_and_finish(const std::string& script) {
    start_session_recording();
    ASSERT_TRUE(session_recording);
    record_cut();
    run_with_script(script, [] { finish_session_recording(); });
  }
};

TEST_F(NameDialogTest, ATypedNameReplacesTheSelectedDefault) {
  ASSERT_TRUE(vx_drive_answer("manual"));
  record_and_finish("type Morning sketch\nkey return\n");
  EXPECT_EQ(first_chunk_name(0), "Morning sketch");
  EXPECT_TRUE(vx_log_contains("dialogs", "shown dialog 58: [Save] [Cancel] Untitled"));
}

TEST_F(NameDialogTest, TypingStopsAt63Characters) {
  std::string typed(70, 'a');
  // Cycling through the alphabet makes each position recognisable, so the comparison shows which
  // characters were kept: the 63rd, at index 62, is 'k'.
  for (int i = 0; i < 70; ++i) typed[size_t(i)] = char('a' + i % 26);
  ASSERT_TRUE(vx_drive_answer("manual"));
  record_and_finish("type " + typed + "\nkey return\n");
  EXPECT_EQ(first_chunk_name(0), typed.substr(0, 63));

  // Erasing makes room again: the 63rd character is the one typed last.
  ASSERT_TRUE(vx_drive_answer("manual"));
  // The backspace must remove that 'k' and not one of the seven refused characters, which leaves
  // 62 and room for the Z. The name then differs from the stored one, so no alert about a taken
  // name comes up.
  record_and_finish("type " + typed + "\nkey backspace\ntype Z\nkey return\n");
  EXPECT_EQ(first_chunk_name(1), typed.substr(0, 62) + "Z");
}

TEST_F(NameDialogTest, ATakenNameIsReplacedOnlyWhenTheAlertSaysSo) {
  store_kept_session();
  // Refused: the dialog asks again and the stored session stays.
  ASSERT_TRUE(vx_drive_answer("manual"));
  // Answers are taken in the order queued: "manual" by the name dialog, then this one by the
  // alert. The second name is typed without a further "manual".
  ASSERT_TRUE(vx_drive_answer("2"));  // alert 83: Cancel
  record_and_finish("type Kept\nkey return\ntype Fresh\nkey return\n");
  EXPECT_TRUE(vx_log_contains("alert", "83"));
  EXPECT_EQ(first_chunk_name(0), "Kept");
  EXPECT_EQ(ids_of(kSessionNextChunkType), std::vector<SInt16>{1});
  EXPECT_EQ(first_chunk_name(2), "Fresh");

  // Replace: the old session goes with its continuation chunk, the new one takes its name.
  vx_log_clear();
  ASSERT_TRUE(vx_drive_answer("manual"));
  ASSERT_TRUE(vx_drive_answer("button Replace"));
  record_and_finish("type Kept\nkey return\n");
  EXPECT_TRUE(vx_log_contains("alert", "83"));
  // The new stream was stored at id 3 before the name was settled, so replacing removes ids 0 and
  // 1 and leaves "Fresh" at 2 beside it.
  EXPECT_EQ(ids_of(kSessionFirstChunkType), (std::vector<SInt16>{2, 3}));
  EXPECT_TRUE(ids_of(kSessionNextChunkType).empty());
  EXPECT_EQ(first_chunk_name(3), "Kept");
  EXPECT_EQ(opcodes_of(stream_bytes(3)), (std::vector<int>{op_artist_name, op_start_time, op_cut, op_end_time}));
}

TEST_F(NameDialogTest, CancelLeavesTheLibraryAsItWas) {
  store_kept_session();
  start_session_recording();
  // Enough records to overflow one chunk, so cancelling has to remove a chunk stored while
  // recording as well as the one written at the end, ids 2 and 3.
  for (int i = 0; i < 7000; ++i) record_apply_surface_texture(SInt16(i), 2, 3, 4);  // two chunks
  ASSERT_TRUE(vx_drive_answer("button Cancel"));
  finish_session_recording();
  EXPECT_EQ(ids_of(kSessionFirstChunkType), std::vector<SInt16>{0});
  EXPECT_EQ(ids_of(kSessionNextChunkType), std::vector<SInt16>{1});
  EXPECT_EQ(first_chunk_name(0), "Kept");
  // The id counter goes back as well, so the next recording starts where the cancelled one did.
  EXPECT_EQ(session_recorder.next_id, 2);
}

TEST_F(NameDialogTest, WithoutTheDialogTheChunksStayUnnamed) {
  start_session_recording();
  record_cut();
  CloseResFile(app_);  // dialog 58 is gone with the program's resources
  // Tells the fixture's TearDown that the file is closed already, so it is not closed twice.
  app_ = -1;
  finish_session_recording();
  EXPECT_EQ(ids_of(kSessionFirstChunkType), std::vector<SInt16>{0});
  EXPECT_EQ(first_chunk_name(0), "");
  // A missing dialog is not treated as a cancel: the recording is kept complete, up to its end
  // time.
  EXPECT_EQ(opcodes_of(stream_bytes(0)), (std::vector<int>{op_artist_name, op_start_time, op_cut, op_end_time}));
}

TEST_F(NameDialogTest, AWriteErrorAtFinishingDropsTheStreamWithoutAskingItsName) {
  store_kept_session();
  start_session_recording();
  for (int i = 0; i < 7000; ++i) record_apply_surface_texture(SInt16(i), 2, 3, 4);  // one chunk stored
  ASSERT_EQ(ids_of(kSessionFirstChunkType), (std::vector<SInt16>{0, 2}));
  vx_files_inject_error(dskFulErr, 0);  // the last chunk cannot be written
  ASSERT_TRUE(vx_drive_answer("1"));    // the message
  finish_session_recording();
  // Lifted before UpdateResFile, so that the error meant for the last chunk does not reach this
  // write.
  vx_files_clear_injected_errors();
  EXPECT_TRUE(vx_log_contains("session", "message 20"));
  EXPECT_FALSE(session_recording);
  UpdateResFile(ref_);
  // The chunk at id 2 had been stored without trouble, yet it goes too, since a stream without its
  // end is not kept.
  EXPECT_EQ(ids_of(kSessionFirstChunkType), std::vector<SInt16>{0});
  EXPECT_EQ(ids_of(kSessionNextChunkType), std::vector<SInt16>{1});
  // The single queued answer was used up by the message.
  EXPECT_EQ(host_answers_queued(), 0u);
  EXPECT_FALSE(vx_log_contains("dialogs", "dialog 58"));  // no name was asked
}

TEST_F(NameDialogTest, ALookNameTakenAsksAlert95) {
  add_resource(kLookFirstChunkType, 1, 8, P("\004Soft"));
  add_resource(kLookNextChunkType, 2, 8);
  Str255 name;
  // Starts at an id no chunk has, so the 3 expected below must come from the call; ids 1 and 2 are
  // taken by the stored look.
  SInt16 id = -1;
  ASSERT_TRUE(vx_drive_answer("manual"));
  ASSERT_TRUE(vx_drive_answer("1"));  // alert 95: Replace
  bool stored = false;
  // The result is carried out through a captured variable because run_with_script returns nothing.
  run_with_script("type Soft\nkey return\n", [&] { stored = save_brush_look(name, &id); });
  EXPECT_TRUE(stored);
  EXPECT_TRUE(vx_log_contains("alert", "95"));
  EXPECT_EQ(text(name), "Soft");
  EXPECT_EQ(id, 3);
  EXPECT_EQ(ids_of(kLookFirstChunkType), std::vector<SInt16>{3});
  EXPECT_TRUE(ids_of(kLookNextChunkType).empty());
  EXPECT_EQ(first_chunk_name(3, kLookFirstChunkType), "Soft");

  // Cancelled: no look is stored and the caller hears so.
  ASSERT_TRUE(vx_drive_answer("2"));
  EXPECT_FALSE(save_brush_look(name, &id));
  EXPECT_EQ(ids_of(kLookFirstChunkType), std::vector<SInt16>{3});
}

TEST_F(NameDialogTest, ACancelledLookDuringASessionLeavesTheSessionWhole) {
  start_session_recording();
  for (int i = 0; i < 7000; ++i) record_apply_surface_texture(SInt16(i), 2, 3, 4);  // one chunk stored
  Str255 name;
  SInt16 id = -1;
  ASSERT_TRUE(vx_drive_answer("2"));  // the look's name: Cancel
  // The look is recorded while the session is still open, so dropping its chunks must not touch
  // the session's stored chunk or the records still waiting to be stored.
  EXPECT_FALSE(save_brush_look(name, &id));
  EXPECT_TRUE(ids_of(kLookFirstChunkType).empty());
  ASSERT_TRUE(session_recording);
  record_copy();
  ASSERT_TRUE(vx_drive_answer("1"));
  finish_session_recording();
  std::vector<int> ops = opcodes_of(stream_bytes(0));
  // Artist name, start time, 7000 textures, the copy and the end time make 7004. The textures fill
  // indexes 2 to 7001, which puts the copy at 7002, directly after them.
  ASSERT_EQ(ops.size(), 7004u);
  EXPECT_EQ(ops[7002], op_copy);
  EXPECT_EQ(ops.back(), op_end_time);
  EXPECT_EQ(first_chunk_name(0), "Untitled");
}

TEST_F(NameDialogTest, RecordingOptionsKeepTheBoxOnlyWhenConfirmed) {
  // Each answer is one click: item 3 flips the box, 1 is OK and 2 is Cancel. Starting from true,
  // "3", "3", "1" flips it off and on again, so true is stored.
  struct Case {
    bool before;
    std::vector<const char*> answers;
    bool after;
  } cases[] = {
      {false, {"3", "1"}, true},       // checked, OK
      {false, {"3", "2"}, false},      // checked, Cancel
      {true, {"3", "3", "1"}, true},   // twice, OK
      {true, {"3", "button OK"}, false},
      {true, {"cancel"}, true},
  };
  for (const Case& c : cases) {
    record_brush_state_option = c.before;
    for (const char* a : c.answers) ASSERT_TRUE(vx_drive_answer(a));
    run_recording_options();
    EXPECT_EQ(bool(record_brush_state_option), c.after) << c.answers.size() << " " << c.answers.back();
    // An answer left over would mean the dialog closed before all the clicks were made, and it
    // would spill into the next case.
    EXPECT_EQ(host_answers_queued(), 0u);
  }
  // The option is a global and the last case leaves it on, which would carry over into later
  // tests.
  record_brush_state_option = false;
}

TEST_F(NameDialogTest, TheArtistNameOpensEverySession) {
  copy_pstring(artist_name, P("\005Marta"));
  start_session_recording();
  ASSERT_TRUE(vx_drive_answer("1"));
  finish_session_recording();
  // A zero count byte makes the Pascal string empty. It is cleared before the checks, so a failed
  // ASSERT cannot leave the name set for other tests.
  artist_name[0] = 0;
  std::vector<UInt8> s = stream_bytes(0);
  ASSERT_GE(s.size(), 10u);
  // The record's text starts after its four header bytes: one count byte and five letters fill
  // offsets 4 to 9.
  EXPECT_EQ(std::string(s.begin() + 4, s.begin() + 10), "\005Marta");
}

}  // namespace
