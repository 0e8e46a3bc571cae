// Session playback over real document windows: a session library in a
// scratch resource file, streams stored in it byte for byte, and the
// brush fixture's white pictures to paint on.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/base/bigendian.h"
#include "platform/base/log.h"
#include "platform/files/files.h"
#include "platform/resources/resources.h"
#include "session/playback_mapping.h"
#include "session/recording/playback_running.h"
#include "session/recording/session_library_files.h"
#include "session/recording/session_opcodes.h"
#include "session/recording/session_recorder.h"
#include "session/session_playback.h"
#include "session/session_reader.h"
#include "shell/framework/dialog_events.h"
#include "tests/brush/stroke/document_fixture.h"
#include "tests/support/scratch.h"

// Records in stream bytes.
struct StreamBytes {
  std::vector<UInt8> bytes;
  // The length word counts the 4 header bytes as well as the payload, so a 4-byte colour gives 8.
  // A length of 0 or more replaces that sum and is written as given, even when it disagrees with
  // the payload; this is how tests make damaged records or the long form marked by 0xFFFF.
  StreamBytes& record(UInt8 op, UInt8 sub, std::vector<UInt8> payload, SInt32 length = -1) {
    const UInt16 len = UInt16(length >= 0 ? length : SInt32(payload.size()) + 4);
    bytes.push_back(op);
    bytes.push_back(sub);
    // The high byte goes first, whatever the byte order of the host.
    bytes.push_back(UInt8(len >> 8));
    bytes.push_back(UInt8(len));
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return *this;
  }
  static std::vector<UInt8> be16(std::initializer_list<SInt32> values) {
    std::vector<UInt8> out;
    for (SInt32 v : values) {
      // Negative values pass through UInt32, so the shift is on an unsigned number: -5 comes out
      // as FF FB.
      out.push_back(UInt8(UInt32(v) >> 8));
      out.push_back(UInt8(v));
    }
    return out;
  }
  // The list holds SInt64 so that a UInt32 colour fits between the braces without a narrowing
  // error; only the low 32 bits are written.
  static std::vector<UInt8> be32(std::initializer_list<SInt64> values) {
    std::vector<UInt8> out;
    for (SInt64 v : values)
      for (int s = 24; s >= 0; s -= 8) out.push_back(UInt8(UInt32(v) >> s));
    return out;
  }
  // The primary colour record that tells a test the stream was read up to it.
  StreamBytes& marker(UInt32 colour) { return record(op_color, 1, be32({colour})); }
};

// Gives each test an empty recorder and one open library file. A session is made with
// start_recording, then recording calls or raw bytes, then finish_recording, whose id goes to
// play_session.
class PlaybackTest : public DocumentStroke {
 protected:
  void SetUp() override {
    DocumentStroke::SetUp();
    // Cleared so that logged() finds only lines written since this test began.
    vx_log_clear();
    session_recorder = SessionRecorder{};
    session_recording = false;
    SInt16 vol;
    SInt32 dir;
    Str255 name;
    const std::string path = vx_scratch_dir() + "/PLAYBACK.SSK";
    ASSERT_EQ(vx_path_to_location(path, &vol, &dir, name), noErr);
    HCreateResFile(vol, dir, name);
    library_ = HOpenResFile(vol, dir, name, 3);
    ASSERT_GT(library_, 0);
    // Looks and recorded sessions share the one file, so a test can store and play both kinds.
    session_library_file = looks_library_file = library_;
    cancel_requested = false;
    playback_mapping = PlaybackMapping{};
  }
  void TearDown() override {
    // The recorder's chunk and the playing stream go first, while the library file they work on is
    // still open.
    drop_session_chunk();
    close_session_stream();
    session_recording = false;
    // TearDown also runs after a failed SetUp, when there may be no open file to close.
    if (library_ > 0) CloseResFile(library_);
    session_library_file = looks_library_file = -1;
    DocumentStroke::TearDown();
  }

  // Stores the bytes as a session of that name; its first chunk id.
  SInt16 store(const StreamBytes& s, const char* name = "Test") {
    start_recording();
    // The bytes skip the recording functions, so a wrong length reaches the library exactly as the
    // test wrote it.
    append_session_bytes(s.bytes.data(), SInt32(s.bytes.size()));
    return finish_recording(name);
  }
  void start_recording() {
    set_session_stream_kind(kSessionStreamRecorded);
    find_next_session_chunk_id(kSessionStreamRecorded);
    ASSERT_TRUE(new_session_chunk());
    // Turned on last, once there is a chunk for the recording calls to write to.
    session_recording = true;
  }
  SInt16 finish_recording(const char* name) {
    // The last chunk must be in the library before its first resource can be looked up and named
    // below.
    flush_session_chunk();
    session_recording = false;
    const SInt16 id = session_recorder.first_id;
    UseResFile(library_);
    // With loading off, Get1Resource gives a handle without reading the chunk's data, enough for
    // setting a name. The switch is global, so it goes back on at once.
    SetResLoad(false);
    Handle h = Get1Resource(kSessionFirstChunkType, id);
    SetResLoad(true);
    Str255 pname;
    // A Pascal string: the length byte first, so a name can have at most 255 characters.
    pname[0] = UInt8(std::strlen(name));
    std::memcpy(pname + 1, name, pname[0]);
    if (h) SetResInfo(h, id, pname);
    UpdateResFile(library_);
    return id;
  }
  static bool logged(const std::string& part) {
    for (const std::string& l : vx_log_lines())
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  SInt16 library_ = 0;
};
