// Chunk storage: 64 KB chunks cut at any byte, consecutive ids, the first
// chunk's type, signed id comparison, and what a failed write leaves.
#include <algorithm>
#include <cstring>
#include <numeric>

#include "platform/base/bigendian.h"
#include "picture/picture_recording.h"
#include "session/recording/session_items.h"
#include "session/session_recording.h"
#include "tests/session/session_fixture.h"

namespace {

using ChunkStorageTest = SessionFileTest;

// Neighbouring bytes differ (3, 10, 17, ...), so a lost or doubled byte shifts the rest and breaks
// the comparison. The pattern repeats every 256 bytes.
std::vector<UInt8> filler(SInt32 n) {
  std::vector<UInt8> v(static_cast<size_t>(n));
  for (SInt32 i = 0; i < n; ++i) v[size_t(i)] = UInt8(i * 7 + 3);
  return v;
}

// An item of every converting kind placed so that it ends 0..its size bytes
// past the first chunk's end: split at every byte, it is stored whole.
TEST_F(ChunkStorageTest, ItemsSplitAtEveryByteAcrossTheChunkBoundary) {
  const double real = -1234.5678e-3;
  // The two bytes of 0x1234 differ, so a swapped length shows. It need not match any real record,
  // since only the header is read back.
  const SessionRecordHeader header = {op_float_move, 3, 0x1234};
  struct Case {
    const void* data;
    SInt32 size;
    SessionItemKind kind;
  } cases[] = {{&real, 8, kItemReal}, {&header, 4, kItemHeader}};
  for (const Case& c : cases) {
    std::vector<UInt8> expected;
    encode_session_item(c.data, c.size, c.kind, expected);
    const SInt32 stored = SInt32(expected.size());
    // With past = 5 the 12-byte real follows 65529 bytes of lead, leaving 7 bytes in the first
    // chunk and 5 in the second. At 0 it ends exactly at the boundary; at 12 it lies wholly in the
    // second chunk.
    for (SInt32 past = 0; past <= stored; ++past) {
      SCOPED_TRACE(testing::Message() << "kind " << c.kind << " ends " << past << " bytes into the second chunk");
      begin_stream();
      // Taken before any append, because next_id moves on as chunks are stored. Each pass adds a
      // stream to the same library and so gets new ids.
      SInt16 first = SInt16(session_recorder.next_id);
      std::vector<UInt8> lead = filler(kSessionChunkSize - stored + past);
      append_session_item(lead.data(), SInt32(lead.size()), kItemRaw);
      append_session_item(c.data, c.size, c.kind);
      end_stream();

      std::vector<UInt8> chunk0 = resource_bytes(kSessionFirstChunkType, first);
      std::vector<UInt8> chunk1 = resource_bytes(kSessionNextChunkType, SInt16(first + 1));
      ASSERT_EQ(chunk0.size(), size_t(kSessionChunkSize));
      // With past = 0 there is no second chunk; resource_bytes gives an empty vector for a missing
      // resource, so the size still matches.
      ASSERT_EQ(chunk1.size(), size_t(past));
      std::vector<UInt8> all = stream_bytes(first);
      ASSERT_TRUE(std::equal(lead.begin(), lead.end(), all.begin()));
      ASSERT_EQ(std::vector<UInt8>(all.begin() + SInt32(lead.size()), all.end()), expected);

      // Read back through the reader: the split item comes back whole.
      ASSERT_TRUE(open_session_stream(first, kSessionStreamRecorded, nullptr));
      // A null destination passes over the lead bytes without copying them.
      ASSERT_EQ(read_session_item(nullptr, SInt32(lead.size()), kItemRaw), kSessionItemRead);
      if (c.kind == kItemReal) {
        double back = 0;
        ASSERT_EQ(read_session_item(&back, 0, kItemReal), kSessionItemRead);
        // Compared without tolerance: widening a double to the stored extended form loses nothing.
        EXPECT_EQ(back, real);
      } else {
        SessionRecordHeader back = {};
        ASSERT_EQ(read_session_header(&back), kSessionItemRead);
        EXPECT_EQ(back.opcode, header.opcode);
        EXPECT_EQ(back.subcode, header.subcode);
        EXPECT_EQ(back.length, header.length);
      }
      // One more byte must hit the end, which shows that nothing was stored behind the item.
      EXPECT_EQ(read_session_item(nullptr, 1, kItemRaw), kSessionStreamEnded);
      close_session_stream();
    }
  }
}

TEST_F(ChunkStorageTest, ExactlyOneFullChunkIsStoredOnceWithNoEmptySecondChunk) {
  begin_stream();
  std::vector<UInt8> bytes = filler(kSessionChunkSize);
  // 40000 and 25536 bytes add up to exactly 65536, so the second append fills the chunk to its
  // last byte.
  append_session_item(bytes.data(), 40000, kItemRaw);
  append_session_item(bytes.data() + 40000, kSessionChunkSize - 40000, kItemRaw);
  // Stored at the last append, before finishing.
  EXPECT_EQ(ids_of(kSessionFirstChunkType), std::vector<SInt16>{0});
  EXPECT_EQ(session_recorder.bytes_free, kSessionChunkSize);
  // The flush in here finds an empty chunk and must not store it as a continuation.
  end_stream();
  EXPECT_EQ(ids_of(kSessionFirstChunkType), std::vector<SInt16>{0});
  EXPECT_TRUE(ids_of(kSessionNextChunkType).empty());
  EXPECT_EQ(stream_bytes(0), bytes);
}

TEST_F(ChunkStorageTest, ALongStreamGetsConsecutiveContinuationIds) {
  add_resource(kSessionFirstChunkType, 6);
  begin_stream();
  EXPECT_EQ(session_recorder.next_id, 7);
  // 196708 bytes: ids 7, 8 and 9 are full and id 10 holds the last 100. Only id 7 has the
  // first-chunk type; the resource with id 6 was there before.
  std::vector<UInt8> bytes = filler(3 * kSessionChunkSize + 100);
  // Appended in odd pieces so that pieces straddle every boundary.
  for (size_t at = 0; at < bytes.size(); at += 9999)
    append_session_item(bytes.data() + at, SInt32(std::min<size_t>(9999, bytes.size() - at)), kItemRaw);
  end_stream();
  EXPECT_EQ(ids_of(kSessionFirstChunkType), (std::vector<SInt16>{6, 7}));
  EXPECT_EQ(ids_of(kSessionNextChunkType), (std::vector<SInt16>{8, 9, 10}));
  EXPECT_EQ(resource_bytes(kSessionNextChunkType, 10).size(), 100u);
  EXPECT_EQ(stream_bytes(7), bytes);
  // first_id stays on the stream's first chunk while next_id moves on.
  EXPECT_EQ(session_recorder.first_id, 7);
}

TEST_F(ChunkStorageTest, NextIdsAreOneAboveTheLargestSignedIdOfEitherType) {
  // The next id is one above the largest signed id of the kind's two types, but at least 0 for
  // recordings and 1 for looks. So -300 and 200 give 201, where an unsigned reading would take
  // -300 for 65236; -5 and -4 give 0, not -3; and a recording's 99 does not count for looks.
  struct Case {
    SessionStreamKind kind;
    std::vector<std::pair<OSType, SInt16>> present;
    SInt32 next;
  } cases[] = {
      {kSessionStreamRecorded, {}, 0},
      {kSessionStreamLook, {}, 1},
      {kSessionStreamRecorded, {{kSessionFirstChunkType, 5}, {kSessionNextChunkType, 9}}, 10},
      {kSessionStreamRecorded, {{kSessionFirstChunkType, -300}, {kSessionNextChunkType, 200}}, 201},
      {kSessionStreamRecorded, {{kSessionFirstChunkType, -5}, {kSessionNextChunkType, -4}}, 0},
      {kSessionStreamLook, {{kLookFirstChunkType, -7}}, 1},
      {kSessionStreamLook, {{kLookFirstChunkType, 3}, {kLookNextChunkType, 4}, {kSessionFirstChunkType, 99}}, 5},
  };
  for (const Case& c : cases) {
    // Each case needs a library without the ids of the one before. TearDown comes first because
    // the framework has already run SetUp; its own final TearDown pairs with the last SetUp here.
    TearDown();
    SetUp();
    for (auto [type, id] : c.present) add_resource(type, id);
    find_next_session_chunk_id(c.kind);
    EXPECT_EQ(session_recorder.next_id, c.next) << "case with next " << c.next;
  }
}

TEST_F(ChunkStorageTest, LooksUseTheirOwnChunkTypes) {
  begin_stream(kSessionStreamLook);
  std::vector<UInt8> bytes = filler(kSessionChunkSize + 10);
  append_session_item(bytes.data(), SInt32(bytes.size()), kItemRaw);
  end_stream();
  EXPECT_EQ(ids_of(kLookFirstChunkType), std::vector<SInt16>{1});
  EXPECT_EQ(ids_of(kLookNextChunkType), std::vector<SInt16>{2});
  EXPECT_TRUE(ids_of(kSessionFirstChunkType).empty());
  EXPECT_EQ(stream_bytes(1, kSessionStreamLook), bytes);
}

TEST_F(ChunkStorageTest, DiscardingRemovesOnlyTheStreamUnderWay) {
  add_resource(kSessionFirstChunkType, 0, 8, reinterpret_cast<ConstStringPtr>("\005Older"));
  begin_stream();
  // 131073 bytes fill ids 1 and 2 and leave one byte, which the flush stores as id 3. All three
  // must go, next_id must return to 1, and the older session at id 0 must stay.
  std::vector<UInt8> bytes = filler(2 * kSessionChunkSize + 1);
  append_session_item(bytes.data(), SInt32(bytes.size()), kItemRaw);
  flush_session_chunk();
  discard_session_chunks();
  UpdateResFile(ref_);
  EXPECT_EQ(ids_of(kSessionFirstChunkType), std::vector<SInt16>{0});
  EXPECT_TRUE(ids_of(kSessionNextChunkType).empty());
  EXPECT_EQ(session_recorder.next_id, 1);

  // A stream that stored nothing has nothing to discard: the older session stays.
  begin_stream();
  // The chunk is dropped before it is ever stored, so the discard that follows must not take id 0
  // for part of this stream.
  drop_session_chunk();
  discard_session_chunks();
  UpdateResFile(ref_);
  EXPECT_EQ(ids_of(kSessionFirstChunkType), std::vector<SInt16>{0});
}

TEST_F(ChunkStorageTest, AWriteErrorStopsTheRecordingDropsItsChunksAndTellsTheUser) {
  add_resource(kSessionFirstChunkType, 0, 8);
  begin_stream();
  std::vector<UInt8> bytes = filler(kSessionChunkSize);
  append_session_item(bytes.data(), kSessionChunkSize, kItemRaw);  // chunk 1 stored
  vx_files_inject_error(dskFulErr, 1000);
  append_session_item(bytes.data(), kSessionChunkSize, kItemRaw);  // chunk 2 fails
  // Cleared before the update further down, so that only the append meets the error.
  vx_files_clear_injected_errors();
  EXPECT_FALSE(session_recording);
  EXPECT_FALSE(session_chunk_open());
  EXPECT_TRUE(session_recorder.write_failed);
  EXPECT_TRUE(vx_log_contains("session", "message 20"));
  record_cut();  // later hooks are ignored
  finish_session_recording();  // names nothing: no chunk of this stream is left
  UpdateResFile(ref_);
  // Chunk 1 had been stored before the failure and is gone too: a stream cut short is removed
  // whole.
  EXPECT_EQ(ids_of(kSessionFirstChunkType), std::vector<SInt16>{0});
  EXPECT_TRUE(ids_of(kSessionNextChunkType).empty());
  EXPECT_EQ(resource_bytes(kSessionFirstChunkType, 0).size(), 8u);
}

TEST_F(ChunkStorageTest, ChunkIdsNeverWrapPastTheHighestId) {
  add_resource(kSessionFirstChunkType, 32766);
  begin_stream();
  ASSERT_EQ(session_recorder.next_id, 32767);
  // This chunk takes 32767, the highest 16-bit id. The next would be 32768, which wraps to -32768,
  // so the flush stops the recording and the chunk already stored is removed as well.
  std::vector<UInt8> bytes = filler(kSessionChunkSize);
  append_session_item(bytes.data(), kSessionChunkSize, kItemRaw);  // id 32767
  append_session_item(bytes.data(), 10, kItemRaw);
  flush_session_chunk();  // no id is left for this one
  EXPECT_FALSE(session_recording);
  UpdateResFile(ref_);
  EXPECT_EQ(ids_of(kSessionFirstChunkType), std::vector<SInt16>{32766});
  EXPECT_TRUE(ids_of(kSessionNextChunkType).empty());
}

TEST_F(ChunkStorageTest, AppendsWithoutAChunkChangeNothing) {
  // No begin_stream here, so no chunk is open and the calls below have nowhere to put their bytes.
  double d = 1.0;
  append_session_item(&d, 8, kItemReal);
  record_plain_command(op_cut);
  record_string_command(op_open, reinterpret_cast<ConstStringPtr>("\003abc"));
  flush_session_chunk();
  // Count1Types looks only at the current resource file, so the library has to be selected first.
  UseResFile(ref_);
  EXPECT_EQ(Count1Types(), 0);
}

}  // namespace
