// The real program's Save As dialog is the Windows dialog of template 1602
// from its resource file, and a name typed into it saves the picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/program_scenario.h"

namespace {

// A new picture saved as the typed name; `answers` are queued for what follows the dialog.
ProgramRun save_as_typed(const std::string& name, const std::string& answers = "") {
  return run_fresh_program("idle\nmenu File New\nanswer 1\nidle\nanswer manual\n" + answers +
                           "menu File Save As\ntype " + name + "\nkey return\nidle\nmenu File Quit\n");
}

TEST(ProgramFileDialog, SaveAsIsTheTemplatesDialogAndTakesATypedName) {
  ProgramRun run = save_as_typed("typed.rif");
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  EXPECT_TRUE(has_text(run.log, "dialog: #1602: Save As")) << run.log;
  EXPECT_TRUE(has_text(run.log, "#1602 item 1043: &Uncompressed")) << run.log;
  EXPECT_TRUE(std::filesystem::exists(run.folder + "/typed.rif"));
}

// A name in a format whose export is cancelled: nothing is written and the
// dialog is shown again.
TEST(ProgramFileDialog, SaveAsCancelledInItsOptionsWritesNothingAndAsksAgain) {
  // The EPS options are cancelled, then the dialog shown again is cancelled.
  ProgramRun run = save_as_typed("shot.eps", "answer cancel\nanswer cancel\n");
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  EXPECT_TRUE(has_text(run.log, "answer: dialog 79")) << run.log;
  EXPECT_FALSE(std::filesystem::exists(run.folder + "/shot.eps"));
  // The dialog came back after the options.
  size_t first = run.log.find("dialog: #1602: Save As");
  ASSERT_NE(first, std::string::npos) << run.log;
  EXPECT_NE(run.log.find("dialog: #1602: Save As", first + 1), std::string::npos) << run.log;
}

}  // namespace
