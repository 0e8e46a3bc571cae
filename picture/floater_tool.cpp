// The floater tool: picking the floater under the pointer by its pixels,
// Option-duplicating it, floating a dragged selection, and moving the
// current floater with the mouse captured.
#include <algorithm>
#include <cstdlib>

#include "picture/canvas_scroll.h"
#include "picture/floater_palette.h"
#include "picture/floater_record_groups.h"
#include "picture/floater_walk.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/picture_recording.h"
#include "picture/portfolio_drop.h"
#include "picture/portfolio_floaters.h"
#include "picture/portfolio_name_dialog.h"
#include "platform/dialogs/dialogs.h"
#include "resources/resource_ids.h"
#include "shell/framework/messages.h"
#include "picture/selection_float_helpers.h"
#include "picture/selection_state.h"
#include "picture/selection_tools.h"
#include "picture/tile_spans.h"
#include "picture/view_mapping.h"
#include "platform/kit/forward.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/wm/windows.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/window_objects.h"

namespace {

constexpr SInt16 kFloaterCursorId = 224;
constexpr SInt16 kDeadZone = 5;

bool has_outlines(const PictureRecord* r) { return r->outlines.next && !list_is_empty(&r->outlines); }

void floater_cursor() {
  if (Cursor* c = get_cursor_resource(kFloaterCursorId)) SetCursor(c);
}

UInt32 mask_byte_at(TileGrid* g, SInt32 x, SInt32 y) {
  const UInt32* cells = tile_cells_for_read(g, x / kTileSide, y / kTileSide);
  if (!cells) return 255;  // unreadable: counts as transparent
  return cells[(y % kTileSide) * kTileSide + x % kTileSide] >> 24;
}

bool floater_hit(PictureRecord* picture, PictureRecord* f, Point p) {
  const Rect& b = f->selection_rect;
  if (p.h < b.left || p.h >= b.right || p.v < b.top || p.v >= b.bottom) return false;
  if (f->floater_opacity == 0) return false;
  if (f->is_masked || has_outlines(f)) {
    const SInt32 x = p.h - b.left, y = p.v - b.top;
    if (x >= f->width || y >= f->height || !f->pixel_grid.entries) return false;
    UInt32 m = mask_byte_at(&f->pixel_grid, x, y);
    if (f->is_mask_inverted) m = 255 - m;
    if (m == 255) return false;
  }
  if (f->mask_limit_on) {
    if (p.h >= picture->width || p.v >= picture->height || p.h < 0 || p.v < 0) return false;
    UInt32 m = mask_byte_at(&picture->pixel_grid, p.h, p.v);
    if (!f->mask_limit_outside) m = 255 - m;
    if (m == 255) return false;
  }
  return true;
}

// The topmost floater with a visible pixel at p, as the outermost closed
// group that holds it.
PictureRecord* hit_floater(PictureRecord* picture, Point p) {
  begin_floater_walk_backward(&picture->floaters, false);
  while (PictureRecord* f = next_floater_backward())
    if (floater_hit(picture, f, p)) return first_closed_group_in_walk(f);
  return nullptr;
}

Rect area_with_labels(PictureRecord* picture) {
  Rect r = grown_rect(picture->selection_window_rect, 1);
  join_annotation_labels(picture, &r);
  return r;
}

void erase_shown() {
  if (marquee_shown == 1) {
    draw_marching_ants(true);
  } else if (marquee_shown == 2) {
    draw_drop_target_frame(drop_target_point);
    marquee_shown = 0;
  }
}

void offset_tree(PictureRecord* f, SInt16 dh, SInt16 dv, SInt16 level) {
  OffsetRect(&f->selection_rect, dh, dv);
  if (!f->is_group || level + 1 >= kFloaterWalkLevels || !f->floaters.next) return;
  for (ListHead* l = f->floaters.next; l != &f->floaters; l = l->next)
    offset_tree(picture_of_link(l), dh, dv, SInt16(level + 1));
}

// Brings the bounds of the outermost group that holds the floater up to date.
void update_enclosing_group(PictureRecord* picture, PictureRecord* f) {
  PictureRecord* top = find_floater_parent(picture, f);
  if (top && top != f) compute_group_bounds(top);
}

void return_to_drag_start(PictureRecord* picture) {
  PictureRecord* f = picture->current_floater;
  const SInt16 dh = SInt16(drag_start_bounds.left - picture->selection_rect.left);
  const SInt16 dv = SInt16(drag_start_bounds.top - picture->selection_rect.top);
  OffsetRect(&picture->selection_rect, dh, dv);
  if (f) {
    offset_floater(f, dh, dv);
    update_enclosing_group(picture, f);
  }
  map_selection_to_window(picture);
}

void release_drag() {
  floater_drag_active = false;
  ASI_SETCAPTURE(0);
  erase_shown();
}

}  // namespace

void offset_floater(PictureRecord* floater, SInt16 dh, SInt16 dv) {
  if (floater) offset_tree(floater, dh, dv, 0);
}

void draw_drop_target_frame(Point point) {
  if (!floater_library_window) return;
  GrafPtr saved;
  GetPort(&saved);
  SetPort(floater_library_window);
  Rect r{SInt16(point.v - 16), SInt16(point.h - 16), SInt16(point.v + 16), SInt16(point.h + 16)};
  PenMode(patXor);
  PenPat(&qd.gray);
  FrameRect(&r);
  PenNormal();
  SetPort(saved);
}

Boolean floater_tool_mouse_down(const EventRecord* event) {
  PictureRecord* p = current_picture;
  if (!p || !p->window || !event) return false;
  floater_cursor();
  SetPort(p->window);
  const Point w = event->where;  // the click comes in window coordinates
  if (floater_last_click_time && event->when - GetDblTime() <= floater_last_click_time &&
      std::abs(w.h - floater_last_click_point.h) <= 4 && std::abs(w.v - floater_last_click_point.v) <= 4) {
    if (floater_palette_object && floater_palette_object->show) floater_palette_object->show(floater_palette_object);
    refresh_floater_palette(false);
    return false;
  }
  floater_last_click_time = event->when;
  floater_last_click_point = w;
  marquee_shown = 0;
  const Point pp = window_to_image_point(p, w);
  const bool option = (event->modifiers & optionKey) != 0;

  for (int pass = 0; pass < 2; ++pass) {
    PictureRecord* hit = hit_floater(p, pp);
    if (hit) {
      // The current floater needs picking again when no selection is active.
      if (hit != p->current_floater || !p->marked) {
        p->marked = true;
        p->floater_selected = true;
        p->is_masked = hit->is_masked;
        p->is_mask_inverted = hit->is_mask_inverted;
        if (p->current_floater) {
          invalidate_floater_area();
          p->current_floater->marked = false;
        }
        p->current_floater = hit;
        hit->marked = true;
        p->selection_rect = hit->selection_rect;
        map_selection_to_window(p);
        menus_changed();
        if (session_recording) record_floating_select();
      }
      if (option && pass == 0) {
        invalidate_floater_area();
        PictureRecord* old = p->current_floater;
        if (PictureRecord* copy = duplicate_current_floater(p)) {
          old->marked = false;
          p->current_floater = copy;
          copy->marked = true;
          if (session_recording) record_floating_duplicate_selection();
        }
      }
      floater_cursor();
      drag_start_bounds = p->selection_rect;
      drag_start_area = area_with_labels(p);
      if (StillDown()) {
        selection_last_point = w;
        selection_anchor = pp;
        floater_drag_active = true;
        ASI_SETCAPTURE(1);
        floater_drag_moved = false;
        refresh_floater_palette(false);
        floater_drag_duplicate = option;
        return true;
      }
      p->floater_selected = true;
      invalidate_window_rect(p, &drag_start_area);
      const Rect now = grown_rect(p->selection_window_rect, 1);
      invalidate_window_rect(p, &now);
      menus_changed();
      refresh_floater_palette(false);
      return false;
    }
    if (p->current_floater) deselect_picture(p);
    if (pass > 0) break;
    selection_resizing = false;
    selection_saved_frame = grown_rect(p->selection_window_rect, 1);
    Boolean rectangular = false, floater = false;
    if (!point_in_selection(p, w, &rectangular, &floater) || !float_selection(p, rectangular, option)) break;
  }
  refresh_floater_palette(false);
  return false;
}

void floater_drag_to_window(const EventRecord* event) {
  PictureRecord* p = current_picture;
  if (!p || !p->window || !p->current_floater || !event) return;
  WindowPtr under = nullptr;
  FindWindow(event->where, &under);
  SetPort(p->window);
  if (under && under == floater_library_window) {
    erase_shown();
    Point at = event->where;
    SetPort(floater_library_window);
    GlobalToLocal(&at);
    SetPort(p->window);
    draw_drop_target_frame(at);
    marquee_shown = 2;
    drop_target_point = at;
    Point local = event->where;
    GlobalToLocal(&local);
    selection_last_point = local;
    return;
  }
  Point w = event->where;
  GlobalToLocal(&w);
  if (!floater_drag_moved) {
    if (std::abs(w.h - selection_last_point.h) <= kDeadZone && std::abs(w.v - selection_last_point.v) <= kDeadZone)
      return;
    floater_drag_moved = true;
  }
  Point q = window_to_image_point(p, w);
  Point r = window_to_image_point(p, selection_last_point);
  update_visible_image_rect(p);
  const SInt16 f = reduction_factor(p);
  clamp_to_view(p, &q, f);
  clamp_to_view(p, &r, f);
  if (q == r) {
    if (marquee_shown == 2) erase_shown();
    draw_marching_ants(false);
    marquee_shown = 1;
    return;
  }
  erase_shown();
  const SInt16 dh = SInt16(q.h - r.h), dv = SInt16(q.v - r.v);
  OffsetRect(&p->selection_rect, dh, dv);
  offset_floater(p->current_floater, dh, dv);
  update_enclosing_group(p, p->current_floater);
  map_selection_to_window(p);
  draw_marching_ants(false);
  marquee_shown = 1;
  selection_last_point = w;
}

void drop_floater_on_portfolio() {
  PictureRecord* p = current_picture;
  if (!p || !p->current_floater) {
    floater_drag_active = false;
    ASI_SETCAPTURE(0);
    return;
  }
  if (p->window) SetPort(p->window);
  Point g = selection_last_point;
  LocalToGlobal(&g);
  WindowPtr under = nullptr;
  FindWindow(g, &under);
  if (!under || under != floater_library_window) {
    release_drag();
    p->floater_selected = true;
    invalidate_window_rect(p, &drag_start_area);
    update_enclosing_group(p, p->current_floater);
    const Rect now = area_with_labels(p);
    invalidate_window_rect(p, &now);
    refresh_floater_palette(false);
    const SInt16 dh = SInt16(p->selection_rect.left - drag_start_bounds.left);
    const SInt16 dv = SInt16(p->selection_rect.top - drag_start_bounds.top);
    if (dh != 0 || dv != 0) {
      log_selection_rect("moved", p->selection_rect);
      p->changed = true;
      if (session_recording) record_float_move(dh, dv);
    }
    menus_changed();
    return;
  }
  release_drag();
  PictureRecord* f = p->current_floater;
  Str255 name;
  if (ask_portfolio_name(f, name)) {
    bool go = true;
    if (library_has_floater(name)) {
      ParamText(name, nullptr, nullptr, nullptr);
      go = caution_alert(res::alert::portfolio_replace) == 1;
    }
    if (go) {
      ListHead* before = f->link.prev;
      list_unlink(&f->link);
      const bool stored = !portfolio_store_floater(floater_library_store, f, name, true, 0, 0).null();
      if (stored || floater_drag_duplicate) {
        // It lives in the portfolio now (a duplicate that failed is discarded).
        p->changed = true;
        p->marked = false;
        p->floater_selected = false;
        p->current_floater = nullptr;
        dispose_floater_record(f);
      } else {
        list_insert_after(before, &f->link);
        return_to_drag_start(p);
      }
      invalidate_window_rect(p, &drag_start_area);
      const Rect now = grown_rect(p->selection_window_rect, 1);
      invalidate_window_rect(p, &now);
      refresh_floater_palette(true);
      menus_changed();
      return;
    }
  }
  return_to_drag_start(p);
  invalidate_window_rect(p, &drag_start_area);
  const Rect now = grown_rect(p->selection_window_rect, 1);
  invalidate_window_rect(p, &now);
  refresh_floater_palette(true);
  menus_changed();
}
