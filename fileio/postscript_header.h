// Start-up's preparation of printing: the transfer table from the initial
// gamma and dot gain.
#pragma once
#include "platform/base/mactypes.h"

void load_postscript_header();
