#include "selection/frisket_palette_create.h"

#include "platform/base/pending.h"

void create_frisket_palette() { VX_PENDING("frisket palette window"); }
