#include "brush/stylus_tracking_dialog.h"

#include "platform/base/pending.h"

void run_stylus_tracking_dialog() { VX_PENDING("stylus tracking dialog"); }
