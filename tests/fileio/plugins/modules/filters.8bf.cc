// Filters that work through the host's buffers: an invert in two bands of
// rows, one that fails after its first band, one that asks for rows
// outside the picture and one that inverts only where the host's mask says.
#include "fileio/plugin_records.h"
#include "plugins/module_resources.h"

unsigned char VX_RESOURCES[16384];
uint32_t VX_RESOURCES_SIZE = 0;

namespace {
int described = [] {
  describe("_8BFM", 1, "Invert", "Tests");
  describe("_8BFM", 2, "Fail Halfway", "Tests");
  describe("_8BFM", 3, "Outside", "Tests");
  describe("_8BFM", 4, "Invert Masked", "Tests");
  return 0;
}();

// The first band: the upper half of the filter rectangle.
void first_band(FilterRecord* r, bool mask) {
  PluginRect band = r->filter_rect;
  band.bottom = int16_t(band.top + (band.bottom - band.top + 1) / 2);
  r->in_rect = r->out_rect = band;
  r->in_lo_plane = r->out_lo_plane = 0;
  r->in_hi_plane = r->out_hi_plane = 2;
  r->mask_rect = mask ? band : PluginRect{0, 0, 0, 0};
}

// Inverts the served band; then asks for the next one or ends.
void invert_band(FilterRecord* r, bool mask) {
  const int rows = r->out_rect.bottom - r->out_rect.top, cols = r->out_rect.right - r->out_rect.left;
  auto* in = static_cast<const uint8_t*>(r->in_data);
  auto* out = static_cast<uint8_t*>(r->out_data);
  auto* m = static_cast<const uint8_t*>(r->mask_data);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x) {
      if (mask && (!m || m[y * r->mask_row_bytes + x] == 0)) continue;
      for (int c = 0; c < 3; ++c)
        out[y * r->out_row_bytes + 3 * x + c] = uint8_t(255 - in[y * r->in_row_bytes + 3 * x + c]);
    }
  r->progress_proc(r->out_rect.bottom - r->filter_rect.top, r->filter_rect.bottom - r->filter_rect.top);
  if (r->out_rect.bottom >= r->filter_rect.bottom) {
    r->in_rect = r->out_rect = r->mask_rect = PluginRect{0, 0, 0, 0};
    return;
  }
  PluginRect next = r->filter_rect;
  next.top = r->out_rect.bottom;
  r->in_rect = r->out_rect = next;
  if (mask) r->mask_rect = next;
}
}  // namespace

// The invert notes each selector it was called with in its private value.
VX_EXPORT void ENTRYPOINT1(short selector, void* record, int* data, short* result) {
  auto* r = static_cast<FilterRecord*>(record);
  *result = 0;
  *data |= 1 << selector;
  if (selector == kFilterStart) first_band(r, false);
  if (selector == kFilterContinue) invert_band(r, false);
}

VX_EXPORT void ENTRYPOINT2(short selector, void* record, int* data, short* result) {
  auto* r = static_cast<FilterRecord*>(record);
  *result = 0;
  if (selector == kFilterStart) {
    first_band(r, false);
    *data = 0;
  }
  if (selector == kFilterContinue) {
    if (++*data == 2) {
      *result = -30000;
      return;
    }
    invert_band(r, false);
  }
}

VX_EXPORT void ENTRYPOINT3(short selector, void* record, int*, short* result) {
  auto* r = static_cast<FilterRecord*>(record);
  *result = 0;
  if (selector == kFilterStart) {
    first_band(r, false);
    r->in_rect.bottom = int16_t(r->image_height + 10);
  }
  if (selector == kFilterContinue) invert_band(r, false);
}

VX_EXPORT void ENTRYPOINT4(short selector, void* record, int*, short* result) {
  auto* r = static_cast<FilterRecord*>(record);
  *result = 0;
  if (selector == kFilterStart) first_band(r, true);
  if (selector == kFilterContinue) invert_band(r, true);
}
