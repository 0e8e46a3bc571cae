// The File menu's print options and Print commands.
#pragma once

void run_print_options_dialog();
void print_image();
