// The program's menus loaded from its resource file into the stand-in menu
// bar as start-up puts them there, and their items read back.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/files/files.h"
#include "platform/host/drive_api.h"
#include "platform/quickdraw/ports.h"
#include "platform/wm/windows.h"
#include "platform/menus/menus.h"
#include "platform/resources/resources.h"
#include "shell/app_menus.h"
#include "shell/app_startup.h"
#include "tests/support/headless_screen.h"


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

// Opens the program's resource file and builds the menu bar.
inline void load_program_menus() {
  app_resource_file = vx_open_res_path(std::string(VX_PROGRAM_DIR) + "/VELMORIX.RSR", fsRdPerm);
  ASSERT_GT(app_resource_file, 0);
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
  for (SInt16 id : {7, 11, 12, 13, 14, 15, 16, 17}) {
    MenuHandle m = GetMenu(id);
    ASSERT_NE(m, nullptr) << id;
    InsertMenu(m, -1);
    if (id == 7) scale_menu = m;
    if (id == 16) brushes_menu = m;
  }
  document_menu_first_item = SInt16(CountMItems(window_menu) + 2);
}

inline void unload_program_menus() {
  ClearMenuBar();
  for (MenuHandle* h : {&apple_menu, &file_menu, &edit_menu, &effects_menu, &canvas_menu, &window_menu, &stroke_menu,
                        &scale_menu, &brushes_menu})
    *h = nullptr;
  CloseResFile(app_resource_file);
  app_resource_file = 0;
}
