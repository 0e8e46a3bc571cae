// The program variables that stand for the Toolbox's low-memory globals:
// the kit writes them through the globals record handed over at start-up.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/kit/scrap.h"
#include "platform/quickdraw/qdtypes.h"

extern SInt16 sf_save_disk;
extern SInt32 cur_dir_store;
extern SInt16 menu_bar_height;
extern SInt16 mem_err;
extern RgnHandle gray_rgn;
extern ScrapStuff scrap_info;
extern UInt32 ticks;
