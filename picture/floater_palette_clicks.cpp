// What a click in the floater list palette does: each control calls its
// floater operation and appends its record to a session being recorded.
#include "picture/canvas_scroll.h"
#include "picture/floater_arrangement.h"
#include "picture/floater_attributes.h"
#include "picture/floater_name_dialog.h"
#include "picture/floater_palette.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/picture_recording.h"
#include "picture/selection_float_helpers.h"
#include "picture/selection_state.h"
#include "platform/controls/controls.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/port_scope.h"
#include "shell/framework/program_hooks.h"

namespace {

// Has to match the indent the row drawing uses (kIndent, also 16): the clickable strip is the 16
// pixels left of the name, and a different width would move it off the drawn triangle.
constexpr SInt16 kTriangleWidth = 16;

// The pointer alone is not enough: current_floater counts only while floater_selected is set.
PictureRecord* current_floater() {
  PictureRecord* p = current_picture;
  return p && p->floater_selected ? p->current_floater : nullptr;
}

// Negative insets push the edges outwards, so by = 1 turns 10..20 into 9..21.
Rect grown(Rect r, SInt16 by) {
  InsetRect(&r, SInt16(-by), SInt16(-by));
  return r;
}

// The first selected row's floater, none when no row is selected.
PictureRecord* first_selected_row() {
  // LGetSelect searches from c onwards and moves c to the first selected cell it finds, so c has
  // to start at 0,0.
  Cell c{0, 0};
  if (!floater_palette_list || !LGetSelect(true, &c, floater_palette_list)) return nullptr;
  return c.v >= 0 && size_t(c.v) < floater_palette_rows.size() ? floater_palette_rows[size_t(c.v)] : nullptr;
}

// The order matters here: the triangle toggle uses the rows as displayed, the old selection is
// noted before LClick changes it, and the list is rebuilt only at the end, once no row index is
// needed any more.
void list_click(EventRecord* event, Point where) {
  PictureRecord* p = current_picture;
  if (!p || !floater_palette_list) return;
  ListRec& list = **floater_palette_list;
  // A click on a group's triangle opens or closes it in the list.
  PictureRecord* toggled = nullptr;
  // A point above the view must be kept out, because the division below rounds towards zero and
  // would take it for the top visible row.
  if (where.v >= list.rView.top) {
    // With 15-pixel cells and visible.top at 4, a click 32 pixels down gives 32 / 15 = 2, so row
    // 6.
    const SInt32 row = (where.v - list.rView.top) / list.cellSize.v + list.visible.top;
    if (row >= 0 && size_t(row) < floater_palette_rows.size()) {
      PictureRecord* f = floater_palette_rows[size_t(row)];
      // x is where the name starts; for depth 1 the triangle strip covers the list's first 16
      // pixels, and x itself already belongs to the name.
      const SInt16 x = SInt16(f->depth * kTriangleWidth + list.rView.left);
      if (f->is_group && where.h >= x - kTriangleWidth && where.h < x) {
        f->group_open = !f->group_open;
        toggled = f;
      }
    }
  }
  PictureRecord* before = first_selected_row();
  // Copied now because selection_window_rect is recalculated further down; the extra pixel on each
  // side takes in an outline drawn on the edge.
  const Rect old_bounds = before ? grown(p->selection_window_rect, 1) : Rect{};
  const Boolean double_click = LClick(where, event->modifiers, floater_palette_list);
  FloaterNameAnswer answer{};
  Boolean accepted = false;
  // With several rows selected, the topmost one becomes the current floater.
  PictureRecord* chosen = first_selected_row();
  if (double_click && chosen) accepted = run_floater_name_dialog(chosen, &answer);
  mark_floaters_from_list();
  if (chosen) {
    if (p->current_floater && p->current_floater != chosen) p->current_floater->marked = false;
    p->current_floater = chosen;
    chosen->marked = true;
    p->marked = true;
    p->floater_selected = true;
    // The picture carries its own copy of the mask flags, which has to follow the current floater.
    p->is_masked = chosen->is_masked;
    p->is_mask_inverted = chosen->is_mask_inverted;
    // The dialog answers with a position, while the floater operation and its record take offsets:
    // top 55 against a present 40 gives dv 15. Without an accepted answer these values are
    // meaningless and stay unused.
    const SInt16 dv = SInt16(answer.top - chosen->selection_rect.top);
    const SInt16 dh = SInt16(answer.left - chosen->selection_rect.left);
    if (accepted) set_floater_name_and_options(answer.name, dv, dh, answer.method);
    // Copied after the options are applied, so that the window rectangle is mapped from the
    // floater's final place.
    p->selection_rect = chosen->selection_rect;
    map_selection_to_window(p);
    // The select record goes first because the name and group records after it carry no floater
    // path of their own.
    record_floating_select();
    if (accepted) record_floating_name_and_options(answer.name, dv, dh, answer.method);
    if (toggled) record_floating_open_close_group(toggled->group_open ? 1 : 0);
    invalidate_window_rect(p, &old_bounds);
    const Rect now = grown(p->selection_window_rect, 1);
    invalidate_window_rect(p, &now);
    menus_changed();
    // Opening or closing a group changes which rows exist; a mere change of selection needs only
    // the controls reread.
    refresh_floater_palette(toggled != nullptr);
  } else {
    // The click emptied the list's selection, so the picture must give up its floater too.
    if (before) deselect_picture(p);
    if (toggled) refresh_floater_palette(true);
  }
}

void set_marquee_box() {
  if (Handle h = dialog_item_handle(floater_palette_window, kFloaterItemShowMarquee))
    SetCtlValue(reinterpret_cast<ControlHandle>(h), floater_palette_show_marquee ? 1 : 0);
}

}  // namespace

void floater_palette_item_hit(WindowObject*, SInt16 item, EventRecord* event) {
  if (!floater_palette_window) return;
  // GlobalToLocal converts for the current port, so the palette has to be made current before the
  // click point is converted.
  PortScope port(floater_palette_window);
  Point where = event->where;
  GlobalToLocal(&where);
  PictureRecord* f = current_floater();
  switch (item) {
    case kFloaterItemMasking:
    case kFloaterItemBackground: {
      if (!f) return;
      const bool own = item == kFloaterItemMasking;
      PopupControl* c = own ? &floater_item_masking_popup : &floater_background_masking_popup;
      // Tracking leaves the choice in the variable the pop-up was attached to, which is why it is
      // read back through c->value afterwards.
      popup_track_click(c);
      // Applied and recorded after every tracking, changed or not.
      const SInt16 choice = *c->value;
      if (own) set_floater_item_masking(f, choice);
      else set_floater_background_masking(f, choice);
      record_floating_masking(own ? 1 : 0, choice);
      return;
    }
    case kFloaterItemDropAll:
      drop_all_floaters();
      record_drop_all();
      return;
    case kFloaterItemToFront:
    case kFloaterItemToBack:
      if (!f) return;
      if (item == kFloaterItemToFront) bring_floater_to_front(f);
      else send_floater_to_back(f);
      record_floating_front_back(item == kFloaterItemToFront ? 1 : 0);
      return;
    case kFloaterItemForward:
    case kFloaterItemBackward:
      if (!f) return;
      if (item == kFloaterItemForward) bring_floater_forward(f);
      else send_floater_backward(f);
      record_floating_forward_backward(item == kFloaterItemForward ? 1 : 0);
      return;
    case kFloaterItemOpacity:
    case kFloaterItemFeather: {
      // The sliders track and record without a current floater too.
      const bool opacity = item == kFloaterItemOpacity;
      SliderControl* s = opacity ? &floater_opacity_slider : &floater_feather_slider;
      // A click inside the item but off the slider itself changes nothing and records nothing.
      if (!point_in_slider(where, s)) return;
      track_slider(s, where);
      const Fixed value = *s->value;
      if (opacity) {
        if (f) set_floater_opacity(f, value);
        record_floating_opacity(value);
      } else {
        if (f) set_floater_feather(f, value);
        record_floating_feather(value);
      }
      return;
    }
    case kFloaterItemRestoreFrisket:
      if (!f) return;
      restore_floater_frisket(f);
      record_floating_restore_frisket();
      return;
    case kFloaterItemList:
      list_click(event, where);
      return;
    case kFloaterItemGroup:
      group_selected_floaters();
      record_floating_group_ungroup(1);
      return;
    case kFloaterItemUngroup:
      ungroup_floater();
      record_floating_group_ungroup(0);
      return;
    case kFloaterItemShowMarquee:
      floater_palette_show_marquee = !floater_palette_show_marquee;
      set_marquee_box();
      // Only switching off asks for a repaint here, since a marquee already on screen has to be
      // erased.
      if (f && !floater_palette_show_marquee && current_picture)
        invalidate_window_rect(current_picture, &current_picture->selection_window_rect);
      return;
    default:
      return;
  }
}
