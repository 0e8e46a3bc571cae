// The Toolbox side of start-up: the managers, the program folder, the
// screens, the machine checks, and the application's set-up in its fixed
// order; and the opening of documents given at launch or dropped on a window.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/dialogs/dialogs.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/qdtypes.h"
#include "shell/framework/program_env.h"


void run_application();
void init_toolbox();
void check_machine_features();
void set_up_application();
void get_screen_bounds(Rect* mainRect, Rect* othersRect, Boolean* hasOthers);
void open_launch_document(ConstStringPtr fileName, SInt16 volume, Boolean print, Boolean* firstPrint);

// The settings file's records, checked before use (short or untagged ones are removed).
void read_palette_layout();
void read_saved_folders();
