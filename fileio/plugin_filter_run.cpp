/*
 * Runs a filter module over the current effect target, writing its output into the picture's tiles
 * as it goes while the earlier pixels stay available for input and for going back. The calls run
 * in order: parameters (left out in a replay), prepare, start, continue until the module asks for
 * nothing more, and finish if start succeeded. In each turn serve fills the requested buffers,
 * served_output notes what was lent and write_back stores it after the call. Success applies the
 * selection and finishes the effect; a failure after a write swaps the undo level back.
 */
#include "fileio/plugin_filter_run.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "color/effect_frame.h"
#include "color/model/painting_colour_forms.h"
#include "fileio/plugin_callbacks.h"
#include "fileio/plugin_recording.h"
#include "fileio/rgb_rows.h"
#include "fileio/tile_pieces.h"
#include "picture/picture_record.h"
#include "picture/selection_state.h"
#include "picture/tile_lending.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "platform/menus/menus.h"
#include "platform/memory/memory.h"
#include "resources/resource_ids.h"
#include "shell/framework/messages.h"

namespace {

bool empty(const PluginRect& r) { return r.bottom <= r.top || r.right <= r.left; }

// A requested rectangle must lie inside the image (the module's values are outside input).
bool inside(const PluginRect& r, SInt16 height, SInt16 width) {
  return r.top >= 0 && r.left >= 0 && r.bottom <= height && r.right <= width;
}

// Planes: one (0 red, 1 green, 2 blue, 3 mask byte) or 0..2 interleaved; 0 for others.
int plane_count(int16_t lo, int16_t hi) {
  if (lo == hi && lo >= 0 && lo <= 3) return 1;
  if (lo == 0 && hi == 2) return 3;
  return 0;
}

// Pixels hold the mask byte on top, then red, green and blue: planes 0, 1 and 2 shift by 16, 8 and
// 0.
int plane_shift(int16_t plane) { return plane == 3 ? 24 : 16 - 8 * plane; }

// The pixels before the change: the target rectangle's rows, read once.
struct Before {
  Rect rect{0, 0, 0, 0};
  std::vector<UInt32> pixels;
  // Takes picture coordinates, which must lie inside rect. With top 10, left 20 and a width of 30,
  // the pixel at row 12, column 25 is 2 x 30 + 5 = 65.
  const UInt32* at(SInt32 y, SInt32 x) const {
    return &pixels[size_t(y - rect.top) * size_t(rect.right - rect.left) + size_t(x - rect.left)];
  }
};

struct Buffer {
  std::vector<UInt8> bytes;
  // Only ever grows, so later turns reuse the memory, and bytes from an earlier turn stay until
  // they are overwritten.
  bool fit(size_t n) {
    try {
      if (bytes.size() < n) bytes.resize(n);
    } catch (...) {
      return false;
    }
    return true;
  }
};

void pack(const UInt32* pixels, SInt32 n, int16_t lo, int planes, UInt8* out) {
  if (planes == 1) {
    const int s = plane_shift(lo);
    for (SInt32 i = 0; i < n; ++i) out[i] = UInt8(pixels[i] >> s);
    return;
  }
  pixels_to_rgb_bytes(pixels, n, out);
}

void unpack(const UInt8* in, SInt32 n, int16_t lo, int planes, UInt32* pixels) {
  if (planes == 1) {
    const int s = plane_shift(lo);
    // Replaces one byte and leaves the rest: 0x00112233 with 0xFF for plane 1 becomes 0x0011FF33.
    for (SInt32 i = 0; i < n; ++i) pixels[i] = (pixels[i] & ~(0xFFu << s)) | UInt32(in[i]) << s;
    return;
  }
  rgb_bytes_into_pixels(in, n, pixels);
}

struct Run {
  FilterRecord rec{};
  PictureRecord* target = nullptr;
  Before before;
  bool from_undo = false;  // the undo level holds the target's rectangle: input is read from it
  Buffer in, out, mask;
  std::vector<UInt32> row;
  Boolean serve_mask = false;
};

// Fills the buffers the module asked for; 0, a module error code, or 58 shown (1).
SInt16 serve(Run& run) {
  FilterRecord& r = run.rec;
  const SInt16 h = r.image_height, w = r.image_width;
  const int inPlanes = plane_count(r.in_lo_plane, r.in_hi_plane);
  const int outPlanes = plane_count(r.out_lo_plane, r.out_hi_plane);
  // A mask rectangle is ignored when no mask is served, whatever the module put there.
  const bool wantIn = !empty(r.in_rect), wantOut = !empty(r.out_rect), wantMask = !empty(r.mask_rect) && run.serve_mask;
  // Only the buffers that are wanted are tested, so stale planes beside an empty rectangle do no
  // harm.
  if ((wantIn && (!inside(r.in_rect, h, w) || !inPlanes)) || (wantOut && (!inside(r.out_rect, h, w) || !outPlanes)) ||
      (wantMask && !inside(r.mask_rect, h, w))) {
    show_message(res::message::plug_in_cannot_work_here);
    return 1;
  }
  auto area = [](const PluginRect& q) { return SInt64(q.bottom - q.top) * (q.right - q.left); };
  // All three buffers share one limit: 100 x 100 pixels with three planes in, three out and a mask
  // need 30,000 + 30,000 + 10,000 = 70,000 bytes.
  const SInt64 need = (wantIn ? area(r.in_rect) * inPlanes : 0) + (wantOut ? area(r.out_rect) * outPlanes : 0) +
                      (wantMask ? area(r.mask_rect) : 0);
  if (need > r.max_space) return kPluginSpaceError;
  // Cleared before filling, so a buffer not asked for reads as null; served_output relies on this
  // for the output.
  r.in_data = r.out_data = r.mask_data = nullptr;
  if (wantIn) {
    const SInt32 cols = r.in_rect.right - r.in_rect.left;
    r.in_row_bytes = cols * inPlanes;
    if (!run.in.fit(size_t(area(r.in_rect) * inPlanes))) return -108;
    // The input lies inside the target's saved rows or, around them, in the unchanged pixels.
    for (SInt32 y = r.in_rect.top; y < r.in_rect.bottom; ++y) {
      UInt8* in = run.in.bytes.data() + size_t(y - r.in_rect.top) * size_t(r.in_row_bytes);
      if (run.from_undo) {
        // A row crosses several tiles, so it is packed piece by piece, with `at` giving how many
        // pixels into the row each piece begins.
        each_tile_piece(y, r.in_rect.left, cols, [&](SInt32 tc, SInt32 tr, SInt32 offset, SInt32 n, SInt32 at) {
          if (const UInt32* cells = tile_cells_before_change(run.target, tc, tr))
            pack(cells + offset, n, r.in_lo_plane, inPlanes, in + size_t(at) * size_t(inPlanes));
        });
      } else {
        // The tiles may already hold output from earlier turns, so the row is read as it is now
        // and the saved pixels are laid over it. With saved columns 10 to 49 and a request for 0
        // to 29, columns 10 to 29 come from the copy.
        tile_grid_read_row(&run.target->pixel_grid, y, r.in_rect.left, cols, run.row.data());
        const Rect& b = run.before.rect;
        if (y >= b.top && y < b.bottom)
          for (SInt32 x = std::max<SInt32>(b.left, r.in_rect.left); x < std::min<SInt32>(b.right, r.in_rect.right); ++x)
            run.row[size_t(x - r.in_rect.left)] = *run.before.at(y, x);
        pack(run.row.data(), cols, r.in_lo_plane, inPlanes, in);
      }
    }
    r.in_data = run.in.bytes.data();
  }
  if (wantOut) {
    const SInt32 cols = r.out_rect.right - r.out_rect.left;
    r.out_row_bytes = cols * outPlanes;
    if (!run.out.fit(size_t(area(r.out_rect) * outPlanes))) return -108;
    for (SInt32 y = r.out_rect.top; y < r.out_rect.bottom; ++y) {
      UInt8* out = run.out.bytes.data() + size_t(y - r.out_rect.top) * size_t(r.out_row_bytes);
      // The output buffer starts with the current pixels, earlier output included, so whatever the
      // module leaves untouched is written back unchanged.
      each_tile_piece(y, r.out_rect.left, cols, [&](SInt32 tc, SInt32 tr, SInt32 offset, SInt32 n, SInt32 at) {
        if (const UInt32* cells = tile_cells_for_read(&run.target->pixel_grid, tc, tr))
          pack(cells + offset, n, r.out_lo_plane, outPlanes, out + size_t(at) * size_t(outPlanes));
      });
    }
    r.out_data = run.out.bytes.data();
  }
  if (wantMask) {
    const SInt32 cols = r.mask_rect.right - r.mask_rect.left;
    r.mask_row_bytes = cols;
    if (!run.mask.fit(size_t(area(r.mask_rect)))) return -108;
    for (SInt32 y = r.mask_rect.top; y < r.mask_rect.bottom; ++y) {
      // The mask is not a separate image: it is taken from the top byte of the target's own
      // pixels.
      tile_grid_read_row(&run.target->pixel_grid, y, r.mask_rect.left, cols, run.row.data());
      UInt8* m = run.mask.bytes.data() + size_t(y - r.mask_rect.top) * size_t(cols);
      // Served inverted: 255 inside the selection.
      for (SInt32 x = 0; x < cols; ++x) m[x] = UInt8(255 - (run.row[size_t(x)] >> 24));
    }
    r.mask_data = run.mask.bytes.data();
  }
  return 0;
}

// The output as it was served: the module names its next rectangles in the same call.
struct Served {
  PluginRect rect{0, 0, 0, 0};
  int16_t lo_plane = 0;
  int planes = 0;
  SInt32 row_bytes = 0;
};

Served served_output(const FilterRecord& r) {
  // With nothing lent, the planes stay 0 and write_back does nothing.
  if (empty(r.out_rect) || !r.out_data) return {};
  return Served{r.out_rect, r.out_lo_plane, plane_count(r.out_lo_plane, r.out_hi_plane), r.out_row_bytes};
}

void write_back(Run& run, const Served& s) {
  if (empty(s.rect) || !s.planes) return;
  const SInt32 cols = s.rect.right - s.rect.left;
  for (SInt32 y = s.rect.top; y < s.rect.bottom; ++y) {
    // Uses the row size noted before the call, since the module may have changed the record during
    // it.
    const UInt8* in = run.out.bytes.data() + size_t(y - s.rect.top) * size_t(s.row_bytes);
    // Straight into the tiles: each pixel keeps the bytes the planes do not cover.
    each_tile_piece(y, s.rect.left, cols, [&](SInt32 tc, SInt32 tr, SInt32 offset, SInt32 n, SInt32 at) {
      if (UInt32* cells = tile_cells_for_write(&run.target->pixel_grid, tc, tr))
        unpack(in + size_t(at) * size_t(s.planes), n, s.lo_plane, s.planes, cells + offset);
    });
  }
}

void colour16(UInt32 rgb, uint16_t* out16, uint8_t* out8) {
  for (int i = 0; i < 3; ++i) {
    const UInt8 c = UInt8(rgb >> (16 - 8 * i));
    // Multiplying by 257 repeats the byte, so 0x80 becomes 0x8080 and 0xFF becomes 0xFFFF, the
    // full 16-bit range.
    out16[i] = uint16_t(c * 257);
    out8[i] = c;
  }
  out8[3] = 0;
}

PluginRect plugin_rect(const Rect& r) { return PluginRect{r.top, r.left, r.bottom, r.right}; }

void call(PluginEntryProc entry, int16_t selector, Run& run, PluginEntry* plugin, int16_t* result) {
  *result = 0;
  // The record is the same in each call of a run, so what the module sets in one is still there in
  // the next.
  entry(selector, &run.rec, &plugin->data, result);
}

}  // namespace

SInt16 run_filter_plugin(PluginEntryProc entry, PluginEntry* plugin, SInt16 menu, SInt16 item, Handle recorded) {
  EffectTarget t;
  if (!find_effect_target(&t)) return 1;
  Run run;
  run.target = t.record;
  const SInt32 tw = t.rect.right - t.rect.left, th = t.rect.bottom - t.rect.top;
  if (tw <= 0 || th <= 0) return 1;
  // A floater's saved tiles lie in its document's undo grid, and a level
  // that could not be saved holds nothing: then the rectangle is kept here.
  run.from_undo = !t.floater && save_rect_for_undo(t.document, &t.document->selection_rect);
  try {
    // Holds a whole picture row, because the module may ask for input beyond the target rectangle.
    run.row.resize(size_t(t.record->width));
    if (!run.from_undo) {
      run.before.rect = t.rect;
      run.before.pixels.resize(size_t(tw) * size_t(th));
    }
  } catch (...) {
    show_message(res::message::out_of_memory);
    return 1;
  }
  if (!run.from_undo) {
    // The copy must be complete before the first write_back, or input would show the filter's own
    // output.
    for (SInt32 y = t.rect.top; y < t.rect.bottom; ++y)
      tile_grid_read_row(&t.record->pixel_grid, y, t.rect.left, tw,
                         run.before.pixels.data() + size_t(y - t.rect.top) * size_t(tw));
    save_effect_undo(t);
  }

  PictureRecord* doc = t.document;
  FilterRecord& r = run.rec;
  r.serial_number = kPluginHostSerial;
  r.abort_proc = ps_test_abort;
  r.progress_proc = ps_progress;
  // A replay uses the session's parameters; otherwise the module gets back the handle it left
  // after its last run.
  r.parameters = recorded ? recorded : plugin->parameters;
  r.image_height = t.record->height;
  r.image_width = t.record->width;
  r.planes = 3;
  r.filter_rect = plugin_rect(t.rect);
  colour16(secondary_color_rgb, r.background, r.back_color);
  colour16(primary_color_rgb, r.foreground, r.fore_color);
  r.max_space = plugin_space_offered();
  r.is_floating = t.floater;
  r.have_mask = run.serve_mask = t.limit_to_selection;
  r.auto_mask = t.limit_to_selection;
  r.image_mode = 3;
  // 16.16 fixed point, rounded: 300 becomes 19,660,800.
  const SInt32 res = SInt32(doc->pixels_per_unit * 65536.0f + 0.5f);
  r.image_h_res = r.image_v_res = res;
  r.floating_v = doc->selection_rect.top;
  r.floating_h = doc->selection_rect.left;
  r.whole_height = doc->height;
  r.whole_width = doc->width;
  r.host_sig = kPluginHostSig;
  r.host_proc = my_host_callback;
  r.display_proc = my_display_proc;
  r.platform_data = plugin_platform_data();

  int16_t result = 0;
  bool started = false, written = false;
  // When this call is skipped the result stays 0, so the run goes on to prepare.
  if (!recorded) call(entry, kFilterParameters, run, plugin, &result);
  if (result == 0 && !plugin_run.user_abort) call(entry, kFilterPrepare, run, plugin, &result);
  if (result == 0 && !plugin_run.user_abort) {
    // The module states its own need during prepare. From an offer of 8 MB, a request for 3 MB
    // leaves 5 MB as the limit for serve's buffers.
    const SInt32 request = std::clamp<SInt32>(r.buffer_space, 0, r.max_space);
    lend_for_plugin(request);
    r.max_space -= request;
    call(entry, kFilterStart, run, plugin, &result);
    // Decides whether a finish call is due; a module that failed to start gets none.
    started = result == 0;
  }
  while (started && result == 0 && !plugin_run.user_abort) {
    // The mask rectangle counts only if a mask is served; otherwise a module that leaves it set
    // would keep the loop going with nothing to do.
    if (empty(r.in_rect) && empty(r.out_rect) && (empty(r.mask_rect) || !run.serve_mask)) break;
    const SInt16 served = serve(run);
    if (served != 0) {
      result = served;
      if (served == 1) result = 1;  // its message is shown
      break;
    }
    // Must be taken before the call, in which the module replaces these rectangles with its next
    // ones.
    const Served out = served_output(r);
    call(entry, kFilterContinue, run, plugin, &result);
    // Output from a call that failed or was stopped is dropped, not written.
    if (result != 0 || plugin_run.user_abort) break;
    write_back(run, out);
    written = true;
  }
  // Settled before the finish call, whose result therefore cannot change the outcome.
  const bool ok = started && result == 0 && !plugin_run.user_abort;
  if (ok) {
    // write_back stores whole rectangles without looking at the mask, so the selection takes
    // effect only here.
    if (t.limit_to_selection) apply_through_mask(doc, &doc->selection_rect);
    finish_effect(t);
    // A replayed filter is not recorded a second time.
    if (!recorded) {
      Str255 title, text;
      if (MenuHandle m = GetMHandle(menu)) {
        std::memcpy(title, (**m).menuData, size_t((**m).menuData[0]) + 1);
        GetItem(m, item, text);
        // The module may keep anything in this field, so it is recorded only if it really is a
        // handle.
        Handle params = r.parameters && vx_is_handle(static_cast<Handle>(r.parameters)) ? static_cast<Handle>(r.parameters) : nullptr;
        record_plugin_filter(title, text, params);
      }
    }
  }
  if (started) {
    int16_t finish = 0;
    // Made after a failure or a stop too, so the module can release what it took at start.
    call(entry, kFilterFinish, run, plugin, &finish);
  }
  end_plugin_progress();
  // Kept even after a failed run; a replay leaves the entry's own parameters as they were.
  if (!recorded) plugin->parameters = r.parameters;
  if (!ok && written) {
    // What the module wrote before it failed goes back.
    undo_swap();
    // After the swap the level holds the failed output, which undo must not bring back.
    clear_undo();
    finish_effect(t);
  }
  // A result of 1 is left out because serve has already shown its message.
  if (!ok && result != 0 && result != 1) report_plugin_error(result);
  return ok ? 0 : 1;
}
