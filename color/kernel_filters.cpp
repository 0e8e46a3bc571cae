/*
 * Filters a rectangle of a picture row by row, into the picture itself or into the preview pane.
 * begin_convolution works out the area, takes all the memory and starts the kernel filter, which
 * pulls its source pixels through read_row_clamped. run_convolution then asks the filter for one
 * row after another, merges each with the original where the selection limits it, and frees
 * everything at the end. apply_convolution does both steps in one call. A run that was begun must
 * go to run_convolution or end_convolution, or its memory stays held.
 */
#include "color/kernel_filters.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "brush/memory_reserve.h"
#include "picture/picture_record.h"
#include "picture/selection_state.h"
#include "picture/tile_spans.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/messages.h"
#include "shell/framework/preview_pane.h"
#include "shell/framework/progress.h"

float soften_radius = 3.0f;
float highpass_radius = 3.0f;
float sharpen_radius = 3.0f;
float sharpen_highlight = 1.0f;
float sharpen_shadow = 1.0f;
float motion_blur_radius = 10.0f;
float motion_blur_angle = 0.0f;
float motion_blur_thinness = 0.1f;

namespace {

constexpr float kPi = 3.14159265f;

// Fits the filter's callback form: `context` is the record handed to kernel_filter_start.
void read_picture_row(void* context, SInt32 row, SInt32 first, SInt32 count, UInt32* out) {
  read_row_clamped(static_cast<PictureRecord*>(context), row, first, count, out);
}

// Infinity and NaN both take the fallback rather than a limit; std::clamp alone would hand a NaN
// back unchanged.
float clamp_setting(float v, float lo, float hi, float fallback) {
  if (!std::isfinite(v)) return fallback;
  return std::clamp(v, lo, hi);
}

SInt16 progress_title(SInt16 kind) {
  switch (kind) {
    case kKernelHighpass: return res::message::highpassing;
    case kKernelSharpen: return res::message::sharpening;
    case kKernelMotionBlur: return res::message::motion_blurring;
    default: return res::message::softening;
  }
}

}  // namespace

void read_row_clamped(PictureRecord* p, SInt32 row, SInt32 first, SInt32 count, UInt32* buffer) {
  if (count <= 0) return;
  const SInt32 w = p->width, h = p->height;
  // A picture without pixels has no edge to repeat, so the row is filled with 0xFF bytes.
  if (w <= 0 || h <= 0) {
    std::memset(buffer, 0xFF, size_t(count) * 4);
    return;
  }
  row = std::clamp<SInt32>(row, 0, h - 1);
  // The part of the span inside the picture, as [a, b). With width 10, first 8 and count 5 it is
  // [8, 10), so two pixels are read and three are left to fill; with first 12 and count 4 both
  // ends become 10 and nothing is read.
  const SInt32 a = std::clamp<SInt32>(first, 0, w), b = std::clamp<SInt32>(first + count, 0, w);
  if (b > a) tile_grid_read_row(&p->pixel_grid, row, a, b - a, buffer + (a - first));
  UInt32 edge;
  if (a - first > 0) {
    // Columns left of the picture repeat its first pixel.
    if (b > a) edge = buffer[a - first];
    else tile_grid_read_row(&p->pixel_grid, row, 0, 1, &edge);
    std::fill(buffer, buffer + (a - first), edge);
  }
  if (first + count > b) {
    if (b > a) edge = buffer[b - 1 - first];
    else tile_grid_read_row(&p->pixel_grid, row, w - 1, 1, &edge);
    // The larger of b and first is where the fill begins: for width 10, first 8 it is buffer[2],
    // and for first 12, wholly to the right, buffer[0].
    std::fill(buffer + std::max<SInt32>(b, first) - first, buffer + count, edge);
  }
}

// The fallbacks repeat the starting values above; change them together.
void clamp_kernel_settings() {
  soften_radius = clamp_setting(soften_radius, 1.0f, 100.0f, 3.0f);
  highpass_radius = clamp_setting(highpass_radius, 1.0f, 100.0f, 3.0f);
  sharpen_radius = clamp_setting(sharpen_radius, 1.0f, 100.0f, 3.0f);
  sharpen_highlight = clamp_setting(sharpen_highlight, 0.0f, 1.0f, 1.0f);
  sharpen_shadow = clamp_setting(sharpen_shadow, 0.0f, 1.0f, 1.0f);
  motion_blur_radius = clamp_setting(motion_blur_radius, 1.0f, 100.0f, 10.0f);
  motion_blur_angle = clamp_setting(motion_blur_angle, 0.0f, kPi, 0.0f);
  motion_blur_thinness = clamp_setting(motion_blur_thinness, 0.01f, 1.0f, 0.1f);
}

namespace {

// The filter's own need, plus width * 8 for the `row` and `copy` buffers of four bytes a pixel,
// plus 1024 spare. It must follow what begin_convolution allocates. Summed in 64 bits so that a
// large kernel cannot wrap.
SInt64 engine_bytes(SInt16 kind, SInt32 width, float radius, float second, float third) {
  KernelShape shape;
  kernel_shape_for(&shape, kind, std::clamp(radius, 1.0f, 100.0f), second, third);
  return kernel_filter_bytes(shape, kind, width) + SInt64(width) * 8 + 1024;
}

// The size test comes first because the cast to SInt32 would spoil a larger number.
bool reserve(SInt64 need) { return need < 0x7FFFFFFF && reserve_memory_checked(SInt32(need)); }

}  // namespace

// `run` is overwritten without being freed, so it must not hold memory from an earlier begin.
Boolean begin_convolution(ConvolutionRun* run, SInt16 kind, PictureRecord* record, const Rect& rect,
                          float radius, float second, float third, Boolean limit, Boolean preview) {
  *run = ConvolutionRun{};
  Rect r = rect;
  // A preview filters just the part on show, cut to the target rectangle and to the pane's width,
  // whatever the size of the target.
  if (preview) {
    PictureRecord* shown;
    preview_source_rect(&shown, &r);
    SectRect(&r, &rect, &r);
  }
  SInt32 n = r.right - r.left;
  if (preview) n = std::min<SInt32>(n, preview_pane.right - preview_pane.left);
  run->kind = kind;
  run->record = record;
  run->rect = Rect{r.top, r.left, r.bottom, SInt16(r.left + (n > 0 ? n : 0))};
  run->limit = limit;
  run->preview = preview;
  // Success with `row` still null, which run_convolution takes as its sign to return. A preview
  // that misses the target therefore does not count as short of memory.
  if (n <= 0 || r.bottom <= r.top) return true;  // nothing to do, nothing held
  radius = std::clamp(radius, 1.0f, 100.0f);
  bool ok = reserve(engine_bytes(kind, n, radius, second, third));
  if (ok) {
    run->row = reinterpret_cast<UInt32*>(NewPtr(Size(n) * 4));
    run->copy = reinterpret_cast<UInt32*>(NewPtr(Size(n) * 4));
    // The filter starts only once both buffers exist; a failure at any of the three leads to
    // end_convolution, which frees those that were made.
    ok = run->row && run->copy &&
         kernel_filter_start(&run->filter, kind, radius, second, third, r.top, r.bottom, r.left, n,
                             read_picture_row, record);
  }
  if (!ok) {
    end_convolution(run);
    // The preview says so by dimming OK; the command tells the user.
    if (!preview) show_message(res::message::out_of_memory);
    return false;
  }
  return true;
}

// Copes with a half-built run, and resetting it afterwards means a second call finds no row
// pointers to dispose of again.
void end_convolution(ConvolutionRun* run) {
  if (run->row) DisposePtr(reinterpret_cast<Ptr>(run->row));
  if (run->copy) DisposePtr(reinterpret_cast<Ptr>(run->copy));
  kernel_filter_end(&run->filter);
  *run = ConvolutionRun{};
}

void run_convolution(ConvolutionRun* run) {
  if (!run->row) return;
  const Rect r = run->rect;
  const SInt32 n = r.right - r.left;
  PictureRecord* record = run->record;
  UInt32 *row = run->row, *copy = run->copy;
  UInt32* out = nullptr;
  SInt32 done = 0;
  if (run->preview) {
    out = preview_begin_rows();
  } else {
    if (watch_cursor) SetCursor(*watch_cursor);
    Str255 title;
    title[0] = 0;
    GetIndString(title, res::string_list::message, progress_title(run->kind));
    begin_progress(title);
  }
  for (SInt32 y = r.top; y < r.bottom && (out || !run->preview); ++y) {
    // Each call yields the next row down from r.top, so it must be made exactly once per y. The
    // result goes to `copy` because a limited run needs `row` for the original pixels.
    kernel_filter_row(&run->filter, copy);
    if (run->limit) {
      // Merged in colour, so pixels outside the selection keep their colour exactly.
      tile_grid_read_row(&record->pixel_grid, y, r.left, n, row);
      composite_row_by_mask(row, copy, n, false);
    } else {
      std::memcpy(row, copy, size_t(n) * 4);
    }
    if (run->preview) {
      std::memcpy(out, row, size_t(n) * 4);
      out += preview_get_row(out, n);
    } else {
      // From here on this picture row holds filtered pixels; the filter would get those, not the
      // source, if it read the row again.
      tile_grid_write_row(&record->pixel_grid, y, r.left, n, row);
      // Progress as a 16.16 fraction: row 50 of 200 gives (50 << 16) / 200 = 16384, a quarter.
      // Rows from 32768 on would overflow a 32-bit shift.
      update_progress(SInt32((SInt64(y - r.top) << 16) / (r.bottom - r.top)));
    }
    ++done;
  }
  if (run->preview) {
    if (out) preview_put_row(out, done);
  } else {
    end_progress();
    SetCursor(&qd.arrow);
  }
  end_convolution(run);
}

Boolean apply_convolution(SInt16 kind, PictureRecord* record, const Rect& rect, float radius, float second,
                          float third, Boolean limit, Boolean preview) {
  ConvolutionRun run;
  if (!begin_convolution(&run, kind, record, rect, radius, second, third, limit, preview)) return false;
  run_convolution(&run);
  return true;
}
