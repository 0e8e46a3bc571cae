// The heap budget is memory the program may use, not memory it takes: a run
// with a 2 GB heap peaks at about the resident size of one with 32 MB.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <unistd.h>

#include "tests/support/program_scenario.h"

namespace {

struct PeakRun {
  int status = -1;
  long peak_kb = 0;  // the program's resident high-water mark
};

// Runs the program from a helper process of its own, so that the helper's
// children's usage is this one run's.
PeakRun run_and_measure(const std::string& heap) {
  int fd[2];
  if (pipe(fd) != 0) return {};
  pid_t helper = fork();
  if (helper == 0) {
    close(fd[0]);
    ProgramRun run = run_fresh_program("idle\nkey q ctrl\n", {"VELMORIX_HEAP=" + heap});
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    PeakRun r{run.status, u.ru_maxrss};
    ssize_t n = write(fd[1], &r, sizeof r);
    _exit(n == sizeof r ? 0 : 1);
  }
  close(fd[1]);
  PeakRun r;
  if (read(fd[0], &r, sizeof r) != sizeof r) r = {};
  close(fd[0]);
  int ws = 0;
  waitpid(helper, &ws, 0);
  return r;
}

TEST(HeapBudget, AHugeBudgetCostsNoMemoryAtStartUp) {
  PeakRun small = run_and_measure("32M");
  PeakRun huge = run_and_measure("2G");
  ASSERT_EQ(small.status, 0);
  ASSERT_EQ(huge.status, 0);
  ASSERT_GT(small.peak_kb, 0);
  EXPECT_LT(huge.peak_kb - small.peak_kb, 10 * 1024) << small.peak_kb << " KB against " << huge.peak_kb << " KB";
}

}  // namespace
