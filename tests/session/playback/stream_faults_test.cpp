// Streams from files are bounded: wrong lengths stop playback with a
// message, records are read only inside themselves, runs of records are
// looked ahead and gone back from, nested sessions keep the outer one.
#include "color/model/painting_colours.h"
#include "picture/picture_globals.h"
#include "platform/events/events.h"
#include "platform/host/drive_api.h"
#include "tests/session/playback/playback_fixture.h"

namespace {

using B = StreamBytes;

// Builds streams record by record, often damaged ones, stores them and plays them on a blank
// picture. A marker colour after the record under test shows whether playback got past it:
// primary_color holds the marker if it did and stays 0 if it stopped. The return value and the log
// then tell a stop with a message from a quiet end.
class StreamFaults : public PlaybackTest {
 protected:
  void SetUp() override {
    PlaybackTest::SetUp();
    picture_ = open_white(100, 100);
    ASSERT_TRUE(picture_);
    // Markers are never 0, so 0 means that none was reached.
    primary_color = 0;
  }
  PictureRecord* picture_ = nullptr;
};

// Each faulty record is followed by marker(1), which must not be applied. The lengths include 2,
// less than the 4-byte header, and a long total of 6, less than the 8 bytes of the header and the
// total itself. The string claims 40 characters where 3 follow.
TEST_F(StreamFaults, DamagedLengthsStopWithAMessage) {
  struct Case {
    const char* what;
    StreamBytes stream;
  } cases[] = {
      {"length below a header", B().record(op_color, 1, {}, 2).marker(1)},
      {"long total below its prefix", B().record(op_frisket_selection, 0, B::be32({6}), 0xFFFF).marker(1)},
      {"long form of a short record", B().record(op_color, 1, B::be32({4, 2}), 0xFFFF).marker(1)},
      {"string longer than its record", B().record(op_change_file, 0, {40, 'a', 'b', 'c'}).marker(1)},
      {"file name with a separator", B().record(op_open, 0, {5, '.', '.', '/', 'x', 'y'}).marker(1)},
  };
  for (const Case& c : cases) {
    primary_color = 0;
    const SInt16 id = store(c.stream, c.what);
    // Cleared after storing, so a message from the case before cannot pass for this one.
    vx_log_clear();
    EXPECT_FALSE(play_session(id, kSessionStreamRecorded)) << c.what;
    EXPECT_TRUE(logged("session: message 370")) << c.what;
    EXPECT_EQ(primary_color, 0u) << c.what;
  }
}

TEST_F(StreamFaults, ARecordShorterThanItsOpcodeIsPassedOver) {
  // A packed stroke whose count promises points its length does not hold.
  StreamBytes s;
  s.record(op_color, 1, B::be16({1}));  // 6 bytes: no room for a colour
  // The count says 20 points, but only 4 bytes follow it. The record's length of 10 is sound, so
  // playback can step over it to the marker.
  s.record(op_packed_stroke_points, 0, B::be16({20, 0, 0}));
  s.marker(0x00ABCDEF);
  EXPECT_TRUE(play_session(store(s), kSessionStreamRecorded));
  EXPECT_EQ(primary_color, 0x00ABCDEFu);
}

TEST_F(StreamFaults, TheEndOfTheStreamInsideARecordStopsWithoutAMessage) {
  StreamBytes s;
  s.marker(0x00000102);
  // The header claims 28 bytes, 24 after itself, and the stream ends after 10 of them. This counts
  // as the end of the session, so playback answers true.
  s.record(op_stroke_point, 0, std::vector<UInt8>(10, 0), 28);
  EXPECT_TRUE(play_session(store(s), kSessionStreamRecorded));
  EXPECT_EQ(primary_color, 0x00000102u);
  EXPECT_FALSE(logged("message"));
}

TEST_F(StreamFaults, ARunOfColoursAppliesTheLastAndTheNextRecordReadsRight) {
  StreamBytes s;
  // A run of one kind of colour can be applied as its last value. Finding where it ends means
  // reading the next record's header, here the secondary colour, and going back to it; otherwise
  // that colour would be lost.
  for (UInt32 i = 1; i <= 50; ++i) s.record(op_color, 1, B::be32({SInt64(i)}));
  s.record(op_color, 0, B::be32({0x00777777}));
  s.record(op_color, 1, B::be32({0x00FF0000}));
  EXPECT_TRUE(play_session(store(s), kSessionStreamRecorded));
  EXPECT_EQ(secondary_color, 0x00777777u);
  EXPECT_EQ(primary_color, 0x00FF0000u);
}

TEST_F(StreamFaults, ARunOfColoursAcrossAChunkBoundary) {
  // 8-byte records: the run's look-ahead crosses into the second chunk.
  StreamBytes s;
  // 9000 records of 8 bytes make 72,000 bytes. The last value is 8999, so a record lost or misread
  // at the boundary could show in either colour.
  for (UInt32 i = 0; i < 9000; ++i) s.record(op_color, 1, B::be32({SInt64(i)}));
  s.record(op_color, 0, B::be32({0x00010203}));
  EXPECT_TRUE(play_session(store(s), kSessionStreamRecorded));
  EXPECT_EQ(primary_color, 8999u);
  EXPECT_EQ(secondary_color, 0x00010203u);
}

TEST_F(StreamFaults, ADistortWithoutASelectionIsSkippedByItsLength) {
  StreamBytes s;
  // The length is 414 with the header. Nothing is selected to distort, and the marker shows that
  // the next read began right after those bytes.
  s.record(op_distort, 0, std::vector<UInt8>(410, 0x41));
  s.marker(0x00445566);
  EXPECT_TRUE(play_session(store(s), kSessionStreamRecorded));
  EXPECT_EQ(primary_color, 0x00445566u);
}

TEST_F(StreamFaults, NestedSessionsPlayInsideAndAMissingOrPlayingOneIsPassedOver) {
  // The id is not needed, as the outer session finds this one by its name.
  const SInt16 inner = store(B().record(op_color, 0, B::be32({0x00ABABAB})), "Inner");
  (void)inner;
  StreamBytes outer;
  // The payload is a Pascal string: the length byte 7, then the characters.
  outer.record(op_playback_session, 0, {7, 'M', 'i', 's', 's', 'i', 'n', 'g'});
  outer.record(op_playback_session, 0, {5, 'I', 'n', 'n', 'e', 'r'});
  // Playing itself would never end, so a session already playing is passed over with a line in the
  // log.
  outer.record(op_playback_session, 0, {5, 'O', 'u', 't', 'e', 'r'});  // itself
  outer.marker(0x00CDCDCD);
  const SInt16 id = store(outer, "Outer");
  EXPECT_TRUE(play_session(id, kSessionStreamRecorded));
  EXPECT_EQ(secondary_color, 0x00ABABABu);
  EXPECT_EQ(primary_color, 0x00CDCDCDu);
  // Each nested session must take back its own level, so nothing is left counted as playing.
  EXPECT_EQ(playing_session_depth(), 0);
  EXPECT_TRUE(logged("is playing already"));
}

TEST_F(StreamFaults, PlayingWhileRecordingAppendsThePlayedSessionsName) {
  const SInt16 played = store(B().marker(0x00111111), "Played");
  // A look in the look library (the same file here).
  set_session_stream_kind(kSessionStreamLook);
  find_next_session_chunk_id(kSessionStreamLook);
  ASSERT_TRUE(new_session_chunk());
  session_recording = true;
  const StreamBytes look = B().record(op_color, 0, B::be32({0x00222222}));
  append_session_bytes(look.bytes.data(), SInt32(look.bytes.size()));
  flush_session_chunk();
  session_recording = false;
  const SInt16 lookId = session_recorder.first_id;
  start_recording();
  // What playback appends is measured from here; the chunk may already hold bytes when recording
  // starts.
  const SInt32 from = session_recorder.write_offset;
  EXPECT_TRUE(play_session(played, kSessionStreamRecorded));
  EXPECT_TRUE(session_recording);
  // The handle is followed only after playback, since its block may move while memory is
  // allocated.
  const UInt8* bytes = reinterpret_cast<const UInt8*>(*session_recorder.chunk) + from;
  // The header takes 4 bytes. "Played" with its length byte makes 7, padded to an even 8.
  ASSERT_EQ(session_recorder.write_offset - from, 4 + 8);
  EXPECT_EQ(bytes[0], op_playback_session);
  // The text begins after the 4-byte header and the length byte.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 5), 6), "Played");
  // A look replays the brush state: nothing of it is recorded.
  const SInt32 before = session_recorder.write_offset;
  EXPECT_TRUE(play_session(lookId, kSessionStreamLook));
  EXPECT_EQ(secondary_color, 0x00222222u);
  EXPECT_EQ(session_recorder.write_offset, before);
  // Dropped without a flush, as this recording was needed only for its bytes in memory.
  drop_session_chunk();
  session_recording = false;
}

TEST_F(StreamFaults, TheCancelKeyBetweenRecordsStopsPlayback) {
  const SInt16 id = store(B().marker(0x00121212), "Cancelled");
  EventRecord key{};
  key.what = keyDown;
  key.message = '.';
  key.modifiers = cmdKey;
  // The key is in the queue before playback starts, so it is found before the marker is applied
  // and primary_color stays 0.
  vx_post_event_record(key);
  EXPECT_FALSE(play_session(id, kSessionStreamRecorded));
  EXPECT_EQ(primary_color, 0u);
  FlushEvents(everyEvent, 0);
}

TEST_F(StreamFaults, ANegativeDelayWaitsNothing) {
  StreamBytes s;
  // -5 is stored as FF FB; read as unsigned it would be a wait of 65531 ticks.
  s.record(op_switch_parameter, SInt16(BrushParameterId::delay), B::be16({-5}));
  s.marker(0x00343434);
  const UInt32 before = TickCount();
  EXPECT_TRUE(play_session(store(s), kSessionStreamRecorded));
  EXPECT_LT(TickCount() - before, 10u);
  EXPECT_EQ(primary_color, 0x00343434u);
}

TEST_F(StreamFaults, AMissingStreamAnswersFalse) {
  // No session was stored under this id. The failed start must also leave the running flag off, or
  // later code would think a session was playing.
  EXPECT_FALSE(play_session(1234, kSessionStreamRecorded));
  EXPECT_FALSE(playback_running);
}

}  // namespace
