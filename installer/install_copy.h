// The copy run: sizing each group, copying and expanding its files into
// their directories with the progress window shown, and the disk prompts.
#pragma once
#include "installer/install_state.h"

bool install_files();
DWORD size_install_group(InstallFileGroup& group);
int copy_install_group(InstallFileGroup& group);
// Copies through a temporary name beside the target, renamed over it when
// the whole file was read and written; a failed copy leaves no part of it.
int install_copy_file(InstallFileGroup* group, const char* source, const char* target, bool compressed);
DWORD install_get_file_size(const char* path, bool compressed);
bool install_needs_update(const char* source, const char* directory, const char* name);
void install_append_backslash(char* path);
// 1 when the group's disk is in, 2 when the user stops.
int prompt_for_install_disk(const InstallFileGroup* group);
// Dispatches the waiting messages; 1 when the quit message was among them.
int install_poll_messages();
