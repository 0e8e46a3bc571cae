// The real program driven by scripts that press keys with the button held
// or name what is not there: each run ends soon, going on to its end or
// stopping at the line that cannot go on.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>

#include "tests/support/program_scenario.h"
#include "tests/support/scratch.h"

namespace {

struct HeldCase {
  const char* name;
  const char* script;
  int status;
  const char* error;  // in the program's error output ("" for none)
};

// 951,53 is the empty end of the menu bar: a press there tracks the bar.
const HeldCase kCases[] = {
    {"TypingWhileTrackingTheMenuBar", "idle\nmove 951 53\ndown\ntype a\nclose\n", 0, ""},
    {"AKeyDuringADragOnThePicture",
     "idle\nmenu File New\nanswer 1\nidle\nmove 400 400\ndown\nmove 450 450\nkey a\nclose\n", 0, ""},
    {"KeysThenTheReleaseWhileTrackingTheMenuBar",
     "idle\nmove 951 53\ndown\nkey a\ntype bc\nmove 940 53\nup\nidle\nmenu File Quit\n", 0, ""},
    {"AMissingMenuItemWhileTrackingTheMenuBar", "idle\nmove 951 53\ndown\nmenu File Nonexistent\n", 2,
     "script.txt line 4: menu: the \"File\" menu has no item \"Nonexistent\""},
    {"AnAnswerNamingNoButtonOfTheDialog", "idle\nmenu File New\nanswer dialog 1\nidle\nmenu File Quit\n", 2,
     "script.txt line 3: answer: dialog"},
};

void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

class HeldButtonScripts : public ::testing::TestWithParam<HeldCase> {};

TEST_P(HeldButtonScripts, EndSoonAtTheirEndOrTheirFaultyLine) {
  const HeldCase& c = GetParam();
  std::string folder = copy_program_folder(vx_scratch_dir());
  auto t0 = std::chrono::steady_clock::now();
  ProgramRun run = run_program(folder, c.script, {}, 30);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_EQ(run.status, c.status) << run.err << run.log;
  EXPECT_LT(seconds, 10.0);
  if (*c.error) {
    EXPECT_TRUE(has_text(run.err, c.error)) << run.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, HeldButtonScripts, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HeldCase>& i) { return std::string(i.param.name); });

}  // namespace
