// The program's resource file opened and its menus put in the menu bar for
// a suite, and taken down after it.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "tests/support/headless_screen.h"
#include "tests/support/program_menus.h"

// Opens the program's resource file and builds the menu bar.
inline void load_program_menus() {
  app_resource_file = open_program_file();
  ASSERT_GT(app_resource_file, 0);
  insert_program_menus({7, 11, 12, 13, 14, 15, 16, 17});
}

inline void unload_program_menus() {
  clear_program_menus();
  CloseResFile(app_resource_file);
  app_resource_file = 0;
}
