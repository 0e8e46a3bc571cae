#include "picture/floater_list_refresh.h"

#include "platform/base/pending.h"

void invalidate_floater_list() { VX_PENDING("floater list palette: list rebuilt for the current document"); }
