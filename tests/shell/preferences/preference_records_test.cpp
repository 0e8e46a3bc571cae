// The preference record 'PTRP' 1 and the new-picture record 'NEWP' 0 of the
// settings file: stored bytes, round trips, and damaged records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/files/files.h"
#include "platform/kit/session.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "shell/app_startup.h"
#include "shell/framework/new_picture_defaults.h"
#include "shell/framework/preferences.h"
#include "shell/framework/resource_byte_order.h"
#include "tests/support/resource_bytes.h"
#include "tests/support/scratch.h"

namespace {

class SettingsRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    app_resource_file = vx_open_res_path(std::string(VX_PROGRAM_DIR) + "/VELMORIX.RSR", fsRdPerm);
    ASSERT_GT(app_resource_file, 0);
    path_ = vx_scratch_dir() + "/VELMORIX.SET";
    ASSERT_EQ(vx_create_res_path(path_), noErr);
    vx_res_set_swap_hook(own_resource_type_list, MYAPPBYTESWAP);
    open_settings();
    preferences = PreferenceRecord{};
  }
  void TearDown() override {
    CloseResFile(settings_resource_file);
    CloseResFile(app_resource_file);
    vx_res_set_swap_hook(nullptr, nullptr);
  }
  void open_settings() {
    settings_resource_file = vx_open_res_path(path_, fsRdWrPerm);
    ASSERT_GT(settings_resource_file, 0);
  }
  // The bytes as the file holds them: read back with the byte-order hook off.
  std::string stored(OSType type, SInt16 id) {
    CloseResFile(settings_resource_file);
    vx_res_set_swap_hook(nullptr, nullptr);
    SInt16 f = vx_open_res_path(path_, fsRdPerm);
    const std::string out = read_resource_bytes(type, id);
    CloseResFile(f);
    vx_res_set_swap_hook(own_resource_type_list, MYAPPBYTESWAP);
    open_settings();
    return out;
  }
  // Puts raw bytes in the settings file as they would be stored.
  void store(OSType type, SInt16 id, const std::string& bytes) {
    CloseResFile(settings_resource_file);
    vx_res_set_swap_hook(nullptr, nullptr);
    SInt16 f = vx_open_res_path(path_, fsRdWrPerm);
    write_resource_bytes(type, id, bytes);
    CloseResFile(f);
    vx_res_set_swap_hook(own_resource_type_list, MYAPPBYTESWAP);
    open_settings();
  }
  static std::string good_record(UInt8 version, UInt8 flags) {
    PreferenceRecord r;
    r.version = version;
    r.flags = flags;
    r.cursor_choice = 16;
    std::strcpy(r.startup_brush_library, "MY.BRS");
    UInt8 raw[kPreferenceRecordSize];
    encode_preference_record(r, raw);
    std::string s(reinterpret_cast<char*>(raw), sizeof raw);
    std::swap(s[2], s[3]);  // stored: the cursor word big-endian
    return s;
  }
  std::string path_;
};

TEST_F(SettingsRecords, PreferencesAreStoredWithOnlyTheCursorWordBigEndian) {
  preferences.version = 4;
  preferences.flags = 0x19;
  preferences.cursor_choice = 16;
  preferences.preference_options = 0x0121;
  preferences.selection_margin = 0x00123456;
  preferences.reserved[0] = 0xAB;
  std::strcpy(preferences.startup_paper_library, "PAPER.PAP");
  std::strcpy(preferences.startup_color_set, "COLORS.TXT");
  preferences.temporary_volume_name[0] = 3;
  std::memcpy(preferences.temporary_volume_name + 1, "Vol", 3);
  ASSERT_EQ(save_preferences(), noErr);
  std::string s = stored(FOURCC("PTRP"), 1);
  ASSERT_EQ(s.size(), 424u);
  auto b = [&](size_t i) { return UInt8(s[i]); };
  EXPECT_EQ(b(0), 4);
  EXPECT_EQ(b(1), 0x19);
  EXPECT_EQ(b(2), 0x00);  // 16, big-endian
  EXPECT_EQ(b(3), 0x10);
  EXPECT_EQ(s.substr(4, 10), std::string("PAPER.PAP\0", 10));
  EXPECT_EQ(b(68), 0x21);  // options, little-endian
  EXPECT_EQ(b(69), 0x01);
  EXPECT_EQ(b(70), 0xAB);
  EXPECT_EQ(s.substr(132, 4), "\x03Vol");
  EXPECT_EQ(s.substr(356, 11), std::string("COLORS.TXT\0", 11));
  EXPECT_EQ(b(420), 0x56);  // margin, little-endian
  EXPECT_EQ(b(421), 0x34);
  EXPECT_EQ(b(422), 0x12);
  EXPECT_EQ(b(423), 0x00);
  // And read back through the hook, field for field.
  Handle h = Get1Resource(FOURCC("PTRP"), 1);
  ASSERT_NE(h, nullptr);
  PreferenceRecord back;
  ASSERT_TRUE(decode_preference_record(reinterpret_cast<UInt8*>(*h), SInt32(GetHandleSize(h)), &back));
  EXPECT_EQ(back.cursor_choice, 16);
  EXPECT_EQ(back.preference_options, 0x0121);
  EXPECT_EQ(back.selection_margin, 0x00123456);
  EXPECT_STREQ(back.startup_paper_library, "PAPER.PAP");
}

TEST_F(SettingsRecords, DecodingBringsEveryFieldInRange) {
  UInt8 raw[kPreferenceRecordSize];
  struct Row {
    SInt16 cursor;
    SInt32 margin;
    UInt8 volume_length;
    SInt16 want_cursor;
    SInt32 want_margin;
    UInt8 want_volume_length;
  } rows[] = {
      {33, 50 << 16, 31, 33, 50 << 16, 31}, {0, 75 << 16, 200, 1, 50 << 16, 31},
      {34, -1, 32, 1, 0, 31},               {-5, 0x00028000, 0, 1, 0x00028000, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.cursor);
    PreferenceRecord in;
    in.version = 4;
    std::memset(in.startup_brush_library, 'x', sizeof in.startup_brush_library);  // no terminator
    in.cursor_choice = r.cursor;
    in.selection_margin = r.margin;
    in.temporary_volume_name[0] = r.volume_length;
    encode_preference_record(in, raw);
    PreferenceRecord out;
    ASSERT_TRUE(decode_preference_record(raw, sizeof raw, &out));
    EXPECT_EQ(out.cursor_choice, r.want_cursor);
    EXPECT_EQ(out.selection_margin, r.want_margin);
    EXPECT_EQ(out.temporary_volume_name[0], r.want_volume_length);
    EXPECT_EQ(std::strlen(out.startup_brush_library), 63u);
  }
  EXPECT_FALSE(decode_preference_record(raw, 423, nullptr));
  PreferenceRecord out;
  EXPECT_FALSE(decode_preference_record(raw, 425, &out));
}

TEST_F(SettingsRecords, UnusableRecordsAreReplacedByDefaults) {
  struct Row {
    const char* what;
    std::string bytes;
    bool kept;
  } rows[] = {
      {"confirmed record", good_record(4, 0x02), true},
      {"defaults record", good_record(3, 0x02), false},
      {"marked for reset", good_record(4, 0x06), false},
      {"short record", good_record(4, 0x02).substr(0, 400), false},
      {"long record", good_record(4, 0x02) + std::string(10, '\0'), false},
      {"empty record", std::string(), false},
      {"no record", std::string("-"), false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    if (r.bytes == "-") {
      store(FOURCC("PTRP"), 1, "x");
      Handle h = Get1Resource(FOURCC("PTRP"), 1);
      RemoveResource(h);
      DisposeHandle(h);
      UpdateResFile(settings_resource_file);
    } else {
      store(FOURCC("PTRP"), 1, r.bytes);
    }
    preferences = PreferenceRecord{};
    preferences.preference_options = 0x0020;
    load_preferences();
    std::string s = stored(FOURCC("PTRP"), 1);
    ASSERT_EQ(s.size(), 424u);
    if (r.kept) {
      EXPECT_EQ(s, r.bytes);
      EXPECT_EQ(preferences.cursor_choice, 16);
      EXPECT_STREQ(preferences.startup_brush_library, "MY.BRS");
      EXPECT_EQ(preference_flags, 0x02);
    } else {
      EXPECT_EQ(UInt8(s[0]), 3);
      EXPECT_EQ(preferences.version, 3);
      EXPECT_EQ(preferences.cursor_choice, 1);
      EXPECT_EQ(preference_flags, 0x01);
      EXPECT_STREQ(preferences.startup_brush_library, "VELMORIX.BRS");
      EXPECT_STREQ(preferences.startup_paper_library, "VELMORIX.PAP");
      EXPECT_EQ(preferences.selection_margin, 0x00100000);
      EXPECT_EQ(UInt8(s[3]), 1);  // cursor 1, big-endian
    }
  }
  // The kit's options follow the record: 0x1000 with option 0x20.
  EXPECT_EQ(vx_kit_options() & 0x1054, 0x0014u | ((preferences.preference_options & 0x20) ? 0x1000u : 0u));
}

TEST_F(SettingsRecords, NewPictureDefaultsAreStoredBigEndian) {
  NewPictureDefaults d;
  d.width = 5.0;
  d.height = 25.4;
  d.width_unit = 2;
  d.height_unit = 3;
  d.resolution = 182.88;
  d.resolution_unit = 2;
  d.paper_color = 0x00FFEEDD;
  ASSERT_EQ(save_new_picture_defaults(d), noErr);
  std::string s = stored(FOURCC("NEWP"), 0);
  const std::string golden("\x00\x05\x00\x00"          // 5.0
                           "\x00\x19\x66\x66"          // 25.4, rounded
                           "\x00\x02\x00\x03"          // units
                           "\x00\xB6\xE1\x48"          // 182.88
                           "\x00\x02"                  // per centimetre
                           "\x00\xFF\xEE\xDD", 22);
  EXPECT_EQ(s, golden);
  NewPictureDefaults back;
  ASSERT_TRUE(load_new_picture_defaults(&back));
  EXPECT_EQ(back.width, 5.0);
  EXPECT_NEAR(back.height, 25.4, 1.0 / 65536);
  EXPECT_EQ(back.width_unit, 2);
  EXPECT_EQ(back.height_unit, 3);
  EXPECT_NEAR(back.resolution, 182.88, 1.0 / 65536);
  EXPECT_EQ(back.resolution_unit, 2);
  EXPECT_EQ(back.paper_color, 0x00FFEEDDu);
}

TEST_F(SettingsRecords, NewPictureDefaultsOutOfRangeAreNotUsed) {
  const std::string good("\x00\x05\x00\x00\x00\x05\x00\x00\x00\x02\x00\x02\x01\x2C\x00\x00\x00\x01\x00\xFF\xFF\xFF",
                         22);
  auto with = [&](size_t at, std::string bytes) {
    std::string s = good;
    s.replace(at, bytes.size(), bytes);
    return s;
  };
  struct Row {
    const char* what;
    std::string bytes;
    bool used;
  } rows[] = {
      {"good", good, true},
      {"short", good.substr(0, 20), false},
      {"long", good + "xx", false},
      {"width unit 0", with(8, std::string("\x00\x00", 2)), false},
      {"height unit 8", with(10, std::string("\x00\x08", 2)), false},
      {"resolution unit 3", with(16, std::string("\x00\x03", 2)), false},
      {"resolution 0", with(12, std::string(4, '\0')), false},
      {"resolution negative", with(12, "\xFF\xFF\x00\x00"), false},
      {"width negative", with(0, "\xFF\xFF\x00\x00"), false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    store(FOURCC("NEWP"), 0, r.bytes);
    NewPictureDefaults d;
    EXPECT_EQ(load_new_picture_defaults(&d), r.used);
    if (r.used) {
      EXPECT_EQ(d.width, 5.0);
      EXPECT_EQ(d.resolution, 300.0);
    }
  }
}

}  // namespace
