// The dialogs of the Rotate, Scale and Distort commands, each with its own
// event loop and an XOR preview over the picture.
#pragma once
#include "platform/base/mactypes.h"

void run_rotate_dialog();
void run_scale_dialog();
void run_distort_dialog();
