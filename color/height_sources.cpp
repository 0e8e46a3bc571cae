/*
 * Turns rows of pixels into heights from a chosen source, and measures the mean slope or mean
 * height of an area so that an effect can be scaled by it. A source is first passed through
 * available_height_source; alloc_relief_rows then supplies the buffers that fill_height_row and
 * measure_height_slope work in, and free_relief_rows lets go of them.
 */
#include "color/height_sources.h"

#include "brush/clone_source_spans.h"
#include "picture/picture_globals.h"
#include "brush/paper_grain.h"
#include "color/model/colour_maths.h"
#include "picture/picture_record.h"
#include "picture/selection_animation.h"

// A source that cannot run now becomes the paper grain, which needs neither a clone source nor a
// mask. A null doc is allowed and counts as having no mask.
SInt16 available_height_source(PictureRecord* doc, SInt16 u) {
  if (u < kHeightPaperGrain || u > kHeightCloneLuminance) return kHeightPaperGrain;
  if ((u == kHeightCloneDifference || u == kHeightCloneLuminance) && !clone_source_picture) return kHeightPaperGrain;
  if (u == kHeightMask && !(doc && (has_selected_outline(doc) || doc->mask_made_otherwise))) return kHeightPaperGrain;
  return u;
}

namespace {

inline SInt32 channel_difference(UInt32 a, UInt32 b) {
  SInt32 s = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const SInt32 d = SInt32((a >> shift) & 0xFF) - SInt32((b >> shift) & 0xFF);
    s += d < 0 ? -d : d;
  }
  return s;
}

}  // namespace

void fill_height_row(SInt16 u, const UInt32* row, SInt32 r, SInt32 left, SInt32 n, UInt32* scratch, float* h) {
  switch (u) {
    case kHeightCloneDifference:
      read_clone_source_span_filled(r, left, n, scratch);
      // Heights keep their source's own scale, here 0 to 765 and for the mask 0 to 255; dividing
      // by the measured mean in glass_strength evens this out.
      for (SInt32 i = 0; i < n; ++i) h[i] = float(channel_difference(row[i], scratch[i]));
      return;
    case kHeightMask:
      for (SInt32 i = 0; i < n; ++i) h[i] = float(row[i] >> 24);
      return;
    case kHeightImageLuminance:
      for (SInt32 i = 0; i < n; ++i) h[i] = float(pixel_luminance_sum(row[i]));
      return;
    case kHeightCloneLuminance:
      read_clone_source_span(r, left, n, scratch);
      for (SInt32 i = 0; i < n; ++i) h[i] = float(pixel_luminance_sum(scratch[i]));
      return;
    default: {
      // The grain bytes go through the scratch row's room.
      UInt8* grain = reinterpret_cast<UInt8*>(scratch);
      read_paper_run(r, left, n, grain);
      // Inverted, so a grain byte of 200 gives a height of 55.
      for (SInt32 i = 0; i < n; ++i) h[i] = float(255 - grain[i]);
      return;
    }
  }
}

#include <algorithm>
#include <cmath>
#include <utility>

#include "picture/tile_spans.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/messages.h"
#include "shell/framework/progress.h"

Boolean alloc_relief_rows(ReliefRows* r, SInt32 width) {
  *r = ReliefRows{};
  if (!alloc_effect_rows(&r->rows, width)) return false;
  const Size n = Size(r->rows.width);
  r->heights = reinterpret_cast<float*>(NewPtr(n * 4));
  r->above = reinterpret_cast<float*>(NewPtr(n * 4));
  r->scratch = reinterpret_cast<UInt32*>(NewPtr(n * 4));
  if (r->heights && r->above && r->scratch) return true;
  free_relief_rows(r);
  show_message(res::message::out_of_memory);
  return false;
}

void free_relief_rows(ReliefRows* r) {
  free_effect_rows(&r->rows);
  for (void* p : {static_cast<void*>(r->heights), static_cast<void*>(r->above), static_cast<void*>(r->scratch)})
    if (p) DisposePtr(reinterpret_cast<Ptr>(p));
  *r = ReliefRows{};
}

// The first row has no row above and the last column no right neighbour, so neither adds to the
// sum, yet the division is by the full area: in a 3 x 3 area with a slope of 9 at all four counted
// pixels the result is 36 / 9 = 4. In slope mode a flat field gives 0, which glass_strength takes
// as no normalising.
float measure_height_slope(const EffectTarget& t, SInt16 u, ReliefRows* rows, Boolean heights_only,
                           SInt16 progress_title) {
  const Rect& rc = t.rect;
  const SInt32 n = std::min<SInt32>(rc.right - rc.left, rows->rows.width);
  if (n <= 0 || rc.bottom <= rc.top) return 0;
  if (progress_title) {
    Str255 title;
    title[0] = 0;
    GetIndString(title, res::string_list::message, progress_title);
    begin_progress(title);
  }
  double total = 0;
  float* h = rows->heights;
  float* p = rows->above;
  for (SInt32 y = rc.top; y < rc.bottom; ++y) {
    tile_grid_read_row(&t.record->pixel_grid, y, rc.left, n, rows->rows.row);
    fill_height_row(u, rows->rows.row, y, rc.left, n, rows->scratch, h);
    if (y > rc.top) {
      float sum = 0;
      if (heights_only) {
        for (SInt32 i = 0; i < n - 1; ++i) sum += h[i];
      } else {
        for (SInt32 i = 0; i < n - 1; ++i) {
          // Heights of 10 here, 7 to the right and 14 above give 3 and 4, a slope of 5.
          const float a = h[i] - h[i + 1], b = p[i] - h[i];
          sum += std::sqrt(a * a + b * b);
        }
      }
      total += sum;
    }
    std::swap(h, p);
    if (progress_title) update_progress(SInt32((SInt64(y - rc.top) << 16) / (rc.bottom - rc.top)));
  }
  if (progress_title) end_progress();
  return float(total / (double(rc.bottom - rc.top) * double(rc.right - rc.left)));
}
