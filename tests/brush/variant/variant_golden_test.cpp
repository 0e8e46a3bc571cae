// The brush variant's reader, writer and validator, now loops over the
// field tables, give exactly what the hand-written routines gave: digests
// taken from that code on these fixtures. The members are listed here
// independently of the tables. Reading the stored (big-endian) form and
// writing it give the same as converting with the swap hook.
#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>
#include <vector>

#include "brush/brush_settings.h"
#include "brush/brush_variant.h"
#include "color/model/color_block.h"
#include "shell/framework/brush_variant_fields.h"
#include "shell/framework/resource_byte_order.h"
#include "tests/support/golden_bytes.h"

namespace {

template <typename F>
void each_dab_member(BrushDabSettings& b, F f) {
  f(b.dab_flags);
  f(b.min_size);
  f(b.max_size);
  f(b.size_step);
  f(b.base_angle);
  f(b.thinness);
  for (auto& m : b.angle_matrix) f(m);
  for (auto& m : b.inverse_matrix) f(m);
  f(b.dab_type);
  f(b.dab_count);
  f(b.size_steps);
  f(b.angle_steps);
  for (auto& w : b.reserved_words) f(w);
  f(b.angle_range);
  f(b.angle_step);
  for (auto& l : b.reserved_longs) f(l);
}

template <typename F>
void each_stroke_member(BrushStrokeSettings& s, F f) {
  f(s.stroke_version);
  f(s.method);
  f(s.stroke_flags);
  f(s.penetration);
  f(s.spacing);
  f(s.min_spacing);
  f(s.jitter);
  f(s.color_variability_on);
  f(s.hue_variability);
  f(s.saturation_variability);
  f(s.value_variability);
  f(s.expression_size);
  f(s.expression_jitter);
  f(s.clone_jitter_amount);
  f(s.clone_jitter_time);
  f(s.use_clone_color);
  f(s.expression_penetration);
  f(s.angle_cos);
  f(s.angle_sin);
  f(s.multiple_bristles);
  f(s.multi_stroke_count);
  f(s.expression_color);
  f(s.resaturation);
  f(s.bleed);
  f(s.expression_concentration);
  f(s.concentration);
  f(s.wet_paint);
  f(s.spread_bristles);
  f(s.expression_angle);
  f(s.wet_fringe);
  f(s.post_diffuse_steps);
  f(s.reserved_word);
  f(s.reserved_long);
  f(s.contact_angle);
  f(s.expression_bleed);
  f(s.expression_resaturation);
  f(s.bristle_scale);
  f(s.turn_angle);
  for (auto& l : s.reserved_tail) f(l);
}

template <typename F>
void each_cell_member(ColorCell& c, F f) {
  f(c.packed_color);
  f(c.hue_variability);
  f(c.saturation_variability);
  f(c.value_variability);
}

// Members as little-endian 4-byte values, in order.
template <typename Block, typename Each>
std::vector<uint8_t> member_bytes(Block b, Each each) {
  std::vector<uint8_t> out;
  each(b, [&](auto& m) {
    const uint32_t v = uint32_t(int64_t(m));
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
  });
  return out;
}

// Fills members from the bytes' generator: each takes the next four bytes.
template <typename Block, typename Each>
void fill_members(Block* b, Each each, const std::vector<uint8_t>& bytes) {
  size_t at = 0;
  each(*b, [&](auto& m) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(bytes[(at + i) % bytes.size()]) << (8 * i);
    at += 4;
    m = static_cast<std::remove_reference_t<decltype(m)>>(v);
  });
}

auto dab_each = [](BrushDabSettings& b, auto f) { each_dab_member(b, f); };
auto stroke_each = [](BrushStrokeSettings& b, auto f) { each_stroke_member(b, f); };
auto cell_each = [](ColorCell& b, auto f) { each_cell_member(b, f); };

// Values around the ranges the validators hold.
inline Fixed golden_fixed(uint8_t pick) {
  static const Fixed v[] = {-0x10000, -1,      0,       1,        0x28E,      0x28F,      0x10000,    0x10001,
                            0x1028F,  0x30000, 0x90000, 0x7FFFFFFF, int32_t(0x80000000), Fixed(16380) << 16,
                            (Fixed(16380) << 16) + 1, (Fixed(16380) << 16) - 1};
  return v[pick % (sizeof v / sizeof v[0])];
}
inline SInt16 golden_word(uint8_t pick) {
  static const SInt16 v[] = {-4, 0, 1, 2, 3, 5, 6, 7, 12, 29, 30, 31, 32, 33, 32767, -32768};
  return v[pick % (sizeof v / sizeof v[0])];
}

// Dab and stroke blocks for validation case k: random members, the checked
// ones near their limits.
inline void golden_validate_blocks(int k, BrushDabSettings* d, BrushStrokeSettings* s) {
  const auto bytes = golden_bytes(400, 9000u + uint64_t(k));
  *d = BrushDabSettings{};
  *s = BrushStrokeSettings{};
  fill_members(d, [](BrushDabSettings& b, auto f) { each_dab_member(b, f); }, bytes);
  fill_members(s, [](BrushStrokeSettings& b, auto f) { each_stroke_member(b, f); }, bytes);
  if (k % 4 == 3) return;  // wholly random
  // Valid values; then case 0 picks every checked field, 1 one of them, 2 two.
  d->min_size = 0x30000;
  d->max_size = 0x90000;
  d->size_step = 0x1028F;
  d->thinness = 0x10000;
  d->dab_type = 3;
  d->angle_range = 0;
  d->angle_step = 0x10000;
  s->method = 12;
  s->multi_stroke_count = 7;
  for (int f = 0; f < 9; ++f) {
    const bool pick = k % 4 == 0 || f == (k / 4) % 9 || (k % 4 == 2 && f == (k / 4 + 4) % 9);
    if (!pick) continue;
    const uint8_t b = bytes[300 + f];
    switch (f) {
      case 0: d->min_size = golden_fixed(b); break;
      case 1: d->max_size = golden_fixed(b); break;
      case 2: d->size_step = golden_fixed(b); break;
      case 3: d->thinness = golden_fixed(b); break;
      case 4: d->dab_type = golden_word(b); break;
      case 5: d->angle_range = golden_fixed(b); break;
      case 6: d->angle_step = golden_fixed(b); break;
      case 7: s->method = golden_word(b); break;
      case 8: s->multi_stroke_count = golden_word(b); break;
    }
  }
}

void append(std::vector<uint8_t>* all, const std::vector<uint8_t>& more) { all->insert(all->end(), more.begin(), more.end()); }

// What was read, as one byte list: the blocks, the cells, the flags, the name.
std::vector<uint8_t> read_list(const BrushDabSettings& d, const BrushStrokeSettings& s, const ColorCell (&cells)[kColorCellCount],
                               UInt16 flags, const unsigned char* name) {
  std::vector<uint8_t> all = member_bytes(d, dab_each);
  append(&all, member_bytes(s, stroke_each));
  for (const ColorCell& c : cells) append(&all, member_bytes(c, cell_each));
  all.push_back(uint8_t(flags));
  all.push_back(uint8_t(flags >> 8));
  all.insert(all.end(), name, name + 1 + name[0]);
  return all;
}

uint8_t* at(std::vector<uint8_t>& v, const Field& part, int item = 0) { return v.data() + item_offset(part, item); }

TEST(VariantGolden, ReadsMachineAndStoredRecords) {
  const uint64_t golden[3] = {0x691f3478b8392daeull, 0x7e18460802558299ull, 0x68e19544bb6927ffull};
  for (int k = 0; k < 3; ++k) {
    auto rec = golden_bytes(516, 100u + uint64_t(k));
    if (k == 1) rec[452] = 200;  // a damaged name length
    if (k == 2) rec[452] = 5;
    BrushDabSettings d;
    BrushStrokeSettings s;
    ColorCell cells[kColorCellCount];
    Str63 name;
    read_dab_block(rec.data(), &d);
    read_stroke_block(rec.data(), &s);
    for (int i = 0; i < kColorCellCount; ++i) read_color_cell(rec.data(), i, &cells[i]);
    read_variant_name(rec.data(), name);
    EXPECT_EQ(golden_digest(read_list(d, s, cells, read_variant_flags(rec.data()), name)), golden[k]) << k;
    EXPECT_EQ(d.dab_table, nullptr);

    // The stored form read directly.
    auto file = rec;
    swap_app_resource(kSwapToFile, 3, 516, file.data());
    BrushDabSettings fd;
    BrushStrokeSettings fs;
    ColorCell fcells[kColorCellCount];
    read_fields(kDabBlockFields, ByteOrder::kStored, at(file, kDabBlock), kDabBlock.width, &fd);
    read_fields(kStrokeBlockFields, ByteOrder::kStored, at(file, kStrokeBlock), kStrokeBlock.width, &fs);
    for (int i = 0; i < kColorCellCount; ++i)
      read_fields(kColorCellFields, ByteOrder::kStored, at(file, kColorCells, i), kColorCells.width, &fcells[i]);
    const UInt16 flags = UInt16(field_value(kVariantFlags, ByteOrder::kStored, file.data(), 516));
    read_string_field(kVariantName, file.data(), 516, name);
    EXPECT_EQ(golden_digest(read_list(fd, fs, fcells, flags, name)), golden[k]) << k;
  }
}

TEST(VariantGolden, WritesMachineAndStoredRecords) {
  struct Golden {
    uint64_t machine, stored;
  };
  const Golden golden[3] = {{0xe1d781d4e4f2df68ull, 0x1a1ec9f802d9132cull},
                            {0xe08c3dbbb90164ffull, 0xaa727967e9b29313ull},
                            {0xe78512d67beba4bfull, 0x58ca7e3783f26cbfull}};
  for (int k = 0; k < 3; ++k) {
    const auto bytes = golden_bytes(400, 200u + uint64_t(k));
    BrushDabSettings d;
    BrushStrokeSettings s;
    ColorCell cells[kColorCellCount];
    fill_members(&d, dab_each, bytes);
    fill_members(&s, stroke_each, std::vector<uint8_t>(bytes.begin() + 100, bytes.end()));
    for (int i = 0; i < kColorCellCount; ++i)
      fill_members(&cells[i], cell_each, std::vector<uint8_t>(bytes.begin() + 3 * i, bytes.end()));
    const UInt16 flags = UInt16(bytes[7] | (bytes[8] << 8));
    const UInt32 table_word = 0x01020304u * uint32_t(k);
    unsigned char name[80];
    name[0] = uint8_t(k == 2 ? 70 : 11 * k);  // 70: longer than a name may be
    for (int i = 1; i < 80; ++i) name[i] = uint8_t('A' + i % 26);
    ConstStringPtr written_name = k == 1 ? nullptr : name;

    std::vector<uint8_t> rec = golden_bytes(516, 300u + uint64_t(k));  // what was there before
    write_dab_block(d, table_word, rec.data());
    write_stroke_block(s, rec.data());
    for (int i = 0; i < kColorCellCount; ++i) write_color_cell(cells[i], i, rec.data());
    write_variant_flags(flags, rec.data());
    write_variant_name(written_name, rec.data());
    EXPECT_EQ(golden_digest(rec), golden[k].machine) << k;

    // The stored form written directly.
    std::vector<uint8_t> file(516, 0xEE);
    write_fields(kDabBlockFields, ByteOrder::kStored, d, at(file, kDabBlock), kDabBlock.width);
    put_field_value(kDabTableWord, ByteOrder::kStored, at(file, kDabBlock), kDabBlock.width, table_word);
    write_fields(kStrokeBlockFields, ByteOrder::kStored, s, at(file, kStrokeBlock), kStrokeBlock.width);
    for (int i = 0; i < kColorCellCount; ++i)
      write_fields(kColorCellFields, ByteOrder::kStored, cells[i], at(file, kColorCells, i), kColorCells.width);
    put_field_value(kVariantFlags, ByteOrder::kStored, file.data(), 516, flags);
    write_string_field(kVariantName, written_name, file.data(), 516);
    EXPECT_EQ(golden_digest(file), golden[k].stored) << k;
  }
}

TEST(VariantGolden, ValidationRepairsAsBefore) {
  std::vector<uint8_t> all;
  int kept_dab = 0, kept_stroke = 0;
  for (int k = 0; k < 400; ++k) {
    BrushDabSettings d;
    BrushStrokeSettings s;
    golden_validate_blocks(k, &d, &s);
    const bool dab_in_range = !first_bad_field(kDabBlockFields, d);
    const bool stroke_in_range = !first_bad_field(kStrokeBlockFields, s);
    const bool dab_changed = validate_dab_block(&d);
    const bool stroke_changed = validate_stroke_block(&s);
    // The validator refuses exactly what repairing changes, and nothing is
    // left out of range.
    EXPECT_EQ(dab_in_range, !dab_changed) << k;
    EXPECT_EQ(stroke_in_range, !stroke_changed) << k;
    EXPECT_EQ(first_bad_field(kDabBlockFields, d), nullptr) << k;
    EXPECT_EQ(first_bad_field(kStrokeBlockFields, s), nullptr) << k;
    append(&all, member_bytes(d, dab_each));
    append(&all, member_bytes(s, stroke_each));
    all.push_back(uint8_t(dab_changed));
    all.push_back(uint8_t(stroke_changed));
    kept_dab += !dab_changed;
    kept_stroke += !stroke_changed;
  }
  EXPECT_EQ(golden_digest(all), 0x3dbe3a4330fc6d52ull);
  EXPECT_EQ(kept_dab, 114);
  EXPECT_EQ(kept_stroke, 209);
}

}  // namespace
