// The optional PostScript header file used when printing.
#pragma once
#include "platform/base/mactypes.h"

void load_postscript_header();
