/*
 * Defines the shared globals, which start out zero or null.
 */
#include "shell/framework/low_memory_globals.h"

SInt16 sf_save_disk = 0;
SInt32 cur_dir_store = 0;
SInt16 menu_bar_height = 0;
SInt16 mem_err = 0;
RgnHandle gray_rgn = nullptr;
ScrapStuff scrap_info;
UInt32 ticks = 0;
