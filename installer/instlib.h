// The support routines both installer programs link: DOS services on paths
// and open files, answering 0 or the DOS error code unless stated.
#pragma once
#include <cstdint>

#include "platform/win/dos.h"
#include "platform/win/wintypes.h"

// A DOS file date and time, as the file services give them (date first).
struct DosFileTime {
  WORD date = 0;
  WORD time = 0;
};

int instlib_make_directory(const char* path);
int instlib_delete_file(const char* path);
int instlib_rename_file(const char* from, const char* to);
void instlib_set_transfer_area(void* area);
int instlib_find_first(const char* name, int attributes);
int instlib_get_file_time(HFILE file, DosFileTime* out);
int instlib_set_file_time(HFILE file, DosFileTime when);
// Sectors per cluster (0xFFFF for an invalid drive, 0 = default, 1 = A),
// with the available clusters, bytes per sector and total clusters.
WORD instlib_get_free_space(int drive1, WORD* available, WORD* bytesPerSector, WORD* totalClusters);
// The free bytes of a drive (1 = A): the product of the 16-bit fields in 64
// bits, so a big disk never reads as small; -1 for an invalid drive.
int64_t instlib_free_bytes(int drive1);

// True when target (directory + name) must be (re)written from source: either
// cannot be opened, or the target's DOS date is earlier, or the dates are
// equal and its time is earlier.
bool instlib_needs_update(const char* source, const char* directory, const char* name);
// Appends a backslash to a path of a buffer of `size` bytes unless it ends
// with one; false when it would not fit.
bool instlib_append_backslash(char* path, size_t size);
// "%s%s" of two texts into a buffer; false (buffer untouched) when too long.
bool instlib_join(char* out, size_t size, const char* a, const char* b);
