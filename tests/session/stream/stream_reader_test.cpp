// The stream reader: typed reads across chunks, strings split at a chunk's
// end, long-record skips, tell and seek, and damaged streams.
#include <cstring>

#include "platform/base/bigendian.h"
#include "session/recording/session_opcodes.h"
#include "tests/session/session_fixture.h"

namespace {

using StreamReaderTest = SessionFileTest;

std::vector<UInt8> filler(SInt32 n) {
  std::vector<UInt8> v(static_cast<size_t>(n));
  for (SInt32 i = 0; i < n; ++i) v[size_t(i)] = UInt8(i * 13 + 1);
  return v;
}

// Stores `bytes` as chunks of the given sizes, first 'RECS' id `first`.
void store_chunks(SessionFileTest& t, SInt16 first, const std::vector<UInt8>& bytes, std::vector<SInt32> sizes) {
  size_t at = 0;
  for (size_t i = 0; i < sizes.size(); ++i) {
    UseResFile(t.ref_);
    Handle h = NewHandle(sizes[i]);
    std::memcpy(*h, bytes.data() + at, size_t(sizes[i]));
    at += size_t(sizes[i]);
    static const unsigned char kName[] = "\004Test";
    static const unsigned char kNone[] = "";
    AddResource(h, i == 0 ? kSessionFirstChunkType : kSessionNextChunkType, SInt16(first + i), i == 0 ? kName : kNone);
    WriteResource(h);
  }
  UpdateResFile(t.ref_);
}

TEST_F(StreamReaderTest, ReadsTypedItemsAcrossChunksAndDeliversTheName) {
  begin_stream();
  // A string whose length byte is the last byte of the first chunk.
  std::vector<UInt8> lead = filler(kSessionChunkSize - 1);
  append_session_item(lead.data(), SInt32(lead.size()), kItemRaw);
  const unsigned char name[] = "\005Hello";
  append_session_pstring(name);
  UInt16 shorts[3] = {1, 0x8000, 0xFFFF};
  append_session_item(shorts, 6, kItemShorts);
  float f = 3.25f;
  append_session_item(&f, 4, kItemFloats);
  end_stream();
  UseResFile(ref_);
  Handle first = Get1Resource(kSessionFirstChunkType, 0);
  SetResInfo(first, 0, reinterpret_cast<ConstStringPtr>("\007Morning"));
  UpdateResFile(ref_);

  Str255 got;
  ASSERT_TRUE(open_session_stream(0, kSessionStreamRecorded, got));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(got + 1), got[0]), "Morning");
  std::vector<UInt8> back(lead.size());
  ASSERT_EQ(read_session_item(back.data(), SInt32(back.size()), kItemRaw), kSessionItemRead);
  EXPECT_EQ(back, lead);
  Str255 s;
  ASSERT_EQ(read_session_pstring(s), kSessionItemRead);
  EXPECT_EQ(std::memcmp(s, name, 6), 0);
  UInt16 sb[3];
  ASSERT_EQ(read_session_item(sb, 6, kItemShorts), kSessionItemRead);
  EXPECT_EQ(sb[1], 0x8000);
  EXPECT_EQ(sb[2], 0xFFFF);
  float fb = 0;
  ASSERT_EQ(read_session_item(&fb, 4, kItemFloats), kSessionItemRead);
  EXPECT_EQ(fb, 3.25f);
  EXPECT_EQ(session_reader.bytes_read, SInt32(lead.size()) + 6 + 6 + 4);
  EXPECT_EQ(read_session_item(sb, 2, kItemShorts), kSessionStreamEnded);
}

TEST_F(StreamReaderTest, EvenStringsArePaddedOddStringsAreNot) {
  begin_stream();
  append_session_pstring(reinterpret_cast<ConstStringPtr>("\002ab"));
  append_session_pstring(reinterpret_cast<ConstStringPtr>("\003abc"));
  append_session_pstring(reinterpret_cast<ConstStringPtr>(""));
  end_stream();
  EXPECT_EQ(stream_bytes(0), (std::vector<UInt8>{2, 'a', 'b', 0, 3, 'a', 'b', 'c', 0, 0}));
  ASSERT_TRUE(open_session_stream(0, kSessionStreamRecorded, nullptr));
  Str255 s;
  for (const char* want : {"ab", "abc", ""}) {
    ASSERT_EQ(read_session_pstring(s), kSessionItemRead);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(s + 1), s[0]), want);
  }
}

TEST_F(StreamReaderTest, SkipsALongRecordInSteps) {
  // A long record of 100,000 bytes followed by a plain one.
  begin_stream();
  UInt8 head[8] = {op_frisket_selection, 0, 0xFF, 0xFF};
  put_be32(head + 4, 100000);
  append_session_bytes(head, 8);
  std::vector<UInt8> body = filler(100000 - 8);
  append_session_bytes(body.data(), SInt32(body.size()));
  record_plain_command(op_cut);
  end_stream();

  ASSERT_TRUE(open_session_stream(0, kSessionStreamRecorded, nullptr));
  SessionRecordHeader h;
  ASSERT_EQ(read_session_header(&h), kSessionItemRead);
  EXPECT_EQ(h.length, kLongRecordLength);
  ASSERT_TRUE(skip_session_record(h));
  EXPECT_EQ(session_reader.bytes_read, 100000);
  ASSERT_EQ(read_session_header(&h), kSessionItemRead);
  EXPECT_EQ(h.opcode, op_cut);
  EXPECT_EQ(h.length, 4);
  ASSERT_TRUE(skip_session_record(h));
}

TEST_F(StreamReaderTest, TellAndSeekAcrossChunkEnds) {
  std::vector<UInt8> bytes = filler(2 * kSessionChunkSize);
  store_chunks(*this, 3, bytes, {kSessionChunkSize, kSessionChunkSize});
  ASSERT_TRUE(open_session_stream(3, kSessionStreamRecorded, nullptr));
  EXPECT_EQ(tell_session_stream(), SessionStreamPosition(3) << 32);
  ASSERT_EQ(read_session_item(nullptr, kSessionChunkSize, kItemRaw), kSessionItemRead);
  // At the exact end of a chunk that has a continuation: the next chunk, offset 0.
  EXPECT_EQ(tell_session_stream(), SessionStreamPosition(4) << 32);
  UInt8 b = 0;
  ASSERT_EQ(read_session_item(&b, 1, kItemRaw), kSessionItemRead);
  EXPECT_EQ(b, bytes[kSessionChunkSize]);
  SessionStreamPosition mid = tell_session_stream();
  EXPECT_EQ(mid, (SessionStreamPosition(4) << 32) | 1);
  ASSERT_EQ(read_session_item(nullptr, kSessionChunkSize - 1, kItemRaw), kSessionItemRead);
  // At the end of the last chunk: its id and its full size, which a 16-bit offset could not hold.
  EXPECT_EQ(tell_session_stream(), (SessionStreamPosition(4) << 32) | kSessionChunkSize);

  // Back into the first chunk (another chunk), then within the held chunk.
  ASSERT_TRUE(seek_session_stream((SessionStreamPosition(3) << 32) | 10));
  ASSERT_EQ(read_session_item(&b, 1, kItemRaw), kSessionItemRead);
  EXPECT_EQ(b, bytes[10]);
  ASSERT_TRUE(seek_session_stream((SessionStreamPosition(3) << 32) | 65535));
  UInt8 two[2];
  ASSERT_EQ(read_session_item(two, 2, kItemRaw), kSessionItemRead);
  EXPECT_EQ(two[0], bytes[65535]);
  EXPECT_EQ(two[1], bytes[65536]);
  ASSERT_TRUE(seek_session_stream(mid));
  ASSERT_EQ(read_session_item(&b, 1, kItemRaw), kSessionItemRead);
  EXPECT_EQ(b, bytes[kSessionChunkSize + 1]);
  // Missing chunks and offsets past a chunk's end are refused.
  vx_log_clear();
  EXPECT_FALSE(seek_session_stream(SessionStreamPosition(9) << 32));
  EXPECT_TRUE(vx_log_contains("beep", ""));
  EXPECT_FALSE(seek_session_stream((SessionStreamPosition(3) << 32) | (kSessionChunkSize + 1)));
}

TEST_F(StreamReaderTest, AMissingFirstChunkBeepsAndHoldsNothing) {
  vx_log_clear();
  EXPECT_FALSE(open_session_stream(42, kSessionStreamRecorded, nullptr));
  EXPECT_FALSE(session_stream_holds_chunk());
  EXPECT_TRUE(vx_log_contains("beep", ""));
  UInt8 b;
  EXPECT_NE(read_session_item(&b, 1, kItemRaw), kSessionItemRead);
}

TEST_F(StreamReaderTest, DamagedStreamsStopWithAnError) {
  struct Case {
    const char* what;
    std::vector<UInt8> bytes;
    std::vector<SInt32> chunks;  // sizes; the continuation after the last one is missing
    bool drop_second;            // remove the continuation after storing it
  };
  // A record header claiming 20 bytes in a stream that ends after 10.
  std::vector<UInt8> truncated = {op_motion_blur, 0, 0, 20, 1, 2, 3, 4, 5, 6};
  // A header whose length is below its own 4 bytes.
  std::vector<UInt8> tiny = {op_cut, 0, 0, 2, op_cut, 0, 0, 4};
  // A long record whose total is below its own 8-byte prefix.
  std::vector<UInt8> badLong = {op_frisket_selection, 0, 0xFF, 0xFF, 0, 0, 0, 3};
  for (int variant = 0; variant < 3; ++variant) {
    TearDown();
    SetUp();
    const std::vector<UInt8>& b = variant == 0 ? truncated : variant == 1 ? tiny : badLong;
    store_chunks(*this, 0, b, {SInt32(b.size())});
    ASSERT_TRUE(open_session_stream(0, kSessionStreamRecorded, nullptr));
    SessionRecordHeader h;
    ASSERT_EQ(read_session_header(&h), kSessionItemRead);
    UInt8 rest[64];
    if (variant == 0) {
      EXPECT_EQ(read_session_record_rest(h, rest, sizeof rest), kSessionStreamEnded);
    } else {
      EXPECT_FALSE(skip_session_record(h)) << variant;
      EXPECT_TRUE(session_reader.damaged);
      EXPECT_FALSE(session_stream_holds_chunk());
    }
  }

  // A record longer than the caller's buffer is refused, not copied past it.
  TearDown();
  SetUp();
  std::vector<UInt8> big(256, 'x');  // a record of 256 bytes
  big[0] = op_open, big[1] = 0, big[2] = 0x01, big[3] = 0x00;
  store_chunks(*this, 0, big, {SInt32(big.size())});
  ASSERT_TRUE(open_session_stream(0, kSessionStreamRecorded, nullptr));
  SessionRecordHeader h;
  ASSERT_EQ(read_session_header(&h), kSessionItemRead);
  UInt8 small[16];
  EXPECT_EQ(read_session_record_rest(h, small, sizeof small), kSessionStreamDamaged);

  // A continuation chunk that vanished between opening and reading.
  TearDown();
  SetUp();
  std::vector<UInt8> two = filler(100);
  store_chunks(*this, 0, two, {60, 40});
  ASSERT_TRUE(open_session_stream(0, kSessionStreamRecorded, nullptr));
  UseResFile(ref_);
  RemoveResource(Get1Resource(kSessionNextChunkType, 1));
  UInt8 buf[100];
  EXPECT_EQ(read_session_item(buf, 100, kItemRaw), kSessionStreamDamaged);
  EXPECT_TRUE(vx_log_contains("session", "continuation chunk is missing"));

  // A chunk larger than 64 KB is not a chunk of a stream.
  TearDown();
  SetUp();
  std::vector<UInt8> huge = filler(kSessionChunkSize + 1);
  store_chunks(*this, 0, huge, {SInt32(huge.size())});
  EXPECT_FALSE(open_session_stream(0, kSessionStreamRecorded, nullptr));
}

}  // namespace

namespace {

TEST_F(StreamReaderTest, NegativeChunkIdsReadAcrossAndTellBackExactly) {
  std::vector<UInt8> bytes = filler(kSessionChunkSize + 50);
  store_chunks(*this, -2, bytes, {kSessionChunkSize, 50});
  ASSERT_TRUE(open_session_stream(-2, kSessionStreamRecorded, nullptr));
  ASSERT_EQ(read_session_item(nullptr, kSessionChunkSize + 10, kItemRaw), kSessionItemRead);
  SessionStreamPosition at = tell_session_stream();
  EXPECT_EQ(SInt32(at >> 32), -1);
  EXPECT_EQ(SInt32(at & 0xFFFFFFFF), 10);
  ASSERT_TRUE(seek_session_stream(SessionStreamPosition(-2) * (SessionStreamPosition(1) << 32) + 5));
  UInt8 b;
  ASSERT_EQ(read_session_item(&b, 1, kItemRaw), kSessionItemRead);
  EXPECT_EQ(b, bytes[5]);
  ASSERT_TRUE(seek_session_stream(at));
  ASSERT_EQ(read_session_item(&b, 1, kItemRaw), kSessionItemRead);
  EXPECT_EQ(b, bytes[kSessionChunkSize + 10]);
}

}  // namespace
