// The session and looks libraries start-up opens on the settings file, and
// what changing them later does to the files already open.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "brush/looks_palette.h"
#include "platform/base/log.h"
#include "platform/files/files.h"
#include "platform/host/drive_api.h"
#include "platform/quickdraw/ports.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"
#include "session/session_library.h"
#include "session/recording/session_library_files.h"
#include "shell/app_startup.h"
#include "shell/framework/low_memory_globals.h"
#include "tests/support/headless_screen.h"
#include "tests/support/scratch.h"

namespace {

using Opener = Boolean (*)(ConstStringPtr, SInt16);

// Both libraries go through the same cases in check, which is given the opener, the global holding
// its refNum and the number of its failure message.
class LibraryOpeners : public ProgramResourcesTest {
 protected:
  static void SetUpTestSuite() {
    ProgramResourcesTest::SetUpTestSuite();
    app_resource_file = resources_;
    main_screen_rect = Rect{0, 0, 480, 640};
  }
  static void TearDownTestSuite() {
    ProgramResourcesTest::TearDownTestSuite();
    app_resource_file = 0;
  }
  void SetUp() override {
    dir_ = vx_scratch_dir();
    // The files are named relative to the default folder, as start-up names them.
    Str255 folder;
    // The path is passed as a Pascal string, whose single length byte limits the folder's path to
    // 255 characters.
    folder[0] = UInt8(dir_.size());
    std::memcpy(folder + 1, dir_.data(), dir_.size());
    ParamBlockRec pb{};
    pb.volumeParam.ioNamePtr = folder;
    ASSERT_EQ(PBSetVol(&pb, false), noErr);
    for (const char* n : {"SETTINGS.SET", "ONE.SSK", "TWO.SSK"}) ASSERT_EQ(vx_create_res_path(dir_ + "/" + n), noErr);
    settings_resource_file = vx_open_res_path(dir_ + "/SETTINGS.SET", fsRdWrPerm);
    ASSERT_GT(settings_resource_file, 0);
    // No library is open at first. The log is cleared so that the message looked for in check
    // cannot be one from an earlier test.
    session_library_file = looks_library_file = -1;
    vx_log_clear();
  }
  void TearDown() override {
    // A library may be the settings file itself, which is closed once, below. Asking open first
    // avoids closing a refNum that an opener has already closed.
    for (SInt16 f : {session_library_file, looks_library_file})
      if (f > 0 && f != settings_resource_file && open(f)) CloseResFile(f);
    CloseResFile(settings_resource_file);
    session_library_file = looks_library_file = -1;
  }
  // Tells whether a refNum is still open by trying to make it current. ResError is read straight
  // after that attempt, and the former current file is put back, since check also tests which file
  // is current.
  static bool open(SInt16 file) {
    SInt16 saved = CurResFile();
    UseResFile(file);
    bool ok = ResError() == noErr && CurResFile() == file;
    UseResFile(saved);
    return ok;
  }
  // Builds the name in one static buffer, which the next call overwrites, so a result is good only
  // until then.
  static Str255* name(const char* n) {
    static Str255 s;
    s[0] = UInt8(std::strlen(n));
    std::memcpy(s + 1, n, s[0]);
    return &s;
  }
  // Runs the cases for one opener over its library's refNum.
  void check(Opener opener, SInt16* library, const char* message) {
    // The cases build on one another: settings file, ONE, ONE again, TWO, then a missing file.
    // Each starts from the library that the one before left open, so their order matters.
    UseResFile(app_resource_file);
    ASSERT_TRUE(opener(*name("SETTINGS.SET"), 0));
    EXPECT_EQ(*library, settings_resource_file) << "the settings file is the library";
    EXPECT_EQ(CurResFile(), app_resource_file) << "the current resource file is kept";

    ASSERT_TRUE(opener(*name("ONE.SSK"), 0));
    SInt16 one = *library;
    EXPECT_NE(one, settings_resource_file);
    EXPECT_TRUE(open(settings_resource_file)) << "the settings file is never closed";

    ASSERT_TRUE(opener(*name("ONE.SSK"), 0));
    EXPECT_EQ(*library, one);
    EXPECT_TRUE(open(one)) << "reopening the same file keeps it open";

    ASSERT_TRUE(opener(*name("TWO.SSK"), 0));
    EXPECT_FALSE(open(one)) << "the file it replaced is closed";
    SInt16 two = *library;

    // The answer is queued before the call because the failing opener puts up its message before
    // it returns.
    ASSERT_TRUE(vx_drive_answer("1"));
    EXPECT_FALSE(opener(*name("MISSING.SSK"), 0));
    EXPECT_TRUE(vx_log_contains("message", message));
    EXPECT_EQ(*library, two) << "a failure keeps the previous library";
    EXPECT_TRUE(open(two));
    EXPECT_EQ(CurResFile(), app_resource_file);
  }
  std::string dir_;
};

TEST_F(LibraryOpeners, SessionLibrary) {
  check(open_session_library, &session_library_file, "174");
  // The last open in check failed, so this also shows that a failure leaves the library's name
  // alone, as it does the refNum.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(session_library_name + 1), session_library_name[0]), "TWO.SSK");
}

TEST_F(LibraryOpeners, LooksLibrary) {
  check(open_looks_library, &looks_library_file, "117");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(looks_library_name + 1), looks_library_name[0]), "TWO.SSK");
}

}  // namespace
