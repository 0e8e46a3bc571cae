// The real program opening its default brush and paper libraries at start-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/program_run.h"
#include "tests/support/scratch.h"

namespace fs = std::filesystem;

namespace {

// Each test copies the program folder into a scratch directory, runs the program there on a
// scripted input and searches the log it leaves. One test keeps the folder whole, one does without
// the brush library and one overwrites the paper library. The searches are plain substring
// matches, so where a message number ends matters to what they find.
bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

const char* kQuit = "idle\nmenu File Quit\n";

}  // namespace

TEST(StartupLibraries, TheDefaultLibrariesOpenAndThePalettesShowThem) {
  std::string folder = copy_program_folder(vx_scratch_dir());
  ProgramRun run = run_program(folder, std::string("idle\nshot palettes.png\n") + kQuit);
  EXPECT_EQ(run.status, 0) << run.err << run.log;
  EXPECT_TRUE(has(run.log, "brush: library VELMORIX.BRS")) << run.log;
  EXPECT_TRUE(has(run.log, "paper: library VELMORIX.PAP")) << run.log;
  EXPECT_FALSE(has(run.log, "message: 117")) << run.log;
  // The newline closes the number: without it this search would also match "message: 143", which
  // has its own check.
  EXPECT_FALSE(has(run.log, "message: 14\n")) << run.log;
  EXPECT_FALSE(has(run.log, "message: 143")) << run.log;
  EXPECT_FALSE(has(run.log, "message: 15\n")) << "the first paper loaded" << run.log;
  EXPECT_TRUE(has(run.log, "startup: set-up done")) << run.log;
  EXPECT_TRUE(fs::exists(folder + "/palettes.png"));
}

TEST(StartupLibraries, AMissingBrushLibraryEndsStartUpAfterTheOtherLibraries) {
  std::string folder = copy_program_folder(vx_scratch_dir(), {"VELMORIX.BRS"});
  ProgramRun run = run_program(folder, std::string("answer 1\n") + kQuit);
  EXPECT_EQ(count(run.log, "message: 307"), 1u) << "the default is not tried twice" << run.log;
  EXPECT_TRUE(has(run.log, "paper: library VELMORIX.PAP")) << "the paper library was still tried" << run.log;
  EXPECT_FALSE(has(run.log, "startup: set-up done")) << run.log;
}

TEST(StartupLibraries, ADamagedPaperLibraryEndsStartUp) {
  std::string folder = copy_program_folder(vx_scratch_dir());
  {
    // The inner scope closes the stream, so the seven bytes that replace the library are on disk
    // before the program starts.
    std::ofstream junk(folder + "/VELMORIX.PAP", std::ios::binary | std::ios::trunc);
    junk << "damaged";
  }
  ProgramRun run = run_program(folder, std::string("answer 1\n") + kQuit);
  EXPECT_EQ(count(run.log, "message: 307\n"), 1u) << run.log;
  // The brush library still opens, which pins the single message 307 on the paper library.
  EXPECT_TRUE(has(run.log, "brush: library VELMORIX.BRS")) << run.log;
  EXPECT_FALSE(has(run.log, "startup: set-up done")) << run.log;
}
