// The freehand outline tool (and the close of a polygon, which ends the same
// way): the capture made the new selection, added to it, cut out of it or
// widened into a pressure band.
#include "brush/sampling.h"
#include "picture/floater_list.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/selection_animation.h"
#include "picture/view_mapping.h"
#include "platform/quickdraw/ports.h"
#include "resources/resource_ids.h"
#include "selection/capture_outline.h"
#include "selection/frisket_palette.h"
#include "selection/mask_render.h"
#include "selection/model/outline_boolean.h"
#include "selection/outline_areas.h"
#include "selection/outline_tools.h"
#include "selection/selection_recording.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/messages.h"
#include "shell/framework/tool_state.h"

// Set from the modifier keys when the outline begins and read again at the finish, so letting go
// of a key midway changes nothing: 0 replaces, 1 adds, 2 cuts out, 3 makes a pressure band.
SInt16 outline_combine_mode = 0;

namespace {

OutlineSampler freehand_sampler;

void set_mask_from(PictureRecord* pic) {
  pic->mask_from_outlines = true;
  pic->mask_made_otherwise = false;
  pic->outlines_changed = false;
  // Call this after rasterizing, which leaves the area it covered in mask_changed_rect.
  pic->mask_bounds = mask_changed_rect;
}

// Modes 1 and 2: the capture combined with the selected outlines. False when
// the finish ends early (nothing left, or no memory).
bool combine_capture(PictureRecord* pic, SInt16 mode) {
  OutlineRecord* cap = capture_outline;
  invalidate_outline_area(pic, cap);
  list_init(&cap->work_list);
  ListHead results;
  list_init(&results);
  if (has_selected_outline(pic)) {
    if (!combine_outlines(&pic->outlines, cap, mode, &results)) {
      // The selection stays as it was.
      free_outline_list(&results);
      show_message(res::message::out_of_memory);
      return false;
    }
  } else if (mode == 1) {
    OutlineRecord* copy = copy_outline_tree(cap);
    if (!copy) {
      show_message(res::message::out_of_memory);
      return false;
    }
    copy->flags |= kOutlineSelected;
    append_outline(&results, copy);
  }
  refresh_mask_area();
  // Nothing is left when mode 2 cuts everything away or had no selection to cut. This returns
  // true: the old outlines go, and the caller still updates the palette.
  if (list_is_empty(&results)) {
    pic->mask_from_outlines = false;
    pic->mask_made_otherwise = false;
    free_selected_outlines(pic);
    mask_changed_rect = {0, 0, 0, 0};
    return true;
  }
  // The rasterizer is given a list but no picture, so current_picture is pointed at pic for the
  // call and then put back.
  PictureRecord* was = current_picture;
  current_picture = pic;
  rasterize_selected_outlines(&results);
  current_picture = was;
  // The old outlines go before the results are appended; in the other order the new ones, being
  // selected too, would be freed with them.
  free_selected_outlines(pic);
  set_mask_from(pic);
  while (!list_is_empty(&results)) {
    // Each node leaves the results before it joins the picture, as its links serve one list at a
    // time.
    ListHead* n = results.next;
    list_unlink(n);
    append_outline(&pic->outlines, outline_of(n));
  }
  return true;
}

// Modes 0 and 3: the capture becomes the only selected outline.
bool replace_with_capture(PictureRecord* pic) {
  // A copy is taken because begin_freehand_outline resets the capture for the next outline. It is
  // made before deselecting, so running out of memory leaves the selection alone. Older outlines
  // are deselected here, not freed.
  OutlineRecord* copy = copy_outline_tree(capture_outline);
  if (!copy) {
    show_message(res::message::out_of_memory);
    return false;
  }
  deselect_outlines(pic);
  copy->flags |= kOutlineSelected;
  append_outline(&pic->outlines, copy);
  refresh_mask_area();
  PictureRecord* was = current_picture;
  current_picture = pic;
  rasterize_selected_outlines(&pic->outlines);
  current_picture = was;
  set_mask_from(pic);
  return true;
}

}  // namespace

SInt16 combine_mode_for(SInt16 modifiers, bool band_allowed) {
  // Command wins over Control, and Option counts only together with Command.
  if (modifiers & cmdKey) return (modifiers & optionKey) ? 2 : 1;
  if (band_allowed && (modifiers & controlKey)) return 3;
  return 0;
}

void begin_freehand_outline(const EventRecord* event) {
  PictureRecord* pic = current_picture;
  if (!pic || !current_picture_window || !capture_outline) return;
  SetPort(current_picture_window);
  outline_combine_mode = combine_mode_for(event->modifiers, true);
  set_outline_tool_cursor();
  start_sampling();
  const OutlineSample first = first_outline_sample();
  freehand_outline_active = true;
  freehand_sampler.start(first, outline_combine_mode == 3);
  reset_capture_outline();
  clip_to_picture_content(current_picture_window);
}

void add_freehand_outline_sample(const EventRecord*) {
  if (!freehand_outline_active || !current_picture_window) return;
  SetPort(current_picture_window);
  freehand_sampler.drain();
}

void finish_freehand_outline(const EventRecord*) {
  if (!freehand_outline_active) return;
  if (current_picture_window) SetPort(current_picture_window);
  // Sampling is paused before the last drain so that no sample arrives behind it; the newest one
  // then becomes the end point.
  pause_sampling();
  freehand_sampler.drain();
  freehand_outline_active = false;
  const OutlineSample& last = freehand_sampler.newest();
  if (outline_combine_mode == 3)
    append_outline_point(FixedPoint{last.x, last.y}, last.pressure);
  else
    append_outline_point(FixedPoint{last.x, last.y});
  finish_freehand_outline(Boolean(true));
}

void finish_freehand_outline(Boolean from_mouse_up) {
  PictureRecord* pic = current_picture;
  OutlineRecord* cap = capture_outline;
  // Undoes the clipping set in begin_freehand_outline, also when no selection comes of it.
  clip_to_everything();
  bool made = false;
  // Fewer than three points enclose no area, so such a capture just loses its busy flag and the
  // selection stays.
  if (pic && cap && cap->point_count > 2) {
    close_capture_outline();
    const SInt16 mode = outline_combine_mode;
    if (mode == 1 || mode == 2) {
      made = combine_capture(pic, mode);
    } else if (mode == 3 && !widen_capture_into_band()) {
      made = false;
    } else {
      // Mode 3 gets here once the capture has been widened into its band.
      made = replace_with_capture(pic);
    }
  } else if (cap) {
    cap->flags = UInt16(cap->flags & ~kOutlineBusy);
  }
  if (made) {
    unmark_all_floaters();
    update_frisket_palette_buttons();
    if (session_recording) record_frisket_selection();
    invalidate_image_rect(pic, &mask_changed_rect);
  }
  show_arrow_cursor();
  if (from_mouse_up) stop_sampling();
  ensure_frisket_modes_on();
}
