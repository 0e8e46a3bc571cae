// Through the real program: the pad's stroke and background are kept in the
// settings file as 'BSDP' 0 (read back with fontTools and struct), at most
// 180 points; a damaged record is read as far as it holds and never trusted
// beyond its size.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/program_run.h"
#include "tests/support/program_scenario.h"
#include "tests/support/resource_bytes.h"
#include "tests/support/scratch.h"

namespace {

// "height width count kind size" of 'BSDP' 0 in a settings file, as
// fontTools and struct read it; "none" when there is none.
std::string stored_sample_stroke(const std::string& settings) {
  const std::string script = settings + ".bsdp.py";
  FILE* f = std::fopen(script.c_str(), "w");
  if (!f) return "no script";
  std::fputs(
      "import struct, sys\n"
      "from fontTools.misc.macRes import ResourceReader\n"
      "r = ResourceReader(sys.argv[1])\n"
      "found = [res for t in r.types if t == 'BSDP' for res in r[t] if res.id == 0]\n"
      "if not found:\n"
      "  print('none')\n"
      "else:\n"
      "  d = found[0].data\n"
      "  h, w, n, kind = struct.unpack('>hhhh', d[:8])\n"
      "  print(h, w, n, kind, len(d))\n",
      f);
  std::fclose(f);
  const std::string cmd = "/usr/bin/python3 '" + script + "' '" + settings + "' 2>&1";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  std::remove(script.c_str());
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// A 'BSDP' as a file holds it (big-endian) with a stored count and n points.
std::string record(int stored_count, int n) {
  std::string r(size_t(52 + 24 * n), '\0');
  auto be16 = [&](size_t at, int v) {
    r[at] = char((v >> 8) & 0xFF);
    r[at + 1] = char(v & 0xFF);
  };
  be16(0, 192);
  be16(2, 195);
  be16(4, stored_count);
  be16(6, 5);
  for (int i = 0; i < n; ++i) {
    be16(size_t(52 + 24 * i), 20 + 40 * i);  // x
    be16(size_t(56 + 24 * i), 90);           // y
    be16(size_t(64 + 24 * i), 1);            // pressure 1.0
  }
  return r;
}

constexpr const char* kShowPad = "idle\nmenu Window Sample Stroke\nidle\n";
constexpr const char* kQuit = "menu File Quit\nidle\n";

TEST(SampleStrokeStore, ThePadsStrokeIsKeptAsAtMost180PointsWithItsBackground) {
  // Horizontal bands (button 5), then a long stroke over the pad.
  const std::string script = std::string(kShowPad) + "click 512 541\nidle\ndrag 425 336 615 520 700\nidle\n" +
                             "shot pad.png\n" + kQuit;
  ProgramRun run = run_fresh_program(script);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  EXPECT_EQ(stored_sample_stroke(run.folder + "/VELMORIX.SET"), "192 195 180 5 " + std::to_string(52 + 24 * 180));
  // The bands show on the pad (12 pixels high: light at the top, dark below).
  EXPECT_EQ(screen_colours(run.folder + "/pad.png", "(610, 340), (610, 352)"), "255,255,255 0,0,0\n");

  // The next run starts with that stroke and keeps it.
  ProgramRun again = run_program(run.folder, std::string(kShowPad) + kQuit);
  ASSERT_EQ(again.status, 0) << again.err << again.log;
  EXPECT_EQ(stored_sample_stroke(run.folder + "/VELMORIX.SET"), "192 195 180 5 " + std::to_string(52 + 24 * 180));
}

TEST(SampleStrokeStore, InStraightLineModeTheSecondClickOnThePadDrawsATwoPointSample) {
  const std::string script = std::string(kShowPad) + "menu Stroke Straight Lines\nidle\nclick 440 400\nidle\n" +
                             "shot anchor.png\nclick 600 400\nidle\nshot line.png\n" + kQuit;
  ProgramRun run = run_fresh_program(script);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  EXPECT_EQ(stored_sample_stroke(run.folder + "/VELMORIX.SET"), "192 195 2 0 100");
  // The first click only places the anchor; the second draws the line.
  EXPECT_EQ(screen_colours(run.folder + "/anchor.png", "(520, 400)"), "255,255,255\n");
  EXPECT_NE(screen_colours(run.folder + "/line.png", "(520, 400)"), "255,255,255\n");
}

TEST(SampleStrokeStore, ADamagedRecordIsReadAsFarAsItHolds) {
  const struct {
    std::string bytes;
    std::string kept;
  } cases[] = {
      {record(999, 3), "192 195 3 5 124"},            // a count beyond the record
      {record(3, 3).substr(0, 40), "192 195 0 0 52"},  // shorter than its header: ignored
  };
  for (const auto& c : cases) {
    const std::string folder = copy_program_folder(vx_scratch_dir());
    ASSERT_TRUE(replace_resource_in_file(folder + "/VELMORIX.SET", FOURCC("BSDP"), 0, c.bytes));
    ProgramRun run = run_program(folder, std::string(kShowPad) + "shot pad.png\n" + kQuit);
    ASSERT_EQ(run.status, 0) << run.err << run.log;
    EXPECT_EQ(stored_sample_stroke(folder + "/VELMORIX.SET"), c.kept);
  }
}

}  // namespace
