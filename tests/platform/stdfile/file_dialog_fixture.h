// A headless screen with the Window Manager for the file dialogs, the
// program's Windows templates when asked for, and files of given types in a
// scratch folder the dialogs open in.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <string>

#include "platform/base/log.h"
#include "platform/dialogs/dialogs.h"
#include "platform/events/events.h"
#include "platform/files/files.h"
#include "platform/host/answers.h"
#include "platform/host/drive_api.h"
#include "platform/quickdraw/quickdraw.h"
#include "platform/stdfile/sf_dialogs.h"
#include "platform/win/winres.h"
#include "platform/wm/definitions.h"
#include "platform/wm/windows.h"
#include "tests/support/scratch.h"

// A length-prefixed copy of s that lives for the test run.
inline const unsigned char* P(const char* s) {
  static std::deque<std::string> keep;  // elements never move
  keep.push_back(std::string(1, char(std::strlen(s))) + s);
  return reinterpret_cast<const unsigned char*>(keep.back().data());
}

inline std::string name_of(const SFReply& r) { return std::string(reinterpret_cast<const char*>(r.fName + 1), r.fName[0]); }

// The screen and managers a file dialog needs, for fixtures of any base.
struct FileDialogScreen {
  // `templates`: the program's Windows dialog templates are loaded.
  static void start(bool templates) {
    ASSERT_TRUE(vx_drive_start_headless(640, 480));
    vx_events_reset();
    InitGraf(&qd);
    vx_wm_reset();
    vx_forget_dialogs();
    vx_definitions_reset();
    InitWindows();
    host_clear_answers();
    host_clear_unanswered();
    vx_log_clear();
    if (templates) {
      std::string err;
      ASSERT_TRUE(vx_win_load_resource_file(nullptr, std::string(VX_SOURCE_DIR) + "/resources/VELMORIX.WRC", &err))
          << err;
    }
  }
  static void stop() {
    vx_wm_reset();
    vx_forget_dialogs();
    vx_events_reset();
    host_clear_answers();
    host_clear_unanswered();
    vx_winres_reset();
    vx_drive_stop();
  }
  // An empty file of the type and creator at folder/rel.
  static void make(const std::string& folder, const std::string& rel, OSType type, OSType creator = FOURCC("QVE5")) {
    SInt16 vol;
    SInt32 dir;
    Str255 name;
    ASSERT_EQ(vx_path_to_location(folder + "/" + rel, &vol, &dir, name), noErr);
    ASSERT_EQ(HCreate(vol, dir, name, creator, type), noErr);
  }
};

// Runs a drive script while `dialog` runs once (the script's input reaches
// its loop); passes after that take events. False with the script's error.
inline bool run_script_around(const std::string& script, const std::function<void()>& dialog, std::string* err) {
  bool asked = false;
  return vx_drive_run_script(script, [&] {
    if (!asked) {
      asked = true;
      dialog();
    } else {
      EventRecord ev;
      WaitNextEvent(everyEvent, &ev, 1, nullptr);
    }
    return true;
  }, err);
}

class FileDialogTest : public ::testing::Test {
 protected:
  explicit FileDialogTest(bool templates) : templates_(templates) {}
  void SetUp() override {
    FileDialogScreen::start(templates_);
    dir_ = vx_scratch_dir();
    vx_sf_set_folder(dir_);
  }
  void TearDown() override { FileDialogScreen::stop(); }
  void make(const std::string& rel, OSType type, OSType creator = FOURCC("QVE5")) {
    FileDialogScreen::make(dir_, rel, type, creator);
  }
  std::string dir_;

 private:
  bool templates_;
};
