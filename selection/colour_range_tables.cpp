#include "selection/colour_range_tables.h"

#include "platform/base/pending.h"

void alloc_colour_range_tables() { VX_PENDING("colour range tables"); }
