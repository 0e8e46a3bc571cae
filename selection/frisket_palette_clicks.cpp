// What a click in the frisket palette does.
#include "picture/display_kernels.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/selection_animation.h"
#include "picture/view_mapping.h"
#include "platform/colorpicker/color_picker.h"
#include "platform/controls/controls.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"
#include "resources/resource_ids.h"
#include "selection/frisket_library.h"
#include "selection/frisket_palette.h"
#include "selection/grow_shrink.h"
#include "selection/mask_render.h"
#include "selection/outline_tools.h"
#include "selection/selection_recording.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/port_scope.h"

namespace {

// Maps two opposite corners and widens the result by one pixel on each side, so edges 10 and 20
// become 9 and 21.
Rect window_rect_of(PictureRecord* p, const Rect& r) {
  const Point a = image_to_window_point(p, Point{r.top, r.left});
  const Point b = image_to_window_point(p, Point{r.bottom, r.right});
  Rect w = {a.v, a.h, b.v, b.h};
  InsetRect(&w, -1, -1);
  return w;
}

// Expects r in window coordinates, as window_rect_of returns them.
void invalidate_in_window(PictureRecord* p, const Rect& r) {
  if (!p->window) return;
  PortScope port(p->window);
  InvalRect(&r);
}

// The feather changed with an outline selected: the mask follows at once.
void refeather(PictureRecord* p) {
  // The old bounds are kept because the mask there is refilled before the outlines are drawn with
  // the new radius, and because that area must be repainted too.
  Rect old = p->mask_bounds;
  refill_mask_rect(p, &old, false);
  rasterize_selected_outlines(&p->outlines);
  // Rasterizing leaves the area it touched in mask_changed_rect, which becomes the mask's new
  // bounds.
  p->mask_bounds = mask_changed_rect;
  p->outlines_changed = false;
  if (session_recording) record_frisket_selection();
  Rect both = window_rect_of(p, old);
  const Rect now = window_rect_of(p, p->mask_bounds);
  // A smaller radius can shrink the mask, so old and new areas are repainted together: 10 to 50
  // and 15 to 45 give 10 to 50.
  UnionRect(&both, &now, &both);
  invalidate_in_window(p, both);
}

void choose_mask_colour() {
  Str255 prompt;
  GetIndString(prompt, res::string_list::message, res::message::mask_colour_prompt);
  const UInt32 c = mask_display_color;
  // Times 257 spreads a byte over 16 bits: 0 stays 0, 0x80 becomes 0x8080 and 255 becomes 65535.
  // Dividing by 257 below brings back the same byte, so an unchanged colour survives the round
  // trip.
  const RGBColor in = {UInt16(((c >> 16) & 0xFF) * 257), UInt16(((c >> 8) & 0xFF) * 257), UInt16((c & 0xFF) * 257)};
  RGBColor out = in;
  // Cancelling leaves the colour as it was and repaints nothing.
  if (!GetColor(Point{0, 0}, prompt, &in, &out)) return;
  mask_display_color = (UInt32(out.red / 257) << 16) | (UInt32(out.green / 257) << 8) | UInt32(out.blue / 257);
  {
    PortScope port(frisket_palette_window);
    Rect r = dialog_item_rect(frisket_palette_window, kFrisketItemColour);
    InvalRect(&r);
  }
  PictureRecord* p = current_picture;
  // The document shows this colour in display mode 1 alone, so other modes need no repaint.
  if (p && p->frisket_display_on && p->mask_tint_on && p->window) {
    PortScope port(p->window);
    InvalRect(&p->window->portRect);
  }
}

// Lets the dialog change the outlines, then rebuilds the mask from them. A cancelled dialog leaves
// the mask untouched.
void grow_or_shrink(PictureRecord* p) {
  if (!run_outline_offset_dialog()) return;
  Rect old = p->mask_bounds;
  refill_mask_rect(p, &old, false);
  // Off while the old mask is taken away and on again once the outlines have been rasterized, so
  // the flag follows what the mask holds.
  p->mask_from_outlines = false;
  // The old area is invalidated while its bounds are still at hand; the new area follows after the
  // rebuild, as the two may differ.
  invalidate_image_rect(p, &old);
  rasterize_selected_outlines(&p->outlines);
  if (session_recording) record_frisket_selection();
  p->mask_from_outlines = true;
  p->mask_made_otherwise = false;
  p->mask_bounds = mask_changed_rect;
  p->outlines_changed = false;
  invalidate_image_rect(p, &p->mask_bounds);
  show_arrow_cursor();
  update_frisket_palette_buttons();
}

}  // namespace

// The event carries a global point, which is converted to the palette's coordinates before cells
// or slider are tested.
void frisket_palette_item_hit(WindowObject*, SInt16 item, EventRecord* event) {
  if (!frisket_palette_window) return;
  PortScope port(frisket_palette_window);
  Point where = event->where;
  GlobalToLocal(&where);
  PictureRecord* p = current_picture;
  switch (item) {
    case kFrisketItemDrawModes:
    case kFrisketItemDisplayModes: {
      const Rect r = dialog_item_rect(frisket_palette_window, item);
      const SInt16 cell = frisket_mode_cell(where.h, r.left);
      // Without a picture only "off" applies (and is recorded).
      if (cell != 0 && !p) return;
      if (item == kFrisketItemDrawModes)
        set_frisket_draw_mode(cell);
      else
        set_frisket_display_mode(cell);
      return;
    }
    case kFrisketItemClear:
      // Clearing needs a picture, but the two modes are set to 0 either way. Each setter makes its
      // own recording, which therefore comes after that of the clearing.
      if (p) {
        clear_all_friskets();
        record_clear_friskets();
      }
      set_frisket_draw_mode(0);
      set_frisket_display_mode(0);
      return;
    case kFrisketItemLibrary: run_frisket_library_dialog(); return;
    case kFrisketItemFeather: {
      // The item's rectangle also holds the label and the value, so a click inside the item can
      // still miss the slider.
      if (!point_in_slider(where, &frisket_feather_slider)) return;
      track_slider(&frisket_feather_slider, where);
      if (!p) return;
      // Tracking has updated this variable through the address given to create_slider. A radius of
      // 0 also turns is_feathered off.
      const Fixed value = frisket_palette_feather;
      p->is_feathered = value != 0;
      p->feather_radius_fixed = value;
      if (has_selected_outline(p)) {
        // The mask is rebuilt with current_picture set to the picture whose radius was just
        // changed; the former value is put back afterwards.
        PictureRecord* was = current_picture;
        current_picture = p;
        refeather(p);
        current_picture = was;
      }
      return;
    }
    case kFrisketItemHalfTint:
      if (!p) return;
      // Flips the flag first, so that both the check box and the repainted document show the new
      // state.
      p->mask_tint_half = !p->mask_tint_half;
      if (Handle h = dialog_item_handle(frisket_palette_window, item))
        SetCtlValue(reinterpret_cast<ControlHandle>(h), p->mask_tint_half ? 1 : 0);
      if (p->frisket_display_on && p->mask_tint_on && p->window) {
        PortScope doc(p->window);
        InvalRect(&p->window->portRect);
      }
      return;
    case kFrisketItemColour: choose_mask_colour(); return;
    case kFrisketItemNormal:
    case kFrisketItemInverted:
    case kFrisketItemSmooth:
      // These buttons are drawn items without a control to dim, so a click arrives even when they
      // look inactive and has to be turned away here.
      if (!frisket_outline_buttons_live()) return;
      if (item == kFrisketItemNormal)
        make_selected_outlines_normal();
      else if (item == kFrisketItemInverted)
        make_selected_outlines_inverted();
      else
        smooth_selected_outlines();
      return;
    case kFrisketItemGrow:
      if (frisket_outline_buttons_live() && p) grow_or_shrink(p);
      return;
    default: return;
  }
}
