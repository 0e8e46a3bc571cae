/*
 * Turns outline bounds into window rectangles to repaint, and looks after the selected outlines of
 * a picture and the mask made from them. Areas are computed from the stored bounds, so they must
 * be asked for before an outline is moved or freed.
 */
#include "selection/outline_areas.h"

#include <algorithm>

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/view_mapping.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/wm/windows.h"
#include "selection/capture_outline.h"
#include "selection/mask_render.h"

Rect outline_window_area(PictureRecord* pic, const OutlineRecord* o) {
  const Point a = image_fixed_to_window_point(pic, FixedPoint{o->left, o->top});
  const Point b = image_fixed_to_window_point(pic, FixedPoint{o->right, o->bottom});
  Rect r = {std::min(a.v, b.v), std::min(a.h, b.h), std::max(a.v, b.v), std::max(a.h, b.h)};
  // One pixel is added because a Rect excludes its far edges, then two on each side for the
  // handles. Corners at 10 and 20 give 8 to 23, which just holds the handle squares.
  r.right = SInt16(r.right + 1);
  r.bottom = SInt16(r.bottom + 1);
  InsetRect(&r, -2, -2);
  return r;
}

void invalidate_outline_area(PictureRecord* pic, const OutlineRecord* o) {
  if (!pic || !pic->window) return;
  GrafPtr saved;
  GetPort(&saved);
  SetPort(pic->window);
  Rect r = outline_window_area(pic, o);
  const Rect content = picture_content_rect(pic->window);
  SectRect(&r, &content, &r);
  if (!EmptyRect(&r)) InvalRect(&r);
  SetPort(saved);
}

void deselect_outlines(PictureRecord* pic) {
  if (!pic) return;
  for (OutlineRecord* o : OutlineRange{&pic->outlines}) o->flags = UInt16(o->flags & ~kOutlineSelected);
}

void free_selected_outlines(PictureRecord* pic) {
  if (!pic) return;
  for (ListHead* n = pic->outlines.next; n != &pic->outlines;) {
    // Taken first, since the node is gone once its outline is freed.
    ListHead* next = n->next;
    if (outline_of(n)->flags & kOutlineSelected) {
      list_unlink(n);
      free_outline_tree(outline_of(n));
    }
    n = next;
  }
}

void remake_outline_mask(PictureRecord* pic) {
  if (!pic) return;
  Rect old = pic->mask_bounds;
  // The old area is cleared before mask_bounds is replaced below.
  refill_mask_rect(pic, &old, false);
  invalidate_image_rect(pic, &old);
  PictureRecord* was = current_picture;
  // The rasteriser is given only the list, so the picture is made current for the call and the
  // former one restored.
  current_picture = pic;
  rasterize_selected_outlines(&pic->outlines);
  current_picture = was;
  pic->mask_bounds = mask_changed_rect;
  pic->mask_from_outlines = true;
  pic->mask_made_otherwise = false;
  pic->outlines_changed = false;
  invalidate_image_rect(pic, &pic->mask_bounds);
}
