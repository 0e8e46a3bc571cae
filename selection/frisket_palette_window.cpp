#include "selection/frisket_palette_window.h"

#include "platform/base/pending.h"

WindowObject* frisket_palette_object = nullptr;

void sync_frisket_palette() { VX_PENDING("frisket palette: feather slider of the current picture"); }
