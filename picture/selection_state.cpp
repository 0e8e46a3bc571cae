/*
 * Answers what is selected in a picture and keeps the flags and rectangles that describe it. A set
 * marked flag means a rectangle, or the current floater if there is one; without it, selected
 * outlines count while they are displayed. The image rectangle is the source and
 * map_selection_to_window derives the window rectangle from it, which hit tests and invalidation
 * then read. Deselecting asks for the kind first, invalidates the old area, and only then clears
 * the state.
 */
#include "picture/selection_state.h"

#include <algorithm>
#include <string>

#include "picture/annotation_tree.h"
#include "picture/floater_palette.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/picture_recording.h"
#include "picture/selection_animation.h"
#include "picture/selection_float_helpers.h"
#include "picture/selection_tools.h"
#include "picture/view_mapping.h"
#include "picture/canvas_scroll.h"
#include "platform/base/log.h"
#include "platform/quickdraw/rects.h"
#include "picture/picture_clients.h"
#include "selection/model/outline.h"
#include "shell/framework/program_env.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/tool_state.h"

SInt16 floater_name_counter = 0;

// Call this after changing selection_rect, or hit tests and the marching ants go on using the old
// window position.
void map_selection_to_window(PictureRecord* p) {
  Point a = image_to_window_point(p, Point{p->selection_rect.top, p->selection_rect.left});
  Point b = image_to_window_point(p, Point{p->selection_rect.bottom, p->selection_rect.right});
  p->selection_window_rect = Rect{a.v, a.h, b.v, b.h};
}

// Selected outlines stop counting as a selection while the frisket display is off or the mask tint
// is on.
bool outlines_are_selection(const PictureRecord* p) { return p->frisket_display_on && !p->mask_tint_on; }

// The name is a length byte followed by the characters, so text beyond 255 bytes is cut: 300 bytes
// store 255 with 255 in byte 0.
void set_picture_name(PictureRecord* r, const UInt8* text, size_t length) {
  length = std::min<size_t>(length, 255);
  std::copy(text, text + length, r->picture_name + 1);
  r->picture_name[0] = UInt8(length);
}

// Clips in place and returns false when nothing is left, with the rectangle already altered. With
// width 100, columns 120 to 140 become 120 to 100, which is empty.
bool clip_to_record(const PictureRecord* r, Rect* rect) {
  rect->top = std::max<SInt16>(rect->top, 0);
  rect->left = std::max<SInt16>(rect->left, 0);
  rect->bottom = std::min<SInt16>(rect->bottom, r->height);
  rect->right = std::min<SInt16>(rect->right, r->width);
  return rect->bottom > rect->top && rect->right > rect->left;
}

// A negative amount shrinks the rectangle; invalidate_floater_area passes -1 to get the inside of
// its ring.
Rect grown_rect(const Rect& r, SInt16 by) {
  return Rect{SInt16(r.top - by), SInt16(r.left - by), SInt16(r.bottom + by), SInt16(r.right + by)};
}

void log_selection_rect(const char* what, const Rect& r) {
  vx_log("selection", std::string(what) + " " + std::to_string(r.left) + "," + std::to_string(r.top) + " to " +
                          std::to_string(r.right) + "," + std::to_string(r.bottom));
}

// Empty label bounds are left out of the union, so they cannot stretch the rectangle.
void join_annotation_labels(PictureRecord* picture, Rect* r) {
  if (!show_annotations || !any_annotations(picture, nullptr)) return;
  Rect labels;
  annotation_bounds(picture, nullptr, &labels);
  if (labels.bottom > labels.top && labels.right > labels.left) UnionRect(r, &labels, r);
}

namespace {

// A null next counts as no outlines and is tested before list_is_empty is given the head.
bool has_outlines(const PictureRecord* r) { return r->outlines.next && !list_is_empty(&r->outlines); }

// The point is 16.16 fixed and must be in the outlines' own coordinates; for a floater the caller
// subtracts its origin first.
bool selected_outline_contains(ListHead* list, Fixed x, Fixed y) {
  if (!list->next) return false;
  for (OutlineRecord* o : OutlineRange{list})
    if ((o->flags & kOutlineSelected) && point_in_outline(x, y, o)) return true;
  return false;
}

}  // namespace

Boolean get_selection_kind(PictureRecord* picture, Boolean* rectangular, Boolean* floater) {
  *rectangular = false;
  *floater = false;
  if (!picture) return false;
  // The marked flag is tested first, so a rectangle or floater wins over selected outlines in the
  // same picture.
  if (picture->marked) {
    if (PictureRecord* f = picture->current_floater) {
      *floater = true;
      *rectangular = !has_outlines(f);
    } else {
      *rectangular = true;
    }
    return true;
  }
  // For selected outlines both out-flags stay false, which is how callers tell them from the other
  // kinds.
  return outlines_are_selection(picture) && has_selected_outline(picture);
}

Boolean get_selection_bounds(PictureRecord* picture, Boolean* rectangular, Boolean* floater) {
  if (get_selection_kind(picture, rectangular, floater)) return true;
  // Without a picture the result is still true, with both flags false and no rectangle set.
  if (!picture) return true;
  // The marked flag is not touched, so falling back to the whole picture does not make it an
  // active selection.
  picture->selection_rect = Rect{0, 0, picture->height, picture->width};
  map_selection_to_window(picture);
  *rectangular = true;
  *floater = false;
  return true;
}

Boolean point_in_selection(PictureRecord* picture, Point w, Boolean* rectangular, Boolean* floater) {
  *rectangular = false;
  *floater = false;
  if (!picture) return false;
  if (picture->marked) {
    PictureRecord* f = picture->current_floater;
    *floater = f != nullptr;
    if (!f || !has_outlines(f)) {
      *rectangular = true;
      return PtInRect(w, &picture->selection_window_rect);
    }
    FixedPoint p = window_to_image_fixed(picture, w);
    // A floater's outlines are stored relative to its top left corner: with the floater at left
    // 100, a click at image column 130.5 is tested at 30.5.
    return selected_outline_contains(&f->outlines, p.x - (SInt32(f->selection_rect.left) << 16),
                                     p.y - (SInt32(f->selection_rect.top) << 16));
  }
  if (!has_selected_outline(picture) || !outlines_are_selection(picture)) return false;
  FixedPoint p = window_to_image_fixed(picture, w);
  return selected_outline_contains(&picture->outlines, p.x, p.y);
}

void switch_to_selection_tool() {
  if (current_tool != kToolRectangleSelection && current_tool != kToolFloater) tool_chosen(kToolRectangleSelection);
}

void mark_selection_active() {
  if (current_picture) current_picture->marked = true;
  menus_changed();
}

void clear_selection_active() {
  if (current_picture) current_picture->marked = false;
  menus_changed();
}

// The order matters: the kind is read while the flags still hold, and the area is invalidated
// while current_floater is set, because invalidate_floater_area then takes the whole rectangle and
// not just a ring.
void deselect_picture(PictureRecord* picture) {
  if (!picture) return;
  Boolean rectangular = false, floater = false;
  const bool any = get_selection_kind(picture, &rectangular, &floater);
  if (any) {
    if (picture->marked) invalidate_floater_area();
    if (floater && picture->current_floater) {
      picture->current_floater->marked = false;
      picture->current_floater = nullptr;
      picture->floater_selected = false;
      refresh_floater_palette(false);
      invalidate_window_rect(picture, &picture->selection_window_rect);
      picture->changed = true;
    }
    end_selection_marks(picture, rectangular);
  }
  // Recorded even when nothing was selected; select_window_area pauses recording around its own
  // call.
  if (session_recording) record_deselect();
}

void end_selection_marks(PictureRecord* picture, Boolean rectangular) {
  picture->marked = false;
  menus_changed();
  // This also covers a floater with outlines, which get_selection_kind reports as not rectangular.
  if (!rectangular) {
    // An outline selection leaves the frisket palette's modes set for it.
    frisket_display_mode_chosen(0);
    frisket_draw_mode_chosen(0);
    menus_changed();
  }
}

// Works on the picture passed in, where invalidate_floater_area uses the current one, and takes in
// the annotation labels as well.
void invalidate_current_floater(PictureRecord* picture) {
  if (!picture || !picture->current_floater) return;
  Rect r = grown_rect(picture->selection_window_rect, 1);
  join_annotation_labels(picture, &r);
  invalidate_window_rect(picture, &r);
}
