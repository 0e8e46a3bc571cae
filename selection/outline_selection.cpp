// Selection commands on the current picture's outlines: select all, none,
// delete, normal or inverted; invalidating their areas; the outline tools'
// cursor by combine mode.
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "selection/mask_render.h"
#include "selection/outline_areas.h"
#include "selection/outline_commands.h"
#include "selection/outline_tools.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/tool_state.h"

namespace {

// Sets or clears the inverted flag on the selected outlines. Their areas are invalidated because
// the flag changes the ink they are drawn in, and the mask is rebuilt since it is made from them.
void set_inverted(bool inverted) {
  PictureRecord* pic = current_picture;
  if (!pic) return;
  toggle_outline_handles(pic);
  for (OutlineRecord* o : OutlineRange{&pic->outlines}) {
    if (!(o->flags & kOutlineSelected)) continue;
    o->flags = inverted ? UInt16(o->flags | kOutlineInverted) : UInt16(o->flags & ~kOutlineInverted);
    invalidate_outline_area(pic, o);
  }
  rebuild_mask_from_outlines();
  toggle_outline_handles(pic);
  menus_changed();
}

}  // namespace

void select_all_outlines(PictureRecord* pic) {
  if (!pic) return;
  // Removes the handles of the old selection; the second call below draws those of all outlines.
  // Without the first, outlines already selected would lose theirs.
  toggle_outline_handles(pic);
  for (OutlineRecord* o : OutlineRange{&pic->outlines}) o->flags |= kOutlineSelected;
  toggle_outline_handles(pic);
  PictureRecord* was = current_picture;
  // The mask rebuild takes no picture argument, so the given one is made current for the call and
  // the former one put back.
  current_picture = pic;
  rebuild_mask_from_outlines();
  current_picture = was;
  menus_changed();
}

void deselect_all_outlines(PictureRecord* pic) {
  deselect_outlines(pic);
  menus_changed();
}

void delete_selected_outlines() {
  PictureRecord* pic = current_picture;
  if (!pic) return;
  // Handles and areas are both found from the outlines' bounds, so they must be dealt with before
  // the records are freed.
  toggle_outline_handles(pic);
  invalidate_selected_outlines();
  free_selected_outlines(pic);
  deselect_outlines(pic);
  // The deleted outlines no longer count towards the mask, so it is made again from what is left.
  rebuild_mask_from_outlines();
  menus_changed();
}

void make_selected_outlines_inverted() { set_inverted(true); }
void make_selected_outlines_normal() { set_inverted(false); }

// Call this before removing outlines and after moving them, as it covers only where they are now.
void invalidate_selected_outlines() {
  PictureRecord* pic = current_picture;
  if (!pic) return;
  for (OutlineRecord* o : OutlineRange{&pic->outlines})
    if (o->flags & kOutlineSelected) invalidate_outline_area(pic, o);
}

void invalidate_unselected_outlines() {
  PictureRecord* pic = current_picture;
  if (!pic) return;
  for (OutlineRecord* o : OutlineRange{&pic->outlines})
    if (!(o->flags & kOutlineSelected)) invalidate_outline_area(pic, o);
}

// The combine mode goes first: modes 1 and 2 show their own cursor whichever outline tool is in
// use, and the tool decides only in the other modes.
void set_outline_tool_cursor() {
  if (outline_combine_mode == 1) return set_document_cursor(kAddCursor);
  if (outline_combine_mode == 2) return set_document_cursor(kSubtractCursor);
  set_document_cursor(current_tool == kToolPolygonOutline ? kPolygonCursor : kFreehandCursor);
}
