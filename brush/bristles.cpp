#include "brush/bristles.h"

#include "platform/base/pending.h"

void alloc_bristles() { VX_PENDING("bristle table"); }
