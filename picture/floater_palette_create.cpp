#include "picture/floater_palette_create.h"

#include "platform/base/pending.h"

void open_floater_palette() { VX_PENDING("floater list palette"); }
