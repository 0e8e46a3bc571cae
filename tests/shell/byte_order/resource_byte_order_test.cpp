#include "shell/framework/resource_byte_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/base/bigendian.h"
#include "platform/kit/extended.h"

namespace {

std::string type_name(OSType t) {
  std::string s(4, ' ');
  for (int i = 0; i < 4; ++i) s[i] = char(t >> (24 - 8 * i));
  return s;
}

std::vector<uint8_t> random_bytes(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> v(n);
  for (auto& b : v) b = uint8_t(rng());
  return v;
}

// A heap block of exactly `size` bytes, so the sanitizer sees any access past it.
struct ExactBlock {
  std::unique_ptr<uint8_t[]> p;
  SInt32 size;
  explicit ExactBlock(const std::vector<uint8_t>& v) : p(new uint8_t[std::max<size_t>(v.size(), 1)]), size(SInt32(v.size())) {
    if (!v.empty()) std::memcpy(p.get(), v.data(), v.size());
  }
  std::vector<uint8_t> bytes() const { return std::vector<uint8_t>(p.get(), p.get() + size); }
};

std::vector<uint8_t> swapped(SInt16 direction, SInt16 index, const std::vector<uint8_t>& v) {
  ExactBlock b(v);
  EXPECT_EQ(swap_app_resource(direction, index, b.size, b.p.get()), 1);
  return b.bytes();
}

TEST(OwnResourceTypes, ListAndIndexes) {
  int n = 0;
  while (own_resource_type_list[n] != 0) ++n;
  EXPECT_EQ(n, 35);
  EXPECT_EQ(own_resource_type_list[0], FOURCC("nrct"));
  EXPECT_EQ(own_resource_type_list[3], FOURCC("QVVG"));
  EXPECT_EQ(own_resource_type_list[27], FOURCC("QVMX"));
  EXPECT_EQ(own_resource_type_list[34], FOURCC("PCOL"));
  for (int i = 0; i < n; ++i) EXPECT_EQ(own_resource_type_index(own_resource_type_list[i]), i);
  EXPECT_EQ(own_resource_type_index(FOURCC("PICT")), -1);
  EXPECT_EQ(own_resource_type_index(0), -1);
}

// Every type at many sizes (tiny, odd, around its fixed part, long): the pair
// "to file, then from file" restores the record, and so does converting a
// record of a direction-free type twice. Exact-size blocks make the
// sanitizer catch any access past a short record.
TEST(SwapAppResource, EveryTypeRestoresItsRecord) {
  const std::vector<SInt32> sizes = {0,   1,   2,   3,   4,   5,   7,   16,  17,   22,   39,   40,   85,   143,
                                     144, 179, 180, 181, 226, 515, 516, 517, 779, 824,  944,  1435, 1436, 1437,
                                     1461, 1500, 2349, 4399, 4400, 4401, 6001};
  for (SInt16 index = 0; index < 35; ++index) {
    for (SInt32 size : sizes) {
      const auto original = random_bytes(size_t(size), uint32_t(index * 7919 + size));
      const auto file = swapped(kSwapToFile, index, original);
      EXPECT_EQ(swapped(kSwapFromFile, index, file), original) << type_name(own_resource_type_list[index]) << " " << size;
      if (index != 15 && index != 27) {
        const auto once = swapped(kSwapFromFile, index, original);
        EXPECT_EQ(swapped(kSwapFromFile, index, once), original) << type_name(own_resource_type_list[index]) << " " << size;
      }
    }
  }
}

TEST(SwapAppResource, TypesWithoutConversionAndUnknownIndexesAreUntouched) {
  const auto data = random_bytes(300, 5);
  for (SInt16 index : {8, 11, 12, 13, 16, 23, 24, 28, 35, 36, -1, 1000})
    for (SInt16 dir : {kSwapToFile, kSwapFromFile}) EXPECT_EQ(swapped(dir, index, data), data) << index;
  ExactBlock b(data);
  EXPECT_EQ(MYAPPBYTESWAP(kSwapFromFile, 35, b.size, b.p.get()), 1);
  EXPECT_EQ(MYAPPBYTESWAP(kSwapFromFile, 0, 0, nullptr), 1);
}

// ---- Layouts, written out independently as (offset, width) groups ----

struct Group {
  int64_t off;
  int width;  // 2 word, 4 long, 12 extended real
};
using Layout = std::vector<Group>;

void add(Layout& l, int64_t off, int width, int count = 1) {
  for (int i = 0; i < count; ++i) l.push_back({off + int64_t(width) * i, width});
}
void add_rect(Layout& l, int64_t off) { add(l, off, 2, 4); }

// The expected conversion: reverse each group lying wholly inside the record.
std::vector<uint8_t> apply_layout(const Layout& l, std::vector<uint8_t> v) {
  for (const Group& g : l)
    if (g.off >= 0 && g.off + g.width <= int64_t(v.size())) std::reverse(v.begin() + g.off, v.begin() + g.off + g.width);
  return v;
}

Layout brush_variant_layout() {
  Layout l;
  add(l, 0, 2);
  add(l, 2, 4, 5);
  add(l, 22, 4, 8);
  add(l, 54, 2, 2);
  add(l, 58, 4);
  add(l, 62, 2, 6);
  add(l, 74, 4, 2);
  add(l, 82, 4, 8);
  add(l, 114, 2, 3);
  add(l, 120, 4, 4);
  add(l, 136, 2);
  add(l, 138, 4, 3);
  add(l, 150, 2, 6);
  add(l, 162, 4, 2);
  add(l, 170, 2, 6);
  add(l, 182, 4);
  add(l, 188, 2);
  add(l, 190, 4);
  add(l, 194, 2, 2);
  add(l, 198, 4, 2);
  add(l, 206, 2, 2);
  add(l, 210, 4, 4);
  add(l, 226, 4, 56);
  add(l, 450, 2);
  return l;
}

Layout separation_setup_layout() {
  Layout l;
  add(l, 0, 2, 2);
  add(l, 4, 12, 8);
  add(l, 100, 2, 10);
  const int64_t small[] = {478, 652, 826, 1000}, large[] = {1174, 1468, 1762, 2056};
  for (int64_t b : small) {
    add(l, b, 2);
    add(l, b + 2, 12, 3);
    add(l, b + 42, 12, 11);
  }
  for (int64_t b : large) {
    add(l, b, 2);
    add(l, b + 2, 12, 3);
    add(l, b + 42, 12, 21);
  }
  for (int t = 0; t < 4; ++t) add(l, 2350 + 512 * t, 2, 256);
  add(l, 4398, 2);
  return l;
}

Layout colour_cube_layout(int n) {
  Layout l;
  add(l, 0, 2, 2);
  add(l, 68, 12, 2);
  add(l, 92, 12, 4);
  for (int k = 0; k < 16; ++k) add(l, 204 + 36 * k, 12, 3);
  add(l, 780, 12, 12);
  add(l, 924, 2, 4);
  add(l, 932, 12);
  add(l, 1436, 2, 4 * n * n * n);
  return l;
}

Layout encv_layout(int n) {
  Layout l;
  add(l, 0, 2, 2);
  for (int k = 0; k < n; ++k) {
    add(l, 4 + 18 * k + 8, 4);
    add(l, 4 + 18 * k + 12, 2, 2);
  }
  return l;
}

struct LayoutCase {
  SInt16 index;
  SInt32 size;
  Layout layout;
};

std::vector<LayoutCase> layout_cases() {
  std::vector<LayoutCase> c;
  {
    Layout l;
    add(l, 0, 2, 2);
    c.push_back({1, 9, l});  // 'SLDS'
  }
  c.push_back({3, 516, brush_variant_layout()});
  {
    Layout l;
    add(l, 0, 2, 5);
    add(l, 10, 4, 3);
    c.push_back({4, 40, l});  // 'QVPG': the grain bytes stay
  }
  {
    Layout l;
    for (int i = 0; i < 18; ++i) add_rect(l, 8 * i);
    c.push_back({5, 179, l});  // 'PLOC' shorter than 180: rectangles only
    add(l, 144, 2, 18);
    c.push_back({5, 180, l});
  }
  {
    Layout l;
    add(l, 2, 2);
    c.push_back({6, 120, l});  // 'PTRP': only the cursor word
  }
  {
    Layout l;
    add(l, 0, 4, 2);
    add(l, 8, 2, 2);
    add(l, 12, 4);
    add(l, 16, 2);
    add(l, 18, 4);
    c.push_back({7, 30, l});  // 'NEWP'
  }
  {
    Layout l;
    add(l, 0, 4, 8);
    c.push_back({10, 37, l});  // 'ARPL': two whole entries, 5 bytes stay
  }
  {
    Layout l;
    add(l, 0, 2, 2);
    add_rect(l, 4);
    add(l, 780, 4);
    add(l, 784, 4, 10);
    c.push_back({14, 830, l});  // 'BIWR'
  }
  {
    Layout l;
    for (int i = 0; i < 3; ++i) {
      add(l, 16 * i + 2, 2, 3);
      add(l, 16 * i + 8, 4, 2);
    }
    c.push_back({18, 60, l});  // 'QENC'
  }
  {
    Layout l;
    add(l, 0, 2, 4);
    add(l, 8, 4, 2);
    add(l, 16, 4, 9);
    add(l, 52, 4, 12);
    c.push_back({19, 52 + 48 + 23, l});  // 'BSDP': two whole points
  }
  {
    Layout l;
    add(l, 0, 2);
    add(l, 2, 4, 4);
    c.push_back({20, 21, l});  // 'PST2'
  }
  {
    Layout l;
    add(l, 0, 2, 5);
    c.push_back({21, 12, l});  // 'LITP'
    c.push_back({25, 12, l});  // 'BIWP'
  }
  {
    Layout l;
    add(l, 0, 2, 2);
    add(l, 4, 4, 4);
    add(l, 20, 4, 10);
    add(l, 60, 4, 40);
    c.push_back({22, 60 + 160 + 79, l});  // 'LITE': two whole lights
  }
  c.push_back({26, 4400, separation_setup_layout()});
  {
    Layout l;
    add(l, 0, 2, 4);
    add(l, 40, 2, 4);
    c.push_back({29, 85, l});  // 'ANNO' of 85 bytes: two records, 5 bytes stay
  }
  {
    Layout l;
    add(l, 0, 2, 2);
    add(l, 6, 2);
    add(l, 8, 4);
    add(l, 12, 2, 2);
    add(l, 16, 2, 7);
    c.push_back({30, 31, l});  // 'FLOT'
    c.push_back({31, 31, l});  // 'FLO2'
  }
  {
    Layout l;
    add(l, 0, 4, 2);
    add(l, 12, 2, 2);
    add(l, 16, 4, 3);
    add(l, 28, 2, 2);
    c.push_back({32, 40, l});  // 'IPAR'
  }
  {
    Layout l;
    add(l, 0, 4);
    c.push_back({34, 8, l});  // 'PCOL'
  }
  {
    Layout l;
    add(l, 0, 2, 4);
    c.push_back({0, 9, l});   // 'nrct': every word, the odd byte stays
    c.push_back({9, 9, l});   // 'DTAB'
    c.push_back({17, 9, l});  // 'QHUF'
  }
  {
    Layout l;
    add(l, 0, 4, 2);
    c.push_back({2, 11, l});   // 'QVKT': every long, 3 bytes stay
    c.push_back({33, 11, l});  // 'ITEM'
  }
  return c;
}

TEST(SwapAppResource, LayoutsConvertExactlyTheirFields) {
  for (const auto& c : layout_cases()) {
    const auto data = random_bytes(size_t(c.size), uint32_t(c.index + 100));
    EXPECT_EQ(swapped(kSwapFromFile, c.index, data), apply_layout(c.layout, data))
        << type_name(own_resource_type_list[c.index]) << " " << c.size;
  }
}

// A short record converts only the fields lying wholly inside it.
TEST(SwapAppResource, ShortRecordsConvertOnlyWholeFields) {
  struct Short {
    SInt16 index;
    Layout layout;
  };
  const std::vector<Short> cases = {{3, brush_variant_layout()}, {26, separation_setup_layout()}};
  for (const auto& c : cases) {
    for (SInt32 size : {1, 3, 5, 57, 100, 185, 451, 491, 1180, 2351, 4399}) {
      const auto data = random_bytes(size_t(size), uint32_t(size));
      EXPECT_EQ(swapped(kSwapFromFile, c.index, data), apply_layout(c.layout, data))
          << type_name(own_resource_type_list[c.index]) << " " << size;
    }
  }
}

TEST(SwapAppResource, BrushVariantFieldsByHand) {
  std::vector<uint8_t> v(516, 0);
  put_be16(&v[0], 0x0001);         // one-pixel dab flag
  put_be32(&v[2], 0x00018000);     // min_size 1.5
  put_be16(&v[54], 5);             // dab type
  put_be16(&v[116], 22);           // method
  put_be32(&v[182], 0x0000C000);   // concentration 0.75
  v[186] = 1;                      // wet paint byte
  v[187] = 0;
  put_be16(&v[188], 7);            // expression angle
  put_be32(&v[230], 0x12345678);   // cell 0 hue variability
  put_be16(&v[450], 1);
  v[452] = 3;
  std::memcpy(&v[453], "Oil", 3);
  const auto m = swapped(kSwapFromFile, 3, v);
  const uint8_t expect_head[6] = {0x01, 0x00, 0x00, 0x80, 0x01, 0x00};
  EXPECT_EQ(0, std::memcmp(m.data(), expect_head, 6));
  EXPECT_EQ(m[54], 5);
  EXPECT_EQ(m[55], 0);
  EXPECT_EQ(m[116], 22);
  const uint8_t conc[4] = {0x00, 0xC0, 0x00, 0x00};
  EXPECT_EQ(0, std::memcmp(&m[182], conc, 4));
  EXPECT_EQ(m[186], 1);
  EXPECT_EQ(m[188], 7);
  const uint8_t hue[4] = {0x78, 0x56, 0x34, 0x12};
  EXPECT_EQ(0, std::memcmp(&m[230], hue, 4));
  EXPECT_EQ(m[450], 1);
  EXPECT_EQ(0, std::memcmp(&m[452], "\x03Oil", 4));
}

// Direction matters for the two counted layouts: the count is read after
// conversion from file order and before conversion to file order.
TEST(SwapAppResource, CountedLayoutsFollowTheDirection) {
  // 'ENCV' with 3 entries (and room for them) in file order.
  auto encv = random_bytes(4 + 18 * 3 + 6, 9);
  put_be16(&encv[0], 3);
  EXPECT_EQ(swapped(kSwapFromFile, 15, encv), apply_layout(encv_layout(3), encv));
  auto machine = apply_layout(encv_layout(3), encv);
  EXPECT_EQ(swapped(kSwapToFile, 15, machine), encv);

  // 'QVMX' with n = 2: 8 cells from 1436, and 5 bytes after them stay.
  auto cube = random_bytes(1436 + 64 + 5, 10);
  put_be16(&cube[2], 2);
  EXPECT_EQ(swapped(kSwapFromFile, 27, cube), apply_layout(colour_cube_layout(2), cube));
  EXPECT_EQ(swapped(kSwapToFile, 27, apply_layout(colour_cube_layout(2), cube)), cube);
}

// Counts come from users' files: a hostile count never takes the conversion
// past the record (the sanitizer checks the exact-size blocks).
TEST(SwapAppResource, HostileCountsStayInsideTheRecord) {
  for (SInt32 size : {2, 3, 4, 21, 22, 23, 40, 41}) {
    auto encv = random_bytes(size_t(size), uint32_t(size));
    if (size >= 2) put_be16(&encv[0], 0xFFFF);
    const auto machine = swapped(kSwapFromFile, 15, encv);
    // Entries are converted as far as their fields fit.
    const int fit = size > 4 ? (size - 4 + 17) / 18 : 0;
    EXPECT_EQ(machine, apply_layout(encv_layout(fit), encv)) << size;
    EXPECT_EQ(swapped(kSwapToFile, 15, machine), encv) << size;
  }
  for (SInt32 size : {1, 3, 100, 1436, 1443, 1444, 1500}) {
    auto cube = random_bytes(size_t(size), uint32_t(size) + 1);
    if (size >= 4) put_be16(&cube[2], 0xFFFF);
    const auto machine = swapped(kSwapFromFile, 27, cube);
    const int cells = size > 1436 ? (size - 1436) / 8 : 0;
    Layout l = colour_cube_layout(0);
    add(l, 1436, 2, 4 * cells);
    EXPECT_EQ(machine, apply_layout(l, cube)) << size;
    EXPECT_EQ(swapped(kSwapToFile, 27, machine), cube) << size;
  }
}

// Extended reals of a separation setup come out of the conversion in the
// machine form the explicit double conversion reads, and go back exactly.
TEST(SwapAppResource, SeparationRealsReadAsDoubles) {
  std::vector<uint8_t> rec(4400, 0);
  double_to_extended96(1.5, &rec[4]);
  double_to_extended96(-0.1, &rec[478 + 2]);   // first curve block's triple
  double_to_extended96(2.2e-5, &rec[1174 + 42 + 12 * 20]);  // last real of a 294-byte block
  const auto file = rec;
  ExactBlock b(rec);
  swap_app_resource(kSwapFromFile, 26, b.size, b.p.get());
  EXPECT_EQ(machine_extended96_to_double(b.p.get() + 4), 1.5);
  EXPECT_EQ(machine_extended96_to_double(b.p.get() + 480), -0.1);
  EXPECT_EQ(machine_extended96_to_double(b.p.get() + 1174 + 42 + 240), 2.2e-5);
  double_to_machine_extended96(0.75, b.p.get() + 16);
  swap_app_resource(kSwapToFile, 26, b.size, b.p.get());
  EXPECT_EQ(extended96_to_double(b.p.get() + 16), 0.75);
  EXPECT_EQ(0, std::memcmp(b.p.get() + 28, file.data() + 28, 4400 - 28));
}

}  // namespace
