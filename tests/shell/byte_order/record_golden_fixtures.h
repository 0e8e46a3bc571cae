// Fixtures of the golden test of the new-picture defaults ('NEWP') and the
// paper header ('QVPG', 'QVFP'): stored blocks with fields around the
// ranges their readers check, and values to write.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/base/bigendian.h"
#include "tests/support/golden_bytes.h"

namespace record_golden {

template <typename T, size_t N>
T pick(const T (&v)[N], uint8_t b) {
  return v[b % N];
}

// A 22-byte 'NEWP' block in machine order for case k (every third wholly random).
inline std::vector<uint8_t> newp_block(int k) {
  auto v = golden_bytes(22, 7000u + uint64_t(k));
  if (k % 3 == 2) return v;
  static const uint32_t sizes[] = {0xFFFFFFFFu, 0, 1, 655360000u, 655360001u, 0x7FFFFFFFu, 0x80000000u, 72u << 16};
  static const uint16_t units[] = {0, 1, 2, 7, 8, 0xFFFF};
  static const uint32_t res[] = {13100, 13101, 1664614406u, 1664614407u, 75u << 16, 0, 0xFFFFFFFFu, 300u << 16};
  static const uint16_t res_units[] = {0, 1, 2, 3};
  const auto b = golden_bytes(8, 7500u + uint64_t(k));
  put_le32(&v[0], pick(sizes, b[0]));
  put_le32(&v[4], pick(sizes, b[1]));
  put_le16(&v[8], pick(units, b[2]));
  put_le16(&v[10], pick(units, b[3]));
  put_le32(&v[12], pick(res, b[4]));
  put_le16(&v[16], pick(res_units, b[5]));
  if (k % 3 == 1) {  // all in range but one
    put_le32(&v[0], 640u << 16);
    put_le32(&v[4], 480u << 16);
    put_le16(&v[8], 1);
    put_le16(&v[10], 3);
    put_le32(&v[12], 72u << 16);
    put_le16(&v[16], 2);
    switch (b[6] % 6) {
      case 0: put_le32(&v[0], pick(sizes, b[0])); break;
      case 1: put_le32(&v[4], pick(sizes, b[1])); break;
      case 2: put_le16(&v[8], pick(units, b[2])); break;
      case 3: put_le16(&v[10], pick(units, b[3])); break;
      case 4: put_le32(&v[12], pick(res, b[4])); break;
      case 5: put_le16(&v[16], pick(res_units, b[5])); break;
    }
  }
  return v;
}

// Values to encode for case k.
struct NewpValues {
  double width, height, resolution;
  int16_t width_unit, height_unit, resolution_unit;
  uint32_t paper_color;
};
inline NewpValues newp_values(int k) {
  static const double reals[] = {0, 1.5, -1.5, 10000, 0.3, 123.456, -0.00001, 1e-6, 72, 25400, -3, 0.2};
  const auto b = golden_bytes(12, 7900u + uint64_t(k));
  return {pick(reals, b[0]), pick(reals, b[1]), pick(reals, b[2]), int16_t(b[3] % 9), int16_t(b[4] % 9),
          int16_t(b[5] % 4), uint32_t(get_le32(&b[6]))};
}

// A paper record for case k: its header (machine order for grey, stored for
// colour) around the checked limits, and its size.
struct PaperCase {
  bool colour;
  std::vector<uint8_t> bytes;
};
inline PaperCase paper_record(int k) {
  static const int32_t sizes[] = {0, 21, 22, 23, 40, 100, 1000};
  const bool colour = k % 2 == 1;
  const auto b = golden_bytes(8, 8500u + uint64_t(k));
  auto v = golden_bytes(size_t(pick(sizes, b[0])), 8000u + uint64_t(k));
  if (v.size() >= 22 && k % 5 != 4) {
    static const uint16_t dims[] = {0xFFFF, 0, 1, 3, 4, 9, 30, 0x7FFF};
    static const uint32_t offsets[] = {0, 21, 22, 23, 30, 0xFFFFFFFFu, 0x7FFFFFFFu, 60};
    auto put16 = [&](size_t at, uint16_t x) { colour ? put_be16(&v[at], x) : put_le16(&v[at], x); };
    auto put32 = [&](size_t at, uint32_t x) { colour ? put_be32(&v[at], x) : put_le32(&v[at], x); };
    put16(2, pick(dims, b[1]));
    put16(4, pick(dims, b[2]));
    put32(18, pick(offsets, b[3]));
  }
  return {colour, v};
}

}  // namespace record_golden

#include "shell/framework/preferences.h"

namespace record_golden {

// A 'PTRP' block in machine order for case k, the cursor choice, the
// volume name's length and the margin around their limits.
inline std::vector<uint8_t> preference_block(int k) {
  auto v = golden_bytes(424, 6000u + uint64_t(k));
  if (k % 4 == 3) return v;
  static const uint16_t cursors[] = {0, 1, 2, 33, 34, 0xFFFF, 0x8000, 17};
  static const uint8_t lengths[] = {0, 5, 31, 32, 255};
  static const uint32_t margins[] = {0, 1, 0xFFFFFFFFu, 50u << 16, (50u << 16) + 1, 0x80000000u, 16u << 16};
  const auto b = golden_bytes(4, 6500u + uint64_t(k));
  put_le16(&v[2], pick(cursors, b[0]));
  v[132] = pick(lengths, b[1]);
  put_le32(&v[420], pick(margins, b[2]));
  return v;
}

// Every member of a preference record, in order.
inline std::vector<uint8_t> preference_bytes(const PreferenceRecord& r) {
  std::vector<uint8_t> out;
  auto add = [&](const void* p, size_t n) {
    out.insert(out.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
  };
  add(&r.version, 1);
  add(&r.flags, 1);
  add(&r.cursor_choice, 2);
  add(r.startup_paper_library, sizeof r.startup_paper_library);
  add(&r.preference_options, 2);
  add(r.reserved, sizeof r.reserved);
  add(r.temporary_volume_name, sizeof r.temporary_volume_name);
  add(r.startup_brush_library, sizeof r.startup_brush_library);
  add(r.startup_frisket_library, sizeof r.startup_frisket_library);
  add(r.startup_portfolio, sizeof r.startup_portfolio);
  add(r.startup_color_set, sizeof r.startup_color_set);
  add(&r.selection_margin, 4);
  return out;
}

// A record filled from case k's bytes (member by member, in order).
inline PreferenceRecord preference_values(int k) {
  const auto b = golden_bytes(424, 6900u + uint64_t(k));
  PreferenceRecord r;
  size_t at = 0;
  auto take = [&](void* p, size_t n) {
    std::memcpy(p, &b[at], n);
    at += n;
  };
  take(&r.version, 1);
  take(&r.flags, 1);
  take(&r.cursor_choice, 2);
  take(r.startup_paper_library, sizeof r.startup_paper_library);
  take(&r.preference_options, 2);
  take(r.reserved, sizeof r.reserved);
  take(r.temporary_volume_name, sizeof r.temporary_volume_name);
  take(r.startup_brush_library, sizeof r.startup_brush_library);
  take(r.startup_frisket_library, sizeof r.startup_frisket_library);
  take(r.startup_portfolio, sizeof r.startup_portfolio);
  take(r.startup_color_set, sizeof r.startup_color_set);
  take(&r.selection_margin, 4);
  return r;
}

}  // namespace record_golden
