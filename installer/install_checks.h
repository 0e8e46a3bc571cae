// The installer's checks of the machine, the source and the destination.
#pragma once
#include "installer/install_state.h"

DWORD probe_install_memory();
bool validate_install_source();
bool validate_install_destination();
// True when the group's first file opens on the source.
bool probe_install_disk(const InstallFileGroup& group);
// Every level of the destination, made in turn; message 179 when one cannot be.
bool install_make_directory_path(const char* path);
bool make_sessions_directory();
// The drive letter of a path with a colon that is not its first character
// (upper case), or 0 (message 179 with the path then shown).
char install_path_drive(const char* path);
