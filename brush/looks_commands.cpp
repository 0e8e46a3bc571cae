#include "brush/looks_commands.h"

#include "platform/base/pending.h"

void refresh_looks_palette() { VX_PENDING("looks palette refresh"); }

void save_look_icon(ConstStringPtr) { VX_PENDING("the icon of a saved look"); }
