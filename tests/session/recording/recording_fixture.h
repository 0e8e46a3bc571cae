// A session library with the program's resources open beneath it, on a
// headless screen whose dialogs take queued answers or a script's typing.
#pragma once
#include <string>
#include <vector>

#include "picture/picture_globals.h"
#include "platform/base/bigendian.h"
#include "platform/dialogs/dialogs.h"
#include "platform/events/events.h"
#include "platform/host/answers.h"
#include "platform/host/drive_api.h"
#include "platform/quickdraw/ports.h"
#include "platform/wm/windows.h"
#include "session/session_recording.h"
#include "shell/app_startup.h"
#include "tests/session/session_fixture.h"

class RecordingTest : public SessionFileTest {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(vx_drive_start_headless(640, 480)); }
  static void TearDownTestSuite() { vx_drive_stop(); }
  void SetUp() override {
    vx_events_reset();
    InitGraf(&qd.thePort);
    vx_wm_reset();
    vx_forget_dialogs();
    InitWindows();
    main_screen_rect = Rect{0, 0, 480, 640};
    host_clear_answers();
    host_clear_unanswered();
    // The program's resources give the dialogs, message 6 (the default name)
    // and the portable library names; opened first, as at start-up, so
    // searches from the library reach them.
    app_ = vx_open_res_path(std::string(VX_PROGRAM_DIR) + "/VELMORIX.RSR", 1);
    ASSERT_GT(app_, 0);
    SessionFileTest::SetUp();
    UseResFile(ref_);
  }
  void TearDown() override {
    if (session_recording) {
      HostAnswer cancel;
      cancel.kind = HostAnswerKind::Cancel;
      host_queue_answer(cancel);
      finish_session_recording();
    }
    current_picture = nullptr;
    SessionFileTest::TearDown();
    if (app_ > 0) CloseResFile(app_);
    // Every dialog a test caused was answered by the test.
    EXPECT_TRUE(host_unanswered().empty());
    host_clear_answers();
    vx_wm_reset();
    vx_forget_dialogs();
  }
  static std::string text(ConstStringPtr s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }
  std::string first_chunk_name(SInt16 id, OSType type = kSessionFirstChunkType) {
    UseResFile(ref_);
    SetResLoad(false);
    Handle h = Get1Resource(type, id);
    SetResLoad(true);
    if (!h) return "<none>";
    Str255 name;
    SInt16 got;
    ResType t;
    GetResInfo(h, &got, &t, name);
    return text(name);
  }
  static std::vector<int> opcodes_of(const std::vector<UInt8>& s) {
    std::vector<int> ops;
    for (size_t at = 0; at + 4 <= s.size();) {
      size_t len = get_be16(&s[at + 2]);
      if (len < 4) break;
      ops.push_back(s[at]);
      at += len;
    }
    return ops;
  }
  // Runs `body` (which shows a dialog answered "manual") under a drive script.
  template <class F>
  void run_with_script(const std::string& script, F body) {
    bool ran = false;
    std::string err;
    ASSERT_TRUE(vx_drive_run_script(script, [&] {
      if (!ran) {
        ran = true;
        body();
      }
      EventRecord e;
      GetNextEvent(everyEvent, &e);
      return true;
    }, &err)) << err;
    ASSERT_TRUE(ran);
  }
  SInt16 app_ = -1;
};
