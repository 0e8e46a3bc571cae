// Page setup and printing of the current picture.
#pragma once
#include "platform/base/mactypes.h"

void page_setup();
// Prints the current picture (the whole picture unless `selection_only`).
void print_document(Boolean show_job_dialog, Boolean selection_only = false);
