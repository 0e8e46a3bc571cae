// The real program's Save As dialog is the Windows dialog of template 1602
// from its resource file, and a name typed into it saves the picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/program_scenario.h"

namespace {

TEST(ProgramFileDialog, SaveAsIsTheTemplatesDialogAndTakesATypedName) {
  ProgramRun run = run_fresh_program(
      "idle\nmenu File New\nanswer 1\nidle\n"
      "answer manual\nmenu File Save As\n"
      "type typed.rif\nkey return\nidle\nmenu File Quit\n");
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  EXPECT_TRUE(has_text(run.log, "dialog: #1602: Save As")) << run.log;
  EXPECT_TRUE(has_text(run.log, "#1602 item 1043: &Uncompressed")) << run.log;
  EXPECT_TRUE(std::filesystem::exists(run.folder + "/typed.rif"));
}

}  // namespace
