// The text tool: a click places the pen, each character typed becomes the
// glyph's selected outlines in the picture's mask, Backspace takes the last
// character's outlines away again.
#include "selection/text_tool.h"

#include <cstring>

#include "picture/grid.h"
#include "picture/grid_snap.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/selection_state.h"
#include "picture/view_mapping.h"
#include "platform/events/events.h"
#include "platform/osutils/clock.h"
#include "platform/memory/memory.h"
#include "platform/osutils/osutils.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "selection/frisket_palette.h"
#include "selection/mask_render.h"
#include "selection/outline_commands.h"
#include "selection/outline_areas.h"
#include "selection/outline_tools.h"
#include "selection/selection_recording.h"
#include "selection/text_font.h"
#include "selection/text_run.h"
#include "selection/truetype_outline.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/program_hooks.h"

Boolean text_mode = false;
Boolean text_caret_shown = false;
TextRun* text_run = nullptr;

namespace {

bool make_text_run() {
  if (text_run) return true;
  text_run = reinterpret_cast<TextRun*>(NewPtrClear(sizeof(TextRun)));
  return text_run != nullptr;
}

void widen_rect(Rect& total, const Rect& r) {
  if (r.bottom <= r.top || r.right <= r.left) return;
  if (total.bottom <= total.top || total.right <= total.left) {
    total = r;
    return;
  }
  UnionRect(&total, &r, &total);
}

bool has_selected(PictureRecord* p) {
  for (OutlineRecord* o : OutlineRange{&p->outlines})
    if (o->flags & kOutlineSelected) return true;
  return false;
}

}  // namespace

void place_text_origin(const EventRecord* event) {
  PictureRecord* pic = current_picture;
  if (!pic || !current_picture_window) return;
  if (!text_font_ready() || !make_text_run()) {
    SysBeep(1);
    return;
  }
  if (text_caret_shown) toggle_text_caret(pic);
  SetPort(current_picture_window);
  FixedPoint pen = window_to_image_fixed(pic, event->where);
  if (grid_shown) snap_to_grid(&pen);
  update_text_glyph_size();
  text_run->pen_x = pen.x;
  text_run->pen_y = pen.y;
  text_run->count = 0;
  text_run->picture = pic;
  text_mode = true;
  text_run->interval = GetCaretTime();
  toggle_text_caret(pic);
  deselect_picture(pic);
  if (pic->is_feathered || pic->feather_radius_fixed) {
    pic->is_feathered = false;
    pic->feather_radius_fixed = 0;
    sync_frisket_palette();
  }
  deselect_outlines(pic);
  rebuild_mask_from_outlines(pic);
  pic->mask_from_outlines = false;
  pic->mask_made_otherwise = false;
  Rect whole = {0, 0, pic->height, pic->width};
  invalidate_image_rect(pic, &whole);
  ensure_frisket_modes_on();
}

void type_text_char(PictureRecord* pic, UInt8 code) {
  if (!pic || !text_font_ready() || !text_mode || !text_run || text_run->picture != pic ||
      text_run->count >= kTextRunLength) {
    SysBeep(1);
    return;
  }
  if (!text_glyph_defined(code)) return;
  if (text_caret_shown) toggle_text_caret(pic);
  const bool had_outlines = !list_is_empty(&pic->outlines);
  ListHead* before = pic->outlines.prev;
  update_text_glyph_size();
  if (truetype_font_chosen) {
    const Fixed k = text_glyph_size / kTrueTypeScaleDivisor;
    set_plain_transform(text_run->pen_x, text_run->pen_y, k, -k);
  } else {
    set_type1_transform(type1_font_matrix(), text_run->pen_x, text_run->pen_y, text_glyph_size);
  }
  GlyphAdvance advance{};
  const bool made = text_glyph_outline(code, &pic->outlines, &advance);
  if (!text_font_ready()) return;  // the face went away: the font is dropped
  SInt16 outlines = 0;
  Rect touched = had_outlines ? pic->mask_bounds : Rect{0, 0, 0, 0};
  PictureRecord* was = current_picture;
  current_picture = pic;
  for (ListHead* n = pic->outlines.prev; n != before; n = n->prev) {
    OutlineRecord* o = outline_of(n);
    o->flags |= kOutlineSelected;
    update_outline_bounds(o);
    rasterize_outline(o);
    widen_rect(touched, mask_changed_rect);
    ++outlines;
  }
  current_picture = was;
  if (outlines) pic->mask_bounds = touched;
  if (!list_is_empty(&pic->outlines)) {
    pic->mask_from_outlines = true;
    pic->mask_made_otherwise = false;
    if (session_recording) record_frisket_selection();
    Rect r = pic->mask_bounds;
    InsetRect(&r, -1, -1);
    invalidate_image_rect(pic, &r);
  }
  if (!made) advance = GlyphAdvance{};
  const SInt16 i = text_run->count;
  text_run->advance_x[i] = advance.advance_x;
  text_run->advance_y[i] = advance.advance_y;
  text_run->outline_count[i] = outlines;
  text_run->pen_x += advance.advance_x;
  text_run->pen_y += advance.advance_y;
  ++text_run->count;
  pic->changed = true;
  menus_changed();
}

void delete_last_text_char(PictureRecord* pic) {
  if (!pic || !text_mode || !text_run || text_run->picture != pic || text_run->count <= 0) return;
  if (text_caret_shown) toggle_text_caret(pic);
  const bool had_selected = has_selected(pic);
  const SInt16 i = --text_run->count;
  for (SInt16 k = 0; k < text_run->outline_count[i] && !list_is_empty(&pic->outlines); ++k) {
    ListHead* n = pic->outlines.prev;
    OutlineRecord* o = outline_of(n);
    Rect r = {SInt16((o->top + 0x8000) >> 16), SInt16((o->left + 0x8000) >> 16), SInt16((o->bottom + 0x8000) >> 16),
              SInt16((o->right + 0x8000) >> 16)};
    InsetRect(&r, -1, -1);
    invalidate_image_rect(pic, &r);
    list_unlink(n);
    free_outline_tree(o);
  }
  text_run->pen_x -= text_run->advance_x[i];
  text_run->pen_y -= text_run->advance_y[i];
  pic->changed = true;
  if (had_selected) {
    Rect r = pic->mask_bounds;
    refill_mask_rect(pic, &r, false);
  }
  PictureRecord* was = current_picture;
  current_picture = pic;
  mask_changed_rect = Rect{0, 0, 0, 0};
  rasterize_selected_outlines(&pic->outlines);
  current_picture = was;
  if (!has_selected(pic)) {
    pic->mask_from_outlines = false;
    pic->mask_made_otherwise = false;
  } else {
    pic->mask_from_outlines = true;
    pic->mask_bounds = mask_changed_rect;
    if (session_recording) record_frisket_selection();
  }
  pic->outlines_changed = false;
  menus_changed();
}
