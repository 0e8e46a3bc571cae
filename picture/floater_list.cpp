#include "picture/floater_list.h"

#include "platform/base/pending.h"

void unmark_all_floaters() { VX_PENDING("floater list marks cleared"); }
