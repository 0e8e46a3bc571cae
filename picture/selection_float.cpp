// Floating a selection: its pixels lifted into a new floater on top.
#include <algorithm>
#include <cstring>

#include "picture/canvas_scroll.h"
#include "picture/floater_palette.h"
#include "picture/picture_record.h"
#include "picture/selection_float_helpers.h"
#include "picture/selection_state.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "picture/view_mapping.h"
#include "platform/resources/resources.h"
#include "picture/picture_clients.h"
#include "resources/resource_ids.h"
#include "selection/model/outline.h"
#include "selection/model/outline_transform.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/messages.h"
#include "shell/framework/preferences.h"

namespace {

constexpr SInt64 kFeatherLimitCap = SInt64(1000) << 16;

}  // namespace

// All 16.16 sums are taken in 64 bits: outlines near the 16-bit coordinate
// limits plus the margin overflow 32.
bool outline_float_area(PictureRecord* p, FloatArea* out) {
  // The extremes start inverted, so if no outline is selected l stays above r and the test after
  // the loop returns false.
  SInt64 l = INT64_MAX, t = INT64_MAX, r = INT64_MIN, b = INT64_MIN;
  for (OutlineRecord* o : OutlineRange{&p->outlines}) {
    if (!(o->flags & kOutlineSelected)) continue;
    // Bounds are refreshed before they are read, as the union below relies on the cached edges.
    update_outline_bounds(o);
    l = std::min<SInt64>(l, o->left);
    t = std::min<SInt64>(t, o->top);
    r = std::max<SInt64>(r, o->right);
    b = std::max<SInt64>(b, o->bottom);
  }
  if (l > r || t > b) return false;
  const SInt64 e = std::max<SInt64>(preferences.selection_margin, p->feather_radius_fixed);
  auto clamp16 = [](SInt64 v) { return SInt16(std::clamp<SInt64>(v, -32768, 32767)); };
  // The shift rounds top and left down, and adding 0xFFFF first rounds bottom and right up, so
  // partly covered pixels are included. With a margin of 2, a left edge at 10.5 gives 8 and a
  // right edge at 20.25 gives 23.
  Rect rect{clamp16((t - e) >> 16), clamp16((l - e) >> 16), clamp16((b + e + 0xFFFF) >> 16),
            clamp16((r + e + 0xFFFF) >> 16)};
  const Rect& m = p->mask_bounds;
  if (m.bottom > m.top && m.right > m.left) {
    rect.top = std::min(rect.top, m.top);
    rect.left = std::min(rect.left, m.left);
    rect.bottom = std::max(rect.bottom, m.bottom);
    rect.right = std::max(rect.right, m.right);
  }
  if (!clip_to_record(p, &rect)) return false;
  SInt64 limit = kFeatherLimitCap;
  // The limit becomes the smallest gap between the outlines' bounds and the rectangle. With edges
  // 10.5 and 20.25 in a rectangle from 8 to 23, the gaps are 2.5 and 2.75, so the left one counts.
  limit = std::min(limit, l - (SInt64(rect.left) << 16));
  limit = std::min(limit, t - (SInt64(rect.top) << 16));
  limit = std::min(limit, (SInt64(rect.right) << 16) - r);
  limit = std::min(limit, (SInt64(rect.bottom) << 16) - b);
  limit = std::max<SInt64>(limit, 0);  // an outline past the picture's edge leaves no room there
  // The feather already in force wins over the space available, so the limit is at least the
  // current radius.
  if (p->feather_radius_fixed > limit) limit = p->feather_radius_fixed;
  out->rect = rect;
  out->feather_limit = Fixed(limit);
  return true;
}

// The floater's rows from the picture's rectangle, whole pixels: the mask
// bytes come along and serve as the floater's own mask when it is masked.
bool copy_rect_into_floater(PictureRecord* p, PictureRecord* f, const Rect& rect, UInt32* row) {
  const SInt32 w = rect.right - rect.left;
  bool ok = true;
  // Stops at the first row that can't be read or written and returns false; the caller then
  // disposes of the floater, so a partly filled one isn't kept.
  for (SInt32 y = rect.top; y < rect.bottom && ok; ++y) {
    ok = tile_grid_read_row(&p->pixel_grid, y, rect.left, w, row);
    ok = ok && tile_grid_write_row(&f->pixel_grid, y - rect.top, 0, w, row);
  }
  return ok;
}

// The floater gets copies, and the picture keeps its own outlines. An outline that can't be copied
// is passed over and the others still go across.
void copy_selected_outlines_into(PictureRecord* p, PictureRecord* f, const Rect& rect) {
  for (OutlineRecord* o : OutlineRange{&p->outlines}) {
    if (!(o->flags & kOutlineSelected)) continue;
    OutlineRecord* c = copy_outline_tree(o);
    if (!c) continue;
    // The floater's pixels start at (0, 0), so the outlines shift by the rectangle's corner,
    // turned into 16.16: a left of 30 moves them by -30 << 16.
    offset_outline(c, -(SInt32(rect.left) << 16), -(SInt32(rect.top) << 16));
    append_outline(&f->outlines, c);
  }
}

void name_from_format(PictureRecord* record, SInt16 item, SInt16 number) {
  Str255 format;
  GetIndString(format, res::string_list::message, item);
  // Only the one integer conversion is honoured: the text comes from a
  // resource file and is never handed to a printf-style formatter.
  char digits[8];
  // The longest SInt16, -32768, takes six characters and a terminator, so eight bytes are enough.
  const int n = std::snprintf(digits, sizeof digits, "%d", int(number));
  UInt8 out[255];
  size_t len = 0;
  bool done = false;
  // Byte 0 of a Str255 is its length, so the text starts at index 1. Only the first %d is
  // replaced: "A %d %d" with 3 gives "A 3 %d". Checking i against the length keeps the look at the
  // next character inside the text.
  for (size_t i = 1; i <= format[0] && len < sizeof out; ++i) {
    if (!done && format[i] == '%' && i < format[0] && format[i + 1] == 'd') {
      for (int k = 0; k < n && len < sizeof out; ++k) out[len++] = UInt8(digits[k]);
      ++i;
      done = true;
      continue;
    }
    out[len++] = format[i];
  }
  // With an empty format string the name is the number alone.
  if (format[0] == 0)
    for (int k = 0; k < n; ++k) out[len++] = UInt8(digits[k]);
  set_picture_name(record, out, len);
}

void name_new_floater(PictureRecord* floater) {
  ++floater_name_counter;
  name_from_format(floater, res::message::floater_name, floater_name_counter);
}

// Lifts the selection into a new floater and makes it the current one. The pixels are copied
// first, the hole is filled next, and the floater's settings and outlines follow. Early returns
// leave session_recording to the destructor of paused, which restores it.
Boolean float_selection(PictureRecord* picture, Boolean rectangular, Boolean keep_hole) {
  if (!picture) return false;
  RecordingPaused paused;
  FloatArea area;
  if (rectangular) {
    area.rect = picture->selection_rect;
    // A rectangle has no surrounding margin to measure, so its feather limit is just the picture's
    // radius.
    area.feather_limit = picture->feather_radius_fixed;
    // An empty or off-picture rectangle floats nothing and changes nothing.
    if (!clip_to_record(picture, &area.rect)) return false;
  } else if (!outline_float_area(picture, &area)) {
    return false;
  }
  const Rect rect = area.rect;
  if (!rectangular) {
    switch_to_selection_tool();
    mark_selection_active();
    picture->marked = true;
    picture->floater_selected = false;
  }
  picture->selection_rect = rect;
  map_selection_to_window(picture);

  const SInt16 h = SInt16(rect.bottom - rect.top), w = SInt16(rect.right - rect.left);
  PictureRecord* f = new_floater_record(h, w);
  if (!f) {
    show_message(res::message::no_memory_for_floater);
    menus_changed();
    return false;
  }
  {
    // The buffer comes before the floater is linked: a failure leaves the
    // picture as it was.
    PixelRow row(w);
    if (!row || !copy_rect_into_floater(picture, f, rect, row.get())) {
      dispose_floater_record(f);
      show_message(res::message::out_of_memory);
      menus_changed();
      return false;
    }
  }
  // The previous current floater loses its mark first, so the old and new ones aren't both marked.
  if (picture->current_floater) picture->current_floater->marked = false;
  picture->current_floater = f;
  f->marked = true;
  // The link goes in after the list's last entry. Compositing walks the list from the front, so
  // the newest floater is laid down last, on top.
  list_insert_after(picture->floaters.prev, &f->link);

  // With keep_hole set, the picture's pixels stay as they are under the floater. Otherwise they
  // are painted over, after being copied into the floater and saved for undo; filling any earlier
  // would float paper colour in place of the image.
  if (!keep_hole) {
    save_rect_for_undo(picture, &rect);
    const UInt32 paper =
        picture->picture_paper_color == kNoPaperColor ? 0x00FFFFFFu : picture->picture_paper_color;
    if (rectangular)
      fill_image_rect(picture, &rect, paper, false, true);
    else
      fill_rect_through_mask(picture, &rect, paper, false, true);
    picture->changed = true;
    invalidate_image_rect(picture, &rect);
  }

  picture->is_masked = f->is_masked = !rectangular;
  picture->is_mask_inverted = f->is_mask_inverted = false;
  // This places the floater in the picture: compositing subtracts this corner to find the matching
  // row and column in the floater's own grid.
  f->selection_rect = rect;
  f->mask_limit_on = false;
  f->mask_limit_outside = false;
  f->floater_opacity = 0xFFFF;
  f->is_feathered = picture->is_feathered;
  f->feather_radius_fixed = picture->feather_radius_fixed;
  f->composite_method = picture->composite_method;
  f->feather_limit = area.feather_limit;
  name_new_floater(f);

  if (!rectangular) {
    copy_selected_outlines_into(picture, f, rect);
    frisket_draw_mode_chosen(0);
  }
  log_selection_rect("floated", rect);
  // Recording is switched back on by hand, because the destructor would restore it only after the
  // chance to record this command. The calls above ran with it off, so they add no records of
  // their own.
  session_recording = paused.was();
  if (session_recording) record_float_selection(rectangular, keep_hole);
  menus_changed();
  refresh_floater_palette(true);
  return true;
}
