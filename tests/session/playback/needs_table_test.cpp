// The needs of every opcode: a record whose needs are not met is passed
// over by its length and the record after it reads right; a record that
// needs a picture while none is open stops playback.
#include <set>

#include "color/model/painting_colours.h"
#include "picture/picture_globals.h"
#include "picture/undo_level.h"
#include "session/playback_needs.h"
#include "tests/session/playback/playback_fixture.h"

namespace {

// Checks the table of what each opcode needs, then plays records whose needs are not met. Each
// played session is one filler record followed by a marker that sets the primary colour, so the
// marker's colour shows that the filler was passed over by exactly its length. This helper builds
// a set of opcodes from spans that include both ends.
std::set<int> range(std::initializer_list<std::pair<int, int>> spans) {
  std::set<int> s;
  for (auto [a, b] : spans)
    for (int i = a; i <= b; ++i) s.insert(i);
  return s;
}

TEST(NeedsTable, EveryOpcodeHasTheNeedsItsCommandHas) {
  const std::set<int> picture = {1,  2,  3,  9,  10, 14, 15, 16, 17, 18, 20, 21, 22, 23, 24, 25, 26, 28,
                                 29, 31, 45, 46, 48, 50, 52, 53, 54, 56, 57, 58, 59, 60, 61, 62, 63, 64,
                                 66, 67, 68, 69, 70, 71, 73, 74, 75, 76, 77, 79, 87, 88, 90, 103, 104};
  const std::set<int> floater = range({{32, 34}, {78, 78}, {89, 89}, {91, 101}});
  const std::set<int> selection = {30, 37, 38, 41, 43, 44, 49, 72};
  const std::set<int> none = range({{0, 0}, {4, 8}, {11, 13}, {19, 19}, {42, 42}, {47, 47}, {51, 51}, {55, 55}, {80, 86}, {102, 102}});
  for (int op = 0; op < kSessionOpcodeCount; ++op) {
    // An opcode found in none of the sets keeps 0xFF, so a new opcode fails here until its needs
    // are listed. The single opcodes come last and override the sets.
    UInt8 want = 0xFF;
    if (picture.count(op)) want = 0x02;
    if (floater.count(op)) want = 0x06;
    if (selection.count(op)) want = 0x0A;
    if (none.count(op)) want = 0;
    if (op == 27) want = 0x12;
    if (op == 40) want = 0x20;
    if (op == 39) want = 0x22;
    if (op == 35 || op == 36) want = 0x42;
    if (op == 65) want = 0x82;
    EXPECT_EQ(int(session_opcode_flags[op]), int(want)) << "opcode " << op;
  }
}

class NeedsPlayback : public PlaybackTest {
 protected:
  // A record of the opcode holding its shortest payload of 0xEE bytes and
  // six more, then the marker.
  static StreamBytes record_then_marker(int op) {
    // The length counts the 4 header bytes, so a minimum of 4 gives a record of 10 with 6 bytes of
    // payload.
    const SInt32 length = std::max<SInt32>(minimum_record_length(SInt16(op)), 4) + 6;
    StreamBytes s;
    s.record(UInt8(op), 0, std::vector<UInt8>(size_t(length - 4), 0xEE));
    s.marker(0x00123456);
    return s;
  }
};

TEST_F(NeedsPlayback, AnUnmetNeedSkipsTheRecordByItsLength) {
  PictureRecord* p = open_white(120, 160);
  ASSERT_TRUE(p);
  clear_undo();
  ASSERT_EQ(clipboard_floater, nullptr);
  int checked = 0;
  for (int op = 1; op < kSessionOpcodeCount; ++op) {
    // Opcodes that need nothing, or just a picture, are left out, because a picture is open and
    // their records would be carried out with filler as data.
    if (!(session_opcode_flags[op] & ~kNeedsPicture)) continue;
    deselect_picture(p);
    primary_color = 0;
    const SInt16 id = store(record_then_marker(op), ("op " + std::to_string(op)).c_str());
    vx_log_clear();
    EXPECT_TRUE(play_session(id, kSessionStreamRecorded)) << "opcode " << op;
    EXPECT_EQ(primary_color, 0x00123456u) << "opcode " << op;
    EXPECT_FALSE(logged("message")) << "opcode " << op;
    ++checked;
  }
  // 16 opcodes need a floater, 8 a selection, and 27, 35, 36, 39, 40 and 65 have needs of their
  // own: 30 in all. The count shows that the loop did not skip any.
  EXPECT_EQ(checked, 30);
}

TEST_F(NeedsPlayback, WithoutAPictureMessage173StopsPlayback) {
  ASSERT_EQ(current_picture, nullptr);
  for (int op = 1; op < kSessionOpcodeCount; ++op) {
    if (!(session_opcode_flags[op] & kNeedsPicture)) continue;
    primary_color = 0;
    const SInt16 id = store(record_then_marker(op), ("op " + std::to_string(op)).c_str());
    vx_log_clear();
    EXPECT_FALSE(play_session(id, kSessionStreamRecorded)) << "opcode " << op;
    EXPECT_TRUE(logged("session: message 173")) << "opcode " << op;
    // The colour stays zero because playback stops at the first record and does not reach the
    // marker.
    EXPECT_EQ(primary_color, 0u) << "opcode " << op;
  }
}

TEST_F(NeedsPlayback, OpcodesWithoutAHandlerArePassedOver) {
  // A picture is open because opcode 79 is listed as needing one and would otherwise stop
  // playback.
  ASSERT_TRUE(open_white(60, 60));
  for (int op : {0, 79, 80, 81, 85, 105, 200}) {
    primary_color = 0;
    const SInt16 id = store(record_then_marker(op), ("op " + std::to_string(op)).c_str());
    EXPECT_TRUE(play_session(id, kSessionStreamRecorded)) << "opcode " << op;
    EXPECT_EQ(primary_color, 0x00123456u) << "opcode " << op;
  }
}

}  // namespace
