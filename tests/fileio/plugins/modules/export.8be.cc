// Export modules that write what the host hands them to EXPORT.RAW in the
// current folder (the plug-ins folder while a module runs): a line of what
// the record says, then the bytes.
#include <cstdio>
#include <string>

#include "fileio/plugin_records.h"
#include "plugins/module_resources.h"

unsigned char VX_RESOURCES[16384];
uint32_t VX_RESOURCES_SIZE = 0;

namespace {
int described = [] {
  describe("_8BEM", 1, "Raw", "");
  describe("_8BEM", 2, "Red Raw", "");
  describe("_8BEM", 3, "Past The Edge", "");
  describe("_8BEM", 4, "Display", "");
  return 0;
}();

// Shared by the first three entry points and kept from start to finish, across the continue calls
// between them.
FILE* out = nullptr;
int next_row = 0;
constexpr int kBand = 7;

// Writes the header line, whose closing "|" marks where the bytes begin, then asks for the first
// band by setting the planes and the_rect. The record's file name carries its length in byte 0.
void start(ExportRecord* r, int16_t plane_lo, int16_t plane_hi) {
  out = std::fopen("EXPORT.RAW", "wb");
  const std::string name(reinterpret_cast<const char*>(r->file_name + 1), r->file_name[0]);
  std::fprintf(out, "%d %d %d %d %d %s %d %d %d %d|", r->image_height, r->image_width, r->planes, r->depth,
               r->dirty, name.c_str(), r->selection_bbox.top, r->selection_bbox.left, r->selection_bbox.bottom,
               r->selection_bbox.right);
  next_row = 0;
  r->lo_plane = plane_lo;
  r->hi_plane = plane_hi;
  // Clipped for images of fewer than 7 rows.
  r->the_rect = PluginRect{0, 0, int16_t(kBand < r->image_height ? kBand : r->image_height), r->image_width};
}

// Writes the band the host has served, then asks for the next. For 16 rows the requests are 0..7,
// 7..14 and 14..16, then an empty rectangle to say that no more is wanted. Whole row steps are
// written, with any padding the host put in them.
void band(ExportRecord* r) {
  const int rows = r->the_rect.bottom - r->the_rect.top;
  std::fwrite(r->data, 1, size_t(rows * r->row_bytes), out);
  next_row = r->the_rect.bottom;
  if (next_row >= r->image_height) {
    r->the_rect = PluginRect{0, 0, 0, 0};
    return;
  }
  r->the_rect.top = int16_t(next_row);
  r->the_rect.bottom = int16_t(next_row + kBand < r->image_height ? next_row + kBand : r->image_height);
}

// Does nothing if no file is open, so a repeated call does no harm.
void finish() {
  if (out) std::fclose(out);
  out = nullptr;
}
}  // namespace

VX_EXPORT void ENTRYPOINT1(short selector, void* record, int*, short* result) {
  auto* r = static_cast<ExportRecord*>(record);
  *result = 0;
  if (selector == kExportStart) start(r, 0, 2);
  if (selector == kExportContinue) band(r);
  if (selector == kExportFinish) finish();
}

VX_EXPORT void ENTRYPOINT2(short selector, void* record, int*, short* result) {
  auto* r = static_cast<ExportRecord*>(record);
  *result = 0;
  if (selector == kExportStart) start(r, 0, 0);
  if (selector == kExportContinue) band(r);
  if (selector == kExportFinish) finish();
}

VX_EXPORT void ENTRYPOINT3(short selector, void* record, int*, short* result) {
  auto* r = static_cast<ExportRecord*>(record);
  *result = 0;
  if (selector == kExportStart) {
    start(r, 0, 2);
    // One column too many. band only moves top and bottom, so the right edge would stay past the
    // image in later bands too.
    r->the_rect.right = int16_t(r->image_width + 1);
  }
  if (selector == kExportContinue) band(r);
  if (selector == kExportFinish) finish();
}

// Draws a 4 x 6 pixel map through the host callback and the display
// callback, writing the answers: drawn, grey mode, past the map, bad steps.
VX_EXPORT void ENTRYPOINT4(short selector, void* record, int*, short* result) {
  auto* r = static_cast<ExportRecord*>(record);
  *result = 0;
  if (selector != kExportStart) return;
  static uint8_t planar[3][4][6];
  for (int c = 0; c < 3; ++c)
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) planar[c][y][x] = uint8_t(c == 0 ? 200 : c == 1 ? 40 * y : 30 * x);
  // Planes one after another: 6 bytes to a row and 4 * 6 = 24 to a plane.
  PluginPixelMap map{PluginRect{0, 0, 4, 6}, kPluginModeRGB, 0, 2, 1, 6, 24, planar};
  PluginRect rect{0, 0, 4, 6};
  PluginDisplayRequest q{&map, &rect, 10, 20, r->platform_data};
  // Carries the request's address in; the same variable is printed below as the answer.
  intptr_t value = reinterpret_cast<intptr_t>(&q);
  r->host_proc(10, &value);
  map.image_mode = kPluginModeGrey;
  const int grey = r->display_proc(&map, &rect, 10, 20, r->platform_data);
  // Restored so that each later probe differs from the good call in one thing only.
  map.image_mode = kPluginModeRGB;
  // Five rows, where the map has four.
  PluginRect outside{0, 0, 5, 6};
  const int beyond = r->display_proc(&map, &outside, 10, 20, r->platform_data);
  // With a step of 6, green's first row falls on red's second.
  map.plane_bytes = 6;  // planes overlapping the rows before them
  const int steps = r->display_proc(&map, &rect, 10, 20, r->platform_data);
  FILE* f = std::fopen("EXPORT.RAW", "wb");
  std::fprintf(f, "%d %d %d %d", int(value), grey, beyond, steps);
  std::fclose(f);
  // Asks for no rows, as the answers are already written.
  r->the_rect = PluginRect{0, 0, 0, 0};
}
