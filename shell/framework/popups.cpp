/*
 * Runs the pop-up controls of a dialog, each shown either as a box drawn here from a menu or as
 * the kit's combo box. popup_list_init must come before the first popup_attach, because controls
 * are chained through the window's refCon; redrawing by item number and the final disposal walk
 * that chain. The choice lives in the owner's bound variable: drawing carries it to the combo box,
 * and a click carries a new choice back and answers whether it changed.
 */
#include "shell/framework/popups.h"

#include <cstring>

#include "platform/base/bigendian.h"
#include "platform/memory/memory.h"
#include "platform/dialogs/combo_box.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/quickdraw/regions.h"
#include "platform/quickdraw/text.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"

namespace {

constexpr UInt8 kEllipsis = 0xC9;

PopupControl* list_of(WindowPtr dialog) { return reinterpret_cast<PopupControl*>(GetWRefCon(dialog)); }

void check_current(PopupControl* c) {
  SInt16 n = CountMItems(c->menu);
  for (SInt16 i = 1; i <= n; ++i) CheckItem(c->menu, i, i == *c->value);
}

// Whether the dialog's 'ASID' table asks for the kit's combo box for this item.
bool wants_combo(SInt16 dialogID, SInt16 item) {
  Handle h = GetResource(FOURCC("ASID"), dialogID);
  if (!h || !*h) return false;
  Size size = GetHandleSize(h);
  const UInt8* b = reinterpret_cast<const UInt8*>(*h);
  if (size < 4) return false;
  SInt32 count = get_be16(b + 2);
  // Entries are 4 bytes, starting at byte 4. The loop also stops at the end of the handle: with 10
  // bytes only one entry is read, whatever the count says.
  for (SInt32 k = 0; k < count && 4 + 4 * (k + 1) <= size; ++k) {
    const UInt8* e = b + 4 + 4 * k;
    if (e[0] == item) return (e[3] & 1) != 0;
  }
  return false;
}

void invalidate_box(PopupControl* c) {
  GrafPtr saved;
  GetPort(&saved);
  SetPort(c->dialog);
  InvalRect(&c->box);
  SetPort(saved);
}

}  // namespace

void popup_list_init(WindowPtr dialog) { SetWRefCon(dialog, 0); }

void popup_attach(PopupControl* c, WindowPtr dialog, SInt16 dialogID, SInt16 item, SInt16 titleItem, SInt16 menuID,
                  MenuHandle menu, SInt16* value, UserItemProcPtr drawProc, Boolean checkMarks) {
  // A supplied menu is used as it is; with -1 and no menu the control stays without one, and
  // nothing is drawn inside its frame.
  if (menuID != -1 && !menu) menu = GetMenu(menuID);
  // Position -1 puts the menu in the part of the menu list that has no title in the bar, where
  // PopUpMenuSelect looks for it.
  if (menu) InsertMenu(menu, -1);
  c->combo = menu && item != -1 && wants_combo(dialogID, item);
  c->dialog = dialog;
  c->item = item;
  c->title_item = titleItem;
  c->menu_id = menuID;
  c->value = value;
  c->menu = menu;
  c->active = true;
  c->next = nullptr;
  c->title_box = {0, 0, 0, 0};
  // For item -1 the box is not set here, and neither POPUP_DIALOG_UPDATE nor popup_list_dispose
  // reaches the control, as it is not in the list.
  if (item != -1) {
    c->next = list_of(dialog);
    SetWRefCon(dialog, reinterpret_cast<intptr_t>(c));
    SInt16 type;
    Handle h;
    GetDItem(dialog, item, &type, &h, &c->box);
    SetDItem(dialog, item, type, vx_user_item_handle(drawProc ? drawProc : POPUP_DIALOG_UPDATE), &c->box);
  }
  if (titleItem != -1) {
    SInt16 type;
    Handle h;
    GetDItem(dialog, titleItem, &type, &h, &c->title_box);
  }
  if (checkMarks && menu) check_current(c);
  if (c->combo) {
    popup_fit_to_menu(c);
    ASI_BUILDCOMBOBOX(dialog, item, menu, *value);
  }
}

void POPUP_DIALOG_UPDATE(WindowPtr dialog, SInt16 item) {
  for (PopupControl* c = list_of(dialog); c; c = c->next)
    if (c->dialog == dialog && c->item == item) {
      popup_draw(c);
      return;
    }
}

void popup_draw(PopupControl* c) {
  if (c->combo) {
    if (ASI_GETCOMBOBOXSELECT(c->dialog, c->item) != *c->value) ASI_SETCOMBOBOXSELECT(c->dialog, c->item, *c->value);
    return;
  }
  GrafPtr saved;
  GetPort(&saved);
  SetPort(c->dialog);
  TextFont(systemFont);
  TextSize(12);
  const Rect& b = c->box;
  EraseRect(&b);
  // The frame gives up one pixel at the right and bottom, where the two lines below draw the drop
  // shadow.
  Rect frame = {b.top, b.left, SInt16(b.bottom - 1), SInt16(b.right - 1)};
  PenNormal();
  if (!c->active) PenPat(&qd.gray);
  FrameRect(&frame);
  MoveTo(SInt16(b.left + 3), SInt16(b.bottom - 1));
  LineTo(SInt16(b.right - 1), SInt16(b.bottom - 1));
  LineTo(SInt16(b.right - 1), SInt16(b.top + 3));
  PenNormal();
  if (c->active && c->menu) {
    Str255 text;
    GetItem(c->menu, *c->value, text);
    SInt16 boxWidth = SInt16(b.right - b.left);
    SInt16 h;
    // In a box 100 wide, text narrower than 92 is centred; wider text is cut until it is below 86
    // and starts 5 pixels in.
    if (StringWidth(text) < boxWidth - 8) {
      h = SInt16((b.left + b.right - StringWidth(text)) / 2);
    } else {
      // Characters come off the end until the text fits, and the last one
      // left becomes an ellipsis.
      while (text[0] > 1 && StringWidth(text) >= boxWidth - 14) --text[0];
      if (text[0] > 0) text[text[0]] = kEllipsis;  // an empty text stays empty
      h = SInt16(b.left + 5);
    }
    RgnHandle oldClip = NewRgn();
    GetClip(oldClip);
    // The text was measured before the ellipsis replaced a character, so the clip holds back any
    // excess width.
    ClipRect(&frame);
    MoveTo(h, SInt16(b.bottom - 6));
    DrawString(text);
    SetClip(oldClip);
    DisposeRgn(oldClip);
  }
  SetPort(saved);
}

Boolean popup_track_click(PopupControl* c) {
  if (!c->active) return false;
  if (c->combo) {
    SInt16 sel = ASI_GETCOMBOBOXSELECT(c->dialog, c->item);
    if (sel == *c->value) return false;
    *c->value = sel;
    return true;
  }
  GrafPtr saved;
  GetPort(&saved);
  SetPort(c->dialog);
  Point tl = {c->box.top, c->box.left};
  LocalToGlobal(&tl);
  // The label stays inverted while the menu is down; the second InvertRect restores it.
  if (c->title_item != -1) InvertRect(&c->title_box);
  SInt32 chosen = PopUpMenuSelect(c->menu, tl.v, tl.h, *c->value);
  // The menu's ID comes in the high word and the item in the low one: 0x00800003 is item 3 of menu
  // 128. Zero means that nothing was chosen.
  SInt16 item = SInt16(chosen & 0xFFFF);
  bool changed = chosen != 0 && item != 0 && item != *c->value;
  if (changed) {
    // The old mark has to go while the variable still holds the old item.
    CheckItem(c->menu, *c->value, false);
    CheckItem(c->menu, item, true);
    *c->value = item;
    InvalRect(&c->box);
  }
  if (c->title_item != -1) InvertRect(&c->title_box);
  SetPort(saved);
  return changed;
}

void popup_enable(PopupControl* c) {
  if (c->active) return;
  c->active = true;
  invalidate_box(c);
}

void popup_disable(PopupControl* c) {
  if (!c->active) return;
  c->active = false;
  invalidate_box(c);
}

void popup_fit_to_menu(PopupControl* c) {
  if (!c->menu) return;
  // menuWidth is out of date until the menu has been measured.
  CalcMenuSize(c->menu);
  GrafPtr saved;
  GetPort(&saved);
  SetPort(c->dialog);
  // The old box is erased before its right edge moves, since a narrower box would leave part of it
  // on screen.
  EraseRect(&c->box);
  // A menu 10 wide counts as 20 and gives a box 22 wide, unless that passes the limit of 4 pixels
  // inside the window's right edge.
  SInt16 width = std::max<SInt16>((**c->menu).menuWidth, 20);
  SInt16 right = SInt16(c->box.left + width + 2);
  SInt16 limit = SInt16(c->dialog->portRect.right - 4);
  c->box.right = std::min(right, limit);
  if (c->item != -1) {
    SInt16 type;
    Handle h;
    Rect old;
    // The type and handle are fetched only to be passed back, so that just the rectangle of the
    // item changes.
    GetDItem(c->dialog, c->item, &type, &h, &old);
    SetDItem(c->dialog, c->item, type, h, &c->box);
  }
  SetPort(saved);
  popup_draw(c);
}

// To be called after the owner changes the variable. Without a combo box it moves the check mark
// but does not redraw the box.
void popup_set_value(PopupControl* c) {
  if (c->combo) {
    if (ASI_GETCOMBOBOXSELECT(c->dialog, c->item) != *c->value) ASI_SETCOMBOBOXSELECT(c->dialog, c->item, *c->value);
    return;
  }
  if (c->menu) check_current(c);
}

void popup_list_dispose(WindowPtr dialog) {
  for (PopupControl* c = list_of(dialog); c; c = c->next) {
    if (c->menu_id == -1 || !c->menu) continue;
    // The menu leaves the menu list before its memory is freed.
    DeleteMenu(c->menu_id);
    SInt16 id;
    ResType type;
    Str255 name;
    // GetResInfo fails for a handle that is not a resource, which tells a menu to dispose from one
    // to release.
    GetResInfo(reinterpret_cast<Handle>(c->menu), &id, &type, name);
    if (ResError() != noErr)
      DisposeMenu(c->menu);
    else
      ReleaseResource(reinterpret_cast<Handle>(c->menu));
    c->menu = nullptr;
  }
  SetWRefCon(dialog, 0);
}
