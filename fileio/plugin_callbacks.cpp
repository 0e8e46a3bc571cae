/*
 * Provides the services a module calls while it runs and the sums that decide how much memory it
 * is offered. The parts share plugin_run: the progress call opens the display on first use and
 * marks it open, the abort test records the user's stop, and the code running the module reads
 * these marks afterwards and closes the display. A module can reach the display call directly or
 * through selector 10 of the host callback, with the same checks either way.
 */
#include "fileio/plugin_callbacks.h"

#include <algorithm>
#include <cstdio>

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/tile_lending.h"
#include "platform/events/events.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/quickdraw.h"
#include "platform/quickdraw/cursors.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/messages.h"
#include "shell/framework/pixmaps.h"
#include "shell/framework/progress.h"

// A single record for the whole program, so only one module can run at a time; run_plugin replaces
// it before each run.
PluginRunState plugin_run;

namespace {
// The handshake's range and mix; a module written for other values refuses to run.
constexpr int32_t kHandshakeLow = 1, kHandshakeHigh = 0x7FFF;
constexpr uint32_t kChallengeMix = 0x5A17C3E9u;
constexpr int16_t kHostUnknownSelector = -4;
// Heap the display call leaves free when it takes its pixel buffer.
constexpr SInt32 kDisplayReserve = 32 * 1024;
constexpr int16_t kDitherCopy = 64;

// One pixmap header kept for the display callback; its pixels live only during a call.
PixMapHandle display_pixmap = nullptr;
}  // namespace

AnswerHook<HWND> plugin_frame_window;

void* plugin_platform_data() { return plugin_frame_window.ask(nullptr); }

SInt32 plugin_space_offered() {
  // Summed in 64 bits because the heap and the lendable tiles together can pass 2 GB; the clamp
  // turns a shortfall into 0.
  const SInt64 space = SInt64(FreeMem()) + lendable_tile_memory() - kPluginSpareSpace;
  return SInt32(std::clamp<SInt64>(space, 0, 0x7FFFFFFF));
}

SInt32 acquire_space_offered(SInt32 space) {
  // For example, 4 MB becomes 3 MB and then 1.5 MB, while 8 MB becomes 4 MB and then 2 MB.
  const SInt64 s = space <= 5 * 1024 * 1024 ? SInt64(space) * 3 / 4 : SInt64(space) / 2;
  return SInt32(s / 2);
}

void lend_for_plugin(SInt32 request) {
  // A request of 1,024 KB with 600 KB free asks the tile pool for 1,024 - 600 + 128 = 552 KB; zero
  // or less means the heap already suffices.
  const SInt64 lend = SInt64(request) - FreeMem() + kPluginSpareSpace;
  if (lend > 0) release_tile_memory(SInt32(std::min<SInt64>(lend, 0x7FFFFFFF)));
}

int16_t my_display_proc(const PluginPixelMap* source, const PluginRect* rect, int32_t row, int32_t column,
                        void*) {
  if (!source || !rect || source->image_mode != kPluginModeRGB || !source->base) return kHostUnknownSelector;
  const PluginRect& b = source->bounds;
  // The rectangle must lie inside the map the module describes.
  if (rect->top < b.top || rect->left < b.left || rect->bottom > b.bottom || rect->right > b.right)
    return kHostUnknownSelector;
  const SInt32 h = rect->bottom - rect->top, w = rect->right - rect->left;
  // An empty rectangle counts as success with nothing drawn, but only after it has passed the
  // bounds test.
  if (h <= 0 || w <= 0) return 0;
  // The steps must walk forward through the module's map: a pixel, a row
  // of them, and (more than one plane) a plane past the bytes before it.
  const SInt64 bw = b.right - b.left, bh = b.bottom - b.top;
  const int mapPlanes = source->hi_plane - source->lo_plane + 1;
  // Two layouts with several planes pass: interleaved, such as three planes with a pixel step of 3
  // and a plane step of 1, and planar, where each plane starts after all rows of the one before.
  const bool steps = source->col_bytes > 0 && source->row_bytes >= bw * source->col_bytes &&
                     (mapPlanes == 1 || source->plane_bytes > 0) &&
                     (mapPlanes == 1 || source->col_bytes >= mapPlanes || source->plane_bytes >= bh * source->row_bytes);
  if (w > kMaxPixmap32Width || source->lo_plane < 0 || mapPlanes < 1 || mapPlanes > 4 || !steps)
    return kHostUnknownSelector;
  const SInt64 need = SInt64(w) * h * 4;
  if (SInt64(FreeMem()) - kDisplayReserve < need) {
    // Asks for the shortfall plus one more reserve: with 100 KB needed and 90 KB free, 58 KB is
    // usable, so 42 + 32 = 74 KB is requested. The pool may give back less, hence the second test.
    release_tile_memory(SInt32(std::min<SInt64>(need - (SInt64(FreeMem()) - kDisplayReserve) + kDisplayReserve,
                                                0x7FFFFFFF)));
    if (SInt64(FreeMem()) - kDisplayReserve < need) return -108;
  }
  if (!display_pixmap) display_pixmap = new_pixmap_32_header();
  Ptr pixels = display_pixmap ? NewPtr(SInt32(need)) : nullptr;
  if (!pixels) return -108;
  attach_pixmap_32(display_pixmap, Point{SInt16(h), SInt16(w)}, pixels);
  auto* out = reinterpret_cast<UInt32*>(pixels);
  const auto* base = static_cast<const UInt8*>(source->base);
  // A fourth plane is ignored, since only three fit the red, green and blue bytes.
  const int planes = std::min(3, source->hi_plane - source->lo_plane + 1);
  for (SInt32 y = 0; y < h; ++y)
    for (SInt32 x = 0; x < w; ++x) {
      // The map's base belongs to its top left bound, not to (0, 0), so both offsets are taken
      // relative to the bounds.
      const UInt8* p = base + SInt64(rect->top - b.top + y) * source->row_bytes +
                       SInt64(rect->left - b.left + x) * source->col_bytes;
      UInt32 v = 0;
      // The first plane lands in bits 16 to 23. With fewer than three planes the last one is
      // repeated, so a single plane holding 0x40 gives the grey 0x404040.
      for (int c = 0; c < 3; ++c) v = v << 8 | p[SInt64(std::min(c, planes - 1)) * source->plane_bytes];
      out[size_t(y) * size_t(w) + size_t(x)] = v;
    }
  if (current_picture && current_picture->window) {
    GrafPtr saved;
    GetPort(&saved);
    SetPort(current_picture->window);
    Rect from = (**display_pixmap).bounds;
    Rect to{SInt16(row), SInt16(column), SInt16(row + h), SInt16(column + w)};
    CopyBits(reinterpret_cast<const BitMap*>(*display_pixmap), &current_picture->window->portBits, &from, &to,
             kDitherCopy, nullptr);
    // The caller's port is put back because the module may be drawing in a port of its own.
    SetPort(saved);
  }
  DisposePtr(pixels);
  // The header outlives this call, so it must not keep pointing at the pixels just freed.
  attach_pixmap_32(display_pixmap, Point{0, 0}, nullptr);
  return 0;
}

// Expects a positive total when done is below it. The divisor is scaled down as totals grow: 50 of
// 200 gives 50 x 65,536 / 200 = 16,384, and 32,768 of 65,536 gives 32,768 x 256 / 256 = 32,768.
SInt32 plugin_progress_fraction(SInt32 done, SInt32 total) {
  if (done >= total) return 65535;
  if (done < 0) done = 0;
  // In 64 bits: done x 65,536 or done x 16 would overflow 32 for large totals.
  if (total <= 32766) return SInt32(SInt64(done) * 65536 / total);
  if (total > 0x7FFFFE) return SInt32(SInt64(done) * 16 / (total >> 12));
  return SInt32(SInt64(done) * 256 / (total >> 8));
}

void ps_progress(int32_t done, int32_t total) {
  // Opened on the first report, so a module that never reports progress shows no display.
  if (!plugin_run.progress_open) {
    Str255 title;
    title[0] = 0;
    GetIndString(title, res::string_list::message, plugin_run.progress_title);
    begin_progress(title);
    plugin_run.progress_open = true;
  }
  update_progress(total > 0 ? plugin_progress_fraction(done, total) : 65535);
}

// Can be called on any way out, since it does nothing when no display was opened.
void end_plugin_progress() {
  if (plugin_run.progress_open) end_progress();
  plugin_run.progress_open = false;
}

uint8_t ps_test_abort() {
  if (watch_cursor) SetCursor(*watch_cursor);
  EventRecord e;
  // EventAvail leaves the event queued, so other keystrokes stay pending; key events are flushed
  // only once Command-period (0x2E is the full stop) is found.
  if (EventAvail(keyDownMask | autoKeyMask, &e) && (e.modifiers & cmdKey) && (e.message & 0x7F) == 0x2E) {
    FlushEvents(keyDownMask | autoKeyMask, 0);
    // Kept for the runners, which stop on it even when the module ignores the answer and returns
    // 0.
    plugin_run.user_abort = true;
    return 255;
  }
  return 0;
}

void my_host_callback(int16_t selector, intptr_t* value) {
  // The value carries the question in and the answer out, so without it there is nothing to do.
  if (!value) return;
  switch (selector) {
    case 0: *value = *value >= kHandshakeLow && *value <= kHandshakeHigh ? 1 : 0; break;
    case 1: {
      const uint32_t v = uint32_t(*value);
      // The bytes are folded from the highest down, and the exclusive or applies to the whole sum:
      // an input of 1 gives 1 ^ 0x5A17C3E9 = 0x5A17C3E8.
      const uint32_t b0 = v >> 24, b1 = (v >> 16) & 0xFF, b2 = (v >> 8) & 0xFF, b3 = v & 0xFF;
      *value = int32_t(((b0 * 31 + b1) * 31 + b2) * 31 + b3 ^ kChallengeMix);
      break;
    }
    case 2: *value = 2; break;
    case 10: {
      // The value is the address of a display request.
      const auto* q = reinterpret_cast<const PluginDisplayRequest*>(static_cast<intptr_t>(*value));
      *value = q ? my_display_proc(q->source, q->rect, q->row, q->column, q->platform) : kHostUnknownSelector;
      break;
    }
    default: *value = kHostUnknownSelector; break;
  }
}

void report_plugin_error(SInt16 code) {
  // Zero is not caught here and would be shown as a numbered error, so callers must pass failures
  // only.
  if (code > 0) return;
  switch (code) {
    case -30201: show_message(res::message::plug_in_bad_size); return;
    case -30200:
    case -30100:
    case -30000: show_message(res::message::plug_in_data_error); return;
    case -30002: show_message(res::message::plug_in_bad_mode); return;
    case -30001: show_message(res::message::plug_in_bad_parameters); return;
    case -108: show_message(res::message::out_of_memory); return;
    default: {
      char text[16];
      const int n = std::snprintf(text, sizeof text, "%d", int(code));
      Str255 p;
      // Builds a Pascal string; a 16-bit code takes at most six characters, as in -32768, so the
      // text is never cut.
      p[0] = UInt8(n);
      for (int i = 0; i < n; ++i) p[i + 1] = UInt8(text[i]);
      show_message_naming(res::message::plug_in_error, p);
    }
  }
}
