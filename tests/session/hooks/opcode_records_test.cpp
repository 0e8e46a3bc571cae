// Every recorded opcode: the bytes its hook stores, from a table of cases.
#include <functional>
#include <memory>

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "platform/osutils/osutils.h"
#include "brush/brush_recording.h"
#include "color/effect_recording.h"
#include "fileio/plugin_recording.h"
#include "picture/picture_recording.h"
#include "selection/selection_recording.h"
#include "session/session_recording.h"
#include "tests/session/hooks/expected_bytes.h"
#include "tests/session/session_fixture.h"

namespace {

ConstStringPtr P(const char* s) { return reinterpret_cast<ConstStringPtr>(s); }

class OpcodeRecordTest : public SessionFileTest {
 protected:
  void SetUp() override {
    SessionFileTest::SetUp();
    pic_ = std::make_unique<PictureRecord>();
    list_init(&pic_->outlines);
    list_init(&pic_->floaters);
    list_init(&pic_->annotations);
    pic_->selection_rect = {10, 20, 110, 220};
    pic_->wet_layer_on = true;
    current_picture = pic_.get();
  }
  void TearDown() override {
    current_picture = nullptr;
    SessionFileTest::TearDown();
  }
  std::vector<UInt8> record(const std::function<void()>& call) {
    begin_stream();
    SInt16 first = SInt16(session_recorder.next_id);
    call();
    end_stream();
    return stream_bytes(first);
  }
  std::unique_ptr<PictureRecord> pic_;
};

struct Case {
  int opcode;
  std::function<void()> call;
  std::vector<UInt8> expected;
};

std::vector<Case> cases() {
  static const double mapping[kDistortValues] = {1.0, 0.0, -2.5, 0.0, 1.0, 100.25, 1e-9, 0, 1.0};
  static const SInt16 ranges[6] = {0, 255, 10, 200, 20, 220};
  static UInt8 marks[256];
  for (int i = 0; i < 256; ++i) marks[i] = UInt8(i);
  std::vector<UInt8> markBytes(marks, marks + 256);
  Bytes distortBlock;
  distortBlock.hex("00 00 00 00");
  for (double v : mapping) distortBlock.x(v);
  static const LightValues light = {0.5f, 0.25f, 2.0f, 0.0f, -1.0f, 1.0f, 0.5f, 1.0f, 0x00FFEEDD};
  static const GridPaperValues grid = {1.0f, 2.0f, 10.0f, 12.0f, 1.5f, 0x00000000, 0x00FFFFFF, 1, 2, 3, 4, true};
  static Handle pluginData = nullptr;
  if (!pluginData) {
    pluginData = NewHandle(3);
    (*pluginData)[0] = 1, (*pluginData)[1] = 2, (*pluginData)[2] = 3;
  }
  return {
      {1, [] { record_stroke_start(); }, Bytes().hex("01 00 00 04").get()},
      {3, [] { record_stroke_end(); }, Bytes().hex("03 00 00 04").get()},
      {4, [] { record_variant(P("\003Lib"), P("\004Oils"), P("\005Thick")); },
       Bytes().hex("04 00 00 14").s("Lib").s("Oils").s("Thick").get()},
      {5, [] { record_long_parameter(BrushParameterId::size_slider, 0x00028000); }, Bytes().hex("05 19 00 08 00 02 80 00").get()},
      {6, [] { record_short_parameter(BrushParameterId::method, 7); }, Bytes().hex("06 03 00 06 00 07").get()},
      {6, [] { record_delay(3); }, Bytes().hex("06 33 00 06 00 03").get()},
      {7, [] { record_color(1, 0x00112233); }, Bytes().hex("07 01 00 08 00 11 22 33").get()},
      {7, [] { record_color(0, 0x00FFFFFF); }, Bytes().hex("07 00 00 08 00 FF FF FF").get()},
      {8, [] { record_texture(P("\004Pap1"), P("\005Rough")); }, Bytes().hex("08 00 00 10").s("Pap1").s("Rough").get()},
      {9, [] { record_motion_blur(1.5f, 90.0f, 0.25f); }, Bytes().hex("09 00 00 10").f(1.5f).f(90.0f).f(0.25f).get()},
      {10, [] { record_enforce_printables(); }, Bytes().hex("0A 00 00 04").get()},
      {13, [] { record_string_command(op_artist_name, P("\004Anna")); }, Bytes().hex("0D 00 00 0A").s("Anna").get()},
      {15, [] { record_apply_screen(0x00FF0000, 0x0000FF00, 0x000000FF, 0.5, 0.75, 2); },
       Bytes().hex("0F 00 00 2A 00 FF 00 00 00 00 FF 00 00 00 00 FF").x(0.5).x(0.75).hex("00 02").get()},
      {16, [] { record_apply_surface_texture(100, 45, 1, 0); }, Bytes().hex("10 00 00 0C 00 64 00 2D 00 01 00 00").get()},
      {17, [] { record_adjust_dye_concentration(2.0, 0.5, 3); }, Bytes().hex("11 00 00 1E").x(2.0).x(0.5).hex("00 03").get()},
      {18, [] { record_color_overlay(0.3, 1, 2); }, Bytes().hex("12 00 00 14").x(0.3).hex("00 01 00 02").get()},
      {19, [] { record_new_picture(640, 480, 72.0, 1, 1, 2, 0x00FFFFFF); },
       Bytes().hex("13 00 00 1E 02 80 01 E0").x(72.0).hex("00 01 00 01 00 02 00 FF FF FF").get()},
      {20, [] { record_sharpen(2.0f, 1.0f, 0.5f); }, Bytes().hex("14 00 00 10 40 00 00 00 3F 80 00 00 3F 00 00 00").get()},
      {21, [] { record_soften(3.0f); }, Bytes().hex("15 00 00 08 40 40 00 00").get()},
      {22, [] { record_highpass(4.0f); }, Bytes().hex("16 00 00 08 40 80 00 00").get()},
      {23, [] { record_posterize(8); }, Bytes().hex("17 00 00 06 00 08").get()},
      {24, [] { record_negative(); }, Bytes().hex("18 00 00 04").get()},
      {25, [] { record_rectangle_selection(); }, Bytes().hex("19 00 00 0C 00 0A 00 14 00 6E 00 DC").get()},
      {27, [] { record_clear_friskets(); }, Bytes().hex("1B 00 00 04").get()},
      {28, [] { record_frisket_draw_mode(2); }, Bytes().hex("1C 00 00 06 00 02").get()},
      {29, [] { record_frisket_display_mode(1); }, Bytes().hex("1D 00 00 06 00 01").get()},
      {30, [] { record_deselect(); }, Bytes().hex("1E 00 00 04").get()},
      {31, [] { record_float_selection(true, false); }, Bytes().hex("1F 00 00 0E 01 00 00 0A 00 14 00 6E 00 DC").get()},
      {32, [] { record_float_move(-3, 5); }, Bytes().hex("20 00 00 08 FF FD 00 05").get()},
      {33, [] { record_delete_floating_selection(); }, Bytes().hex("21 00 00 04").get()},
      {34, [] { record_drop_floating_selection(1); }, Bytes().hex("22 00 00 06 00 01").get()},
      {35, [] { record_undo(); }, Bytes().hex("23 00 00 04").get()},
      {36, [] { record_fade(50); }, Bytes().hex("24 00 00 06 00 32").get()},
      {37, [] { record_cut(); }, Bytes().hex("25 00 00 04").get()},
      {38, [] { record_copy(); }, Bytes().hex("26 00 00 04").get()},
      {39, [] { record_paste(); }, Bytes().hex("27 00 00 04").get()},
      {40, [] { record_paste_into_new_picture(); }, Bytes().hex("28 00 00 04").get()},
      {41, [] { record_clear(); }, Bytes().hex("29 00 00 04").get()},
      {42, [] { record_new_tool(9); }, Bytes().hex("2A 00 00 06 00 09").get()},
      {43, [] { record_distort(mapping, 1); },
       Bytes().hex("2B 00 01 9E").raw(distortBlock.get()).hex("00 0A 00 14 00 6E 00 DC 00 01").get()},
      {44, [] { record_rotate(45.0f); }, Bytes().hex("2C 00 00 08 42 34 00 00").get()},
      {45, [] { record_flip_vertical(); }, Bytes().hex("2D 00 00 04").get()},
      {46, [] { record_flip_horizontal(); }, Bytes().hex("2E 00 00 04").get()},
      {47, [] { record_playback_session(P("\003Abc")); }, Bytes().hex("2F 00 00 08").s("Abc").get()},
      {48, [] { record_fill(); }, Bytes().hex("30 00 00 04").get()},
      {49, [] { record_delete(); }, Bytes().hex("31 00 00 04").get()},
      {50, [] { record_equalize(1, 10, 245, 50, 100); }, Bytes().hex("32 00 00 0E 00 01 00 0A 00 F5 00 32 00 64").get()},
      {51, [] { record_paint_bucket_options(1, 2, 3); }, Bytes().hex("33 00 00 0A 00 01 00 02 00 03").get()},
      {52, [] { record_paint_bucket_click(100, 200); }, Bytes().hex("34 00 00 08 00 64 00 C8").get()},
      {54, [] { record_playback_reference_rectangle(); }, Bytes().hex("36 00 00 0C 00 0A 00 14 00 6E 00 DC").get()},
      {55, [] { record_open(P("\007Pic.rif")); }, Bytes().hex("37 00 00 0C").s("Pic.rif").get()},
      {56, [] { record_clone_open(P("\003Src")); }, Bytes().hex("38 00 00 08").s("Src").get()},
      {57, [] { record_close(); }, Bytes().hex("39 00 00 04").get()},
      {58, [] { record_clone(); }, Bytes().hex("3A 00 00 04").get()},
      {59, [] { record_change_file(P("\002AB")); }, Bytes().hex("3B 00 00 08 02 41 42 00").get()},
      {60, [] { record_blobs(40, 1.0f, 2.0f, 4); }, Bytes().hex("3C 00 00 10 00 28 3F 80 00 00 40 00 00 00 00 04").get()},
      {61, [] { record_apply_marbling(0x10000, 0x8000, 1, 0x20000, 0x4000, 0x50000, -1, 2); },
       Bytes().hex("3D 00 00 20 00 01 00 00 00 00 80 00 00 01 00 02 00 00 00 00 40 00 00 05 00 00 FF FF FF FF 00 02").get()},
      {62, [] { record_apply_lighting(1.0f, 0.5f, 0.25f, 0.125f, &light, 1); },
       Bytes().hex("3E 00 00 3A").f(1.0f).f(0.5f).f(0.25f).f(0.125f).hex("00 01")
           .f(0.5f).f(0.25f).f(2.0f).f(0.0f).f(-1.0f).f(1.0f).f(0.5f).f(1.0f).hex("00 FF EE DD").get()},
      {63, [] { record_glass_distortion(1.5f, 2, 0.5f, 8); }, Bytes().hex("3F 00 00 10 3F C0 00 00 00 02 3F 00 00 00 00 08").get()},
      {64, [] { record_wet_paint(); }, Bytes().hex("40 01 00 04").get()},
      {65, [] { record_dry(); }, Bytes().hex("41 00 00 04").get()},
      {66, [] { record_enforce_video_legal(1); }, Bytes().hex("42 00 00 06 00 01").get()},
      {67, [] { record_brightness_contrast(0x8000, -0x8000); }, Bytes().hex("43 00 00 0C 00 00 80 00 FF FF 80 00").get()},
      {68, [] { record_stroke_record(); }, Bytes().hex("44 00 00 04").get()},
      {69, [] { record_stroke_start_playback(); }, Bytes().hex("45 00 00 04").get()},
      {70, [] { record_stroke_stop_playback(); }, Bytes().hex("46 00 00 04").get()},
      {71, [] { record_stroke_playback(0x10000, 0x20000, true); }, Bytes().hex("47 00 00 0D 00 01 00 00 00 02 00 00 01").get()},
      {72, [] { record_auto_playback(500); }, Bytes().hex("48 00 00 08 00 00 01 F4").get()},
      {73, [] { record_auto_clone(7); }, Bytes().hex("49 00 00 08 00 00 00 07").get()},
      {74, [] { record_grid_paper(grid); },
       Bytes().hex("4A 00 00 29").f(1.0f).f(2.0f).f(10.0f).f(12.0f).f(1.5f).hex("00 00 00 00 00 FF FF FF 00 01 00 02 00 03 00 04 01").get()},
      {75, [] { record_seed_fill_data(ranges, true, marks); },
       Bytes().hex("4B 00 01 11 00 00 00 FF 00 0A 00 C8 00 14 00 DC 01").raw(markBytes).get()},
      {76, [] { record_set_clone_source(P("\003Src")); }, Bytes().hex("4C 00 00 08").s("Src").get()},
      {77, [] { record_plugin_filter(P("\002PF"), P("\003Blr"), pluginData); },
       Bytes().hex("4D 00 00 11 00 03").s("PF").s("Blr").hex("01 02 03").get()},
      {77, [] { record_plugin_filter(P("\002PF"), P("\003Blr"), nullptr); }, Bytes().hex("4D 00 00 0E 00 00").s("PF").s("Blr").get()},
      {78, [] { record_scale_selection(50.0f, 200.0f); }, Bytes().hex("4E 00 00 0C 42 48 00 00 43 48 00 00").get()},
      {86, [] { record_grain_position(1, 12, 34); }, Bytes().hex("56 00 00 0A 00 01 00 0C 00 22").get()},
      {87, [] { record_annotation(Point{5, 4}, Point{7, 6}); }, Bytes().hex("57 00 00 0C 00 04 00 05 00 06 00 07").get()},
      {88, [] { record_paint_bucket_limit_rect(Rect{1, 2, 3, 4}); }, Bytes().hex("58 00 00 0C 00 01 00 02 00 03 00 04").get()},
      {89, [] { record_drop_command(); }, Bytes().hex("59 00 00 04").get()},
      {91, [] { record_floating_name_and_options(P("\003Flo"), 5, 6, 2); }, Bytes().hex("5B 00 00 0E 00 05 00 06 00 02").s("Flo").get()},
      {92, [] { record_floating_open_close_group(1); }, Bytes().hex("5C 01 00 04").get()},
      {92, [] { record_floating_open_close_group(0); }, Bytes().hex("5C 00 00 04").get()},
      {93, [] { record_floating_group_ungroup(1); }, Bytes().hex("5D 01 00 04").get()},
      {94, [] { record_floating_front_back(0); }, Bytes().hex("5E 00 00 04").get()},
      {95, [] { record_floating_forward_backward(1); }, Bytes().hex("5F 01 00 04").get()},
      {96, [] { record_floating_duplicate_selection(); }, Bytes().hex("60 00 00 04").get()},
      {97, [] { record_floating_feather(0x30000); }, Bytes().hex("61 00 00 08 00 03 00 00").get()},
      {98, [] { record_floating_opacity(0x8000); }, Bytes().hex("62 00 00 08 00 00 80 00").get()},
      {99, [] { record_floating_masking(1, 3); }, Bytes().hex("63 01 00 06 00 03").get()},
      {99, [] { record_floating_masking(0, 2); }, Bytes().hex("63 00 00 06 00 02").get()},
      {100, [] { record_drop_all(); }, Bytes().hex("64 00 00 04").get()},
      {101, [] { record_floating_restore_frisket(); }, Bytes().hex("65 00 00 04").get()},
      {102, [] { record_portfolio_change(P("\006MY.POR")); }, Bytes().hex("66 00 00 0C").s("MY.POR").get()},
      {103, [] { record_portfolio_place(Point{20, 10}, P("\004Item")); }, Bytes().hex("67 00 00 0E 00 0A 00 14").s("Item").get()},
      {104, [] { record_generate_mask(3, 1); }, Bytes().hex("68 00 00 08 00 03 00 01").get()},
  };
}

TEST_F(OpcodeRecordTest, EachHookStoresItsRecord) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(testing::Message() << "opcode " << c.opcode);
    std::vector<UInt8> got = record(c.call);
    EXPECT_EQ(hex_of(got), hex_of(c.expected));
    // The length field is the record's size (the whole stream is one record).
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(got[0], c.opcode);
    EXPECT_EQ((got[2] << 8) | got[3], int(got.size()));
  }
}

TEST_F(OpcodeRecordTest, TimeStampsCarryTheDateAndTime) {
  vx_clock_set_virtual(true);
  DateTimeRec when = {2026, 12, 21, 10, 20, 30, 0};
  UInt32 secs;
  Date2Secs(&when, &secs);
  vx_datetime_set_virtual(secs);
  std::vector<UInt8> got = record([] {
    record_time_stamp(op_start_time);
    record_time_stamp(op_end_time);
  });
  vx_clock_set_virtual(false);
  // 21 December 2026 is a Monday (day 2 of the week).
  std::vector<UInt8> values = Bytes().hex("07 EA 00 0C 00 15 00 0A 00 14 00 1E 00 02").get();
  EXPECT_EQ(hex_of(got), hex_of(Bytes().hex("0B 00 00 12").raw(values).hex("0C 00 00 12").raw(values).get()));
}

TEST_F(OpcodeRecordTest, HooksOutsideARecordingStoreNothing) {
  for (const Case& c : cases()) c.call();
  record_frisket_selection();
  record_floating_select();
  UseResFile(ref_);
  EXPECT_EQ(Count1Types(), 0);

  // Playback pauses the recording: the chunk stays open, hooks add nothing.
  begin_stream();
  session_recording = false;
  for (const Case& c : cases()) c.call();
  EXPECT_EQ(session_recorder.bytes_free, kSessionChunkSize);
}

TEST_F(OpcodeRecordTest, PluginDataOver30000BytesIsLeftOutAndTheUserTold) {
  Handle big = NewHandleClear(30001);
  std::vector<UInt8> got = record([&] {
    record_plugin_filter(P("\002PF"), P("\003Blr"), big);
    record_cut();
  });
  DisposeHandle(big);
  EXPECT_EQ(hex_of(got), "25 00 00 04 ");
  EXPECT_TRUE(vx_log_contains("session", "message 252"));
  Handle edge = NewHandleClear(30000);
  got = record([&] { record_plugin_filter(P("\001P"), P("\001F"), edge); });
  DisposeHandle(edge);
  ASSERT_EQ(got.size(), size_t(4 + 2 + 2 + 2 + 30000));
  EXPECT_EQ((got[2] << 8) | got[3], 30010);

  // A record too long for its 16-bit length is left out the same way.
  vx_log_clear();
  std::vector<LightValues> lights(2000, LightValues{});
  got = record([&] { record_apply_lighting(1, 1, 1, 1, lights.data(), SInt16(lights.size())); });
  EXPECT_TRUE(got.empty());
  EXPECT_TRUE(vx_log_contains("session", "message 252"));
}

}  // namespace
