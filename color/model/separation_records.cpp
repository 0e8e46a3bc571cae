/*
 * Moves the setup and the cube's header between their stored bytes and the structs the tables are
 * built from. Integers go through field lists shared by reader and writer, so both sides use the
 * same offsets, while the 12-byte reals are converted one at a time. The readers also do the
 * checking: the table code divides by the curve step, the gamma and the luminance spread without
 * testing them again. The cube's cells are not copied here; only their extent is checked against
 * the record.
 */
#include "color/model/separation_records.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/kit/extended.h"
#include "shell/framework/record_fields.h"

namespace {

constexpr Field kSetupFields[] = {
    field<&SeparationSetup::flags>("flags", 0),
    field<&SeparationSetup::ink_limits>("ink limits", kSetupInkLimitsOffset),
    field<&SeparationSetup::coverage>("coverage tables", setup_coverage_offset(0)),
};
// The curves' sample counts lie 294 bytes apart, at the start of each curve.
constexpr Field kSampleCounts[] = {word_at("ink 1 samples", setup_curve_offset(0)),
                                   word_at("ink 2 samples", setup_curve_offset(1)),
                                   word_at("ink 3 samples", setup_curve_offset(2)),
                                   word_at("ink 4 samples", setup_curve_offset(3))};
constexpr RecordFields<SeparationSetup> kSetup = {kSetupFields};

constexpr Field kCubeFields[] = {
    field<&ColorCube::flags>("flags", 0),
    field<&ColorCube::size>("cube size", 2),
};
constexpr RecordFields<ColorCube> kCube = {kCubeFields};

long double real_at(const uint8_t* bytes, SInt32 offset) { return machine_extended96_to_long_double(bytes + offset); }
void put_real(uint8_t* bytes, SInt32 offset, long double v) { long_double_to_machine_extended96(v, bytes + offset); }

// A colour takes 36 bytes: three 12-byte reals in the order Y, x, y.
Yxy yxy_at(const uint8_t* bytes, SInt32 offset) {
  return Yxy{real_at(bytes, offset), real_at(bytes, offset + 12), real_at(bytes, offset + 24)};
}
void put_yxy(uint8_t* bytes, SInt32 offset, const Yxy& c) {
  put_real(bytes, offset, c.Y);
  put_real(bytes, offset + 12, c.x);
  put_real(bytes, offset + 24, c.y);
}

bool finite(const Yxy& c) { return std::isfinite(c.Y) && std::isfinite(c.x) && std::isfinite(c.y); }

}  // namespace

Boolean read_separation_setup(const uint8_t* bytes, SInt32 size, SeparationSetup* setup) {
  if (!bytes || size < kSeparationSetupSize) return false;
  read_fields(kSetup, ByteOrder::kMachine, bytes, size, setup);
  for (int ink = 0; ink < 4; ++ink)
    setup->curves[ink].count = SInt16(field_value(kSampleCounts[ink], ByteOrder::kMachine, bytes, size));
  // The name is zero-terminated text in its field; a name filling the field is cut there.
  const uint8_t* name = bytes + kSetupCubeNameOffset;
  // At most 127 bytes are taken, so the length fits the Pascal string's length byte even when the
  // field holds no terminator.
  const size_t n = strnlen(reinterpret_cast<const char*>(name), kSetupCubeNameLength - 1);
  setup->cube_name[0] = uint8_t(n);
  std::memcpy(setup->cube_name + 1, name, n);
  // Only the curves in use must be sound: ink 1's, or each ink's own.
  const int inks = (setup->flags & kSetupFourInks) ? 4 : 3;
  // With own curves but three inks, ink 4's curve goes unchecked, because build_curves gives that
  // ink the curve of ink 1.
  const int curves_used = (setup->flags & kSetupInkOwnCurves) ? inks : 1;
  for (int ink = 0; ink < 4; ++ink) {
    InkCurve& c = setup->curves[ink];
    const SInt32 at = setup_curve_offset(ink);
    c.start = real_at(bytes, at + kCurveStart);
    c.step = real_at(bytes, at + kCurveStep);
    // The stored count is still unchecked here, so it is clamped before it drives the loop. 21
    // samples of 12 bytes from offset 42 end at 294, where the next curve starts.
    const int n_samples = std::clamp<int>(c.count, 0, kMaxCurveSamples);
    for (int i = 0; i < n_samples; ++i) c.samples[i] = real_at(bytes, at + kCurveSamples + 12 * i);
    if (ink >= curves_used) continue;
    // evaluate_ink_curve divides by the step and needs two samples to get a slope for the lines
    // past the ends.
    if (c.count < 2 || c.count > kMaxCurveSamples || c.step == 0 || !std::isfinite(c.step) ||
        !std::isfinite(c.start))
      return false;
    for (int i = 0; i < c.count; ++i)
      if (!std::isfinite(c.samples[i])) return false;
  }
  return true;
}

Boolean read_color_cube(const uint8_t* bytes, SInt32 size, int inks, ColorCube* cube) {
  if (!bytes || size < kColorCubeHeaderSize) return false;
  read_fields(kCube, ByteOrder::kMachine, bytes, size, cube);
  // The extent is computed in 64 bits, so a huge stored size cannot wrap round and pass. A cube of
  // 17 points needs 1,436 + 8 x 4,913 = 40,740 bytes.
  if (cube->size < 2 || cube_record_size(cube->size) > size) return false;
  for (int k = 0; k < kCubeCorners; ++k) cube->corners[k] = yxy_at(bytes, cube_corner_offset(k));
  for (int k = 0; k < 4; ++k) cube->display[k] = yxy_at(bytes, cube_display_offset(k));
  cube->gamma = real_at(bytes, kCubeGammaOffset);
  // build_output divides by the gamma, but only when this flag is set; otherwise its value does
  // not matter.
  if ((cube->flags & kCubeGammaOutput) && !(std::isfinite(cube->gamma) && cube->gamma > 0)) return false;
  const int used = 1 << inks;
  long double largest = -HUGE_VALL, smallest = HUGE_VALL;
  for (int k = 0; k < used; ++k) {
    if (!finite(cube->corners[k])) return false;
    largest = std::max(largest, cube->corners[k].Y);
    // The darkest colour is sought from corner 7 (inks 1 to 3 together) upwards, as in
    // build_corners; with three inks that is corner 7 alone.
    if (k > 6) smallest = std::min(smallest, cube->corners[k].Y);
  }
  for (const Yxy& c : cube->display)
    if (!finite(c)) return false;
  // build_corners divides by the largest luminance in relative mode and by the spread in the
  // other, so neither may be zero.
  return largest > 0 && largest > smallest;
}

void write_separation_setup(const SeparationSetup& setup, uint8_t* bytes) {
  write_fields(kSetup, ByteOrder::kMachine, setup, bytes, kSeparationSetupSize);
  std::memset(bytes + kSetupCubeNameOffset, 0, kSetupCubeNameLength);
  // The field was cleared first and at most 127 bytes are copied, which leaves a zero for the
  // reader to stop at.
  std::memcpy(bytes + kSetupCubeNameOffset, setup.cube_name + 1, std::min<int>(setup.cube_name[0], kSetupCubeNameLength - 1));
  for (int ink = 0; ink < 4; ++ink) {
    const InkCurve& c = setup.curves[ink];
    const SInt32 at = setup_curve_offset(ink);
    put_field_value(kSampleCounts[ink], ByteOrder::kMachine, bytes, kSeparationSetupSize, UInt16(c.count));
    put_real(bytes, at + kCurveStart, c.start);
    put_real(bytes, at + kCurveStep, c.step);
    // All 21 slots are written whatever the count, so no old bytes remain behind a short curve.
    for (int i = 0; i < kMaxCurveSamples; ++i) put_real(bytes, at + kCurveSamples + 12 * i, c.samples[i]);
  }
}

// Writes into the header only; the cells that follow it are left to the caller.
void write_color_cube(const ColorCube& cube, uint8_t* bytes) {
  write_fields(kCube, ByteOrder::kMachine, cube, bytes, kColorCubeHeaderSize);
  for (int k = 0; k < kCubeCorners; ++k) put_yxy(bytes, cube_corner_offset(k), cube.corners[k]);
  for (int k = 0; k < 4; ++k) put_yxy(bytes, cube_display_offset(k), cube.display[k]);
  put_real(bytes, kCubeGammaOffset, cube.gamma);
}
