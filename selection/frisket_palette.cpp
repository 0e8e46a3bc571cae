/*
 * Changes the current picture's frisket draw and display modes, clears its friskets and keeps the
 * palette in step with the picture. The modes are not stored as numbers but worked out from pairs
 * of flags in the picture record. A setter records the request, moves the black cell frame while
 * the old flags still stand, then changes the flags and invalidates what looks different. The
 * setters also work without a picture: the request is recorded and the frame drawn, and nothing
 * else happens.
 */
#include "selection/frisket_palette.h"

#include <algorithm>

#include "brush/brush_methods.h"
#include "picture/picture_clients.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/selection_animation.h"
#include "picture/view_mapping.h"
#include "platform/controls/controls.h"
#include "platform/quickdraw/ports.h"
#include "platform/wm/windows.h"
#include "selection/mask_render.h"
#include "selection/outline_areas.h"
#include "selection/outline_commands.h"
#include "selection/outline_tools.h"
#include "selection/selection_recording.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/port_scope.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/tool_state.h"

DialogPtr frisket_palette_window = nullptr;
SliderControl frisket_feather_slider{};
// The slider is created with this variable's address, and the click handler copies the value from
// here into the picture after tracking.
Fixed frisket_palette_feather = 0;

namespace {

// mask_limit_outside counts only while mask_limit_on is set; switching off leaves it at its last
// value.
SInt16 draw_mode_of(const PictureRecord* p) {
  if (!p || !p->mask_limit_on) return 0;
  return p->mask_limit_outside ? 2 : 1;
}

// Display on with the tint is mode 1, display on without it is mode 2.
SInt16 display_mode_of(const PictureRecord* p) {
  if (!p || !p->frisket_display_on) return 0;
  return p->mask_tint_on ? 1 : 2;
}

void invalidate_document(PictureRecord* p) {
  if (!p || !p->window) return;
  // InvalRect works on the current port, so the document's window has to be made current first.
  PortScope port(p->window);
  InvalRect(&p->window->portRect);
}

void invalidate_palette_item(SInt16 item) {
  if (!frisket_palette_window) return;
  PortScope port(frisket_palette_window);
  Rect r = dialog_item_rect(frisket_palette_window, item);
  InvalRect(&r);
}

// Neighbouring frames share a border: each is 54 wide at a pitch of 52. Grey must come before
// black, or the new frame would lose the shared edge. With from equal to to, the cell ends up
// black.
void move_cell_frame(SInt16 row, SInt16 from, SInt16 to) {
  draw_frisket_mode_cells(row, from, false);
  draw_frisket_mode_cells(row, to, true);
}

}  // namespace

SInt16 frisket_mode_cell(SInt16 h, SInt16 item_left) {
  // With the item at 0, h = 110 gives 110 / 52 = 2; h = 160 gives 3 and is held at 2, and
  // positions left of the item end at 0.
  return SInt16(std::clamp((h - item_left) / kFrisketCellPitch, 0, 2));
}

Boolean frisket_outline_buttons_live() {
  return current_tool == kToolOutlineAdjuster && has_selected_outline(current_picture);
}

void set_frisket_draw_mode(SInt16 mode) {
  record_frisket_draw_mode(mode);
  PictureRecord* p = current_picture;
  // Must come before the flags change, because draw_mode_of reads the old mode from them.
  if (mode >= 0 && mode <= 2) move_cell_frame(1, draw_mode_of(p), mode);
  if (!p || mode < 0 || mode > 2) return;
  // The window is repainted for a new draw mode just when the tint is showing or the picture has a
  // floater.
  const bool tint = display_mode_of(p) == 1, floater = p->current_floater != nullptr;
  if (mode == 0) {
    if (p->mask_limit_on && (tint || floater)) invalidate_document(p);
    p->mask_limit_on = false;
  } else {
    const bool second = mode == 2;
    // Picking the mode already in force repaints nothing: the limit must have been off, or the
    // side must differ.
    if ((!p->mask_limit_on || bool(p->mask_limit_outside) != second) && (tint || floater)) invalidate_document(p);
    p->mask_limit_on = true;
    p->mask_limit_outside = second;
  }
  // Chosen again after the flags are set, so that the choice is made with the new mode in place.
  select_dab_method();
  document_frame_changed(p->window);
}

void set_frisket_display_mode(SInt16 mode) {
  record_frisket_display_mode(mode);
  PictureRecord* p = current_picture;
  const SInt16 old = display_mode_of(p);
  if (mode >= 0 && mode <= 2) move_cell_frame(2, old, mode);
  if (!p || mode < 0 || mode > 2 || mode == old) return;
  p->frisket_display_on = mode != 0;
  p->mask_tint_on = mode == 1;
  // Going into or out of the tint repaints the whole window; the cheaper repaint below serves a
  // change from outlines to hidden.
  if (old == 1 || mode == 1) {
    invalidate_document(p);
  } else if (old == 2 && mode == 0) {
    // Only the outlines go away.
    if (current_tool == kToolOutlineAdjuster) {
      for (OutlineRecord* o : OutlineRange{&p->outlines}) invalidate_outline_area(p, o);
    } else {
      invalidate_image_rect(p, &p->mask_bounds);
    }
  }
  document_frame_changed(p->window);
  menus_changed();
}

// Raises just those modes that are off: a picture already in mode 1 keeps it, while mode 0 becomes
// 2.
void ensure_frisket_modes_on() {
  PictureRecord* p = current_picture;
  if (p) {
    if (display_mode_of(p) == 0) set_frisket_display_mode(2);
    if (draw_mode_of(p) == 0) set_frisket_draw_mode(2);
  }
  menus_changed();
}

// Empties the mask and the outline list but leaves both modes alone; the palette's Clear button
// switches them off afterwards.
void clear_all_friskets() {
  PictureRecord* p = current_picture;
  if (!p) return;
  Rect whole = {0, 0, p->height, p->width};
  refill_mask_rect(p, &whole, true);
  p->mask_from_outlines = false;
  p->mask_made_otherwise = false;
  if (!list_is_empty(&p->outlines)) free_outline_list(&p->outlines);
  invalidate_document(p);
  p->changed = true;
  menus_changed();
}

// Brings the palette to the current picture's values, with radius 0 when there is no picture. The
// feather value and the dab method are set even when the palette does not exist.
void sync_frisket_palette() {
  PictureRecord* p = current_picture;
  const Fixed radius = p ? p->feather_radius_fixed : 0;
  if (frisket_palette_window) {
    set_slider_value(&frisket_feather_slider, radius);
    if (Handle h = dialog_item_handle(frisket_palette_window, kFrisketItemHalfTint))
      SetCtlValue(reinterpret_cast<ControlHandle>(h), p && p->mask_tint_half ? 1 : 0);
    PortScope port(frisket_palette_window);
    InvalRect(&frisket_palette_window->portRect);
  }
  frisket_palette_feather = radius;
  select_dab_method();
}

void update_frisket_palette_buttons() {
  if (!frisket_palette_window) return;
  // These three are drawn by the palette itself, so they are invalidated to show their new state;
  // Grow is a real control and is dimmed directly.
  for (SInt16 item : {kFrisketItemNormal, kFrisketItemInverted, kFrisketItemSmooth}) invalidate_palette_item(item);
  if (Handle h = dialog_item_handle(frisket_palette_window, kFrisketItemGrow)) {
    PortScope port(frisket_palette_window);
    HiliteControl(reinterpret_cast<ControlHandle>(h), frisket_outline_buttons_live() ? 0 : 255);
  }
}

// A hidden palette counts as not hit, since its slider still has a rectangle.
Boolean frisket_feather_slider_hit(Point where) {
  if (!frisket_palette_window || !vx_peek(frisket_palette_window)->visible) return false;
  PortScope port(frisket_palette_window);
  GlobalToLocal(&where);
  return point_in_slider(where, &frisket_feather_slider);
}
