// A picture file damaged at random bytes, named on the command line: the
// program either opens it or says why, and always quits cleanly.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/program_scenario.h"
#include "tests/support/scratch.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The temporary stream closes at the end of the statement, so the whole file is on disk before the
// program is started on it.
void write_bytes(const std::string& path, const std::vector<uint8_t>& b) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(b.data()),
                                                                 std::streamsize(b.size()));
}

// Makes a small picture with the program itself and saves it as `name`.
std::string make_picture(const std::string& folder, const std::string& name) {
  ProgramRun run = run_program(folder,
                               "idle\n"
                               "menu File New\n"
                               "answer 1\n"
                               "idle\n"
                               "menu File Save As\n"
                               "answer file " + name + "\n"
                               "idle\n"
                               "menu File Quit\n");
  // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
  // If nothing was saved, bytes_of returns an empty vector and the caller's size check stops the
  // test.
  EXPECT_EQ(run.status, 0) << run.err << run.log;
  return folder + "/" + name;
}

// Looks for a report in the error output apart from the exit status, since some sanitizer reports
// let the program run on and end with 0.
bool sanitizer_report(const ProgramRun& run) {
  return has_text(run.err, "AddressSanitizer") || has_text(run.err, "runtime error") || has_text(run.err, "LeakSanitizer");
}

}  // namespace

TEST(LaunchDocument, DamagedFilesOpenOrAreRefusedWithAMessageAndNeverCrash) {
  std::string folder = copy_program_folder(vx_scratch_dir());
  std::string good = make_picture(folder, "pic.rif");
  std::vector<uint8_t> original = bytes_of(good);
  ASSERT_GT(original.size(), 64u) << "the program saved no picture";

  // The intact file opens without a word.
  const std::string quit = "answer 1\nanswer 1\nidle\nmenu File Quit\n";
  // The baseline: without damage the log holds no "message:", so one that appears in a later round
  // comes from the damage.
  ProgramRun intact = run_program(folder, quit, {}, 60, {"pic.rif"});
  EXPECT_EQ(intact.status, 0) << intact.err << intact.log;
  EXPECT_FALSE(has_text(intact.log, "message:")) << intact.log;

  // The fixed seed repeats the same damage on each run with a given standard library.
  std::mt19937 rng(20261227);
  int refused = 0;
  for (int round = 0; round < 10; ++round) {
    // A fresh copy each round, so damage does not add up.
    std::vector<uint8_t> b = original;
    if (round == 9) {
      b.resize(b.size() / 2);  // cut short
    } else {
      std::uniform_int_distribution<size_t> at(0, b.size() - 1);
      int hits = 1 + round;
      // The mask lies in 1..255 and is never 0, so each hit changes its byte. Rounds 0 to 8 make 1
      // to 9 hits.
      for (int i = 0; i < hits; ++i) b[at(rng)] ^= uint8_t(1 + rng() % 255);
    }
    std::string name = "bad" + std::to_string(round) + ".rif";
    write_bytes(folder + "/" + name, b);
    ProgramRun run = run_program(folder, quit, {}, 60, {name});
    EXPECT_EQ(run.status, 0) << "round " << round << "\n" << run.err << run.log;
    EXPECT_FALSE(sanitizer_report(run)) << "round " << round << "\n" << run.err;
    if (has_text(run.log, "message:")) ++refused;
  }
  // A changed byte may go unnoticed by the reader, so no single round has to be refused, only one
  // of the ten.
  EXPECT_GT(refused, 0) << "no damaged file was ever refused";
}
