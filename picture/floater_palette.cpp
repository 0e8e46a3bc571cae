#include "picture/floater_palette.h"

#include "picture/floater_arrangement.h"
#include "picture/floater_attributes.h"
#include "picture/floater_list.h"
#include "picture/floater_list_refresh.h"
#include "picture/floater_rows.h"
#include "picture/floater_walk.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/selection_state.h"
#include "platform/controls/controls.h"
#include "platform/dialogs/dialogs.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/rects.h"
#include "resources/resource_ids.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/messages.h"
#include "shell/framework/port_scope.h"

WindowPtr floater_palette_window = nullptr;
WindowObject* floater_palette_object = nullptr;
Boolean floater_palette_show_marquee = true;
Fixed floater_palette_opacity = 0x10000;
Fixed floater_palette_feather = 0;
SInt16 floater_palette_item_masking = 0;
SInt16 floater_palette_background_masking = 0;
ListHandle floater_palette_list = nullptr;
std::vector<PictureRecord*> floater_palette_rows;
SliderControl floater_opacity_slider{};
SliderControl floater_feather_slider{};
PopupControl floater_item_masking_popup{};
PopupControl floater_background_masking_popup{};

namespace {

constexpr SInt16 kScrollBarWidth = 15;

void set_active(SInt16 item, bool on) {
  if (Handle h = dialog_item_handle(floater_palette_window, item))
    HiliteControl(reinterpret_cast<ControlHandle>(h), on ? 0 : 255);
}

void show_popup(PopupControl* c, SInt16 value, SInt16* bound, bool active) {
  *bound = value;
  if (active) popup_enable(c);
  else popup_disable(c);
  popup_set_value(c);
  popup_draw(c);
}

// Unmarks the members of open groups; whether any was marked.
bool unmark_open_group_members(ListHead* head, SInt16 level) {
  bool changed = false;
  if (!head->next) return false;
  for (ListHead* l = head->next; l != head; l = l->next) {
    PictureRecord* f = picture_of_link(l);
    if (!f->is_group || !f->group_open || level + 1 >= kFloaterWalkLevels) continue;
    for (ListHead* m = f->floaters.next; m && m != &f->floaters; m = m->next) {
      if (picture_of_link(m)->marked) changed = true;
      picture_of_link(m)->marked = false;
    }
    if (unmark_open_group_members(&f->floaters, SInt16(level + 1))) changed = true;
  }
  return changed;
}

}  // namespace

Boolean floater_palette_item_active(SInt16 item) {
  if (!floater_palette_window) return false;
  Handle h = dialog_item_handle(floater_palette_window, item);
  return h && (*reinterpret_cast<ControlHandle>(h))->contrlHilite != 255;
}

void build_floater_list() {
  floater_palette_rows.clear();
  if (!floater_palette_window) return;
  install_list_definition(kFloaterListLdef, FLO_LIST_PROC);
  PortScope port(floater_palette_window);
  const Rect view = dialog_item_rect(floater_palette_window, kFloaterItemList);
  std::vector<PictureRecord*> rows = floater_list_rows(current_picture);
  const Rect bounds{0, 0, SInt16(rows.size()), 1};
  ASI_LSETSELFLAGS(0);
  ListHandle list = LNew(&view, &bounds, Point{kFloaterRowHeight, SInt16(view.right - view.left)}, kFloaterListLdef,
                         floater_palette_window, false, false, false, true);
  if (!list) {
    show_message(res::message::out_of_memory);
    return;
  }
  (*list)->listFlags = lDoVAutoscroll;
  floater_palette_list = list;
  floater_palette_rows = rows;
  // The list item covers the cells and the scroll bar at their right.
  Rect item = view;
  item.right = SInt16(item.right + kScrollBarWidth);
  SetDItem(floater_palette_window, kFloaterItemList, userItem, vx_user_item_handle(FLO_USER_ITEM_DRAW_PROC), &item);
  for (SInt16 i = 0; i < SInt16(rows.size()); ++i) {
    const SInt32 index = i;
    LSetCell(&index, sizeof index, Cell{i, 0}, list);
    if (rows[size_t(i)]->marked) LSetSelect(true, Cell{i, 0}, list);
  }
  LDoDraw(true, list);
}

void rebuild_floater_list() {
  if (!floater_palette_window) return;
  if (watch_cursor) SetCursor(*watch_cursor);
  if (floater_palette_list) LDispose(floater_palette_list);
  floater_palette_list = nullptr;
  build_floater_list();
  SetCursor(&qd.arrow);
  invalidate_floater_list();
}

void invalidate_floater_list() {
  if (!floater_palette_window) return;
  PortScope port(floater_palette_window);
  Rect frame = dialog_item_rect(floater_palette_window, kFloaterItemList);
  InsetRect(&frame, -1, -1);
  EraseRect(&frame);
  InvalRect(&frame);
}

void refresh_floater_palette(Boolean rebuild_list) {
  if (!floater_palette_window) return;
  PortScope port(floater_palette_window);
  PictureRecord* p = current_picture;
  if (!p || !p->floaters.next || list_is_empty(&p->floaters)) set_active(kFloaterItemDropAll, true);
  PictureRecord* f = p && p->floater_selected ? p->current_floater : nullptr;
  const bool current = f != nullptr;
  for (SInt16 item : {kFloaterItemToFront, kFloaterItemToBack, kFloaterItemForward, kFloaterItemBackward,
                      kFloaterItemGroup})
    set_active(item, current);
  const bool leaf = current && !f->is_group;
  set_active(kFloaterItemRestoreFrisket, leaf);
  set_active(kFloaterItemUngroup, current && f->is_group);
  show_popup(&floater_item_masking_popup, leaf ? item_masking_choice(f) : SInt16(1), &floater_palette_item_masking, leaf);
  show_popup(&floater_background_masking_popup, leaf ? background_masking_choice(f) : SInt16(1),
             &floater_palette_background_masking, leaf);
  // A group's opacity and feather are its own record's.
  floater_palette_opacity = current ? (f->floater_opacity == 0xFFFF ? Fixed(0x10000) : Fixed(f->floater_opacity)) : 0x10000;
  floater_palette_feather = current ? f->feather_radius_fixed : 0;
  set_slider_value(&floater_opacity_slider, floater_palette_opacity);
  set_slider_value(&floater_feather_slider, floater_palette_feather);
  if (rebuild_list) rebuild_floater_list();
}

void mark_floaters_from_list() {
  PictureRecord* p = current_picture;
  if (!p || !floater_palette_list) return;
  unmark_group_members(p);
  Cell c{0, 0};
  while (LGetSelect(true, &c, floater_palette_list)) {
    if (c.v >= 0 && size_t(c.v) < floater_palette_rows.size()) floater_palette_rows[size_t(c.v)]->marked = true;
    if (!LNextCell(false, true, &c, floater_palette_list)) break;
  }
}

void unmark_all_floaters() {
  PictureRecord* p = current_picture;
  if (!p) return;
  if (p->floater_selected && p->current_floater) deselect_picture(p);
  bool changed = false;
  if (p->floaters.next)
    for (ListHead* l = p->floaters.next; l != &p->floaters; l = l->next)
      if (picture_of_link(l)->marked) {
        picture_of_link(l)->marked = false;
        changed = true;
      }
  if (unmark_open_group_members(&p->floaters, 0)) changed = true;
  if (changed) refresh_floater_palette(true);
}
