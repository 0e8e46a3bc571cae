#include "fileio/page_layout_window.h"

#include "platform/base/pending.h"

void show_page_layout() { VX_PENDING("page layout window"); }
