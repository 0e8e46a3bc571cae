// The document window's input: a click in the canvas goes to the current
// tool's entry, whose mouse-down may start one of the interaction modes;
// idle calls continue the first active mode and the mouse-up ends it; the
// keys of the front document; the cursor over the canvas, also the entry's.
#include <algorithm>

#include "brush/stroke_input.h"
#include "brush/wet_paint.h"
#include "color/color_set_mapping.h"
#include "picture/canvas_scroll.h"
#include "picture/floater_list_refresh.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/selection_animation.h"
#include "picture/selection_state.h"
#include "picture/selection_tools.h"
#include "picture/tile_lending.h"
#include "picture/undo_level.h"
#include "picture/view_mapping.h"
#include "platform/menus/menus.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "resources/resource_ids.h"
#include "selection/mask_render.h"
#include "selection/outline_commands.h"
#include "selection/outline_tools.h"
#include "selection/text_tool.h"
#include "brush/brush_recording.h"
#include "picture/picture_recording.h"
#include "selection/selection_recording.h"
#include "shell/app_startup.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/tool_entry.h"
#include "shell/document_frame.h"
#include "shell/document_windows.h"
#include "shell/menu_commands.h"
#include "shell/menu_enabling.h"
#include "shell/view_tool_entries.h"
#include "shell/framework/tool_state.h"
#include "shell/framework/window_objects.h"

namespace {

constexpr UInt8 kSpaceKeyCode = 49;

// Reads the keyboard as it is now, not as it was when the event was queued.
bool key_is_down(UInt8 code) {
  KeyMap keys;
  GetKeys(keys);
  // The key map is taken as bytes with the lowest bit first: code 49 is byte 49 >> 3 = 6, bit 49 &
  // 7 = 1.
  return (reinterpret_cast<const UInt8*>(keys)[code >> 3] >> (code & 7)) & 1;
}

// A null picture counts as having no selection, and the floater answer is then written as false,
// so callers may read it either way.
bool has_selection(PictureRecord* p, Boolean* floater = nullptr) {
  Boolean rectangular = false, is_floater = false;
  const bool any = p && get_selection_kind(p, &rectangular, &is_floater);
  if (floater) *floater = is_floater;
  return any;
}

// The entry whose click and cursor a click with the current tool gets: the
// dropper's for a Command click with a tool that lends it.
const ToolEntry* entry_for(const EventRecord* event) {
  const ToolEntry* tool = tool_entry(current_tool);
  if (tool && tool->command_picks_color && command_alone(event)) return tool_entry(kToolDropper);
  return tool;
}

// Whether a click in a document that is not the current one picks a colour
// with the current tool instead of bringing the document forward.
bool picks_color_in_other_document(const EventRecord* event) {
  const ToolEntry* tool = tool_entry(current_tool);
  if (!tool) return false;
  return tool->other_document == OtherDocumentClick::kDropper ||
         (tool->other_document == OtherDocumentClick::kDropperOnCommand && command_alone(event));
}

// The first active interaction mode in the fixed order, or none.
const InteractionMode* first_active_mode() {
  // The order decides which mode wins if two are active, and an order number without a mode is
  // skipped.
  for (SInt16 order = 0; order < kInteractionModeCount; ++order)
    if (const InteractionMode* m = interaction_mode(order); m && m->active()) return m;
  return nullptr;
}

}  // namespace

// The window is ignored: the answer holds for the whole program, since the modes are not kept per
// window.
Boolean interaction_in_progress(WindowPtr) {
  // Every mode but hand scrolling (the first) holds updates back.
  for (SInt16 order = kModeScrollDrag + 1; order < kInteractionModeCount; ++order)
    if (const InteractionMode* m = interaction_mode(order); m && m->active()) return true;
  return false;
}

// Sorts a click by place and keys: another document, outside the canvas, space bar held, then the
// tool. wants_idle is set where the press has to be followed by idle calls until document_mouse_up
// clears it.
void document_click(WindowObject* object, EventRecord* event, Point local) {
  // A press is still being followed; a second one would start another interaction on top of it.
  if (object->wants_idle) return;
  WindowPtr window = object->window;
  const Rect canvas = document_canvas_rect(window);
  const bool in_canvas = PtInRect(local, &canvas);
  // The tool gets both forms of the click: the event as it came and this copy with the window's
  // local point.
  EventRecord at = *event;
  at.where = local;
  if (window != current_picture_window) {
    SetPort(window);
    if (in_canvas && picks_color_in_other_document(event)) {
      // The colour comes from the clicked window's picture, while the current document stays
      // current.
      if (const ToolEntry* dropper = tool_entry(kToolDropper)) dropper->mouse_down(event, &at, object->picture);
      object->wants_idle = true;
      return;
    }
    // Nothing happens only when there is no current document and the clicked window is already the
    // front one.
    if (current_picture_window || window != front_document_window()) make_document_current(object->picture);
    return;
  }
  SetPort(window);
  if (!in_canvas) {
    document_scroll_click(event);
    return;
  }
  if (key_is_down(kSpaceKeyCode)) {
    // Space with Command zooms within this call, so no idle calls are asked for; space alone
    // starts a drag that needs them.
    if (event->modifiers & cmdKey) {
      zoom_by_click(event, (event->modifiers & optionKey) != 0);
    } else {
      begin_scroll_drag(event);
      object->wants_idle = true;
    }
    return;
  }
  // wants_idle is clear here, so a tool that starts nothing leaves it so.
  const ToolEntry* entry = entry_for(event);
  object->wants_idle = entry && entry->mouse_down(event, &at, object->picture);
}

// The 0 is the sleep the event loop may take before the next pass, so the mouse is followed
// without pauses while a mode runs.
SInt16 document_idle(WindowObject*, EventRecord* event) {
  if (const InteractionMode* m = first_active_mode()) m->track(event);
  return 0;
}

void document_mouse_up(WindowObject* object, EventRecord* event) {
  if (const InteractionMode* m = first_active_mode()) m->release(event);
  // Cleared even when no mode was active, as after a colour pick in another document; otherwise
  // document_click would refuse the next press.
  object->wants_idle = false;
}

// Makes the same choices in the same order as document_click, so the cursor shows what a click
// would do; a change in one needs the other changed too.
void document_adjust_cursor(WindowObject* object, EventRecord* event, Point local) {
  WindowPtr window = object->window;
  const Rect canvas = document_canvas_rect(window);
  const bool in_canvas = PtInRect(local, &canvas);
  if (window != current_picture_window) {
    const ToolEntry* dropper = tool_entry(kToolDropper);
    if (in_canvas && dropper && picks_color_in_other_document(event))
      return dropper->cursor(event, local, object->picture);
    return set_document_cursor(0);
  }
  if (!in_canvas) return set_document_cursor(0);
  const bool cmd = (event->modifiers & cmdKey) != 0, opt = (event->modifiers & optionKey) != 0;
  // 205 goes with the scroll drag, 208 with the zoom click, 209 with the zoom click that has
  // Option held.
  if (key_is_down(kSpaceKeyCode)) return set_document_cursor(cmd && opt ? 209 : cmd ? 208 : 205);
  if (const ToolEntry* entry = entry_for(event)) return entry->cursor(event, local, object->picture);
  set_document_cursor(0);
}

namespace {

// Invalidates the selection rectangle before and after the move, so that both the place left and
// the place reached are redrawn.
void nudge_floater(PictureRecord* p) {
  // Rounds 16.16 fixed point to whole pixels by adding a half: 1.5 is 0x18000, plus 0x8000 gives
  // 0x20000, so 2; -1.5 gives -1, and 0.25 gives 0, no move.
  const SInt16 dh = SInt16((nudge_vector.x + 0x8000) >> 16), dv = SInt16((nudge_vector.y + 0x8000) >> 16);
  PictureRecord* f = p->current_floater;
  if (!f) return;
  invalidate_image_rect(p, &p->selection_rect);
  OffsetRect(&p->selection_rect, dh, dv);
  offset_floater(f, dh, dv);  // a group moves with all its members
  const Point a = image_to_window_point(p, Point{p->selection_rect.top, p->selection_rect.left});
  const Point b = image_to_window_point(p, Point{p->selection_rect.bottom, p->selection_rect.right});
  p->selection_window_rect = Rect{a.v, a.h, b.v, b.h};
  invalidate_image_rect(p, &p->selection_rect);
  if (!p->changed) {
    p->changed = true;
    update_menu_items();
  }
  if (session_recording) record_float_move(dh, dv);
}

// Moves the selected outlines and rebuilds the mask from them. What depends on the old position
// has to run before nudge_outline, what depends on the new one after it.
void nudge_selected_outlines(PictureRecord* p) {
  if (current_picture_window) SetPort(current_picture_window);
  Rect old = p->mask_bounds;
  refill_mask_rect(p, &old, false);
  if (current_tool == kToolOutlineAdjuster) toggle_outline_handles(p);
  // Called here for the old place and again at the end for the new one.
  invalidate_selected_outlines();
  for_each_selected_outline(nudge_outline);
  OutlineListMarks marks;
  // The list's marks are taken before rasterizing and put back after it, so the rebuild leaves
  // them as they were.
  mark_outline_list(&p->outlines, &marks);
  rasterize_selected_outlines(&p->outlines);
  restore_outline_list_marks(&p->outlines, &marks);
  p->mask_bounds = mask_changed_rect;
  p->outlines_changed = false;
  if (session_recording) record_frisket_selection();
  invalidate_selected_outlines();
}

// Turns an arrow key into a step in nudge_vector, which must be set before either branch moves
// anything. A selection that is no floater moves only through its selected outlines.
void nudge(PictureRecord* p, SInt16 key) {
  Boolean floater = false;
  const bool any = has_selection(p, &floater);
  const Fixed s = any && floater ? zoom_out_factor_fixed(p) : zoom_factor_fixed(p);
  // 28 to 31 are the left, right, up and down arrow characters; handle_document_key passes no
  // others, so the default is down. Negative y is up.
  switch (key) {
    case 28: nudge_vector = {-s, 0}; break;
    case 29: nudge_vector = {s, 0}; break;
    case 30: nudge_vector = {0, -s}; break;
    default: nudge_vector = {0, s}; break;
  }
  if (any && floater) {
    nudge_floater(p);
  } else if (has_selected_outline(p)) {
    nudge_selected_outlines(p);
  }
}

}  // namespace

void clear_selection_to_paper(PictureRecord* picture) {
  // The fill is one operation of the session, not a series of recorded steps.
  const Boolean recording = session_recording;
  // The old value is put back at the end, so handle_document_key can then record the whole clear
  // as one delete.
  session_recording = false;
  Boolean rectangular = false, floater = false;
  if (!get_selection_kind(picture, &rectangular, &floater)) {
    update_menu_items();
  } else {
    if (floater) {
      // Must come before the deletion, while the floater still has an area to invalidate. A
      // floater is removed, not painted over with paper.
      invalidate_current_floater(picture);
      delete_current_floater(picture);
    } else {
      // A selection made by a mask takes the mask's bounds as its rectangle, and the window
      // rectangle is worked out again to match.
      if (!rectangular) {
        picture->selection_rect = picture->mask_bounds;
        const Point a = image_to_window_point(picture, Point{picture->selection_rect.top, picture->selection_rect.left});
        const Point b =
            image_to_window_point(picture, Point{picture->selection_rect.bottom, picture->selection_rect.right});
        picture->selection_window_rect = Rect{a.v, a.h, b.v, b.h};
      }
      Rect r = picture->selection_rect;
      const Rect whole = {0, 0, picture->height, picture->width};
      // Clips to the picture: {-10, -10, 50, 60} in a 100 by 100 picture becomes {0, 0, 50, 60}.
      // If nothing is left, neither undo nor pixels are touched, but the selection still ends.
      SectRect(&r, &whole, &r);
      if (!EmptyRect(&r)) {
        // The undo copy has to be taken before the fill overwrites the pixels.
        save_rect_for_undo(picture, &r);
        // A picture without a paper colour is cleared to white.
        const UInt32 paper =
            picture->picture_paper_color == kNoPaperColor ? 0x00FFFFFF : picture->picture_paper_color;
        if (rectangular)
          fill_image_rect(picture, &r, paper, false, true);
        else
          fill_rect_through_mask(picture, &r, paper, false, true);
        invalidate_image_rect(picture, &r);
      }
    }
    picture->changed = true;
    deselect_picture(current_picture);
    invalidate_floater_list();
    refresh_floater_palette(true);
    update_menu_items();
  }
  session_recording = recording;
}

// The order of the tests sets the meaning of a key: function keys first, then the text tool, which
// takes everything else, then Enter and the delete keys, and last the single-character commands.
void handle_document_key(EventRecord* event) {
  // The low byte of the message is the character, the next one the key code.
  const UInt8 ch = UInt8(event->message & 0xFF);
  const UInt8 code = UInt8((event->message >> 8) & 0xFF);
  PictureRecord* p = current_picture;
  const bool have_window = current_picture_window != nullptr;
  // 8 is Backspace, 127 is forward Delete.
  const bool erase = ch == 8 || ch == 127;
  if (ch == 0x10) {
    // Function keys share the character 0x10 and differ only in key code; these four are F1, F2,
    // F3 and F4. Others are dropped, so none reaches the text tool as a character.
    if (code == 122 || code == 120 || code == 99 || code == 118)
      dispatch_menu_command(MenuKey(ch), SInt16(event->modifiers));
    return;
  }
  if (have_window && current_tool == kToolText) {
    if (erase)
      delete_last_text_char(p);
    else
      type_text_char(p, ch);
    return;
  }
  // Character 3 is the Enter key; it closes a line only once its anchor has been set.
  if (ch == 3 && have_window && current_tool == kToolBrush && straight_line_mode && line_anchor_set) {
    finish_straight_line(event);
    return;
  }
  if (ch == 3 && have_window && current_tool == kToolPolygonOutline && polygon_lasso_open) {
    finish_polygon_lasso();
    return;
  }
  // Comes before the selection test, so with this tool a delete key removes outlines even when
  // there is also a selection.
  if (erase && have_window && current_tool == kToolOutlineAdjuster) {
    delete_selected_outlines();
    return;
  }
  if (erase && have_window && has_selection(p)) {
    clear_selection_to_paper(p);
    // Recorded here because clear_selection_to_paper works with recording switched off.
    if (session_recording) record_delete();
    return;
  }
  switch (ch) {
    case '_':
      if (session_recording) record_delay(5);
      return;
    case 'D':
      if (p) {
        Rect r = p->selection_rect;
        // Read before the diffusion: without a wet layer and its entries there is nothing to
        // change, and the picture is not marked as changed.
        const bool wet = p->wet_layer_on && p->wet_grid.entries;
        unmark_wet_pixels(p, &r);
        diffuse_wet_layer(p, &r, 1);
        mark_wet_pixels(p, &r);
        // The diffusion changed the picture's wet paint: it must be saved.
        if (wet && !p->changed) {
          p->changed = true;
          update_menu_items();
        }
        Rect w = p->selection_window_rect;
        // Negative insets widen the rectangle by 2 on each side: 10 to 50 becomes 8 to 52.
        InsetRect(&w, -2, -2);
        if (p->window) {
          SetPort(p->window);
          InvalRect(&w);
        }
      }
      return;
    case 'I': show_memory_statistics(); return;
    case 'T': toggle_reshape_mode(); return;
    case 'S':
      if (p) {
        const Rect whole = {0, 0, p->height, p->width};
        // The mapping runs over the whole picture, so all of it is saved for undo first.
        save_rect_for_undo(p, &whole);
        apply_color_set_mapping(p, &whole);
        invalidate_image_rect(p, &whole);
        p->changed = true;
        update_menu_items();
      }
      return;
    case 28:
    case 29:
    case 30:
    case 31:
      if (p) nudge(p, ch);
      return;
    default: return;
  }
}
