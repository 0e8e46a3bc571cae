// Sessions written as scripts: the exact lines, packed points, blocks, and
// the round trip through the reader.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "brush/brush_recording.h"
#include "brush/stroke_point.h"
#include "color/equalize.h"
#include "fileio/text_file_output.h"
#include "platform/memory/memory.h"
#include "session/recording/record_builder.h"
#include "session/recording/session_opcodes.h"
#include "session/script_commands.h"
#include "session/script_numbers.h"
#include "shell/framework/text_tokenizer.h"
#include "tests/session/script/script_corpus.h"
#include "tests/session/script/script_fixture.h"

namespace {

using ScriptWriterTest = ScriptTest;

// Expects bare LF line ends; text that already held CR LF would come out as CR CR LF.
std::string crlf(const std::string& lf) {
  std::string out;
  for (char c : lf) {
    if (c == '\n') out += "\r\n";
    else out += c;
  }
  return out;
}

TEST_F(ScriptWriterTest, ExactLineFormats) {
  // The value is a 16.16 fraction written as a whole percent, rounded to nearest: 32768 / 65536
  // gives 50, 327 gives 0.499 and so 0, 328 gives 0.5005 and so 1.
  EXPECT_EQ(written([] { record_long_parameter(BrushParameterId::penetration_slider, 32768); }),
            "penetration_slider 50 percent\r\n");
  EXPECT_EQ(written([] { record_long_parameter(BrushParameterId::penetration_slider, 327); }),
            "penetration_slider 0 percent\r\n");
  EXPECT_EQ(written([] { record_long_parameter(BrushParameterId::penetration_slider, 328); }),
            "penetration_slider 1 percent\r\n");
  // Recorded by the same call as the percentages above, yet 0x18000 / 65536 comes out as 1.5 with
  // five decimals: the parameter id picks the format.
  EXPECT_EQ(written([] { record_long_parameter(BrushParameterId::size_slider, 0x18000); }),
            "size_slider    1.50000\r\n");
  EXPECT_EQ(written([] { record_short_parameter(BrushParameterId::build, 9); }), "build\r\n");
  EXPECT_EQ(written([] { record_color(1, 0xFF8000); }), "color red 255 green 128 blue 0\r\n");
  EXPECT_EQ(written([] { SessionRecordBuilder(op_float_move).s16(-5).s16(7).append(); }),
            "float_move_delta x -5 y 7\r\n");
  EXPECT_EQ(written([] { SessionRecordBuilder(op_rotate).f32(12.5f).append(); }), "rotate  12.50\r\n");
  // Pressure 1 and a tilt: the long form keeps the tilt.
  EXPECT_EQ(written([] {
              // A full-pressure point with no tilt or bearing ends its line after the time, as the
              // x 43.00 line in the packed-points test does. The tilt of 32768 / 65536 = 0.50
              // brings in all three trailing values.
              SessionRecordBuilder(op_stroke_point).fixed(65536).fixed(131072).s32(3).fixed(0x10000).fixed(32768).fixed(0).append();
            }),
            "pnt x    1.00 y    2.00 time 3 prs 1.00 tlt 0.50 brg 0.00\r\n");
}

TEST_F(ScriptWriterTest, PaperLibraryNamesAndShortEqualize) {
  // Pascal strings: the octal prefix is the length, so \017 counts 15 characters. The library
  // comes out under a file name, the texture under its recorded name.
  EXPECT_EQ(written([] { record_texture(reinterpret_cast<ConstStringPtr>("\017Velmorix Papers"),
                                        reinterpret_cast<ConstStringPtr>("\005Basic")); }),
            "texture \"VELMORIX.PAP\" \"Basic\"\r\n");
  // A record without the gamma width takes the one the effect holds.
  equalize_levels.track_length = 150;
  EXPECT_EQ(written([] { SessionRecordBuilder(op_equalize).s16(1).s16(3).s16(200).s16(70).append(); }),
            "equalize black_point 3 white_point 200 gamma 70 gamma_width 150 entire_image\r\n");
  // The levels are global, so they are put back for later tests. The check above is an EXPECT,
  // which carries on after a failure, so this line is still reached.
  equalize_levels = EqualizeLevels{};
}

TEST_F(ScriptWriterTest, PackedPointsWriteTheLinesOfPlainPoints) {
  std::vector<StrokePoint> pts;
  for (int i = 0; i < 12; ++i)
    pts.push_back(StrokePoint{Fixed((10 + i * 3) << 16), Fixed((20 + i) << 16), 5 + i, i % 2 ? 0x10000 : 0x8000, 0, 0});
  // The recorder's own stroke calls run here; below, the same points go in as one op_stroke_point
  // record each. Equal texts mean that packing does not show in the script.
  const std::string packed = written([&] {
    record_stroke_start();
    for (const StrokePoint& p : pts) record_session_stroke_point(p);
    record_stroke_end();
  });
  const std::string plain = written([&] {
    record_plain_command(op_stroke_start);
    for (const StrokePoint& p : pts)
      SessionRecordBuilder(op_stroke_point).fixed(p.x).fixed(p.y).s32(p.time).fixed(p.pressure).fixed(0).fixed(0).append();
    record_plain_command(op_stroke_end);
  });
  EXPECT_EQ(packed, plain);
  // Equality alone would also hold if both texts were wrong alike, so one line is spelled out: i =
  // 11 gives x 10 + 33 = 43, y 20 + 11 = 31, time 5 + 11 = 16.
  EXPECT_NE(packed.find("pnt x   43.00 y   31.00 time 16\r\n"), std::string::npos) << packed;
}

TEST_F(ScriptWriterTest, PluginDataOfSixtyFourBytesIsOneLine) {
  Handle data = NewHandle(64);
  for (int i = 0; i < 64; ++i) (*data)[i] = char(i);
  const std::string text = written([&] {
    // The bytes are read through *data while the lambda runs, so the handle is disposed of only
    // after written returns. The undo record behind them shows that the writer resumes exactly
    // after the 64 data bytes.
    SessionRecordBuilder(op_plugin_filter).s16(64).pstring(reinterpret_cast<ConstStringPtr>("\001P"))
        .pstring(reinterpret_cast<ConstStringPtr>("\001F")).raw(*data, 64).append();
    record_plain_command(op_undo);
  });
  DisposeHandle(data);
  std::string hex;
  for (int i = 0; i < 64; ++i) {
    char b[3];
    std::snprintf(b, sizeof b, "%02X", i);
    hex += b;
  }
  EXPECT_EQ(text, "plugin_filter \"P\" \"F\" size 64\r\n  hex_data  " + hex + "\r\nundo\r\n");
}

TEST_F(ScriptWriterTest, EveryKeywordRoundTrips) {
  SInt16 id = 0;
  ASSERT_TRUE(import(crlf(kEveryKeywordScript), &id)) << last_script_error.code << " line " << last_script_error.line;
  const std::string first = exported(id);
  // Every keyword appears as the first word of some line.
  std::set<std::string> firsts;
  std::istringstream in(first);
  for (std::string line; std::getline(in, line);) {
    // getline leaves the CR on the line. Extraction skips leading blanks and stops at the CR, so
    // "build\r" yields build, and indented lines count too.
    std::istringstream words(line);
    std::string w;
    words >> w;
    firsts.insert(w);
  }
  // Ties the script to the command table: a command in the table with no line in the export fails
  // here by name.
  for (const ScriptCommand& c : script_commands()) EXPECT_TRUE(firsts.count(c.keyword)) << c.keyword;
  SInt16 again = 0;
  // The export already has CR LF ends, so it goes in without crlf. The second pass must give the
  // same stream bytes and the same text as the first.
  ASSERT_TRUE(import(first, &again)) << last_script_error.code << " line " << last_script_error.line;
  EXPECT_EQ(stream_bytes(again), stream_bytes(id));
  EXPECT_EQ(exported(again), first);
}

TEST_F(ScriptWriterTest, LargeFrisketTakesTheLongForm) {
  std::string s = "frisket_selection top 0 left 0 bottom 10 right 10 count 1 feather 0\nfrisket points 5000 holes 0\n"
                  "frisket_start_points\n";
  // Points fill rows of 100, from (0, 0) to (99, 49); the last one is looked for in the export
  // below.
  for (int i = 0; i < 5000; ++i) s += "fpnt x " + std::to_string(i % 100) + " y " + std::to_string(i / 100) + "\n";
  s += "frisket_end_points\nend_frisket\nfrisket_selection_end\n";
  SInt16 id = 0;
  ASSERT_TRUE(import(s, &id)) << last_script_error.code;
  const std::vector<UInt8> bytes = stream_bytes(id);
  ASSERT_GT(bytes.size(), 8u);
  // A length field of 0xFFFF marks the long form: the real total follows in four bytes, high byte
  // first.
  EXPECT_EQ(bytes[2], 0xFF);
  EXPECT_EQ(bytes[3], 0xFF);
  // 10003 longs and 12 more bytes make 40024. The other 20 are the header (4), the long total (4),
  // four rectangle shorts (8) and the feather (4), so the record is 40044 bytes and fills the
  // stream.
  const SInt32 set = (3 + 2 * 5000) * 4 + 12;
  EXPECT_EQ(SInt32(bytes[4] << 24 | bytes[5] << 16 | bytes[6] << 8 | bytes[7]), set + 20);
  EXPECT_EQ(bytes.size(), size_t(set + 20));
  const std::string text = exported(id);
  EXPECT_NE(text.find("  fpnt x   99.00 y   49.00\r\n"), std::string::npos);
}

TEST_F(ScriptWriterTest, DamagedSessionFailsTheExport) {
  begin_stream();
  const SInt16 id = session_recorder.first_id;
  // A colour record whose length runs past the stream's end.
  const UInt8 bad[] = {7, 1, 0, 40, 0, 1, 2, 3};
  // Appended as raw bytes, because the header must claim 40 bytes while only 8 exist.
  append_session_bytes(bad, sizeof bad);
  end_stream();
  std::string text;
  EXPECT_EQ(export_session_script(id, kSessionStreamRecorded, &text), ScriptExportResult::kDamaged);
}

TEST_F(ScriptWriterTest, NoChunkNoOutput) {
  // Starts non-empty so that the last check proves the export clears its output even when it finds
  // no chunk.
  std::string text = "left over";
  EXPECT_EQ(export_session_script(1234, kSessionStreamRecorded, &text), ScriptExportResult::kNoChunk);
  EXPECT_TRUE(text.empty());
}

TEST_F(ScriptWriterTest, SetWithBadOffsetsIsRefused) {
  begin_stream();
  const SInt16 id = session_recorder.first_id;
  // One outline whose points offset is wrong.
  SInt32 set[] = {SInt32(FOURCC("QVKT")), 1, 12, 3, 99, 0};
  // The length is right: 4 header, 8 rectangle, 4 feather and 24 set bytes make 40. Only the
  // offset 99, beyond the set's end, can cause the refusal.
  SessionRecordHeader h{op_frisket_selection, 0, UInt16(16 + sizeof set)};
  append_session_item(&h, 4, kItemHeader);
  SInt16 r[4] = {0, 0, 1, 1};
  append_session_item(r, 8, kItemShorts);
  SInt32 feather = 0;
  append_session_item(&feather, 4, kItemLongs);
  append_session_item(set, sizeof set, kItemLongs);
  end_stream();
  std::string text;
  EXPECT_EQ(export_session_script(id, kSessionStreamRecorded, &text), ScriptExportResult::kDamaged);
  // Not even the block's opening line may be left in the text.
  EXPECT_EQ(text.find("frisket_selection"), std::string::npos);
}

TEST_F(ScriptWriterTest, FailedWriteKeepsTheFileThatWasThere) {
  write_file("out.txt", "old text");
  vx_files_set_default_folder(dir_);
  vx_files_inject_error(dskFulErr, 4);
  EXPECT_FALSE(write_text_file_whole(reinterpret_cast<ConstStringPtr>("\007out.txt"), 0, std::string(100, 'x')));
  vx_files_clear_injected_errors();
  EXPECT_EQ(read_file("out.txt"), "old text");
  // Shorter than the old text, so a tail left over from the old file would show in the comparison.
  EXPECT_TRUE(write_text_file_whole(reinterpret_cast<ConstStringPtr>("\007out.txt"), 0, "new\r\n"));
  EXPECT_EQ(read_file("out.txt"), "new\r\n");
}

}  // namespace

namespace {

TEST(ScriptNumbers, FixedHundredthsAndIntegersAreWhatPrintfWrites) {
  std::vector<Fixed> values = {0, 1, -1, 327, 328, 0x8000, -0x8000, 0x10000, 0x7FFFFFFF, SInt32(0x80000000), 655,
                               656, 1966, -1966, 3277, 99 << 16};
  // Every value near a tie of hundredths, where rounding decides.
  for (SInt32 k = -3000; k <= 3000; ++k) values.push_back(Fixed(k * 65536 / 200));
  for (SInt32 v = -70000; v <= 70000; v += 7) values.push_back(v);
  for (Fixed v : values) {
    for (int width : {4, 7}) {
      char want[64];
      // Dividing by 65536.0 is exact in a double, so printf sees the true value. Exact ties go to
      // the even digit: 8192 is 0.125 and gives 0.12. A tiny negative such as -1 keeps its sign as
      // -0.00, which overruns width 4 without being cut.
      std::snprintf(want, sizeof want, "%*.2f", width, v / 65536.0);
      std::string got;
      append_fixed_2(got, v, width);
      ASSERT_EQ(got, want) << v;
    }
    char want[32];
    std::snprintf(want, sizeof want, "%d", v);
    std::string got;
    append_int(got, v);
    ASSERT_EQ(got, want);
  }
}

}  // namespace

namespace {

TEST(ScriptNumbers, PlainDecimalsGiveTheGeneralScannersFixedValue) {
  init_token_classes();
  std::vector<std::string> texts = {"0", "-0", "1", "-1.5", "12.25", "0.0001", "-0.0001", "32767.9999", "-32768",
                                    "99999", "123456", "1.23456", "0.5", "+3.75", "7.", "-0.00001", "1e3"};
  for (int k = -20000; k <= 20000; k += 37) {
    char b[32];
    std::snprintf(b, sizeof b, "%.4f", k / 3.0);
    texts.push_back(b);
    std::snprintf(b, sizeof b, "%.2f", k / 7.0);
    texts.push_back(b);
  }
  for (const std::string& t : texts) {
    const std::string line = t + " rest";
    // Both scanners start on the same buffer, so their end pointers can be compared; " rest" gives
    // them something to stop before.
    const char* fast = line.c_str();
    Fixed got = 0;
    const bool taken = scan_plain_fixed(&fast, &got);
    const char* general = line.c_str();
    double d = 0;
    ASSERT_TRUE(scan_real(&general, &d)) << t;
    Fixed want = 0;
    const bool fits = real_to_fixed(d, &want);
    if (!taken) continue;  // the general scanner reads it
    // A text taken by the quick scanner must fit 16.16, so it has to decline one like 99999 rather
    // than wrap.
    ASSERT_TRUE(fits) << t;
    EXPECT_EQ(got, want) << t;
    EXPECT_EQ(fast, general) << t;
  }
  // The loop passes over declined texts, so the refusal of an exponent is checked on its own.
  const char* e = "1e3 x";
  Fixed v = 0;
  EXPECT_FALSE(scan_plain_fixed(&e, &v));
}

}  // namespace
