// Putting floaters back into pixels: drop, drop all, delete, and the
// composites that write a floater into its picture.
#include <algorithm>
#include <vector>

#include "picture/canvas_scroll.h"
#include "picture/composite_kernels.h"
#include "picture/floater_palette.h"
#include "picture/floater_walk.h"
#include "picture/picture_record.h"
#include "picture/selection_float_helpers.h"
#include "picture/selection_state.h"
#include "picture/selection_tools.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "picture/view_mapping.h"
#include "platform/quickdraw/rects.h"
#include "resources/resource_ids.h"
#include "selection/model/outline.h"
#include "selection/model/outline_transform.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/messages.h"

namespace {

// The null test covers a list head that was not set up and must come before list_is_empty.
bool has_outlines(const PictureRecord* r) { return r->outlines.next && !list_is_empty(&r->outlines); }

// The part of the picture a leaf covers: its bounds within the picture, and
// never past its own pixels (bounds read from a damaged file may disagree
// with its size; runs must stay inside the grid).
bool leaf_overlap(PictureRecord* picture, PictureRecord* f, Rect* overlap) {
  if (!f->pixel_grid.entries) return false;
  *overlap = f->selection_rect;
  // With top 10, bottom 110 and a height of 60, the bottom becomes 70. The sum is taken in 32 bits
  // so that it can't wrap before the smaller value is chosen.
  overlap->bottom = SInt16(std::min<SInt32>(overlap->bottom, SInt32(overlap->top) + f->height));
  overlap->right = SInt16(std::min<SInt32>(overlap->right, SInt32(overlap->left) + f->width));
  return clip_to_record(picture, overlap);
}

void composite_leaf(PictureRecord* picture, PictureRecord* f) {
  Rect overlap;
  if (!leaf_overlap(picture, f, &overlap)) return;
  const SInt32 n = overlap.right - overlap.left;
  // Sized by the floater's width, which is enough because leaf_overlap never returns a wider span.
  PixelRow src(f->width), dst(f->width);
  if (!src || !dst) {
    show_message(res::message::out_of_memory);
    return;
  }
  // The choice depends on the floater alone, so it is made once before the rows that use the
  // kernel.
  select_composite_kernel(f);
  // Converts to the floater's own columns: a floater whose left is -20 is clipped to start at
  // picture column 0, which is its column 20.
  const SInt32 fx = overlap.left - f->selection_rect.left;
  for (SInt32 y = overlap.top; y < overlap.bottom; ++y) {
    tile_grid_read_row(&f->pixel_grid, y - f->selection_rect.top, fx, n, src.get());
    // The picture's row is read too, since the kernel combines the floater's pixels with those
    // already there.
    tile_grid_read_row(&picture->pixel_grid, y, overlap.left, n, dst.get());
    composite_row_kernel(dst.get(), src.get(), n);
    tile_grid_write_row(&picture->pixel_grid, y, overlap.left, n, dst.get());
  }
}

// A leaf is written directly; a group contributes only its children, from the front of its list to
// the back, so later ones land over earlier ones.
void composite_tree(PictureRecord* picture, PictureRecord* f, SInt16 level) {
  if (!f->is_group) {
    composite_leaf(picture, f);
    return;
  }
  if (level >= kFloaterWalkLevels) return;  // a damaged tree: never recurse past the walk's depth
  for (ListHead* l = f->floaters.next; l && l != &f->floaters; l = l->next)
    composite_tree(picture, picture_of_link(l), SInt16(level + 1));
}

}  // namespace

void composite_floater_into_picture(PictureRecord* picture, PictureRecord* floater) {
  if (!picture || !floater) return;
  composite_tree(picture, floater, 0);
}

// Treats the current floater as a single leaf and doesn't descend into a group's children, unlike
// composite_floater_into_picture.
void composite_current_floater_into_picture(PictureRecord* picture) {
  if (!picture || !picture->current_floater) return;
  composite_leaf(picture, picture->current_floater);
}

// Replaces colours without blending: neither mask nor opacity is consulted, and the picture keeps
// its own top byte.
void copy_floater_colours_into_picture(PictureRecord* picture) {
  if (!picture || !picture->current_floater) return;
  PictureRecord* f = picture->current_floater;
  Rect overlap;
  if (!leaf_overlap(picture, f, &overlap)) return;
  const SInt32 n = overlap.right - overlap.left;
  PixelRow src(n), dst(n);
  if (!src || !dst) {
    show_message(res::message::out_of_memory);
    return;
  }
  const SInt32 fx = overlap.left - f->selection_rect.left;
  for (SInt32 y = overlap.top; y < overlap.bottom; ++y) {
    tile_grid_read_row(&f->pixel_grid, y - f->selection_rect.top, fx, n, src.get());
    tile_grid_read_row(&picture->pixel_grid, y, overlap.left, n, dst.get());
    UInt32* d = dst.get();
    const UInt32* s = src.get();
    // The top byte comes from the picture and the other three from the floater: 0x40112233 under
    // 0xFFAABBCC becomes 0x40AABBCC.
    for (SInt32 i = 0; i < n; ++i) d[i] = (d[i] & 0xFF000000u) | (s[i] & 0x00FFFFFFu);
    tile_grid_write_row(&picture->pixel_grid, y, overlap.left, n, d);
  }
}

void commit_floater_pixels(PictureRecord* picture, PictureRecord* floater) {
  if (!picture || !floater) return;
  // Undo must be saved before compositing, which overwrites the pixels it is meant to bring back.
  save_rect_for_undo(picture, &floater->selection_rect);
  composite_floater_into_picture(picture, floater);
  picture->changed = true;
  if (session_recording) record_drop_floating_selection(1);
}

// Stamps the current floater into the picture and leaves it floating. With masked set, the
// composite kernel does the work; otherwise the colours are copied as they are.
void paste_floater_into_image(PictureRecord* picture, Boolean masked) {
  if (!picture || !picture->current_floater) return;
  save_rect_for_undo(picture, &picture->selection_rect);
  if (masked)
    composite_current_floater_into_picture(picture);
  else
    copy_floater_colours_into_picture(picture);
  picture->changed = true;
  invalidate_image_rect(picture, &picture->current_floater->selection_rect);
  if (session_recording) record_drop_floating_selection(masked ? 1 : 0);
}

// Removes the floater without writing its pixels; drop_floater commits them before calling this.
// The floater is freed here, so pointers to it held by callers are dead afterwards.
void delete_current_floater(PictureRecord* picture) {
  if (!picture || !picture->current_floater) return;
  PictureRecord* f = picture->current_floater;
  list_unlink(&f->link);
  // Undo is cleared while the record still exists, otherwise undo_target would point at freed
  // memory.
  if (undo_target == f) clear_undo();
  dispose_floater_record(f);
  picture->current_floater = nullptr;
  picture->floater_selected = false;
  picture->is_masked = false;
  picture->is_mask_inverted = false;
  if (session_recording) record_delete_floating_selection();
}

void drop_floater(PictureRecord* picture) {
  if (!picture || !picture->current_floater) return;
  PictureRecord* f = picture->current_floater;
  commit_floater_pixels(picture, f);
  if (picture->is_masked && has_outlines(f)) {
    const Fixed dx = SInt32(f->selection_rect.left) << 16, dy = SInt32(f->selection_rect.top) << 16;
    if (!picture->outlines.next) list_init(&picture->outlines);
    // The outlines themselves move to the picture, so disposing of the floater later doesn't take
    // them along. Taking from the front and adding at the end keeps their order, and unlinking
    // each one is what ends the loop.
    while (!list_is_empty(&f->outlines)) {
      OutlineRecord* o = outline_of(f->outlines.next);
      list_unlink(&o->links);
      // Undoes the shift made when the selection was floated, using the floater's present
      // position: with a left of 30, every outline moves right by 30 pixels, or 1966080 in 16.16.
      offset_outline(o, dx, dy);
      o->flags |= kOutlineSelected;
      list_insert_after(picture->outlines.prev, &o->links);
    }
  }
  log_selection_rect("dropped", f->selection_rect);
  // Both invalidations come before the delete, as the rectangle belongs to the record about to be
  // freed.
  invalidate_image_rect(picture, &f->selection_rect);
  invalidate_current_floater(picture);
  delete_current_floater(picture);
  picture->changed = true;
}

void drop_current_floater(PictureRecord* picture) {
  if (!picture || !picture->current_floater) return;
  {
    RecordingPaused paused;
    Boolean rectangular = false, floater = false;
    // The kind is read before the drop because deleting the floater resets the picture's mask and
    // floater flags; end_selection_marks needs the earlier answer.
    get_selection_kind(picture, &rectangular, &floater);
    invalidate_floater_area();
    drop_floater(picture);
    end_selection_marks(picture, rectangular);
    rebuild_floater_list();
    refresh_floater_palette(true);
  }
  menus_changed();
}

void drop_every_floater(PictureRecord* picture) {
  if (!picture || !picture->floaters.next) return;
  {
    RecordingPaused paused;
    deselect_picture(picture);
    // The leaves in drawing order, taken before any is dropped: dropping
    // runs code that may walk the tree itself.
    std::vector<PictureRecord*> leaves;
    begin_floater_walk(&picture->floaters, false);
    while (PictureRecord* f = next_floater()) leaves.push_back(f);
    for (PictureRecord* f : leaves) {
      // drop_floater works on the picture's current floater and selection state, so each leaf is
      // made current in turn. is_masked matters most: it decides whether the leaf's outlines
      // return to the picture.
      f->marked = true;
      picture->current_floater = f;
      picture->selection_rect = f->selection_rect;
      picture->floater_selected = true;
      picture->is_masked = f->is_masked;
      picture->is_mask_inverted = f->is_mask_inverted;
      picture->marked = true;
      map_selection_to_window(picture);
      drop_floater(picture);
    }
    deselect_picture(picture);
    // The dropped leaves have already unlinked themselves, so this clears records still at the top
    // level, such as groups. Each is unlinked before it is disposed of, and its area is
    // invalidated while its rectangle can still be read.
    while (!list_is_empty(&picture->floaters)) {
      PictureRecord* g = picture_of_link(picture->floaters.next);
      list_unlink(&g->link);
      invalidate_image_rect(picture, &g->selection_rect);
      dispose_floater_record(g);
    }
  }
  menus_changed();
}
