// Pop-up controls: the current choice of a menu shown in a box of a dialog
// or palette, picked with PopUpMenuSelect and bound to a 16-bit variable.
// Each dialog keeps the list of its controls in its window's refCon.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/dialogs/dialogs.h"
#include "platform/menus/menus.h"

struct PopupControl {
  PopupControl* next;
  WindowPtr dialog;
  SInt16 item;        // -1: not linked into the dialog's list
  SInt16 title_item;  // -1: no label
  Rect box;
  Rect title_box;
  MenuHandle menu;
  SInt16 menu_id;     // -1: the owner supplied the menu
  SInt16* value;
  Boolean active;
  Boolean combo;
};

void popup_list_init(WindowPtr dialog);
void popup_attach(PopupControl* c, WindowPtr dialog, SInt16 dialogID, SInt16 item, SInt16 titleItem, SInt16 menuID,
                  MenuHandle menu, SInt16* value, UserItemProcPtr drawProc, Boolean checkMarks);
void POPUP_DIALOG_UPDATE(WindowPtr dialog, SInt16 item);
void popup_draw(PopupControl* c);
Boolean popup_track_click(PopupControl* c);
void popup_enable(PopupControl* c);
void popup_disable(PopupControl* c);
void popup_fit_to_menu(PopupControl* c);
void popup_set_value(PopupControl* c);
void popup_list_dispose(WindowPtr dialog);
