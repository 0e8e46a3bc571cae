// The program run as a person runs it: from a copy of its folder, with a
// drive script on the headless host.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/program_scenario.h"
#include "tests/support/scratch.h"
#include "tests/support/screen_check.h"

namespace fs = std::filesystem;

namespace {

// Temporary files the program leaves behind in the stand-in's temporary folder or beside it.
std::vector<std::string> leftovers(const std::string& folder) {
  std::vector<std::string> found;
  for (const std::string& dir : {folder + "/WINROOT/TEMP", folder}) {
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec)) {
      std::string n = e.path().filename().string();
      if (n.find(".SWP") != std::string::npos || n.find(".TMP") != std::string::npos ||
          n.find(".tmp") != std::string::npos)
        found.push_back(n);
    }
  }
  return found;
}

TEST(Startup, TheSplashThenTheFrameWithItsMenusAndQuitThroughTheFileMenu) {
  ProgramRun run = run_fresh_program(
      "idle\n"
      "shot frame.png\n"
      "menu File Quit\n");
  const std::string& folder = run.folder;
  EXPECT_EQ(run.status, 0) << run.err << run.log;
  EXPECT_TRUE(has_text(run.log, "startup: splash shown")) << run.log;
  EXPECT_TRUE(fs::exists(folder + "/frame.png"));
  EXPECT_TRUE(leftovers(folder).empty());
  EXPECT_TRUE(has_text(run.log, "winhelp:")) << "the frame closed its help on the way out";
}

TEST(Startup, CtrlQQuitsWithStatusZero) {
  ProgramRun run = run_fresh_program("idle\nkey q ctrl\n");
  EXPECT_EQ(run.status, 0) << run.err << run.log;
  EXPECT_TRUE(leftovers(run.folder).empty());
}

TEST(Startup, ClosingTheHostWindowRunsTheQuitCommand) {
  ProgramRun run = run_fresh_program("idle\nclose\n");
  EXPECT_EQ(run.status, 0) << run.err << run.log;
}

TEST(Startup, ASecondCopyReturnsAtOnceWithoutAWindow) {
  std::string scratch = vx_scratch_dir();
  std::string folder = copy_program_folder(scratch);
  std::string other = copy_program_folder(scratch + "/second");
  pid_t first = start_program(folder);
  ASSERT_GT(first, 0);
  ASSERT_TRUE(wait_for_log(folder, "startup: set-up done"));  // the first copy is up
  // The same stand-in root: the second copy sees the first one's frame.
  std::string root = "VELMORIX_WINROOT=" + folder + "/WINROOT";
  ProgramRun second = run_program(other, "shot second.png\nmenu File Quit\n", {root}, 20);
  kill(first, SIGKILL);
  int ws = 0;
  waitpid(first, &ws, 0);
  EXPECT_EQ(second.status, 0) << second.err;
  // The second copy never took a script step: it made no window to take one in.
  EXPECT_FALSE(fs::exists(other + "/second.png"));
  EXPECT_FALSE(has_text(second.log, "startup: splash shown"));
}

TEST(Startup, AMissingProgramResourceFileShowsTheKitsBox) {
  std::string folder = copy_program_folder(vx_scratch_dir(), {"VELMORIX.RSR"});
  ProgramRun run = run_program(folder, "answer OK\n");
  EXPECT_EQ(run.status, 1) << "a failed start is no success" << run.err << run.log;
  EXPECT_TRUE(has_text(run.log, "messagebox: Debug Str:  Could not find or open ASIPORT.RSR or VELMORIX.RSR")) << run.log;
  EXPECT_FALSE(has_text(run.log, "startup: splash shown"));
}

TEST(Startup, TooLittleMemoryShowsTheInitializationError) {
  std::string folder = copy_program_folder(vx_scratch_dir());
  ProgramRun run = run_program(folder, "answer OK\n", {"VELMORIX_HEAP=1M"});
  EXPECT_EQ(run.status, 1) << run.err << run.log;
  EXPECT_TRUE(has_text(run.log, "messagebox: Initialization Error: Not enough free memory to run Velmorix.")) << run.log;
}

TEST(Startup, AMissingSettingsFileIsReportedAndTheProgramEnds) {
  std::string folder = copy_program_folder(vx_scratch_dir(), {"VELMORIX.SET"});
  // Shown for the script to look at, then left: it counts as answered OK.
  ProgramRun run = run_program(folder, "answer manual\nidle\nshot alert.png\n");
  EXPECT_EQ(run.status, 1) << run.err << run.log;
  EXPECT_TRUE(has_text(run.log, "alert 6: [OK] A file Velmorix needs could not be opened")) << run.log;
  EXPECT_TRUE(fs::exists(folder + "/alert.png"));
  // Its message and its OK button are drawn.
  const std::vector<ShownItem> items = shown_items(run.log, "alert 6");
  ASSERT_FALSE(items.empty()) << run.log;
  EXPECT_EQ(blank_labels(folder + "/alert.png", items), "");
  EXPECT_FALSE(has_text(run.log, "startup: splash shown"));  // start-up ended before the splash
  // It left through the quit unwind: the entry point destroyed the frame, which closed its help.
  EXPECT_TRUE(has_text(run.log, "winhelp:")) << run.log;
}

TEST(Startup, ALibraryThatCannotBeOpenedEndsStartUpThroughTheQuitUnwind) {
  std::string folder = copy_program_folder(vx_scratch_dir(), {"SEPARATE.SEP"});
  ProgramRun run = run_program(folder, "answer 1\nidle\n");
  EXPECT_EQ(run.status, 1) << run.err << run.log;
  EXPECT_TRUE(has_text(run.log, "message: 251")) << run.log;
  EXPECT_TRUE(has_text(run.log, "startup: splash shown"));
  EXPECT_FALSE(has_text(run.log, "startup: set-up done")) << "start-up stopped after the libraries";
  EXPECT_TRUE(has_text(run.log, "winhelp:")) << run.log;
  EXPECT_TRUE(leftovers(folder).empty());
}

// A missing library names itself, and the program ends with a failure
// status once the message was answered.
TEST(Startup, AMissingLibraryIsNamedAndTheProgramEndsWithAFailureStatus) {
  for (const char* missing : {"VELMORIX.PAP", "VELMORIX.BRS"}) {
    SCOPED_TRACE(missing);
    std::string folder = copy_program_folder(vx_scratch_dir(), {missing});
    ProgramRun run = run_program(folder, "answer 1\nidle\n");
    EXPECT_EQ(run.status, 1) << run.err << run.log;
    EXPECT_TRUE(has_text(run.log, "message: 307")) << run.log;
    bool named = false;
    std::istringstream lines(run.log);
    for (std::string line; std::getline(lines, line);)
      if (has_text(line, "shown alert") && has_text(line, "could not be opened") && has_text(line, missing))
        named = true;
    EXPECT_TRUE(named) << run.log;
    EXPECT_FALSE(has_text(run.log, "startup: set-up done")) << run.log;
  }
}

// A heap size the stand-in cannot use is refused before anything starts.
TEST(Startup, AnUnusableHeapSettingIsRefusedWithStatusTwo) {
  std::string folder = copy_program_folder(vx_scratch_dir());
  for (const char* heap : {"abc", "-5", "0", "12Q", "64MB", "99999999999999999999"}) {
    SCOPED_TRACE(heap);
    ProgramRun run = run_program(folder, "idle\nmenu File Quit\n", {std::string("VELMORIX_HEAP=") + heap});
    EXPECT_EQ(run.status, 2) << run.err << run.log;
    EXPECT_TRUE(has_text(run.err, std::string("VELMORIX_HEAP \"") + heap + "\"")) << run.err;
    EXPECT_FALSE(has_text(run.log, "startup: splash shown")) << run.log;
  }
  for (const char* heap : {"512M", "600000000", "1g"}) {
    SCOPED_TRACE(heap);
    ProgramRun run = run_program(folder, "idle\nmenu File Quit\n", {std::string("VELMORIX_HEAP=") + heap});
    EXPECT_EQ(run.status, 0) << run.err << run.log;
  }
}

TEST(Startup, TheRunCommandStartsAWindowUnderAnXServerAndQuits) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb-run is not installed";
  std::string folder = copy_program_folder(vx_scratch_dir());
  std::ofstream(folder + "/quit.txt") << "idle\nshot window.png\nmenu File Quit\n";
  // As the README runs it: from the program folder, no host named, a display present.
  std::string cmd = "cd '" + folder + "' && env -u VELMORIX_HOST -u VELMORIX_SCREEN VELMORIX_DRIVE=quit.txt "
                    "VELMORIX_LOG=log.txt VELMORIX_WINROOT='" + folder + "/WINROOT' ASAN_OPTIONS=detect_leaks=0 "
                    "xvfb-run -a -s '-screen 0 1024x768x24' ./velmorix > out.txt 2>&1";
  int ws = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(ws));
  EXPECT_EQ(WEXITSTATUS(ws), 0) << read_file(folder + "/out.txt");
  std::string log = read_file(folder + "/log.txt");
  EXPECT_TRUE(has_text(log, "startup: set-up done")) << log;
  EXPECT_FALSE(has_text(log, "running headless")) << "the program runs in a real window";
  EXPECT_TRUE(fs::exists(folder + "/window.png"));
  EXPECT_TRUE(leftovers(folder).empty());
}

TEST(Startup, WithoutADisplayOrScriptTheProgramSaysHowToRunIt) {
  std::string folder = copy_program_folder(vx_scratch_dir());
  std::string cmd = "cd '" + folder + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u VELMORIX_HOST -u VELMORIX_DRIVE "
                    "ASAN_OPTIONS=detect_leaks=0 ./velmorix 2> out.txt";
  int ws = std::system(cmd.c_str());
  EXPECT_NE(WEXITSTATUS(ws), 0);
  EXPECT_TRUE(has_text(read_file(folder + "/out.txt"), "VELMORIX_DRIVE"));
}

}  // namespace
