// The Effects menu: the repeat items, Fill, and the effect submenus, whose
// every choice is remembered for repeating (also when it was cancelled).
#include "brush/auto_painting.h"
#include "brush/clone_state.h"
#include "color/effect_commands.h"
#include "picture/canvas_scroll.h"
#include "picture/grid.h"
#include "picture/picture_record.h"
#include "picture/selection_state.h"
#include "picture/transform_commands.h"
#include "picture/view_mapping.h"
#include "platform/menus/menus.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "brush/brush_recording.h"
#include "resources/resource_ids.h"
#include "shell/document_windows.h"
#include "shell/menu_commands.h"
#include "shell/menu_enabling.h"
#include "shell/framework/messages.h"

namespace {

// Must stay equal to the item number that the Canvas menu's own commands use.
constexpr SInt16 kTracingPaperItem = 9;  // of the Canvas menu

// The flag, the check mark and the screen are brought into line together. The whole window is
// invalidated, and without a current window only the flag and mark change.
void tracing_paper_off() {
  tracing_on = false;
  if (MenuHandle canvas = GetMHandle(kCanvasMenuId)) CheckItem(canvas, kTracingPaperItem, false);
  if (WindowPtr w = current_picture_window) {
    SetPort(w);
    InvalRect(&w->portRect);
  }
}

// Brightness and contrast reads the picture under the tracing paper; with a
// clone source shown through it the user must agree to turn it off.
void brightness_contrast() {
  // The question is asked only when tracing is on and there is a source to show. Any answer but
  // button 1 leaves the tracing paper on and skips the effect.
  if (clone_source_picture && tracing_on) {
    if (stop_alert(res::alert::tracing_paper_on) != 1) return;
    tracing_paper_off();
  }
  run_brightness_contrast(0, 0, 0);
}

void auto_clone(SInt16 item) {
  PictureRecord* p = current_picture;
  const bool point_table = item == 2;
  // Item 1 may paint into a floater, but item 2, the point table, may not. This must succeed
  // before painting, as it also sets the selection rectangle that auto_paint is given below.
  if (!p || !auto_paint_area(p, !point_table, false)) return;
  // Starts empty, so that if nothing is painted show_painted_rect finds no area to redraw.
  Rect dirty = {0, 0, 0, 0};
  if (point_table) {
    run_point_table_clone(2.0, 4.0, 4, &dirty);
  } else {
    const SInt32 dabs = auto_paint(p->selection_rect, &dirty, 0, 0);
    // The value auto_paint returned goes into the record, so the recording has to follow the
    // painting. The point-table branch makes no record here.
    record_auto_clone(dabs);
  }
  show_painted_rect(p, dirty);
}

// The modifiers reach only Equalize; the other tonal effects ignore them.
void tonal(SInt16 item, SInt16 modifiers) {
  switch (item) {
    case 1: brightness_contrast(); break;
    case 2: run_equalize(modifiers); break;
    case 3: run_posterize(0); break;
    case 4: run_negative(0); break;
    case 5: run_printable_colors(0); break;
    case 6: run_video_legal_colors(0); break;
    default: break;
  }
}

void orientation(SInt16 item) {
  switch (item) {
    case 1: begin_rotate(0); break;
    case 2: begin_scale(0); break;
    case 3: begin_distort(0); break;
    case 4: run_flip_horizontal(0); break;
    case 5: run_flip_vertical(0); break;
    default: break;
  }
}

void surface(SInt16 item) {
  switch (item) {
    case 1: run_color_overlay(0); break;
    case 2: run_dye_concentration(0); break;
    case 3: run_lighting(0); break;
    case 4: run_surface_texture(0); break;
    case 5: run_color_screen(0); break;
    default: break;
  }
}

void focus(SInt16 item) {
  switch (item) {
    case 1: run_sharpen(0); break;
    case 2: run_soften(0); break;
    case 3: run_motion_blur(0); break;
    case 4: run_glass_distortion(0); break;
    default: break;
  }
}

void esoterica(SInt16 item) {
  switch (item) {
    case 1:
    // Both clone items share one function, which tells them apart by the item number.
    case 2: auto_clone(item); break;
    case 3: run_marbling(0); break;
    case 4: run_blobs(0); break;
    case 5: run_highpass(0); break;
    case 6: apply_grid_paper(0); break;
    default: break;
  }
}

}  // namespace

Boolean auto_paint_area(PictureRecord* p, Boolean floater_allowed, Boolean masked_floater_too) {
  if (p->current_floater && p->current_floater->is_group) return false;
  Boolean rectangular = false, floater = false;
  get_selection_bounds(p, &rectangular, &floater);
  // Both refusals come before this function writes to the selection rectangles, so a false result
  // leaves them as they were.
  if (floater && !floater_allowed) return false;
  // A rectangular selection keeps its own rectangle. A floater without one keeps it too unless
  // masked_floater_too is set: with rectangular false, floater true and the flag false, the test
  // fails. An outline selection that is no floater always takes the mask's bounds.
  if (!rectangular && (!floater || masked_floater_too)) {
    // An outline selection paints within the area its mask was rendered in.
    p->selection_rect = p->mask_bounds;
    // The window rectangle has to follow the picture rectangle just replaced, or the two would
    // describe different areas.
    const Point a = image_to_window_point(p, Point{p->selection_rect.top, p->selection_rect.left});
    const Point b = image_to_window_point(p, Point{p->selection_rect.bottom, p->selection_rect.right});
    p->selection_window_rect = Rect{a.v, a.h, b.v, b.h};
  }
  return true;
}

void show_painted_rect(PictureRecord* p, const Rect& dirty) {
  if (!EmptyRect(&dirty)) {
    const Point a = image_to_window_point(p, Point{dirty.top, dirty.left});
    const Point b = image_to_window_point(p, Point{dirty.bottom, dirty.right});
    Rect window_rect = {a.v, a.h, b.v, b.h};
    Rect shown;
    // Only the part inside the content area is redrawn. If that area ends at 300 and the painted
    // strip runs from 250 to 400, 250 to 300 is invalidated; a strip scrolled out of view
    // invalidates nothing.
    if (SectRect(&window_rect, &p->content_rect, &shown)) invalidate_window_rect(p, &shown);
  }
  // The picture is marked as changed even when the rectangle is empty or out of view.
  p->changed = true;
  update_menu_items();
}

void effects_menu_command(SInt16 item, SInt16 modifiers) {
  switch (item) {
    case 1:
      // The pair is packed as a menu result, so {13, 4} becomes 0x000D0004. The item passes
      // through UInt16 so that a negative one could not spread its sign bits over the menu id. The
      // replay is reported again, but as the same pair it changes nothing.
      if (last_effect_command.menu != -1)
        dispatch_menu_command((SInt32(last_effect_command.menu) << 16) | UInt16(last_effect_command.item), modifiers);
      break;
    case 2:
      // Replaying the second command makes it the last one and moves the last to second place, so
      // choosing this item repeatedly alternates between two effects.
      if (previous_effect_command.menu != -1)
        dispatch_menu_command((SInt32(previous_effect_command.menu) << 16) | UInt16(previous_effect_command.item),
                              modifiers);
      break;
    case 4:
      fill_with_current_color(0);
      // Fill is remembered under the Effects menu itself, so a repeat comes back to this case.
      remember_last_command(kEffectsMenuId, 4);
      break;
    default: break;
  }
}

void effect_submenu_command(SInt16 menu, SInt16 item, SInt16 modifiers) {
  switch (menu) {
    case kTonalMenuId: tonal(item, modifiers); break;
    case kOrientationMenuId: orientation(item); break;
    case kSurfaceMenuId: surface(item); break;
    case kFocusMenuId: focus(item); break;
    case kEsotericaMenuId: esoterica(item); break;
    default: return;
  }
  // This comes after the effect, so a command replayed from item 2 has already been read from the
  // pair before the pair is changed. An unknown menu returned above and is not remembered.
  remember_last_command(menu, item);
}
