// The program's menus from its resource file in the stand-in menu bar, as
// start-up puts them there, and their items read back. Header-only: it
// needs the shell's menu handles, which the folders that use it link.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "platform/menus/menus.h"
#include "platform/resources/resources.h"
#include "shell/framework/app_menus.h"
#include "shell/app_startup.h"

struct ItemState {
  bool enabled;
  bool checked;
  std::string text;
};

inline ItemState read_item(SInt16 menu, SInt16 item) {
  VxMenuItemInfo info{};
  if (!vx_menu_item_info(GetMHandle(menu), item, &info)) return ItemState{false, false, "<no item>"};
  return ItemState{info.enabled, info.mark == checkMark,
                   std::string(reinterpret_cast<const char*>(info.text + 1), info.text[0])};
}

// Puts the bar's menus (from the current resource files) in the menu bar
// and `submenus` in the submenu list, and sets the program's handles and
// the Window menu's first document item.
inline void insert_program_menus(std::initializer_list<SInt16> submenus) {
  ClearMenuBar();
  auto bar = [](MenuHandle* h, SInt16 id) {
    *h = GetMenu(id);
    ASSERT_NE(*h, nullptr) << id;
    InsertMenu(*h, 0);
  };
  bar(&apple_menu, 1);
  bar(&file_menu, 20);
  bar(&edit_menu, 99);
  bar(&effects_menu, 10);
  bar(&canvas_menu, 93);
  bar(&window_menu, 94);
  bar(&stroke_menu, 9);
  for (SInt16 id : submenus) {
    MenuHandle m = GetMenu(id);
    ASSERT_NE(m, nullptr) << id;
    InsertMenu(m, -1);
    if (id == 7) scale_menu = m;
    if (id == 16) brushes_menu = m;
  }
  document_menu_first_item = SInt16(CountMItems(window_menu) + 2);
}

// Empties the menu bar and forgets the program's menu handles.
inline void clear_program_menus() {
  ClearMenuBar();
  for (MenuHandle* h : {&apple_menu, &file_menu, &edit_menu, &effects_menu, &canvas_menu, &window_menu, &stroke_menu,
                        &scale_menu, &brushes_menu})
    *h = nullptr;
}
