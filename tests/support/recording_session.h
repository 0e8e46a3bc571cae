// A session recording under way into a library file of the test's scratch
// folder, so commands' records can be read back as they are appended.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/resources/resources.h"
#include "session/recording/session_library_files.h"
#include "session/recording/session_recorder.h"
#include "tests/support/scratch.h"

class RecordingSession {
 public:
  // Opens the library and the stream's first chunk; false (with a test
  // failure) when either could not be had.
  bool start() {
    const std::string path = vx_scratch_dir() + "/SESSIONS.SSK";
    EXPECT_EQ(vx_create_res_path(path), noErr);
    library_ = vx_open_res_path(path, fsRdWrPerm);
    EXPECT_GT(library_, 0);
    if (library_ <= 0) return false;
    session_library_file = library_;
    session_recorder = SessionRecorder{};
    set_session_stream_kind(kSessionStreamRecorded);
    find_next_session_chunk_id(kSessionStreamRecorded);
    EXPECT_TRUE(new_session_chunk());
    session_recording = true;
    return session_chunk_open();
  }
  void stop() {
    session_recording = false;
    drop_session_chunk();
    if (library_ > 0) CloseResFile(library_);
    library_ = 0;
    session_library_file = -1;
  }
  // Where the next record will be appended.
  SInt32 mark() const { return session_recorder.write_offset; }
  // (opcode, subcode) of every whole record appended since `from`.
  static std::vector<std::pair<int, int>> records_since(SInt32 from) {
    std::vector<std::pair<int, int>> ops;
    const UInt8* bytes = reinterpret_cast<const UInt8*>(*session_recorder.chunk);
    for (SInt32 at = from; at + 4 <= session_recorder.write_offset;) {
      ops.emplace_back(bytes[at], bytes[at + 1]);
      const SInt32 length = (bytes[at + 2] << 8) | bytes[at + 3];
      if (length < 4) break;
      at += length;
    }
    return ops;
  }

 private:
  SInt16 library_ = 0;
};
