// The real program's Save As dialog is the Windows dialog of template 1602
// from its resource file, and a name typed into it saves the picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/program_run.h"
#include "tests/support/scratch.h"

namespace {

TEST(ProgramFileDialog, SaveAsIsTheTemplatesDialogAndTakesATypedName) {
  std::string folder = copy_program_folder(vx_scratch_dir());
  ProgramRun run = run_program(folder,
                               "idle\nmenu File New\nanswer 1\nidle\n"
                               "answer manual\nmenu File Save As\n"
                               "type typed.rif\nkey return\nidle\nmenu File Quit\n");
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  EXPECT_NE(run.log.find("dialog: #1602: Save As"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("#1602 item 1043: &Uncompressed"), std::string::npos) << run.log;
  EXPECT_TRUE(std::filesystem::exists(folder + "/typed.rif"));
}

}  // namespace
