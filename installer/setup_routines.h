// The bootstrap setup: refreshes the LZ expansion library in the system
// directory, copies the installer from the disk into the temporary directory
// with its default source drive rewritten, and starts the copy.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr size_t kSetupPathSize = 129;  // 128 characters and the terminator
constexpr unsigned kSetupBlock = 8192;

// The first occurrence of pattern in block, or nullptr; an empty or absent
// pattern answers the block itself, a length of 0 or less answers nullptr.
const uint8_t* setup_find_bytes(const uint8_t* block, int32_t length, const uint8_t* pattern, size_t patternLength);
void setup_append_backslash(char* path);  // a buffer of kSetupPathSize
bool setup_needs_update(const char* source, const char* directory, const char* name);

// Copies source to target through a temporary name beside the target,
// renamed over it only when the whole file was written and read. With a
// pattern, its first occurrence (even across two blocks) gets the source
// path's drive letter. 0, or -1 when a file cannot be opened, created, read
// or written (the target is then left as it was).
int copy_patching_drive(const char* source, const char* target, const char* pattern);
// The library is copied plainly: its bytes are no program's to patch.
void refresh_lzexpand(const char* diskDirectory, const char* systemDirectory);

// The disk directory from the program's path: cut at the first INSTALL.EXE
// (exact case), else at the last backslash; false when too long.
bool setup_disk_directory(const char* programPath, const char* setupName, char* out);
// The temporary directory, ending in a backslash: the folder of a temporary
// name (unique 15, nothing made), else the Windows directory's TEMP (made).
bool setup_temp_directory(char* out);

// The whole bootstrap; answers 1 as the program's result.
int setup_main(const char* commandLine, int show);
