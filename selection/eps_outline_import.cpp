#include "platform/base/pending.h"
#include "selection/eps_outlines.h"

void load_eps_outlines() { VX_PENDING("EPS outline import"); }
