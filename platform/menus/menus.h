// Menu Manager: menus in relocatable blocks laid out as the Toolbox lays
// them out (header, title, then items of text and four attribute bytes),
// the menu bar at the top of the desktop, pull-down and pop-up tracking,
// and command keys.
#pragma once
#include <cstddef>

#include "platform/base/mactypes.h"
#include "platform/quickdraw/qdtypes.h"

struct MenuInfo {
  SInt16 menuID;
  SInt16 menuWidth;
  SInt16 menuHeight;
  Handle menuProc;
  SInt32 enableFlags;      // bit 0 the whole menu, bit i item i (items past 31 are always enabled)
  unsigned char menuData[1];  // title, then the items, then a zero byte
};
using MenuPtr = MenuInfo*;
using MenuHandle = MenuInfo**;

constexpr size_t kMenuHeaderSize = offsetof(MenuInfo, menuData);

// Marks and command characters with a meaning of their own.
enum : UInt8 {
  noMark = 0,
  checkMark = 0x12,
  kSubmenuCmd = 0x1B,  // the item opens the submenu whose id is its mark
};

MenuHandle NewMenu(SInt16 menuID, ConstStringPtr title);
MenuHandle GetMenu(SInt16 resourceID);
void DisposeMenu(MenuHandle menu);
void AppendMenu(MenuHandle menu, ConstStringPtr data);
void InsMenuItem(MenuHandle menu, ConstStringPtr data, SInt16 afterItem);
void DelMenuItem(MenuHandle menu, SInt16 item);
void AddResMenu(MenuHandle menu, ResType type);
void SetItem(MenuHandle menu, SInt16 item, ConstStringPtr text);
void GetItem(MenuHandle menu, SInt16 item, StringPtr text);
SInt16 CountMItems(MenuHandle menu);
void EnableItem(MenuHandle menu, SInt16 item);
void DisableItem(MenuHandle menu, SInt16 item);
void CheckItem(MenuHandle menu, SInt16 item, Boolean checked);
void SetItemMark(MenuHandle menu, SInt16 item, SInt16 mark);
void GetItemMark(MenuHandle menu, SInt16 item, SInt16* mark);
void SetItemIcon(MenuHandle menu, SInt16 item, SInt16 icon);
void GetItemIcon(MenuHandle menu, SInt16 item, SInt16* icon);
void SetItemCmd(MenuHandle menu, SInt16 item, SInt16 cmd);
void GetItemCmd(MenuHandle menu, SInt16 item, SInt16* cmd);
void SetItemStyle(MenuHandle menu, SInt16 item, Style style);
void GetItemStyle(MenuHandle menu, SInt16 item, Style* style);
void CalcMenuSize(MenuHandle menu);

// The menu bar. beforeID 0 appends, -1 puts the menu in the submenu and
// pop-up list; otherwise it goes before the menu with that id.
void InsertMenu(MenuHandle menu, SInt16 beforeID);
void DeleteMenu(SInt16 menuID);
void ClearMenuBar();
MenuHandle GetMHandle(SInt16 menuID);
inline MenuHandle GetMenuHandle(SInt16 menuID) { return GetMHandle(menuID); }
void DrawMenuBar();
void InvalMenuBar();
void HiliteMenu(SInt16 menuID);
SInt16 GetMBarHeight();

// Tracking: both answer (menu id << 16) | item, or 0 when nothing was chosen.
SInt32 MenuSelect(Point startPt);
SInt32 MenuKey(SInt16 ch);
SInt32 PopUpMenuSelect(MenuHandle menu, SInt16 top, SInt16 left, SInt16 popUpItem);

// Stand-in: where the bar lies on the screen (the frame window moves it
// below its caption), and read-back for tests.
void vx_menu_bar_set_rect(const Rect& r);
Rect vx_menu_bar_rect();
struct VxMenuItemInfo {
  Str255 text;
  bool enabled;    // the item and its menu
  SInt16 mark;
  SInt16 cmd;
  SInt16 icon;
  Style style;
  bool separator;
};
bool vx_menu_item_info(MenuHandle menu, SInt16 item, VxMenuItemInfo* out);
// The program's routine that brings its menus up to date, which it runs
// itself before MenuSelect; the scripts' listing of the bar runs it first so
// it shows what a pull-down would.
using VxMenuPrepareHook = void (*)();
void vx_menu_set_prepare_hook(VxMenuPrepareHook fn);  // nullptr removes it
SInt16 vx_menu_hilited();  // the menu whose title is highlighted, 0 when none
Rect vx_menu_title_rect(SInt16 menuID);  // empty when the menu is not in the bar
