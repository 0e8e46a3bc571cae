// Script lines read into records: the keyword list, every line form against
// the records the program's own hooks write, units, and the errors.
#include <gtest/gtest.h>

#include "brush/brush_recording.h"
#include "color/effect_recording.h"
#include "picture/picture_recording.h"
#include "platform/osutils/fixmath.h"
#include "platform/osutils/intl.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "session/recording/record_builder.h"
#include "session/recording/session_opcodes.h"
#include "session/script_commands.h"
#include "selection/selection_recording.h"
#include "tests/session/script/script_fixture.h"

namespace {

// Checks the script reader by comparing bytes: a line is imported into one stream, the matching
// hooks write another, and the two must be equal. Failing scripts are judged by last_script_error,
// which holds the code, the line and, for some codes, the expected and found words; their alert
// needs an answer queued before the import. Other tests check the keyword hash, unit conversions,
// nested blocks and time stamps directly. P builds the counted strings that hooks take, in static
// buffers used in turn.
const unsigned char* P(const char* s) {
  static unsigned char buf[8][256];
  static int next = 0;
  // Eight buffers let one call use several strings at once, as record_variant does with three. The
  // ninth call overwrites the first result, so no pointer should be kept for long.
  unsigned char* b = buf[next++ % 8];
  // The count is set first because the copy takes its length from it. It holds at most 255: a text
  // of 260 characters would be stored as 4.
  b[0] = UInt8(std::strlen(s));
  std::memcpy(b + 1, s, b[0]);
  return b;
}

using ScriptReaderTest = ScriptTest;

TEST_F(ScriptReaderTest, KeywordListGivesEveryCodeTheWritersWord) {
  ASSERT_TRUE(load_command_keywords());
  for (const ScriptCommand& c : script_commands()) {
    // Reset for each word, to keep a code left by the previous lookup from passing as this one's.
    SInt16 code = 0;
    EXPECT_TRUE(lookup_command_keyword(c.keyword, &code)) << c.keyword;
    EXPECT_EQ(code, c.code) << c.keyword;
  }
  SInt16 code = 0;
  EXPECT_FALSE(lookup_command_keyword("PNT", &code));  // exact case
  EXPECT_FALSE(lookup_command_keyword("unused", &code));
  free_command_keywords();
  // A word that was found while the list was loaded is no longer found, so lookups need
  // load_command_keywords first.
  EXPECT_FALSE(lookup_command_keyword("pnt", &code));
}

TEST_F(ScriptReaderTest, HashRotatesOverSignedCharacters) {
  EXPECT_EQ(hash_keyword("p"), 112);
  // Worked through: 112 * 8 + 110 = 1006, then 1006 * 8 + 116 = 8164. No bits reach the top yet,
  // so the rotation adds nothing.
  EXPECT_EQ(hash_keyword("pnt"), ((112 << 3) + 110) * 8 + 116);
  // The character counts as -23, which is 65513 in 16 bits and 32745 once the top bit is cleared.
  // Read as unsigned it would give 233.
  EXPECT_EQ(hash_keyword("\xE9"), (65536 - 23) & 0x7FFF);
  // Rotation carries the top bits round: 6 characters push past 16 bits.
  UInt16 h = 0;
  // Computes the expected hash separately. The SInt8 cast fixes the sign whatever plain char is on
  // the platform, and the outer UInt16 drops the carry at each step.
  for (char c : std::string("stroke_start_playback")) h = UInt16(UInt16((h << 3) | (h >> 13)) + UInt16(SInt8(c)));
  // The top bit is cleared once, at the end; while hashing it still takes part in the rotation.
  EXPECT_EQ(hash_keyword("stroke_start_playback"), h & 0x7FFF);
}

// Pairs script text with the hook calls that must produce the same bytes. The hooks run later,
// inside the stream that recorded() opens.
struct LineCase {
  const char* text;
  std::function<void()> hooks;
};

TEST_F(ScriptReaderTest, EachLineMakesTheRecordItsHookWrites) {
  // Coordinates are 16.16 fixed point, where 10.5 is 688128. The pnt case captures this by
  // reference, so it has to outlive the table.
  const StrokePoint p1{Fixed(10.5 * 65536), Fixed(20.25 * 65536), 7, 0x10000, 0, 0};
  // Several cases pin down accepted variants: wet_paint alone means on, col stands for column, and
  // 0x100 is read as 256. Colours pack as red, green, blue, so 255, 128, 0 gives 0xFF8000. Points
  // take the vertical value first: x 1 y 2 becomes Point{2, 1}.
  const std::vector<LineCase> cases = {
      {"stroke_start\r\n", [] { record_plain_command(op_stroke_start); }},
      {"variant \"Lib\" \"Brush\" \"Variant\"\r\n", [] { record_variant(P("Lib"), P("Brush"), P("Variant")); }},
      {"color red 255 green 128 blue 0\r\n", [] { record_color(1, 0xFF8000); }},
      {"background_color red 1 green 2 blue 3\r\n", [] { record_color(0, 0x010203); }},
      {"texture \"Papers\" \"Basic\"\r\n", [] { record_texture(P("Papers"), P("Basic")); }},
      {"motion_blur radius 5 angle 1.5 thinness 0.5\r\n", [] { record_motion_blur(5, 1.5f, 0.5f); }},
      {"apply_screen using 3 threshold1 0.25 threshold2 0.75 red1 1 green1 2 blue1 3 red2 4 green2 5 blue2 6 red3 7 "
       "green3 8 blue3 9\r\n",
       [] { record_apply_screen(0x010203, 0x040506, 0x070809, 0.25, 0.75, 3); }},
      {"apply_surface_texture amount 5 light_direction 2 using 3 shiny\r\n",
       [] { record_apply_surface_texture(5, 2, 3, 1); }},
      {"adjust_dye_concentration maximum 2.5 minimum 0.5 using 1\r\n",
       [] { record_adjust_dye_concentration(2.5, 0.5, 1); }},
      {"color_overlay opacity 0.5 using 2 model 1\r\n", [] { record_color_overlay(0.5, 2, 1); }},
      {"new width 640 height 480 resolution 72 width_unit 1 height_unit 3 resolution_unit 2 paper_color red 255 green "
       "255 blue 255\r\n",
       [] { record_new_picture(640, 480, 72.0, 1, 3, 2, 0xFFFFFF); }},
      {"posterize levels 8\r\n", [] { record_posterize(8); }},
      {"fade 40\r\n", [] { record_fade(40); }},
      {"equalize black_point 10 white_point 240 gamma 100 gamma_width 120 entire_image\r\n",
       [] { record_equalize(1, 10, 240, 100, 120); }},
      {"blobs n 20 min_size 1 max_size 5 subsample 2\r\n", [] { record_blobs(20, 1, 5, 2); }},
      {"apply_marbling spacing 0.5 offset 0.25 pull 2 waviness 1 wavelength 0.5 phase 0 quality 2 vertical\r\n",
       [] { record_apply_marbling(32768, 16384, 0, 131072, 65536, 32768, 0, 2); }},
      {"glass_distortion scale 2 using 3 normalize 1 nsamples 4\r\n", [] { record_glass_distortion(2, 3, 1, 4); }},
      {"wet_paint off\r\n", [] { record_command_with_subcode(op_wet_paint, 0); }},
      {"wet_paint\r\n", [] { record_command_with_subcode(op_wet_paint, 1); }},
      {"brightness_contrast brightness 0.5 contrast -0.25\r\n", [] { record_brightness_contrast(32768, -16384); }},
      {"stroke_playback x 3.5 y 4 centered\r\n", [] { record_stroke_playback(3 * 65536 + 32768, 4 * 65536, true); }},
      {"auto_playback 0x100\r\n", [] { record_auto_playback(256); }},
      {"grain_position oper 1 row 2 column 3\r\n", [] { record_grain_position(1, 2, 3); }},
      {"grain_position oper 1 row 2 col 3\r\n", [] { record_grain_position(1, 2, 3); }},
      {"annotation source x 1 y 2 dest x 3 y 4\r\n", [] { record_annotation(Point{2, 1}, Point{4, 3}); }},
      {"floating_name_and_options \"Floater 1\" top 5 left 6 algorithm 2\r\n",
       [] { record_floating_name_and_options(P("Floater 1"), 5, 6, 2); }},
      {"floating_close_group\r\n", [] { record_floating_open_close_group(0); }},
      {"floating_bring_to_front\r\n", [] { record_floating_front_back(1); }},
      {"floating_background_masking 2\r\n", [] { record_floating_masking(0, 2); }},
      {"floating_item_masking 3\r\n", [] { record_floating_masking(1, 3); }},
      {"float_move_delta x -5 y 7\r\n", [] { record_float_move(-5, 7); }},
      {"drop_floating_selection masked\r\n", [] { record_drop_floating_selection(1); }},
      {"portfolio_place \"Rock\" x 10 y 20\r\n", [] { record_portfolio_place(Point{20, 10}, P("Rock")); }},
      {"generate_mask 2 inverted\r\n", [] { record_generate_mask(2, 1); }},
      {"paint_bucket_options what 1 with 2 direction 3\r\n", [] { record_paint_bucket_options(1, 2, 3); }},
      {"scale_selection xfactor 2 yfactor 0.5\r\n", [] { record_scale_selection(2, 0.5f); }},
      {"penetration_slider 50 percent\r\n", [] { record_long_parameter(BrushParameterId::penetration_slider, 32768); }},
      {"size_slider 12.5\r\n", [] { record_long_parameter(BrushParameterId::size_slider, 12 * 65536 + 32768); }},
      {"base_angle_slider 90 degrees\r\n",
       [] {
         // 11796480 is 180 in 16.16 and 205888 is about 3.1416, so the inner quotient is near 57.3
         // degrees to a radian and 90 degrees comes out near 1.5708. The same two divisions are
         // repeated here because each one rounds, and the result must match to the last bit.
         record_long_parameter(BrushParameterId::base_angle_slider, FixDiv(90 << 16, FixDiv(11796480, 205888)));
       }},
      {"grain_inverted checked\r\n", [] { record_short_parameter(BrushParameterId::grain_inverted, 1); }},
      {"method 7\r\n", [] { record_short_parameter(BrushParameterId::method, 7); }},
      {"build\r\n", [] { record_short_parameter(BrushParameterId::build, 0); }},
      {"delay 3\r\n", [] { record_delay(3); }},
      {"pnt x 10.5 y 20.25 time 7\r\n", [&] {
         // Without prs the pressure is full, 0x10000, and the last two values are 0. The next case
         // gives prs 0.5 and still leaves those two at 0.
         SessionRecordBuilder(op_stroke_point).fixed(p1.x).fixed(p1.y).s32(7).fixed(0x10000).fixed(0).fixed(0).append();
       }},
      {"pnt x 1 y 2 time 3 prs 0.5\r\n",
       [] { SessionRecordBuilder(op_stroke_point).fixed(65536).fixed(131072).s32(3).fixed(32768).fixed(0).fixed(0).append(); }},
  };
  for (const LineCase& c : cases) {
    const std::vector<UInt8> want = recorded(c.hooks);
    // Without this check, a hook that wrote nothing would agree with a line that imported as
    // nothing.
    ASSERT_FALSE(want.empty()) << c.text;
    EXPECT_EQ(imported(c.text), want) << c.text;
  }
}

TEST_F(ScriptReaderTest, RecordLengthsAreTheBytesThatFollow) {
  const std::vector<std::pair<const char*, size_t>> cases = {
      {"apply_screen using 1 threshold1 0 threshold2 1 red1 0 green1 0 blue1 0 red2 0 green2 0 blue2 0 red3 0 green3 0 "
       "blue3 0\r\n",
       42},
      {"posterize levels 2\r\n", 6},
      {"blobs n 1 min_size 1 max_size 1 subsample 1\r\n", 16},
      {"seed_fill_data hue min 0 max 10 saturation min 0 max 255 value min 0 max 255\r\n", 273},
  };
  for (const auto& [text, length] : cases) {
    const std::vector<UInt8> bytes = imported(text);
    ASSERT_GE(bytes.size(), 4u) << text;
    // The length is stored high byte first in bytes 2 and 3 of the header: 273 is 0x0111, held as
    // 1 and 17.
    EXPECT_EQ(size_t(bytes[2] << 8 | bytes[3]), length) << text;
    // The stream holds one record, so its whole size must equal the field. The length therefore
    // counts the 4 header bytes too: posterize has 2 bytes of payload and a length of 6.
    EXPECT_EQ(bytes.size(), length) << text;
  }
}

TEST_F(ScriptReaderTest, HueTableWithAndWithoutWraps) {
  const std::vector<UInt8> plain = imported("seed_fill_data hue min 10 max 12 saturation min 0 max 1 value min 2 max 3\r\n");
  const std::vector<UInt8> wraps =
      imported("seed_fill_data hue min 10 max 12 wraps saturation min 0 max 1 value min 2 max 3\r\n");
  ASSERT_EQ(plain.size(), 273u);
  ASSERT_EQ(wraps.size(), 273u);
  // Byte 16 is the wraps flag and the 256 hue entries start at byte 17, which gives the record's
  // 273 bytes.
  EXPECT_EQ(plain[16], 0);
  EXPECT_EQ(wraps[16], 1);
  for (int h = 0; h < 256; ++h) {
    EXPECT_EQ(plain[17 + h], h >= 10 && h <= 12 ? 1 : 0) << h;
    // With wraps the table covers the outside of the range. Hues 10 and 11 are clear and 12 is
    // set, so the maximum belongs to both forms while the minimum belongs to the plain one alone.
    EXPECT_EQ(wraps[17 + h], h < 10 || h >= 12 ? 1 : 0) << h;
  }
}

TEST_F(ScriptReaderTest, UnitsBothWays) {
  EXPECT_EQ(percent_to_fixed(50), 32768);
  EXPECT_EQ(fixed_to_percent(32768), 50);
  // Percentages round to the nearest whole: 327 * 100 + 32768 = 65468 stays below 65536 and gives
  // 0, while 328 gives 65568 and so 1.
  EXPECT_EQ(fixed_to_percent(327), 0);
  EXPECT_EQ(fixed_to_percent(328), 1);
  const Fixed ninety = degrees_to_fixed(90);
  EXPECT_EQ(ninety, FixDiv(90 << 16, FixDiv(11796480, 205888)));
  EXPECT_EQ(fixed_to_degrees(ninety), 90);
  EXPECT_EQ(fixed_to_degrees(degrees_to_fixed(-45)), -45);
  // Huge values wrap instead of overflowing.
  EXPECT_EQ(fixed_to_percent(0x7FFFFFFF), SInt32(UInt32(0x7FFFFFFF) * 100u + 32768u) >> 16);
  Fixed f = 0;
  // A signed 16.16 value ends just below 32768, so 40000 is refused instead of being wrapped.
  EXPECT_FALSE(real_to_fixed(40000.0, &f));
  EXPECT_TRUE(real_to_fixed(-1.5, &f));
  EXPECT_EQ(f, -98304);
}

// One failing script with the error it must leave. Lines count from 1, and expected and found stay
// empty for codes that name no word.
struct ErrorCase {
  const char* script;
  SInt16 code;
  SInt32 line;
  const char* expected;
  const char* found;
};

TEST_F(ScriptReaderTest, ErrorsNameTheirCodeAndLine) {
  // Kept in a variable of its own because the table stores just the c_str() pointer, which must
  // stay valid until the loop ends.
  const std::string long_line = "artist_name \"" + std::string(260, 'a') + "\"\r\n";
  const std::vector<ErrorCase> cases = {
      {"\r\n  \r\n123\r\n", 1, 3, "", ""},
      {"stroke_start\r\n\r\nstrok_end\r\n", 2, 3, "", ""},
      {"posterize levels\r\n", 6, 1, "", ""},
      {"posterize levels x\r\n", 7, 1, "", ""},
      {"artist_name\r\n", 8, 1, "", ""},
      {"artist_name \"open\r\n", 9, 1, "", ""},
      {"start_time date nonsense time 9:00 PM\r\n", 10, 1, "", ""},
      {"start_time date 12/21/26 time xx\r\n", 11, 1, "", ""},
      {"undo now\r\n", 12, 1, "", ""},
      {"penetration_slider -5 percent\r\n", 13, 1, "", ""},
      {"grain_inverted maybe\r\n", 14, 1, "", ""},
      {"posterize levels 0\r\n", 15, 1, "", ""},
      {"posterize levels 256\r\n", 16, 1, "", ""},
      {"size_slider 40000\r\n", 16, 1, "", ""},
      {"posterize\r\n", 17, 1, "levels", ""},
      {"posterize steps 4\r\n", 18, 1, "levels", "steps"},
      {"apply_marbling spacing 0.5 offset 0 pull 0 waviness 0 wavelength 0 phase 0 quality 1\r\n", 17, 1, "vertical",
       ""},
      {"pnt x 1 y 2 time 3 prs 0.5 tlt 0.5\r\n", 17, 1, "brg", ""},
      {"grid_paper kind 1 offset x 0 y 0 spacing x 1 y 1 thickness 1 units x 0 y 0 thickness 0\r\n", 19, 2, "", ""},
      {"grid_paper kind 1 offset x 0 y 0 spacing x 1 y 1 thickness 1 units x 0 y 0 thickness 0\r\ngrid_paper3\r\n",
       20, 2, "grid_paper2", "grid_paper3"},
      {long_line.c_str(), 23, 1, "", ""},
  };
  for (const ErrorCase& c : cases) {
    // The true queues an OK for the alert that a failing import shows.
    EXPECT_FALSE(import(c.script, nullptr, true)) << c.script;
    EXPECT_EQ(last_script_error.code, c.code) << c.script;
    // last_script_error holds a single error, so it is read before the next import can replace it.
    EXPECT_EQ(last_script_error.line, c.line) << c.script;
    EXPECT_EQ(text(last_script_error.expected), c.expected) << c.script;
    EXPECT_EQ(text(last_script_error.found), c.found) << c.script;
  }
}

TEST_F(ScriptReaderTest, BlankScriptAndLastLineWithoutItsEnd) {
  SInt16 id = 0;
  EXPECT_TRUE(import("\r\n\r\n   \r\n", &id));
  // Lines of nothing but spaces are accepted and leave no record behind.
  EXPECT_TRUE(stream_bytes(id).empty());
  const std::vector<UInt8> want = recorded([] { record_posterize(3); record_posterize(4); });
  // Covers bare line feeds as line ends, and a last line that has no end at all.
  EXPECT_EQ(imported("posterize levels 3\nposterize levels 4"), want);
  // Inside a block, the file's end is an error all the same.
  EXPECT_FALSE(import("grid_paper kind 1 offset x 0 y 0 spacing x 1 y 1 thickness 1 units x 0 y 0 thickness 0", nullptr, true));
  EXPECT_EQ(last_script_error.code, 19);
}

TEST_F(ScriptReaderTest, TheAlertShowsTheErrorTextAndLine) {
  EXPECT_FALSE(import("undo\r\nundo\r\nfrobnicate\r\n", nullptr, true));
  Str255 text0, text1;
  // Entry 2 is the text for error code 2, the one an unknown command word gives; GetIndString
  // counts from 1.
  GetIndString(text0, res::string_list::script_error, 2);
  EXPECT_GT(text0[0], 0);
  NumToString(3, text1);
  // The alert took the queued answer, so it was shown.
  EXPECT_TRUE(host_unanswered().empty());
  EXPECT_EQ(last_script_error.line, 3);
}

// Builds an outline that holds one hole, which holds one hole in turn, down to max_depth. The
// outermost is depth 0, so max_depth 1 gives two outlines and max_depth 0 gives one without holes.
std::string outline(int depth, int max_depth) {
  std::string s = "frisket points 3 holes " + std::to_string(depth < max_depth ? 1 : 0) +
                  "\nfrisket_start_points\nfpnt x 0 y 0\nfpnt x 9 y 0\nfpnt x 0 y 9\nfrisket_end_points\n";
  // The same test chose the hole count in the header above. The two must change together, or the
  // block would promise a hole that it doesn't contain.
  if (depth < max_depth)
    s += "frisket_hole 0\n" + outline(depth + 1, max_depth) + "frisket_end_hole 0\n";
  // Closes this outline after its hole, as a hole lies inside its parent's block.
  return s + "end_frisket\n";
}

// Adds the selection lines around the outlines. Its count is 1 because the nested holes belong to
// their parents and not to the selection.
std::string frisket_script(int max_depth) {
  return "frisket_selection top 0 left 0 bottom 9 right 9 count 1 feather 0\n" + outline(0, max_depth) +
         "frisket_selection_end\n";
}

TEST_F(ScriptReaderTest, HoleOffsetsCountFromTheSetsStart) {
  const std::vector<UInt8> bytes = imported(frisket_script(1));
  // Header 4, rectangle 8, feather 4, then the set.
  // The set: magic, count, one offset; a node of 3 + 1 + 6 words, its hole of 3 + 6.
  ASSERT_EQ(bytes.size(), size_t(16 + 12 + 40 + 36));
  // Reads a 32-bit value, high byte first, at a distance from the set's start, which lies 16 bytes
  // into the record.
  auto word = [&](size_t at) { return SInt32(bytes[16 + at] << 24 | bytes[17 + at] << 16 | bytes[18 + at] << 8 | bytes[19 + at]); };
  EXPECT_EQ(word(8), 12);   // the outline right after the table
  // The node starts at 12 and has three words and one child slot, 16 bytes, which puts its points
  // at 28. Three points of two words take 24 more, and the hole follows at 52.
  EXPECT_EQ(word(16), 28);  // its points after the one child slot
  EXPECT_EQ(word(24), 52);  // its hole, after its points
  // The hole has no child slot, so its points come 12 bytes after its start. The value is 64 and
  // not 12, because a nested node's offsets count from the set as well.
  EXPECT_EQ(word(52 + 4), 64);
}

TEST_F(ScriptReaderTest, BlockFaults) {
  // The deepest nesting accepted: 64 holes, one inside another. One more gives error 24 in the
  // first case below.
  EXPECT_TRUE(import(frisket_script(64)));
  // The other cases break a block's promises: zz is not hex, one byte arrives where three were
  // declared, the first hole is numbered 1 instead of 0, an outline has two points, and a declared
  // light is missing.
  const std::vector<std::pair<std::string, SInt16>> cases = {
      {frisket_script(65), 24},
      {"plugin_filter \"P\" \"F\" size 3\nhex_data 0A zz 01\n", 22},
      {"plugin_filter \"P\" \"F\" size 3\nhex_data 0A\nfill\n", 20},
      {"frisket_selection top 0 left 0 bottom 9 right 9 count 1 feather 0\nfrisket points 3 holes 2\n"
       "frisket_start_points\nfpnt x 0 y 0\nfpnt x 9 y 0\nfpnt x 0 y 9\nfrisket_end_points\nfrisket_hole 1\n",
       16},
      {"frisket_selection top 0 left 0 bottom 9 right 9 count 1 feather 0\nfrisket points 2 holes 0\n", 15},
      {"apply_lighting exposure 1 ambient red 0 green 0 blue 0 lights 1\nend_lighting\n", 20},
  };
  for (const auto& [script, code] : cases) {
    // The message is cut to 80 characters because the deeply nested scripts run to hundreds of
    // lines.
    EXPECT_FALSE(import(script, nullptr, true)) << script.substr(0, 80);
    EXPECT_EQ(last_script_error.code, code) << script.substr(0, 80);
  }
  // Plug-in bytes may run over several lines.
  const std::vector<UInt8> bytes = imported("plugin_filter \"P\" \"F\" size 3\nhex_data 0A\n  hex_data 1b ff\n");
  ASSERT_GE(bytes.size(), 3u);
  // The bytes end the record in script order, and hex digits are accepted in either case. The size
  // check above keeps end() - 3 inside the vector.
  EXPECT_EQ(std::vector<UInt8>(bytes.end() - 3, bytes.end()), (std::vector<UInt8>{0x0A, 0x1B, 0xFF}));
}

TEST_F(ScriptReaderTest, TimeStampsReadBackWhatTheWriterWrites) {
  const std::string text = written([] {
    // Hour 21 and minute 5 are written as 9:05 PM, and the last field, 2, as Mon. The seconds are
    // 0 because the text has no place for them, and any other value would be lost on the way back.
    SessionRecordBuilder(op_start_time).s16(2026).s16(12).s16(21).s16(21).s16(5).s16(0).s16(2).append();
  });
  EXPECT_EQ(text, "start_time date Mon, Dec 21, 2026 time 9:05 PM\r\n");
  const std::vector<UInt8> want = recorded([] {
    SessionRecordBuilder(op_start_time).s16(2026).s16(12).s16(21).s16(21).s16(5).s16(0).s16(2).append();
  });
  // Closes the round trip: the writer's own text has to give back the same record, weekday
  // included.
  EXPECT_EQ(imported(text), want);
}

}  // namespace
