// TWAIN acquisition: the application identity and the source manager probe.
#pragma once
#include "platform/base/mactypes.h"

// True when the source manager was found (File items 13 and 14).
extern Boolean twain_present;

void init_twain();
