// The shared I/O buffer's shares, buffered reads with seeks and skips, line
// reading, the sticky error rule and writes through a share.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "fileio/file_streams.h"
#include "platform/base/errors.h"
#include "tests/fileio/file_fixture.h"

namespace {

std::vector<uint8_t> pattern(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; i++) v[i] = uint8_t(i * 7 + (i >> 8));
  return v;
}

class StreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vx_files_clear_injected_errors();
    ASSERT_TRUE(acquire_io_buffer(0));
  }
  void TearDown() override {
    if (ref_) FSClose(ref_);
    release_io_buffer();
    vx_files_clear_injected_errors();
  }
  FileStream* open_read(const std::vector<uint8_t>& bytes, SInt32 start = 0, SInt16 k = 0, SInt16 n = 1) {
    path_ = vx_scratch_dir() + "/data.bin";
    write_host_file(path_, bytes);
    ref_ = open_path(path_, fsRdPerm);
    stream_bind_file(&s_, ref_, 0);
    EXPECT_EQ(stream_open_read(&s_, k, n, start), SInt32(bytes.size()));
    return &s_;
  }
  FileStream s_{};
  SInt16 ref_ = 0;
  std::string path_;
};

TEST_F(StreamTest, SharesAreWholeBlocksOfTheBuffer) {
  ASSERT_EQ(io_buffer.size, kIoBufferMaximum);
  const struct {
    SInt16 n;
    SInt32 share;
  } cases[] = {{1, 61440}, {2, 30720}, {3, 20480}, {7, 8192}};
  for (const auto& c : cases) {
    for (SInt16 k = 0; k < c.n; k++) {
      FileStream s{};
      stream_open_write(&s, k, c.n);
      EXPECT_EQ(s.share_size, c.share) << c.n;
      EXPECT_EQ(s.share_start, io_buffer.data + k * c.share);
      EXPECT_EQ(s.share_size % kStreamBlock, 0);
    }
  }
}

TEST_F(StreamTest, ReadsInPiecesDeliverTheFile) {
  auto bytes = pattern(200000);
  FileStream* s = open_read(bytes);
  std::vector<uint8_t> got;
  const SInt32 sizes[] = {1, 3, 1023, 1024, 1025, 30000, 70000};
  size_t i = 0;
  for (;;) {
    SInt32 want = sizes[i++ % 7];
    std::vector<uint8_t> piece(want);
    SInt16 r = stream_read(s, piece.data(), want);
    if (r == 2) break;
    SInt32 delivered = r == 0 ? want : SInt32(bytes.size() - got.size());
    got.insert(got.end(), piece.begin(), piece.begin() + delivered);
    if (r == 1) break;
  }
  EXPECT_EQ(got, bytes);
  EXPECT_TRUE(s->sticky_error == noErr || s->sticky_error == eofErr);
  EXPECT_EQ(stream_read(s, got.data(), 1), 2);
}

// Taking bytes where they lie gives what reading them copies, rows that
// cross a share included, mixed with reads and seeks; what cannot lie in a
// share whole, or runs past the end, is refused with nothing consumed.
TEST_F(StreamTest, TakenBytesAreTheFilesAndRefusedOnesStayUnread) {
  auto bytes = pattern(200000);
  for (SInt16 n : {1, 3}) {
    SCOPED_TRACE(n);
    FileStream* s = open_read(bytes, 0, 0, n);
    const SInt32 share = s->share_size;
    const SInt32 sizes[] = {8997, 1, 3000, share - kStreamBlock, 7};
    size_t at = 0;
    for (size_t i = 0; at < bytes.size(); ++i) {
      const SInt32 want = std::min<SInt32>(sizes[i % 5], SInt32(bytes.size() - at));
      if (i % 7 == 3) {
        std::vector<uint8_t> piece(static_cast<size_t>(want));
        ASSERT_EQ(stream_read(s, piece.data(), want), 0);
        ASSERT_TRUE(std::equal(piece.begin(), piece.end(), bytes.begin() + long(at)));
      } else {
        const UInt8* p = stream_take(s, want);
        ASSERT_NE(p, nullptr) << "at " << at << " want " << want;
        ASSERT_TRUE(std::equal(p, p + want, bytes.begin() + long(at))) << "at " << at;
      }
      at += size_t(want);
      ASSERT_EQ(stream_tell(s), SInt32(at));
    }
    EXPECT_EQ(stream_take(s, 1), nullptr);
    stream_seek(s, 100);
    EXPECT_EQ(stream_take(s, share + 1), nullptr) << "larger than a share";
    EXPECT_EQ(stream_tell(s), 100);
    stream_seek(s, SInt32(bytes.size()) - 10);
    EXPECT_EQ(stream_take(s, 11), nullptr) << "past the end";
    EXPECT_EQ(stream_tell(s), SInt32(bytes.size()) - 10);
    const UInt8* last = stream_take(s, 10);
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(std::equal(last, last + 10, bytes.end() - 10));
    FSClose(ref_);
    ref_ = 0;
  }
}

TEST_F(StreamTest, ReadAnswersEndOfFileAfterSomeOrBeforeAny) {
  FileStream* s = open_read(pattern(10));
  uint8_t buf[16];
  EXPECT_EQ(stream_read(s, buf, 6), 0);
  EXPECT_EQ(stream_read(s, buf, 6), 1);
  EXPECT_EQ(stream_read(s, buf, 1), 2);
  EXPECT_EQ(stream_tell(s), 10);
}

TEST_F(StreamTest, RefillsAlignToBlocksAndSeeksInsideTheShareReadNothing) {
  auto bytes = pattern(100000);
  FileStream* s = open_read(bytes, 5000);
  uint8_t b = 0;
  ASSERT_EQ(stream_read(s, &b, 1), 0);
  EXPECT_EQ(b, bytes[5000]);
  EXPECT_EQ(s->buffer_position, 4096);  // 5000 rounded down to the block grid
  // Inside the buffered data: the cursor moves, the share stays.
  vx_files_inject_read_error(ioErr, 0);  // any read now would fail
  stream_seek(s, 9000);
  ASSERT_EQ(stream_read(s, &b, 1), 0);
  EXPECT_EQ(b, bytes[9000]);
  EXPECT_EQ(s->buffer_position, 4096);
  EXPECT_EQ(s->sticky_error, noErr);
  vx_files_clear_injected_errors();
}

TEST_F(StreamTest, BackwardSeekPutsTheTargetThreeQuartersIntoTheShare) {
  auto bytes = pattern(200000);
  FileStream* s = open_read(bytes, 100000);
  uint8_t b = 0;
  ASSERT_EQ(stream_read(s, &b, 1), 0);
  const SInt32 share_start_pos = s->buffer_position;
  ASSERT_EQ(share_start_pos, 99328);
  stream_seek(s, share_start_pos - 1);
  const SInt32 expect = (share_start_pos - 1 - 61440 / 4 * 3) / 1024 * 1024;
  EXPECT_EQ(s->buffer_position, expect);
  EXPECT_EQ(stream_tell(s), share_start_pos - 1);
  ASSERT_EQ(stream_read(s, &b, 1), 0);
  EXPECT_EQ(b, bytes[share_start_pos - 1]);
  // The bytes after the target are buffered already.
  vx_files_inject_read_error(ioErr, 0);
  std::vector<uint8_t> after(10000);
  ASSERT_EQ(stream_read(s, after.data(), 10000), 0);
  EXPECT_TRUE(std::equal(after.begin(), after.end(), bytes.begin() + share_start_pos));
  vx_files_clear_injected_errors();
  // Near the start the share begins at 0.
  stream_seek(s, 100);
  EXPECT_EQ(s->buffer_position, 0);
  ASSERT_EQ(stream_read(s, &b, 1), 0);
  EXPECT_EQ(b, bytes[100]);
}

TEST_F(StreamTest, SkipsBeyondTheShareCostNothingUntilTheNextRead) {
  auto bytes = pattern(300000);
  FileStream* s = open_read(bytes);
  uint8_t b = 0;
  ASSERT_EQ(stream_read(s, &b, 1), 0);
  EXPECT_FALSE(stream_skip(s, 150000));
  EXPECT_EQ(s->available, 0);
  EXPECT_EQ(stream_tell(s), 150001);
  ASSERT_EQ(stream_read(s, &b, 1), 0);
  EXPECT_EQ(b, bytes[150001]);
  EXPECT_TRUE(stream_skip(s, 300000));
}

TEST_F(StreamTest, StickyErrorKeepsTheFirstRealError) {
  const struct {
    OSErr first, second, kept;
  } cases[] = {{eofErr, ioErr, ioErr}, {ioErr, eofErr, ioErr}, {dskFulErr, ioErr, dskFulErr}, {noErr, eofErr, eofErr}};
  for (const auto& c : cases) {
    FileStream s{};
    stream_note_error(&s, c.first);
    stream_note_error(&s, c.second);
    EXPECT_EQ(s.sticky_error, c.kept);
  }
}

TEST_F(StreamTest, ReadErrorIsStickyAndNotHiddenByEndOfFile) {
  FileStream* s = open_read(pattern(5000));
  vx_files_inject_read_error(ioErr, 1024);
  std::vector<uint8_t> buf(5000);
  EXPECT_NE(stream_read(s, buf.data(), 5000), 0);
  EXPECT_EQ(s->sticky_error, ioErr);
  vx_files_clear_injected_errors();
  stream_read(s, buf.data(), 10);
  EXPECT_EQ(s->sticky_error, ioErr);
}

struct LineCase {
  const char* bytes;
  std::vector<std::pair<std::string, SInt16>> lines;
};

TEST_F(StreamTest, LineEndsPairAcrossCrLfAndLfCrOnly) {
  const LineCase cases[] = {
      {"A\r\nB\n\nC", {{"A\r", 0}, {"B\r", 0}, {"\r", 0}, {"C", 1}}},
      {"A\n\rB", {{"A\r", 0}, {"B", 1}}},
      {"A\r\rB\r", {{"A\r", 0}, {"\r", 0}, {"B\r", 0}}},
      {"\n\n", {{"\r", 0}, {"\r", 0}}},
      {"", {}},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes(c.bytes, c.bytes + std::strlen(c.bytes));
    FileStream* s = open_read(bytes);
    for (const auto& [text, answer] : c.lines) {
      char buf[64];
      SInt32 count = -1;
      EXPECT_EQ(stream_read_line(s, buf, &count, 64), answer) << c.bytes;
      EXPECT_EQ(std::string(buf, size_t(count)), text) << c.bytes;
      EXPECT_EQ(buf[count], 0);
    }
    char buf[8];
    SInt32 count = 0;
    EXPECT_EQ(stream_read_line(s, buf, &count, 8), 2) << c.bytes;
    FSClose(ref_);
    ref_ = 0;
  }
}

TEST_F(StreamTest, LineEndPairSplitAcrossSharesAndFullBuffer) {
  // A CR as the last byte of a share and its LF as the first of the next.
  std::vector<uint8_t> bytes(20480 + 10, 'x');
  bytes[20479] = '\r';
  bytes[20480] = '\n';
  FileStream* s = open_read(bytes, 0, 0, 3);
  ASSERT_EQ(s->share_size, 20480);
  std::vector<char> buf(30000);
  SInt32 count = 0;
  EXPECT_EQ(stream_read_line(s, buf.data(), &count, 30000), 0);
  EXPECT_EQ(count, 20480);
  EXPECT_EQ(stream_read_line(s, buf.data(), &count, 30000), 1);
  EXPECT_EQ(count, 9);
  // A buffer that fills first answers -1 and keeps the terminating zero.
  stream_seek(s, 0);
  char small[5];
  EXPECT_EQ(stream_read_line(s, small, &count, 5), -1);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(small[4], 0);
}

class WriteStreamTest : public StreamTest {
 protected:
  FileStream* open_write() {
    path_ = vx_scratch_dir() + "/out.bin";
    write_host_file(path_, {});
    ref_ = open_path(path_, fsRdWrPerm);
    stream_bind_file(&s_, ref_, 0);
    stream_open_write(&s_, 0, 2);
    return &s_;
  }
  SInt32 file_length() {
    SInt32 eof = -1;
    GetEOF(ref_, &eof);
    return eof;
  }
};

TEST_F(WriteStreamTest, ExactlyTheShareIsWrittenAtOnce) {
  FileStream* s = open_write();
  auto bytes = pattern(size_t(s->share_size));
  stream_write(s, bytes.data(), 100);
  EXPECT_EQ(file_length(), 0);
  stream_write(s, bytes.data() + 100, s->share_size - 100);
  EXPECT_EQ(file_length(), s->share_size);
  EXPECT_EQ(stream_write_position(s), s->share_size);
}

TEST_F(WriteStreamTest, LargeWritesAndFlushReachTheFileInOrder) {
  FileStream* s = open_write();
  auto bytes = pattern(250001);
  stream_write(s, bytes.data(), 7);
  stream_write(s, bytes.data() + 7, 200000);
  stream_write(s, bytes.data() + 200007, 49994);
  EXPECT_EQ(stream_write_position(s), 250001);
  stream_flush(s);
  EXPECT_EQ(s->sticky_error, noErr);
  FSClose(ref_);
  ref_ = 0;
  EXPECT_EQ(read_host_file(path_), bytes);
}

// Rows filled in the share where they fit and written where they don't
// reach the file in order; a row that would fill the share is refused.
TEST_F(WriteStreamTest, ReservedRoomAndWritesReachTheFileInOrder) {
  FileStream* s = open_write();
  auto bytes = pattern(200000);
  size_t at = 0, reserved = 0;
  for (SInt32 n = 8997; at < bytes.size(); n = n == 8997 ? 1 : 8997) {
    const SInt32 count = std::min<SInt32>(n, SInt32(bytes.size() - at));
    const SInt32 room = s->available;
    if (UInt8* p = stream_reserve(s, count)) {
      EXPECT_LT(count, room);
      std::copy(bytes.begin() + long(at), bytes.begin() + long(at) + count, p);
      ++reserved;
    } else {
      EXPECT_GE(count, room);
      stream_write(s, bytes.data() + at, count);
    }
    at += size_t(count);
    ASSERT_EQ(stream_write_position(s), SInt32(at));
  }
  EXPECT_GT(reserved, 20u);
  stream_flush(s);
  EXPECT_EQ(s->sticky_error, noErr);
  FSClose(ref_);
  ref_ = 0;
  EXPECT_EQ(read_host_file(path_), bytes);
}

TEST_F(WriteStreamTest, NoRoomIsReservedAfterAFailedWrite) {
  FileStream* s = open_write();
  auto bytes = pattern(100000);
  vx_files_inject_error(dskFulErr, 10000);
  stream_write(s, bytes.data(), 40000);
  ASSERT_EQ(s->sticky_error, dskFulErr);
  vx_files_clear_injected_errors();
  EXPECT_EQ(stream_reserve(s, 10), nullptr);
}

TEST_F(WriteStreamTest, DiskFullIsStickyAndDropsTheRest) {
  FileStream* s = open_write();
  auto bytes = pattern(100000);
  vx_files_inject_error(dskFulErr, 40000);
  stream_write(s, bytes.data(), 100000);
  EXPECT_EQ(s->sticky_error, dskFulErr);
  vx_files_clear_injected_errors();
  stream_write(s, bytes.data(), 100000);
  stream_flush(s);
  EXPECT_EQ(s->sticky_error, dskFulErr);
  EXPECT_LE(file_length(), 40000);
}

}  // namespace
