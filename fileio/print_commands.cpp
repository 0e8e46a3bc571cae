#include "fileio/print_commands.h"

#include "platform/base/pending.h"

void run_print_options_dialog() { VX_PENDING("print options dialog"); }

void print_image() { VX_PENDING("printing the current picture"); }
