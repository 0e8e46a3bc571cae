#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "brush/brush_library_state.h"
#include "brush/brush_settings.h"
#include "brush/brush_variant.h"
#include "brush/dab_table.h"
#include "brush/variant_store.h"
#include "platform/base/bigendian.h"
#include "platform/base/log.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "shell/framework/resource_byte_order.h"
#include "tests/support/scratch.h"

namespace {

constexpr Fixed kOne = 0x10000;

// A record as a library stores it: big-endian, written field by field.
std::vector<uint8_t> stored_record(SInt16 version, const char* name) {
  std::vector<uint8_t> v(kVariantRecordSize, 0);
  put_be32(&v[2], 3 * kOne);         // min_size
  put_be32(&v[6], 3 * kOne);         // max_size
  put_be32(&v[10], 0x1028F);         // size_step
  put_be32(&v[18], kOne);            // thinness
  put_be16(&v[54], 2);               // dab_type
  put_be16(&v[114], uint16_t(version));
  put_be16(&v[116], 7);              // method
  put_be16(&v[118], 0x24);           // random grain, edge soften
  put_be32(&v[120], 0x6666);         // penetration 0.4
  put_be32(&v[124], 0x4000);         // spacing
  put_be32(&v[138], 0x1111);         // stroke-block hue variability (overridden by cell 0)
  put_be16(&v[150], 0);              // expression_size stays 0
  put_be16(&v[160], 5);              // expression_penetration
  put_be16(&v[172], 6);              // multi_stroke_count
  put_be16(&v[174], 0);              // expression_color -> 1
  put_be16(&v[176], 65535);          // resaturation: none
  put_be16(&v[180], 9);              // expression_concentration
  put_be32(&v[182], 0xE666);         // concentration 0.9
  v[186] = 1;                        // wet_paint
  v[187] = 1;                        // spread_bristles
  put_be16(&v[188], 0);              // expression_angle -> 1
  put_be32(&v[210], 0x50000);        // bristle_scale
  put_be32(&v[230], 0x2222);         // cell 0 hue
  put_be32(&v[234], 0x3333);         // cell 0 saturation
  put_be32(&v[238], 0x4444);         // cell 0 value
  put_be16(&v[450], 1);
  v[452] = uint8_t(std::strlen(name));
  std::memcpy(&v[453], name, std::strlen(name));
  return v;
}

TEST(BrushVariantRecord, StoredFieldsReadThroughTheSwap) {
  auto v = stored_record(3, "Chalk");
  swap_app_resource(kSwapFromFile, 3, SInt32(v.size()), v.data());
  BrushDabSettings d;
  BrushStrokeSettings s;
  read_dab_block(v.data(), &d);
  read_stroke_block(v.data(), &s);
  EXPECT_EQ(d.min_size, 3 * kOne);
  EXPECT_EQ(d.thinness, kOne);
  EXPECT_EQ(d.dab_type, 2);
  EXPECT_EQ(d.dab_table, nullptr);
  EXPECT_EQ(s.stroke_version, 3);
  EXPECT_EQ(s.method, 7);
  EXPECT_EQ(s.stroke_flags, kStrokeRandomGrain | kStrokeEdgeSoften);
  EXPECT_EQ(s.penetration, 0x6666);
  EXPECT_EQ(s.multi_stroke_count, 6);
  EXPECT_EQ(s.resaturation, 65535);
  EXPECT_EQ(s.concentration, 0xE666);
  EXPECT_EQ(s.wet_paint, 1);
  EXPECT_EQ(s.spread_bristles, 1);
  EXPECT_EQ(s.bristle_scale, 0x50000);
  ColorCell c;
  read_color_cell(v.data(), 0, &c);
  EXPECT_EQ(c.hue_variability, 0x2222);
  EXPECT_EQ(c.value_variability, 0x4444);
  Str63 name;
  read_variant_name(v.data(), name);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Chalk");

  // Writing the blocks back and swapping to file order gives the same bytes.
  std::vector<uint8_t> out(kVariantRecordSize, 0);
  write_dab_block(d, 0, out.data());
  write_stroke_block(s, out.data());
  for (int i = 0; i < kColorCellCount; ++i) {
    read_color_cell(v.data(), i, &c);
    write_color_cell(c, i, out.data());
  }
  write_variant_flags(read_variant_flags(v.data()), out.data());
  write_variant_name(name, out.data());
  swap_app_resource(kSwapToFile, 3, SInt32(out.size()), out.data());
  EXPECT_EQ(out, stored_record(3, "Chalk"));
}

TEST(BrushVariantRecord, LibraryValuesAreBroughtIntoRange) {
  struct Case {
    Fixed min, max, step, thin;
    SInt16 type;
    Fixed want_min, want_max, want_step, want_thin;
    SInt16 want_type;
  };
  const Case cases[] = {
      {3 * kOne, 9 * kOne, 0x12000, kOne, 3, 3 * kOne, 9 * kOne, 0x12000, kOne, 3},  // valid: kept
      {0, 4 * kOne, kOne, 0, 0, kOne, 4 * kOne, 0x1028F, 0x28F, 1},
      {-kOne, -kOne, -5, -7, 9, kOne, kOne, 0x1028F, 0x28F, 6},
      {8 * kOne, 2 * kOne, 0x20000, 5, 6, 8 * kOne, 8 * kOne, 0x20000, 0x28F, 6},
      {kOne, 0x7FFFFFFF, 0x20000, kOne, 1, kOne, 16380 * kOne, 0x20000, kOne, 1},
  };
  for (const Case& c : cases) {
    BrushDabSettings d;
    d.min_size = c.min;
    d.max_size = c.max;
    d.size_step = c.step;
    d.thinness = c.thin;
    d.dab_type = c.type;
    validate_dab_block(&d);
    EXPECT_EQ(d.min_size, c.want_min);
    EXPECT_EQ(d.max_size, c.want_max);
    EXPECT_EQ(d.size_step, c.want_step);
    EXPECT_EQ(d.thinness, c.want_thin);
    EXPECT_EQ(d.dab_type, c.want_type);
  }
  struct StrokeCase {
    SInt16 method, count, want_method, want_count;
  };
  for (const StrokeCase c : {StrokeCase{0, 1, 1, 2}, StrokeCase{33, 31, 32, 30}, StrokeCase{-4, -4, 1, 2},
                             StrokeCase{12, 7, 12, 7}}) {
    BrushStrokeSettings s;
    s.method = c.method;
    s.multi_stroke_count = c.count;
    validate_stroke_block(&s);
    EXPECT_EQ(s.method, c.want_method);
    EXPECT_EQ(s.multi_stroke_count, c.want_count);
  }
  std::vector<uint8_t> v(kVariantRecordSize, 'x');
  v[kVariantNameOffset] = 200;  // damaged length
  Str63 name;
  read_variant_name(v.data(), name);
  EXPECT_EQ(name[0], 63);
}

TEST(BrushVariantRecord, VersionZeroMethodsAreRenumbered) {
  // k = method (+4 with flag bit 0) -> 2 3 1 1 5 6 9 8; k outside 1..8 stays.
  struct Case {
    SInt16 method;
    UInt16 flags;
    SInt16 want;
  };
  for (const Case c : {Case{1, 0, 2}, Case{2, 0, 3}, Case{3, 0, 1}, Case{4, 0, 1}, Case{1, 1, 5}, Case{2, 1, 6},
                       Case{3, 1, 9}, Case{4, 1, 8}, Case{5, 1, 5}, Case{12, 0, 12}}) {
    BrushStrokeSettings s;
    s.stroke_version = 0;
    s.method = c.method;
    s.stroke_flags = c.flags;
    upgrade_version0_method(&s);
    EXPECT_EQ(s.method, c.want) << c.method << " " << c.flags;
    EXPECT_EQ(s.stroke_version, 1);
  }
}

// ---- Loading and saving through a brush library ----

class VariantLibraryTest : public ::testing::Test {
 protected:
  std::string path;
  void SetUp() override {
    vx_res_set_swap_hook(own_resource_type_list, MYAPPBYTESWAP);
    path = vx_scratch_dir() + "/BRUSHES.BRS";
    ASSERT_EQ(vx_create_res_path(path), noErr);
    brush_library_file = vx_open_res_path(path, 3);
    ASSERT_GT(brush_library_file, 0);
    free_live_dab_table();
    init_brush_settings();
    std::memcpy(current_brush_name, "\x05" "Chalk", 6);
    variant_count = 0;
    current_variant = 0;
    vx_log_clear();
  }
  void TearDown() override {
    free_live_dab_table();
    CloseResFile(brush_library_file);
    vx_res_set_swap_hook(nullptr, nullptr);
  }
  // Adds a stored (big-endian) record as a library holds it.
  void add_stored(SInt16 id, std::vector<uint8_t> v, ConstStringPtr brush = (ConstStringPtr) "\x05" "Chalk") {
    swap_app_resource(kSwapFromFile, 3, SInt32(v.size()), v.data());  // the hook converts back on writing
    Handle h = NewHandle(SInt32(v.size()));
    std::memcpy(*h, v.data(), v.size());
    const SInt16 saved = CurResFile();
    UseResFile(brush_library_file);
    AddResource(h, kVariantType, id, brush);
    ASSERT_EQ(ResError(), noErr);
    WriteResource(h);
    UseResFile(saved);
    variant_ids[variant_count++] = id;
  }
  std::vector<uint8_t> file_record(SInt16 id) {
    // Read back as the file holds it: big-endian.
    const SInt16 saved = CurResFile();
    UseResFile(brush_library_file);
    Handle h = Get1Resource(kVariantType, id);
    std::vector<uint8_t> v;
    if (h) {
      v.assign(*h, *h + GetHandleSize(h));
      swap_app_resource(kSwapToFile, 3, SInt32(v.size()), v.data());
    }
    UseResFile(saved);
    return v;
  }
};

TEST_F(VariantLibraryTest, LoadAppliesTheVersionRules) {
  add_stored(200, stored_record(2, "Soft"));
  current_variant = 1;
  load_current_variant();
  const BrushStrokeSettings& s = current_stroke_block;
  EXPECT_EQ(s.concentration, 0x6666);  // version 2: one setting for both
  EXPECT_EQ(s.expression_concentration, 5);
  EXPECT_EQ(s.expression_angle, 1);
  EXPECT_EQ(s.expression_color, 1);
  EXPECT_EQ(s.expression_size, 0);
  EXPECT_EQ(s.hue_variability, 0x2222);  // from colour cell 0
  EXPECT_EQ(s.saturation_variability, 0x3333);
  EXPECT_EQ(s.value_variability, 0x4444);
  EXPECT_EQ(current_dab_block.min_size, 3 * kOne);
  ASSERT_NE(current_dab_block.dab_table, nullptr);  // rebuilt
  EXPECT_EQ(current_dab_block.dab_count, 1);
  EXPECT_FALSE(dab_needs_build());

  // Version 3 keeps its own concentration.
  add_stored(201, stored_record(3, "Hard"));
  current_variant = 2;
  load_current_variant();
  EXPECT_EQ(current_stroke_block.concentration, 0xE666);
  EXPECT_EQ(current_stroke_block.expression_concentration, 9);
}

TEST_F(VariantLibraryTest, UnreadableRecordChangesNothing) {
  add_stored(300, stored_record(3, "Soft"));
  current_variant = 1;
  load_current_variant();
  const DabTable table = current_dab_block.dab_table;
  const SInt16 method = current_stroke_block.method;
  // A short record under the next id.
  std::vector<uint8_t> shortrec(100, 0x7F);
  Handle h = NewHandle(100);
  std::memcpy(*h, shortrec.data(), 100);
  UseResFile(brush_library_file);
  AddResource(h, kVariantType, 301, current_brush_name);
  variant_ids[variant_count++] = 301;
  current_variant = 2;
  load_current_variant();
  EXPECT_EQ(current_dab_block.dab_table, table);
  EXPECT_EQ(current_stroke_block.method, method);
}

TEST_F(VariantLibraryTest, SaveAddsAUserVariantAndMovesTheLastUsedMark) {
  add_stored(5, stored_record(3, "Soft"));  // a built-in variant
  current_variant = 1;
  load_current_variant();
  ASSERT_NE(current_dab_block.dab_table, nullptr);
  save_variant((ConstStringPtr) "\x04soft");  // differs in case: a new variant, no question
  EXPECT_FALSE(vx_log_contains("alert", "28"));

  UseResFile(brush_library_file);
  ASSERT_EQ(Count1Resources(kVariantType), 2);
  SInt16 new_id = 0;
  for (SInt16 i = 1; i <= 2; ++i) {
    Handle h = Get1IndResource(kVariantType, i);
    SInt16 id;
    ResType t;
    Str255 n;
    GetResInfo(h, &id, &t, n);
    if (id != 5) {
      new_id = id;
      EXPECT_EQ(std::string(reinterpret_cast<char*>(n + 1), n[0]), "Chalk");
    }
  }
  EXPECT_GE(new_id, kFirstUserVariantId);
  const auto saved = file_record(new_id);
  ASSERT_EQ(saved.size(), size_t(kVariantRecordSize));
  EXPECT_EQ(get_be16(&saved[114]), 3);           // stroke_version
  EXPECT_EQ(get_be32(&saved[58]), 0u);           // never the table pointer
  EXPECT_EQ(get_be16(&saved[450]), 1);           // last used
  EXPECT_EQ(saved[186], 1);                      // wet paint byte as loaded
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&saved[453]), saved[452]), "soft");
  EXPECT_EQ(get_be32(&saved[230]), 0x2222u);     // variabilities kept where loading reads them
  EXPECT_EQ(get_be16(&file_record(5)[450]), 0);  // the old one is no longer last used
}

TEST_F(VariantLibraryTest, SameNameAsksAndKeepsTheLibraryWhenDeclined) {
  add_stored(1500, stored_record(3, "Soft"));
  current_variant = 1;
  load_current_variant();
  save_variant((ConstStringPtr) "\x04Soft");
  EXPECT_TRUE(vx_log_contains("alert", "28"));
  UseResFile(brush_library_file);
  EXPECT_EQ(Count1Resources(kVariantType), 1);
}

// ---- The packed table in the library ----

std::vector<uint8_t> packed_resource(SInt16 id) {
  UseResFile(brush_library_file);
  Handle h = Get1Resource(kPackedDabType, id);
  return h ? std::vector<uint8_t>(*h, *h + GetHandleSize(h)) : std::vector<uint8_t>{};
}

TEST_F(VariantLibraryTest, PackedTableIsSavedAndLoadedInPlaceOfABuild) {
  add_stored(1024, stored_record(3, "Soft"));
  current_variant = 1;
  load_current_variant();
  ASSERT_NE(current_dab_block.dab_table, nullptr);
  const DabRecord* built = current_dab_block.dab_table[0];
  const uint8_t* m = reinterpret_cast<uint8_t*>(*built->masks[5]);
  const std::vector<uint8_t> mask5(m, m + GetHandleSize(built->masks[5]));
  save_dab_table();
  const auto stored = packed_resource(1024);
  ASSERT_GT(stored.size(), 516u);
  EXPECT_TRUE(get_le16(stored.data()) & kDabPackedCopy);  // machine order: no conversion
  EXPECT_EQ(get_le32(stored.data() + 58), 516u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&stored[453]), stored[452]), "Soft");

  load_dab_table();
  ASSERT_NE(packed_dab_block, nullptr);
  ASSERT_EQ(current_dab_block.dab_count, 1);
  const uint8_t* lm = reinterpret_cast<uint8_t*>(*current_dab_block.dab_table[0]->masks[5]);
  // The row offsets may differ (rows placed in pages); header and runs do not.
  EXPECT_EQ(0, std::memcmp(lm, mask5.data(), 26));
  EXPECT_FALSE(dab_needs_build());

  // Saving the live packed table keeps it live and stores the same block.
  save_dab_table();
  EXPECT_NE(packed_dab_block, nullptr);
  EXPECT_EQ(packed_resource(1024), stored);
}

TEST_F(VariantLibraryTest, UnbuiltSettingsAreNotSaved) {
  add_stored(1024, stored_record(3, "Soft"));
  current_variant = 1;
  load_current_variant();
  current_dab_block.max_size += kOne;
  save_dab_table();
  EXPECT_TRUE(vx_log_contains("alert", "3"));
  EXPECT_TRUE(packed_resource(1024).empty());
}

TEST_F(VariantLibraryTest, MissingOldOrDamagedPackedTablesAreHandled) {
  add_stored(1024, stored_record(3, "Soft"));
  current_variant = 1;
  load_dab_table();  // none stored
  EXPECT_TRUE(vx_log_contains("message", "11"));
  EXPECT_EQ(current_dab_block.dab_table, nullptr);
  EXPECT_TRUE(dab_needs_build());

  struct Bad {
    const char* what;
    size_t at;
    uint32_t value;
  };
  for (const Bad& b : {Bad{"old layout", 0, 0}, Bad{"record offset", 516, 0x7FFFFFF0}, Bad{"dab count", 56, 0x7FFF}}) {
    load_current_variant();
    save_dab_table();
    auto bytes = packed_resource(1024);
    ASSERT_FALSE(bytes.empty());
    if (b.at == 56 || b.at == 0) put_le16(&bytes[b.at], uint16_t(b.value));
    else put_le32(&bytes[b.at], b.value);
    UseResFile(brush_library_file);
    Handle old = Get1Resource(kPackedDabType, 1024);
    RemoveResource(old);
    DisposeHandle(old);
    Handle h = NewHandle(SInt32(bytes.size()));
    std::memcpy(*h, bytes.data(), bytes.size());
    AddResource(h, kPackedDabType, 1024, current_brush_name);
    WriteResource(h);
    free_live_dab_table();

    load_dab_table();  // never used: rebuilt and stored again
    EXPECT_NE(current_dab_block.dab_table, nullptr) << b.what;
    EXPECT_FALSE(dab_needs_build()) << b.what;
    const auto fresh = packed_resource(1024);
    ASSERT_GT(fresh.size(), 516u) << b.what;
    EXPECT_TRUE(get_le16(fresh.data()) & kDabPackedCopy) << b.what;
    EXPECT_EQ(get_le16(fresh.data() + 56), current_dab_block.dab_count) << b.what;
  }
}

}  // namespace
