// Documents given to the program from outside: named on its command line or
// dropped on its windows, both opened through the launch path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/files/files.h"
#include "platform/resources/resources.h"
#include "tests/shell/startup/program_run.h"
#include "tests/support/scratch.h"

namespace fs = std::filesystem;

namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Each test runs the program in a folder of its own. other.rif is a copy of pic.rif, so when one
// opens and the other does not, the contents cannot be the reason.
class Launch : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = copy_program_folder(vx_scratch_dir());
    // A picture the program itself saved, and a file of no kind it opens.
    ProgramRun made = run_program(folder_,
                                  "idle\nmenu File New\nanswer 1\nidle\n"
                                  "menu File Save As\nanswer file pic.rif\nidle\nmenu File Quit\n");
    // A failure here stops the set-up, so a broken save is reported as such and not as a failed
    // launch.
    ASSERT_EQ(made.status, 0) << made.err << made.log;
    ASSERT_TRUE(fs::exists(folder_ + "/pic.rif"));
    fs::copy_file(folder_ + "/pic.rif", folder_ + "/other.rif");
    std::ofstream(folder_ + "/notes.txt") << "not a picture\n";
  }
  std::string folder_;
};

// The text file is named first on purpose: the picture after it must still open once the message
// about the first has been answered.
TEST_F(Launch, FilesDroppedOnTheProgramOpenThroughTheLaunchPath) {
  // Choosing the document in the Window menu fails the script unless it opened.
  ProgramRun run = run_program(folder_,
                               "idle\nmove 500 400\n"
                               "drop notes.txt pic.rif\n"
                               "answer 1\n"  // message 44 for the text file
                               "idle\nshot dropped.png\n"
                               "menu Window pic.rif @ 100%\nidle\nmenu File Quit\n");
  EXPECT_EQ(run.status, 0) << run.err << run.log;
  EXPECT_TRUE(has(run.log, "message: 44")) << run.log;
  EXPECT_TRUE(fs::exists(folder_ + "/dropped.png"));
}

TEST_F(Launch, OnlyTheFirstFileOfTheCommandLineOpens) {
  // Two runs with the same command line, because choosing a menu item that is not there ends the
  // script with status 2. The first run shows that pic.rif opened, the second that other.rif did
  // not.
  ProgramRun first = run_program(folder_, "idle\nmenu Window pic.rif @ 100%\nidle\nmenu File Quit\n", {}, 60,
                                 {folder_ + "/pic.rif", folder_ + "/other.rif"});
  EXPECT_EQ(first.status, 0) << first.err << first.log;
  ProgramRun second = run_program(folder_, "idle\nmenu Window other.rif @ 100%\nidle\nmenu File Quit\n", {}, 60,
                                  {folder_ + "/pic.rif", folder_ + "/other.rif"});
  EXPECT_EQ(second.status, 2);
  EXPECT_TRUE(has(second.err, "no item \"other.rif @ 100%\"")) << second.err;
}

TEST_F(Launch, AFileOfAnotherKindOnTheCommandLineIsReportedAndStartUpGoesOn) {
  // The answer stands before the first idle because the message comes up while the program is
  // still starting.
  ProgramRun run = run_program(folder_, "answer 1\nidle\nshot up.png\nmenu File Quit\n", {}, 60,
                               {folder_ + "/notes.txt"});
  EXPECT_EQ(run.status, 0) << run.err << run.log;
  EXPECT_TRUE(has(run.log, "message: 44")) << run.log;
  EXPECT_TRUE(has(run.log, "startup: set-up done"));
  EXPECT_TRUE(fs::exists(folder_ + "/up.png"));
}

// The names of the recorded sessions a resource file holds.
std::string session_names(const std::string& path) {
  // A file that cannot be opened gives a text of its own, so it is not mistaken for one without
  // sessions, which gives an empty string.
  SInt16 f = vx_open_res_path(path, fsRdPerm);
  if (f <= 0) return "<unreadable>";
  std::string names;
  // The counting and indexing calls below look only in the current resource file, so it has to be
  // this one. Resource indexes start at 1.
  UseResFile(f);
  for (SInt16 i = 1; i <= Count1Resources(FOURCC("RECS")); ++i) {
    Handle h = Get1IndResource(FOURCC("RECS"), i);
    SInt16 id;
    OSType type;
    Str255 name;
    GetResInfo(h, &id, &type, name);
    // The name is a Pascal string with its length in the first byte. Every name is closed by a
    // semicolon, so two sessions cannot read as one.
    names += std::string(reinterpret_cast<char*>(name + 1), name[0]) + ";";
  }
  CloseResFile(f);
  return names;
}

TEST_F(Launch, ASessionFileOnTheCommandLineBecomesTheSessionLibrary) {
  // The library has to exist as a resource file before the program is started with it.
  ASSERT_EQ(vx_create_res_path(folder_ + "/TALK.SSK"), noErr);
  ProgramRun run = run_program(folder_,
                               "idle\nmenu Stroke Record Session\nidle\n"
                               "answer manual\nmenu Stroke Stop Recording\n"
                               "type Morning\nkey return\nidle\nmenu File Quit\n",
                               {}, 60, {folder_ + "/TALK.SSK"});
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  // Read after the program has quit, so this is what reached the disk. The exact match also shows
  // that nothing but the one session was stored.
  EXPECT_EQ(session_names(folder_ + "/TALK.SSK"), "Morning;");
  EXPECT_EQ(session_names(folder_ + "/VELMORIX.SET"), "") << "the settings file stays open but is no longer the library";
}

}  // namespace
