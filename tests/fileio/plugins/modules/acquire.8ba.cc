// Acquire modules delivering one pattern in every layout the host takes:
// plane by plane, interleaved, transposed, grey; and ones it must refuse.
#include <vector>

#include "fileio/plugin_records.h"
#include "plugins/module_resources.h"

// Both are initialised statically, so they are ready before the initialiser of `described` runs.
unsigned char VX_RESOURCES[16384];
uint32_t VX_RESOURCES_SIZE = 0;

namespace {
// A variable only so that its initialiser runs when the module is loaded. Each number here pairs
// with the ENTRYPOINT of the same number below.
int described = [] {
  describe("_8BAM", 1, "Planes", "");
  describe("_8BAM", 2, "Interleaved", "");
  describe("_8BAM", 3, "Transposed", "");
  describe("_8BAM", 4, "Grey", "");
  describe("_8BAM", 5, "Sixteen Bit", "");
  describe("_8BAM", 6, "Green And Blue", "");
  describe("_8BAM", 7, "Overhanging", "");
  describe("_8BAM", 8, "Refuses", "");
  return 0;
}();

// Height and width differ, so swapped axes show. 37 is neither even nor a multiple of 10, so the
// banded modules end on a band of another size.
constexpr int kHeight = 37, kWidth = 53;

// The pattern's byte c (0 red, 1 green, 2 blue) at (x, y).
uint8_t pattern(int x, int y, int c) { return uint8_t(c == 0 ? x * 7 + y : c == 1 ? y * 5 + 3 : (x ^ y) * 3); }

// Kept between calls for whichever entry point is running. `step` counts continue calls, except in
// ENTRYPOINT2, where it is the next row. `bytes` backs r->data, which the host reads after the
// entry point has returned.
struct State {
  int step = 0;
  std::vector<uint8_t> bytes;
};
State state;

// Called at start by the modules that describe an image. It also resets the state, so a second run
// begins again at step 0. The file name is stored with its length first: 7, then the letters,
// without a closing zero.
void describe_image(AcquireRecord* r, int16_t mode = kPluginModeRGB, int16_t depth = 8) {
  r->image_mode = mode;
  r->depth = depth;
  r->planes = mode == kPluginModeGrey ? 1 : 3;
  r->image_height = kHeight;
  r->image_width = kWidth;
  r->image_h_res = r->image_v_res = 150 << 16;
  const char name[] = "Pattern";
  r->file_name[0] = sizeof name - 1;
  for (unsigned i = 0; i + 1 < sizeof name; ++i) r->file_name[i + 1] = uint8_t(name[i]);
  state = State{};
}

// Rows top..bottom of one plane (c), or all three interleaved (c < 0).
void hand_rows(AcquireRecord* r, int top, int bottom, int c, int16_t width = kWidth) {
  const int planes = c < 0 ? 3 : 1;
  // Replaces the previous band, so an earlier r->data must not be used after this. With top 10,
  // green of (2, 11) interleaved lands at (1 * 53 + 2) * 3 + 1 = 166.
  state.bytes.assign(size_t((bottom - top) * width * planes), 0);
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < width; ++x)
      for (int p = 0; p < planes; ++p)
        state.bytes[size_t(((y - top) * width + x) * planes + p)] = pattern(x, y, c < 0 ? p : c);
  r->data = state.bytes.data();
  r->the_rect = PluginRect{int16_t(top), 0, int16_t(bottom), width};
  r->lo_plane = int16_t(c < 0 ? 0 : c);
  r->hi_plane = int16_t(c < 0 ? 2 : c);
  r->col_bytes = planes;
  r->row_bytes = width * planes;
  r->plane_bytes = 1;
}
}  // namespace

// Each plane in two bands.
VX_EXPORT void ENTRYPOINT1(short selector, void* record, int*, short* result) {
  auto* r = static_cast<AcquireRecord*>(record);
  *result = 0;
  if (selector == kAcquireStart) describe_image(r);
  if (selector != kAcquireContinue) return;
  // Even steps hand over rows 0 to 17, odd ones rows 18 to 36, and the plane is s / 2: step 3 is
  // the lower band of green. From the seventh call on the record is left alone.
  const int s = state.step++;
  if (s >= 6) return;
  const int half = kHeight / 2;
  hand_rows(r, s % 2 ? half : 0, s % 2 ? kHeight : half, s / 2);
  r->progress_proc(s, 6);
}

VX_EXPORT void ENTRYPOINT2(short selector, void* record, int*, short* result) {
  auto* r = static_cast<AcquireRecord*>(record);
  *result = 0;
  if (selector == kAcquireStart) describe_image(r);
  if (selector != kAcquireContinue || state.step >= kHeight) return;
  // Bands of ten rows with the last one clipped: 0..10, 10..20, 20..30, 30..37.
  const int top = state.step, bottom = top + 10 < kHeight ? top + 10 : kHeight;
  state.step = bottom;
  hand_rows(r, top, bottom, -1);
}

// The module's rows become the picture's columns.
VX_EXPORT void ENTRYPOINT3(short selector, void* record, int*, short* result) {
  auto* r = static_cast<AcquireRecord*>(record);
  *result = 0;
  if (selector == kAcquireStart) {
    describe_image(r);
    // Asks for the transposition only if the host offers it.
    r->wants_transpose = r->can_transpose;
  }
  // The post-increment lets just the first continue call through.
  if (selector != kAcquireContinue || state.step++) return;
  hand_rows(r, 0, kHeight, -1);
}

VX_EXPORT void ENTRYPOINT4(short selector, void* record, int*, short* result) {
  auto* r = static_cast<AcquireRecord*>(record);
  *result = 0;
  if (selector == kAcquireStart) describe_image(r, kPluginModeGrey);
  if (selector != kAcquireContinue || state.step++) return;
  hand_rows(r, 0, kHeight, 1);  // the green of the pattern as grey
  // hand_rows set both to 1, the plane it took from the pattern, but a grey image has only plane
  // 0.
  r->lo_plane = r->hi_plane = 0;
}

VX_EXPORT void ENTRYPOINT5(short selector, void* record, int* data, short* result) {
  auto* r = static_cast<AcquireRecord*>(record);
  *result = 0;
  *data |= 1 << selector;
  // Only declares the depth and never hands over rows. The bits in *data record which selectors
  // the host called.
  if (selector == kAcquireStart) describe_image(r, kPluginModeRGB, 16);
}

// Planes 1..2: a range no layout has.
VX_EXPORT void ENTRYPOINT6(short selector, void* record, int*, short* result) {
  auto* r = static_cast<AcquireRecord*>(record);
  *result = 0;
  if (selector == kAcquireStart) describe_image(r);
  if (selector != kAcquireContinue || state.step++) return;
  hand_rows(r, 0, kHeight, -1);
  // The data still holds three interleaved planes from red on; only the stated range is changed.
  r->lo_plane = 1;
}

// A rectangle reaching past the image's right and bottom edges: the part
// inside is kept.
VX_EXPORT void ENTRYPOINT7(short selector, void* record, int*, short* result) {
  auto* r = static_cast<AcquireRecord*>(record);
  *result = 0;
  if (selector == kAcquireStart) describe_image(r);
  if (selector != kAcquireContinue || state.step++) return;
  // 62 columns and 42 rows against 53 and 37. The row step is 62 * 3 = 186 bytes, so a reader
  // keeping 53 pixels must skip 27 bytes at the end of each row.
  const int16_t wide = kWidth + 9;
  state.bytes.assign(size_t((kHeight + 5) * wide * 3), 0);
  for (int y = 0; y < kHeight + 5; ++y)
    for (int x = 0; x < wide; ++x)
      for (int p = 0; p < 3; ++p) state.bytes[size_t((y * wide + x) * 3 + p)] = pattern(x, y, p);
  r->data = state.bytes.data();
  r->the_rect = PluginRect{0, 0, int16_t(kHeight + 5), wide};
  r->lo_plane = 0;
  r->hi_plane = 2;
  r->col_bytes = 3;
  r->row_bytes = wide * 3;
  r->plane_bytes = 1;
}

// Fails at start without touching the record.
VX_EXPORT void ENTRYPOINT8(short selector, void*, int*, short* result) {
  *result = selector == kAcquireStart ? -30001 : 0;
}
