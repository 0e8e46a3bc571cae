// Filters > Blur: a 5 x 5 box blur, band by band, each band read with the
// two rows and columns around it that the picture has.
#include <algorithm>

#include "fileio/plugin_records.h"
#include "plugins/module_resources.h"

unsigned char VX_RESOURCES[16384];
uint32_t VX_RESOURCES_SIZE = 0;

namespace {
int described = [] {
  describe("_8BFM", 1, "Blur", "");
  return 0;
}();

constexpr int kRadius = 2, kBand = 32;

void ask_for(FilterRecord* r, int top) {
  const PluginRect& f = r->filter_rect;
  if (top >= f.bottom) {
    r->in_rect = r->out_rect = PluginRect{0, 0, 0, 0};
    return;
  }
  const int bottom = std::min<int>(top + kBand, f.bottom);
  r->out_rect = PluginRect{int16_t(top), f.left, int16_t(bottom), f.right};
  r->in_rect = PluginRect{int16_t(std::max(0, top - kRadius)), int16_t(std::max(0, f.left - kRadius)),
                          int16_t(std::min<int>(r->image_height, bottom + kRadius)),
                          int16_t(std::min<int>(r->image_width, f.right + kRadius))};
  r->in_lo_plane = r->out_lo_plane = 0;
  r->in_hi_plane = r->out_hi_plane = 2;
}

void blur_band(FilterRecord* r) {
  const PluginRect in = r->in_rect, out = r->out_rect;
  const auto* src = static_cast<const uint8_t*>(r->in_data);
  auto* dst = static_cast<uint8_t*>(r->out_data);
  for (int y = out.top; y < out.bottom; ++y)
    for (int x = out.left; x < out.right; ++x) {
      const int y0 = std::max<int>(in.top, y - kRadius), y1 = std::min<int>(in.bottom - 1, y + kRadius);
      const int x0 = std::max<int>(in.left, x - kRadius), x1 = std::min<int>(in.right - 1, x + kRadius);
      int sum[3] = {0, 0, 0};
      for (int v = y0; v <= y1; ++v)
        for (int h = x0; h <= x1; ++h)
          for (int c = 0; c < 3; ++c) sum[c] += src[(v - in.top) * r->in_row_bytes + (h - in.left) * 3 + c];
      const int n = (y1 - y0 + 1) * (x1 - x0 + 1);
      for (int c = 0; c < 3; ++c)
        dst[(y - out.top) * r->out_row_bytes + (x - out.left) * 3 + c] = uint8_t((sum[c] + n / 2) / n);
    }
}
}  // namespace

VX_EXPORT void ENTRYPOINT1(short selector, void* record, int*, short* result) {
  auto* r = static_cast<FilterRecord*>(record);
  *result = 0;
  if (selector == kFilterStart) ask_for(r, r->filter_rect.top);
  if (selector == kFilterContinue) {
    blur_band(r);
    r->progress_proc(r->out_rect.bottom - r->filter_rect.top, r->filter_rect.bottom - r->filter_rect.top);
    ask_for(r, r->out_rect.bottom);
  }
}
