// The installer's run: start-up, the dialogs, the copy run, completion.
#pragma once
#include "platform/win/wintypes.h"

// The strings, the default paths and the copy buffer; false when the
// buffer cannot be had.
bool init_installer(HINSTANCE instance);
void load_installer_strings();
void show_install_complete();
void open_readme();
int install_main(HINSTANCE instance, HINSTANCE previous, const char* commandLine, int show);
