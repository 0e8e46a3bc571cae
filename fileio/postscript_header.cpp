#include "fileio/postscript_header.h"

#include "platform/base/pending.h"

void load_postscript_header() { VX_PENDING("PostScript header file"); }
