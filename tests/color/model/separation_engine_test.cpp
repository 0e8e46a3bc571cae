// The separation engine on small hand-made setups and cubes: table building
// (corners, limits, curves, indices, output), the conversions with their
// caches, and loading from a separation file as stored (big-endian).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "color/model/separation_engine.h"
#include "color/model/separation_records.h"
#include "color/model/separation_tables.h"
#include "platform/base/log.h"
#include "platform/host/drive_api.h"
#include "shell/framework/program_env.h"
#include "shell/framework/resource_byte_order.h"
#include "tests/platform/resources/res_test_support.h"
#include "tests/support/headless_screen.h"
#include "tests/support/scratch.h"

namespace {

// Samples equal to their positions over 0..1.
InkCurve identity_curve(int n = 5) {
  InkCurve c;
  c.count = SInt16(n);
  c.start = 0;
  c.step = 1.0L / (n - 1);
  for (int i = 0; i < n; ++i) c.samples[i] = i * c.step;
  return c;
}

SeparationSetup make_setup(UInt16 flags = 0) {
  SeparationSetup s;
  s.flags = flags;
  for (int i = 0; i < 4; ++i) {
    s.ink_limits[2 * i] = 0;
    s.ink_limits[2 * i + 1] = 100;
    s.curves[i] = identity_curve();
    // Coverage straight from the ink value: 0 is none, 255 full.
    for (int v = 0; v < 256; ++v) s.coverage[i * 256 + v] = SInt16(v * 32767 / 255);
  }
  const char* name = "Test Cube";
  s.cube_name[0] = UInt8(std::strlen(name));
  std::memcpy(s.cube_name + 1, name, s.cube_name[0]);
  return s;
}

// Paper white at the display's white point, each ink darkening it; the
// program's own primaries.
ColorCube make_cube(SInt16 l, UInt16 flags = kCubeRelativeLuminance | kCubeGammaOutput) {
  ColorCube c;
  c.flags = flags;
  c.size = l;
  ColorimetryState defaults;
  c.display[0] = defaults.red;
  c.display[1] = defaults.green;
  c.display[2] = defaults.blue;
  c.display[3] = defaults.white;
  for (int k = 0; k < kCubeCorners; ++k) {
    const int inks = std::popcount(unsigned(k));
    c.corners[k] = Yxy{1.0L / (1 + 3 * inks), 0.313L, 0.329L};
  }
  c.gamma = 2.2L;
  return c;
}

// Cells of an l-cube from a function of the grid point.
std::vector<SInt16> make_cells(int l, const std::function<void(int, int, int, SInt16*)>& f) {
  std::vector<SInt16> cells(size_t(l) * l * l * 4);
  for (int r = 0; r < l; ++r)
    for (int g = 0; g < l; ++g)
      for (int b = 0; b < l; ++b) f(r, g, b, &cells[(size_t((r * l + g) * l + b)) * 4]);
  return cells;
}

// Inks falling with the channel: ink 1 from red, 2 from green, 3 from blue, 4 their smallest.
std::vector<SInt16> complement_cells(int l) {
  return make_cells(l, [l](int r, int g, int b, SInt16* c) {
    c[0] = SInt16(4096 - r * 4096 / (l - 1));
    c[1] = SInt16(4096 - g * 4096 / (l - 1));
    c[2] = SInt16(4096 - b * 4096 / (l - 1));
    c[3] = std::min({c[0], c[1], c[2]});
  });
}

class SeparationTablesTest : public ::testing::Test {
 protected:
  void TearDown() override { dispose_separation_tables(); }
  const SeparationTables& built(const SeparationSetup& s, const ColorCube& c, std::vector<SInt16>& cells) {
    EXPECT_TRUE(build_separation_tables(s, c, cells.data()));
    return *current_separation_tables();
  }
};

TEST_F(SeparationTablesTest, IdentityCurvesKeepCellsUpToTheirRounding) {
  auto cells = make_cells(3, [](int r, int g, int b, SInt16* c) {
    c[0] = SInt16(r * 1000 + 3);
    c[1] = SInt16(g * 1500 + 5);
    c[2] = SInt16(b * 2000 + 4091);
    c[3] = SInt16(-20);
  });
  const auto original = cells;
  built(make_setup(kSetupFourInks), make_cube(3), cells);
  for (size_t i = 0; i < cells.size(); ++i) {
    const SInt32 w = std::clamp<SInt32>(original[i], 0, 4096);
    EXPECT_EQ(cells[i], std::min(((w + 4) / 8) * 8, 4096)) << i;
  }
}

TEST_F(SeparationTablesTest, InkLimitsOutOfOrderMakeEveryInkFull) {
  struct Case {
    SInt16 lo1, hi1, lo2, hi2;
    SInt16 want_lo1, want_hi1;
  } cases[] = {
      {20, 30, 0, 100, 20 * 4096 / 100, (30 * 4096 + 50) / 100},  // good limits are kept
      {20, 30, 10, 5, 0, 4096},                                    // ink 2 out of order: all 0..100
      {20, 30, -1, 50, 0, 4096},
      {20, 101, 0, 100, 0, 4096},
      {30, 30, 0, 100, 0, 4096},
  };
  for (const Case& k : cases) {
    SeparationSetup s = make_setup(kSetupFourInks);
    s.ink_limits[0] = k.lo1, s.ink_limits[1] = k.hi1, s.ink_limits[2] = k.lo2, s.ink_limits[3] = k.hi2;
    auto cells = complement_cells(2);
    const SeparationTables& t = built(s, make_cube(2), cells);
    EXPECT_EQ(t.low_limit[0], k.want_lo1);
    EXPECT_EQ(t.high_limit[0], k.want_hi1);
    // Ink 1's cells are clamped into its limits by the curve.
    EXPECT_EQ(cells[0], k.want_hi1);                    // red 0: full ink 1
    EXPECT_EQ(cells[size_t(2 * 2) * 4], k.want_lo1);    // red at the top: none
  }
}

TEST_F(SeparationTablesTest, IndicesStayInsideTheCube) {
  for (SInt16 l : {2, 3, 17}) {
    auto cells = complement_cells(l);
    const SeparationTables& t = built(make_setup(), make_cube(l), cells);
    EXPECT_EQ(t.index[0][0], 0);
    EXPECT_EQ(t.fraction[0], 0);
    EXPECT_EQ(t.index[0][255], (l - 2) * l * l * 4);
    EXPECT_EQ(t.index[1][255], (l - 2) * l * 4);
    EXPECT_EQ(t.index[2][255], (l - 2) * 4);
    EXPECT_GT(t.fraction[255], 32000);
    EXPECT_LT(t.fraction[255], 32768);
    // v x (l - 1 - 0.001) / 255, its fraction truncated to 15 bits.
    const long double w = 128 * ((l - 1 - 0.001L) / 255);
    EXPECT_EQ(t.index[2][128], SInt32(w) * 4);
    EXPECT_EQ(t.fraction[128], UInt16((w - SInt32(w)) * 32768));
  }
}

TEST_F(SeparationTablesTest, CornerColoursInBothModes) {
  auto cells = complement_cells(2);
  // Relative: the paper becomes exactly white, the darkest combination black,
  // and a colour outside the display gamut is brought inside it.
  ColorCube c = make_cube(2, kCubeRelativeLuminance | kCubeGammaOutput);
  c.corners[1] = Yxy{0.3L, 0.08L, 0.85L};  // beyond the green primary
  {
    const SeparationTables& t = built(make_setup(kSetupFourInks), c, cells);
    for (int ch = 0; ch < 3; ++ch) {
      EXPECT_EQ(t.corner[0][ch], 4096);
      EXPECT_EQ(t.corner[15][ch], 0);
      EXPECT_GE(t.corner[1][ch], 0);
      EXPECT_LE(t.corner[1][ch], 4096);
    }
  }
  // The brightest kept as measured when told so.
  c.flags |= kCubeBrightestNotWhite;
  c.corners[0] = Yxy{1.0L, 0.35L, 0.35L};
  {
    const SeparationTables& t = built(make_setup(kSetupFourInks), c, cells);
    EXPECT_LT(std::min({t.corner[0][0], t.corner[0][1], t.corner[0][2]}), 4096);
  }
  // Stretched: the brightest lands on white's luminance, the darkest on black's.
  c = make_cube(2, kCubeGammaOutput);
  {
    const SeparationTables& t = built(make_setup(kSetupFourInks), c, cells);
    for (int ch = 0; ch < 3; ++ch) {
      EXPECT_NEAR(t.corner[0][ch], 4096, 40);
      EXPECT_EQ(t.corner[15][ch], 0);
    }
  }
}

TEST_F(SeparationTablesTest, OutputTableAndItsEnds) {
  auto cells = complement_cells(2);
  {
    const SeparationTables& t = built(make_setup(), make_cube(2, kCubeRelativeLuminance), cells);
    for (int i : {0, 1, 511, 1024}) EXPECT_EQ(t.output[i], (i * 255 + 128) / 1024);
    EXPECT_EQ(separation_output_byte(t, 4200), t.output[1023]);
    EXPECT_EQ(separation_output_byte(t, 4113), t.output[1023]);
    EXPECT_EQ(separation_output_byte(t, 4096), t.output[1020]);
    EXPECT_EQ(separation_output_byte(t, -7), t.output[0]);
  }
  {
    const SeparationTables& t = built(make_setup(), make_cube(2), cells);
    EXPECT_EQ(t.output[0], 0);
    EXPECT_EQ(t.output[1024], 255);
    EXPECT_NEAR(t.output[256], 255 * std::pow(0.25, 1 / 2.2), 1.0);
    for (int i = 1; i <= 1024; ++i) EXPECT_GE(t.output[i], t.output[i - 1]);
  }
}

TEST_F(SeparationTablesTest, RgbToInksInterpolatesAndCachesPerRoutineAndPlate) {
  auto cells = complement_cells(5);
  built(make_setup(kSetupFourInks), make_cube(5), cells);
  UInt32 px[4] = {0xFF000000u, 0x00FFFFFFu, 0x12800000u, 0x12800000u};
  UInt32 inks[4];
  rgb_to_inks(px, inks, 4);
  EXPECT_EQ(inks[0], 0xFFFFFFFFu);  // black, mask byte ignored: every ink full
  EXPECT_LE(inks[1] >> 24, 1u);     // white: (almost) none
  EXPECT_EQ(inks[2], inks[3]);      // the remembered result
  EXPECT_NEAR(double(inks[2] >> 24), 255 - 128, 2);
  EXPECT_EQ((inks[2] >> 16) & 0xFF, 255u);
  // In place.
  UInt32 same[2] = {0x00000000u, 0x00FFFFFFu};
  rgb_to_inks(same, same, 2);
  EXPECT_EQ(same[0], 0xFFFFFFFFu);
  // One colour for plate 0 and then plate 1: each plate's own ink.
  UInt32 c = 0x00FF0000u;  // red: no ink 1, full inks 2 and 3
  UInt8 p0 = 1, p1 = 0, p3 = 9;
  rgb_to_ink_plane(&c, &p0, 1, 0);
  rgb_to_ink_plane(&c, &p1, 1, 1);
  rgb_to_ink_plane(&c, &p3, 1, 3);
  EXPECT_LE(p0, 1);
  EXPECT_EQ(p1, 255);
  EXPECT_EQ(p3, 0);
  UInt32 again;
  rgb_to_inks(&c, &again, 1);
  EXPECT_EQ(again >> 24, p0);
  EXPECT_EQ((again >> 16) & 0xFF, p1);
}

TEST_F(SeparationTablesTest, ThreeInksLeaveTheLowByteEmpty) {
  auto cells = complement_cells(3);
  built(make_setup(), make_cube(3), cells);
  std::vector<UInt32> px;
  for (UInt32 v = 0; v < 0x01000000u; v += 0x00071F3Bu) px.push_back(v);
  std::vector<UInt32> inks(px.size());
  rgb_to_inks(px.data(), inks.data(), SInt32(px.size()));
  for (UInt32 i : inks) EXPECT_EQ(i & 0xFF, 0u);
  UInt8 plane = 7;
  rgb_to_ink_plane(px.data(), &plane, 1, 3);
  EXPECT_EQ(plane, 0);
}

TEST_F(SeparationTablesTest, InksToRgbIsExactAtNoneAndFullCoverage) {
  auto cells = complement_cells(2);
  const SeparationTables& t = built(make_setup(kSetupFourInks), make_cube(2), cells);
  // Each single combination of full inks gives its corner's colour exactly.
  for (UInt32 k = 0; k < 16; ++k) {
    const UInt32 packed = ((k & 1) ? 0xFF000000u : 0) | ((k & 2) ? 0x00FF0000u : 0) | ((k & 4) ? 0x0000FF00u : 0) |
                          ((k & 8) ? 0x000000FFu : 0);
    UInt32 rgb;
    inks_to_rgb(&packed, &rgb, 1);
    const UInt32 want = UInt32(separation_output_byte(t, t.corner[k][0])) << 16 |
                        UInt32(separation_output_byte(t, t.corner[k][1])) << 8 | separation_output_byte(t, t.corner[k][2]);
    EXPECT_EQ(rgb, want) << k;
  }
  UInt32 none = 0, rgb = 0;
  inks_to_rgb(&none, &rgb, 1);
  EXPECT_EQ(rgb, 0x00FFFFFFu);  // paper
  // Half of ink 1 lies between paper and the ink.
  UInt32 half = 0x80000000u;
  inks_to_rgb(&half, &rgb, 1);
  EXPECT_LT(rgb & 0xFF, 255u);
  EXPECT_GT(rgb & 0xFF, separation_output_byte(t, t.corner[1][2]));
}

TEST_F(SeparationTablesTest, ThreeInksReadTheirCoverageTablesInReverse) {
  SeparationSetup s = make_setup(kSetupInkOwnCurves);
  // Table 3 gives no coverage at all, table 1 full coverage for any ink.
  for (int v = 0; v < 256; ++v) {
    s.coverage[0 * 256 + v] = 32767;
    s.coverage[2 * 256 + v] = 0;
  }
  auto cells = complement_cells(2);
  const SeparationTables& t = built(s, make_cube(2), cells);
  // Ink 1 full goes through table 3 (none), ink 3 at 0 through table 1 (full).
  const UInt32 packed = 0xFF000000u;
  UInt32 rgb;
  inks_to_rgb(&packed, &rgb, 1);
  EXPECT_EQ(rgb, UInt32(separation_output_byte(t, t.corner[4][0])) << 16 |
                     UInt32(separation_output_byte(t, t.corner[4][1])) << 8 | separation_output_byte(t, t.corner[4][2]));
}

TEST(SeparationRecords, OnlyTheCurvesInUseMustBeSound) {
  struct Case {
    UInt16 flags;
    int broken_ink;
    bool readable;
  } cases[] = {
      {0, 1, true},                                    // one curve serves: ink 2's is not read
      {kSetupInkOwnCurves, 3, true},                   // three inks of their own: ink 4's is not read
      {kSetupInkOwnCurves, 2, false},
      {kSetupInkOwnCurves | kSetupFourInks, 3, false},
      {kSetupFourInks, 0, false},
  };
  for (const Case& k : cases) {
    SeparationSetup s = make_setup(k.flags);
    s.curves[k.broken_ink].count = 1;
    std::vector<uint8_t> b(kSeparationSetupSize);
    write_separation_setup(s, b.data());
    SeparationSetup back;
    EXPECT_EQ(bool(read_separation_setup(b.data(), SInt32(b.size()), &back)), k.readable) << k.flags << " " << k.broken_ink;
  }
}

TEST(InkCurve, BSplineReproducesLinesAndExtendsThemPastTheEnds) {
  InkCurve c = identity_curve(6);
  for (long double x : {0.0L, 0.1L, 0.37L, 0.5L, 0.99L, 1.0L, 1.2L, -0.1L}) EXPECT_NEAR(double(evaluate_ink_curve(c, x)), double(x), 1e-12);
  InkCurve flat = identity_curve(4);
  for (auto& v : flat.samples) v = 0.25L;
  EXPECT_NEAR(double(evaluate_ink_curve(flat, 0.6L)), 0.25, 1e-12);
  // A bend between samples 1 and 2: the spline stays between its neighbours.
  InkCurve bent = identity_curve(5);
  bent.samples[2] = 0.8L;
  const long double at = evaluate_ink_curve(bent, 0.5L);
  EXPECT_GT(at, 0.5L);
  EXPECT_LT(at, 0.8L);
  EXPECT_NEAR(double(at), double((bent.samples[1] + 4 * bent.samples[2] + bent.samples[3]) / 6), 1e-12);
}

// A separation file as stored: records written in machine order and
// converted to file order by the program's byte-order routine.
std::string stored(OSType type, std::vector<uint8_t> bytes) {
  swap_app_resource(kSwapToFile, own_resource_type_index(type), SInt32(bytes.size()), bytes.data());
  return std::string(bytes.begin(), bytes.end());
}
std::vector<uint8_t> setup_bytes(const SeparationSetup& s) {
  std::vector<uint8_t> b(kSeparationSetupSize);
  write_separation_setup(s, b.data());
  return b;
}
std::vector<uint8_t> cube_bytes(const ColorCube& c, const std::vector<SInt16>& cells) {
  std::vector<uint8_t> b(size_t(cube_record_size(c.size)));
  write_color_cube(c, b.data());
  std::memcpy(b.data() + kColorCubeHeaderSize, cells.data(), cells.size() * 2);
  return b;
}

class SeparationLoading : public ProgramResourcesTest {
 protected:
  // Records are converted as the program's session converts them.
  void SetUp() override { vx_res_set_swap_hook(own_resource_type_list, MYAPPBYTESWAP); }
  void TearDown() override {
    free_separation_tables();
    if (separation_resource_file > 0) CloseResFile(separation_resource_file);
    separation_resource_file = 0;
    vx_log_clear();
  }
  void open_file(const std::vector<TestRes>& list) {
    const std::string path = vx_scratch_dir() + "/separation.sep";
    write_file(path, build_res_file(list));
    separation_resource_file = vx_open_res_path(path, fsRdPerm);
    ASSERT_GT(separation_resource_file, 0);
    UseResFile(resources_);
  }
  bool load(const char* name) {
    vx_drive_answer("1");
    return load_separation_setup(PStr(name));
  }
};

TEST_F(SeparationLoading, LoadsTheStoredSetupAndKeepsTheCurrentFile) {
  const auto cells = complement_cells(3);
  open_file({{FOURCC("QVEP"), 128, "Default Separation", stored(FOURCC("QVEP"), setup_bytes(make_setup(kSetupFourInks)))},
             {FOURCC("QVMX"), 128, "Test Cube", stored(FOURCC("QVMX"), cube_bytes(make_cube(3), cells))}});
  const SInt16 before = CurResFile();
  ASSERT_TRUE(load("Default Separation"));
  EXPECT_EQ(CurResFile(), before);
  EXPECT_TRUE(separation_tables_loaded());
  EXPECT_FALSE(vx_log_contains("dialogs", "alert 6"));
  UInt32 black = 0, inks = 0;
  rgb_to_inks(&black, &inks, 1);
  EXPECT_EQ(inks, 0xFFFFFFFFu);
  UInt32 c = 0x00336699u;
  preview_separated_color(&c);
  EXPECT_EQ(c & 0xFF000000u, 0u);
  // Already loaded: ensure loads nothing and its release keeps the tables.
  Boolean here = true;
  ASSERT_TRUE(ensure_separation_tables(PStr("Default Separation"), &here));
  EXPECT_FALSE(here);
  release_separation_tables(here);
  EXPECT_TRUE(separation_tables_loaded());
  free_separation_tables();
  EXPECT_FALSE(separation_tables_loaded());
  EXPECT_EQ(current_separation_tables(), nullptr);
  // Not loaded: ensure loads them and its release frees them.
  ASSERT_TRUE(ensure_separation_tables(PStr("Default Separation"), &here));
  EXPECT_TRUE(here);
  EXPECT_TRUE(separation_tables_loaded());
  release_separation_tables(here);
  EXPECT_FALSE(separation_tables_loaded());
  // Without tables a colour prints as itself.
  UInt32 plain = 0x00123456u;
  preview_separated_color(&plain);
  EXPECT_EQ(plain, 0x00123456u);
}

TEST_F(SeparationLoading, MissingOrDamagedRecordsAreNamedAndLoadNothing) {
  const auto cells = complement_cells(3);
  SeparationSetup one_sample = make_setup();
  one_sample.curves[0].count = 1;
  SeparationSetup no_step = make_setup();
  no_step.curves[0].step = 0;
  SeparationSetup other_cube = make_setup();
  other_cube.cube_name[0] = 5;
  std::memcpy(other_cube.cube_name + 1, "Other", 5);
  ColorCube tiny = make_cube(1);
  auto short_cube = cube_bytes(make_cube(3), cells);
  short_cube.resize(short_cube.size() - 1);
  struct Case {
    const char* what;
    std::vector<TestRes> file;
    const char* message;
  } cases[] = {
      {"no setup", {}, "separation setup could not be found"},
      {"one sample", {{FOURCC("QVEP"), 128, "S", stored(FOURCC("QVEP"), setup_bytes(one_sample))}}, "separation setup could not be found"},
      {"zero step", {{FOURCC("QVEP"), 128, "S", stored(FOURCC("QVEP"), setup_bytes(no_step))}}, "separation setup could not be found"},
      {"short setup", {{FOURCC("QVEP"), 128, "S", std::string(4000, '\0')}}, "separation setup could not be found"},
      {"no cube",
       {{FOURCC("QVEP"), 128, "S", stored(FOURCC("QVEP"), setup_bytes(other_cube))},
        {FOURCC("QVMX"), 128, "Test Cube", stored(FOURCC("QVMX"), cube_bytes(make_cube(3), cells))}},
       "color cube of the separation setup"},
      {"cube of one point",
       {{FOURCC("QVEP"), 128, "S", stored(FOURCC("QVEP"), setup_bytes(make_setup()))},
        {FOURCC("QVMX"), 128, "Test Cube", stored(FOURCC("QVMX"), cube_bytes(tiny, {0, 0, 0, 0}))}},
       "color cube of the separation setup"},
      {"cells past the end",
       {{FOURCC("QVEP"), 128, "S", stored(FOURCC("QVEP"), setup_bytes(make_setup()))},
        {FOURCC("QVMX"), 128, "Test Cube", stored(FOURCC("QVMX"), short_cube)}},
       "color cube of the separation setup"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    open_file(k.file);
    vx_log_clear();
    EXPECT_FALSE(load("S"));
    EXPECT_FALSE(separation_tables_loaded());
    EXPECT_EQ(current_separation_tables(), nullptr);
    EXPECT_TRUE(vx_log_contains("dialogs", k.message));
    CloseResFile(separation_resource_file);
    separation_resource_file = 0;
  }
  // No separation file at all: the setup is missing.
  vx_log_clear();
  EXPECT_FALSE(load("S"));
  EXPECT_TRUE(vx_log_contains("dialogs", "separation setup could not be found"));
}

// The fuzz target's hand-made seeds are records the engine takes (or, for the
// damaged ones, refuses): they reach the conversions.
TEST(SeparationSeeds, TheWholeSeedsBuildTablesAndTheDamagedOnesDoNot) {
  struct Seed {
    const char* name;
    bool usable;
  } seeds[] = {{"four-inks", true}, {"three-inks-own-curves", true}, {"bad-limits", true},
               {"cells-cut", false}, {"huge-cube-size", false}};
  for (const Seed& seed : seeds) {
    SCOPED_TRACE(seed.name);
    const std::string bytes = read_file(std::string(VX_SOURCE_DIR) + "/tools/sepfuzz/corpus/" + seed.name);
    ASSERT_GT(bytes.size(), size_t(kSeparationSetupSize));
    std::vector<uint8_t> setup(bytes.begin(), bytes.begin() + kSeparationSetupSize);
    std::vector<uint8_t> cube(bytes.begin() + kSeparationSetupSize, bytes.end());
    swap_app_resource(kSwapFromFile, own_resource_type_index(FOURCC("QVEP")), SInt32(setup.size()), setup.data());
    swap_app_resource(kSwapFromFile, own_resource_type_index(FOURCC("QVMX")), SInt32(cube.size()), cube.data());
    SeparationSetup s;
    ColorCube c;
    ASSERT_TRUE(read_separation_setup(setup.data(), SInt32(setup.size()), &s));
    const bool read = read_color_cube(cube.data(), SInt32(cube.size()), (s.flags & kSetupFourInks) ? 4 : 3, &c);
    EXPECT_EQ(read, seed.usable);
    if (!read) continue;
    EXPECT_NEAR(double(s.curves[0].step), 0.25, 1e-12);
    EXPECT_NEAR(double(c.gamma), 2.2, 1e-12);
    std::vector<SInt16> cells(size_t(c.size) * c.size * c.size * 4);
    std::memcpy(cells.data(), cube.data() + kColorCubeHeaderSize, cells.size() * 2);
    ASSERT_TRUE(build_separation_tables(s, c, cells.data()));
    UInt32 black = 0, inks = 0;
    rgb_to_inks(&black, &inks, 1);
    EXPECT_EQ(inks >> 24, 255u);
    dispose_separation_tables();
  }
}

}  // namespace
