// A session library in a scratch resource file (opened through the File
// Manager, so write errors can be injected), and helpers that read its
// chunks back directly.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/files/files.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "session/recording/session_library_files.h"
#include "session/session_reader.h"
#include "session/recording/session_recorder.h"
#include "tests/support/scratch.h"

class SessionFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vx_log_clear();
    session_recorder = SessionRecorder{};
    session_recording = false;
    path_ = vx_scratch_dir() + "/SESSIONS.SSK";
    ref_ = open_library(path_);
    ASSERT_GT(ref_, 0);
    session_library_file = ref_;
    looks_library_file = ref_;
  }
  void TearDown() override {
    vx_files_clear_injected_errors();
    drop_session_chunk();
    close_session_stream();
    session_recording = false;
    if (ref_ > 0) CloseResFile(ref_);
    session_library_file = looks_library_file = -1;
  }

  static SInt16 open_library(const std::string& path) {
    SInt16 vol;
    SInt32 dir;
    Str255 name;
    if (vx_path_to_location(path, &vol, &dir, name) != noErr) return -1;
    HCreateResFile(vol, dir, name);
    return HOpenResFile(vol, dir, name, 3);
  }

  // Starts a stream of the kind in the library, as a recording does.
  void begin_stream(SessionStreamKind kind = kSessionStreamRecorded) {
    set_session_stream_kind(kind);
    find_next_session_chunk_id(kind);
    ASSERT_TRUE(new_session_chunk());
    session_recording = true;
  }
  void end_stream() {
    flush_session_chunk();
    session_recording = false;
    UseResFile(ref_);
    UpdateResFile(ref_);
  }

  // Data of one resource of the library (empty when missing).
  std::vector<UInt8> resource_bytes(OSType type, SInt16 id) {
    UseResFile(ref_);
    Handle h = Get1Resource(type, id);
    if (!h) return {};
    std::vector<UInt8> out(reinterpret_cast<UInt8*>(*h), reinterpret_cast<UInt8*>(*h) + GetHandleSize(h));
    ReleaseResource(h);
    return out;
  }
  std::vector<SInt16> ids_of(OSType type) {
    UseResFile(ref_);
    std::vector<SInt16> ids;
    SetResLoad(false);
    for (SInt16 i = 1; i <= Count1Resources(type); ++i) {
      Handle h = Get1IndResource(type, i);
      SInt16 id;
      ResType t;
      GetResInfo(h, &id, &t, nullptr);
      ids.push_back(id);
    }
    SetResLoad(true);
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  // The whole stream from its first chunk through its continuations.
  std::vector<UInt8> stream_bytes(SInt16 first, SessionStreamKind kind = kSessionStreamRecorded) {
    OSType a = kind == kSessionStreamLook ? kLookFirstChunkType : kSessionFirstChunkType;
    OSType b = kind == kSessionStreamLook ? kLookNextChunkType : kSessionNextChunkType;
    std::vector<UInt8> all = resource_bytes(a, first);
    for (SInt32 id = first + 1; id <= 32767; ++id) {
      std::vector<UInt8> more = resource_bytes(b, SInt16(id));
      if (more.empty()) break;
      for (UInt8 c : more) all.push_back(c);
    }
    return all;
  }
  // Adds a resource of `size` bytes directly.
  void add_resource(OSType type, SInt16 id, SInt32 size = 4, ConstStringPtr name = nullptr) {
    UseResFile(ref_);
    Handle h = NewHandleClear(size);
    static const unsigned char kNone[1] = {0};
    AddResource(h, type, id, name ? name : kNone);
    ASSERT_EQ(ResError(), noErr);
    WriteResource(h);
    UpdateResFile(ref_);
  }

 public:
  std::string path_;
  SInt16 ref_ = -1;
};
