// The outline tools' entries: freehand outline (Shift: the reshape stroke),
// polygon outline and the outline adjuster, with the cursors their
// modifiers and handles choose.
#include "picture/picture_record.h"
#include "picture/selection_state.h"
#include "selection/outline_commands.h"
#include "selection/outline_tools.h"
#include "selection/tool_entries.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/lists.h"
#include "shell/framework/tool_entry.h"
#include "shell/framework/tool_state.h"

namespace {

// A rectangle or floater selection gives way to a new frisket.
void end_rect_or_floater_selection(PictureRecord* p) {
  // A null picture, or a selection that is neither a rectangle nor a floater, is left as it is.
  Boolean rectangular = false, floater = false;
  if (p && get_selection_kind(p, &rectangular, &floater) && (rectangular || floater)) deselect_picture(p);
}

// Only a click without Command or Shift deselects the outlines first.
bool freehand_mouse_down(const EventRecord* event, const EventRecord* at, PictureRecord* p) {
  end_rect_or_floater_selection(p);
  // Command is spared because it combines the new outline with what is there, and Shift because
  // finish_reshape_stroke looks for its contour only among selected outlines; deselecting here
  // would make each reshape end in a beep.
  if (!(event->modifiers & (cmdKey | shiftKey))) deselect_all_outlines(p);
  ensure_frisket_modes_on();
  // Shift wins over Command, so pressing both starts a reshape. The modifiers are read from event,
  // while the stroke is started from at.
  if (event->modifiers & shiftKey)
    begin_reshape_stroke(at);
  else
    begin_freehand_outline(at);
  return true;
}

void freehand_cursor(const EventRecord* event, Point, PictureRecord*) {
  // Option counts only together with Command: alone it leaves the freehand cursor. Shift has no
  // cursor of its own here.
  const bool cmd = (event->modifiers & cmdKey) != 0, opt = (event->modifiers & optionKey) != 0;
  set_document_cursor(cmd && opt ? kSubtractCursor : cmd ? kAddCursor : kFreehandCursor);
}

bool polygon_mouse_down(const EventRecord*, const EventRecord* at, PictureRecord* p) {
  end_rect_or_floater_selection(p);
  // This runs for each click of a polygon and whatever the modifiers, so unlike the freehand tool
  // it never keeps the old outlines selected.
  deselect_all_outlines(p);
  ensure_frisket_modes_on();
  add_polygon_lasso_point(at);
  return true;
}

void polygon_cursor(const EventRecord* event, Point local, PictureRecord* p) {
  // Once a polygon is open its combine mode is fixed, so the modifiers held now must not change
  // the cursor, and the selection test below is skipped.
  if (polygon_lasso_open) {
    set_outline_tool_cursor();
    return;
  }
  const bool cmd = (event->modifiers & cmdKey) != 0, opt = (event->modifiers & optionKey) != 0;
  if (cmd) return set_document_cursor(opt ? kSubtractCursor : kAddCursor);
  Boolean rectangular = false, floater = false;
  // Over an existing selection the cursor is id 0; elsewhere, or without a picture, it is the
  // polygon's.
  set_document_cursor(p && point_in_selection(p, local, &rectangular, &floater) ? 0 : kPolygonCursor);
}

bool adjuster_mouse_down(const EventRecord*, const EventRecord* at, PictureRecord*) {
  // The click itself decides what starts; the flag it raises then selects the row of
  // kAdjusterModes that receives the drag.
  click_outline_tool(at);
  return true;
}

}  // namespace

// Handles 1 and 5 share a cursor, as do 3 and 7, in both tables. Handle 5 gives 118 plain and 123
// with Command; handle 2 gives 120 plain but falls through to 217 with Command, like the other
// even handles.
SInt16 adjuster_handle_cursor(SInt16 handle, bool command) {
  if (command) {
    if (handle == 1 || handle == 5) return 123;
    if (handle == 3 || handle == 7) return 122;
    return 217;
  }
  switch (handle) {
    case 0: return 117;
    case 1:
    case 5: return 118;
    case 2: return 120;
    case 3:
    case 7: return 119;
    case 4: return 121;
    // Handle 6 lands here; adjuster_cursor has already turned away numbers outside 0..7.
    default: return 116;
  }
}

namespace {

void adjuster_cursor(const EventRecord* event, Point local, PictureRecord* p) {
  SInt16 handle = -1;
  // The order of the tests matters: p must be known non-null before its outline list is read, and
  // handle has a usable value only after a hit.
  if (!p || list_is_empty(&p->outlines) || !hit_test_outline_handles(local, &handle) || handle < 0 || handle > 7)
    return set_document_cursor(0);
  set_document_cursor(adjuster_handle_cursor(handle, (event->modifiers & cmdKey) != 0));
}

// In this and the next two routines the flag drops only after end_outline_transform returns, so
// the mode still counts as running during that call. A flag left set would keep its row in
// kAdjusterModes active.
void end_skew(const EventRecord*) {
  end_outline_transform();
  outline_skew_active = false;
}
void end_rotation(const EventRecord*) {
  end_outline_transform();
  outline_rotate_active = false;
}
void end_scale(const EventRecord*) {
  end_outline_transform();
  outline_scale_active = false;
}

// A row holds the mode, its running test, its drag step and its ending. finish_freehand_outline is
// overloaded, and the field's type picks the version that takes an event.
const InteractionMode kFreehandModes[] = {
    {kModeFreehandOutline, [] { return bool(freehand_outline_active); }, add_freehand_outline_sample,
     finish_freehand_outline},
    {kModeReshapeStroke, [] { return bool(reshape_stroke_active); }, track_reshape_stroke, finish_reshape_stroke},
};
// The test reads polygon_lasso_active, not polygon_lasso_open: the polygon stays open between
// clicks, but a drag runs only from press to release. The first click sets only the open flag and
// so starts no drag.
const InteractionMode kPolygonModes[] = {
    {kModePolygonLasso, [] { return (polygon_lasso_active & 0xFF) != 0; }, track_polygon_lasso,
     end_polygon_lasso_click},
};
// The marquee keeps a state number, of which each nonzero value counts as running. The lambdas
// drop the event for endings that take no argument.
const InteractionMode kAdjusterModes[] = {
    {kModeOutlineMarquee, [] { return outline_marquee_state != 0; }, track_outline_marquee,
     [](const EventRecord*) { finish_outline_marquee(); }},
    {kModeOutlineSkew, [] { return bool(outline_skew_active); }, track_outline_skew, end_skew},
    {kModeOutlineMove, [] { return bool(outline_move_active); }, track_outline_move,
     [](const EventRecord*) { end_outline_move(); }},
    {kModeOutlineRotate, [] { return bool(outline_rotate_active); }, track_outline_rotation, end_rotation},
    {kModeOutlineScale, [] { return bool(outline_scale_active); }, track_outline_scale, end_scale},
};

// The number after the mode table equals its row count, here 2 and below 1 and 5, so it must
// change along with the table.
const ToolEntry kFreehandEntry = {kToolFreehandOutline, freehand_mouse_down, freehand_cursor, kFreehandModes, 2,
                                  false, OtherDocumentClick::kMakeCurrent};
const ToolEntry kPolygonEntry = {kToolPolygonOutline, polygon_mouse_down, polygon_cursor, kPolygonModes, 1,
                                 false, OtherDocumentClick::kMakeCurrent};
const ToolEntry kAdjusterEntry = {kToolOutlineAdjuster, adjuster_mouse_down, adjuster_cursor, kAdjusterModes, 5,
                                  false, OtherDocumentClick::kMakeCurrent};

}  // namespace

// The entries are handed over by address; they have static storage, so the pointers stay valid
// while the program runs.
void register_outline_tool_entries() {
  register_tool_entry(&kFreehandEntry);
  register_tool_entry(&kPolygonEntry);
  register_tool_entry(&kAdjusterEntry);
}
