/*
 * Forwards path, search and file-time requests to the platform's DOS layer with the answers
 * unchanged, and adds free space in bytes, a test for outdated files and bounded path building on
 * top.
 */
#include "installer/instlib.h"

#include <cstdio>
#include <cstring>

int instlib_make_directory(const char* path) { return vx_dos_make_directory(path); }
int instlib_delete_file(const char* path) { return vx_dos_delete_file(path); }
int instlib_rename_file(const char* from, const char* to) { return vx_dos_rename_file(from, to); }
void instlib_set_transfer_area(void* area) { vx_dos_set_transfer_area(area); }
int instlib_find_first(const char* name, int attributes) { return vx_dos_find_first(name, attributes); }

int instlib_get_file_time(HFILE file, DosFileTime* out) { return vx_dos_get_file_time(file, &out->date, &out->time); }
int instlib_set_file_time(HFILE file, DosFileTime when) { return vx_dos_set_file_time(file, when.date, when.time); }

WORD instlib_get_free_space(int drive1, WORD* available, WORD* bytesPerSector, WORD* totalClusters) {
  return vx_dos_get_free_space(drive1, available, bytesPerSector, totalClusters);
}

int64_t instlib_free_bytes(int drive1) {
  WORD available = 0, bytes = 0, total = 0;
  WORD sectors = instlib_get_free_space(drive1, &available, &bytes, &total);
  if (sectors == 0xFFFF) return -1;
  // Each factor is widened before the multiplication: 65535 clusters of 128 sectors of 512 bytes
  // make 4,294,901,760, more than a signed 32-bit value holds.
  return int64_t(available) * int64_t(sectors) * int64_t(bytes);
}

bool instlib_needs_update(const char* source, const char* directory, const char* name) {
  char target[260];
  if (!instlib_join(target, sizeof target, directory, name)) return true;
  HFILE s = _lopen(source, OF_READ);
  HFILE t = _lopen(target, OF_READ);
  // Stays true when a file time cannot be read either, so doubt leads to a copy.
  bool update = true;
  if (s != HFILE_ERROR && t != HFILE_ERROR) {
    DosFileTime st, tt;
    if (instlib_get_file_time(s, &st) == 0 && instlib_get_file_time(t, &tt) == 0)
      update = tt.date < st.date || (tt.date == st.date && tt.time < st.time);
  }
  if (s != HFILE_ERROR) _lclose(s);
  if (t != HFILE_ERROR) _lclose(t);
  return update;
}

bool instlib_append_backslash(char* path, size_t size) {
  size_t n = std::strlen(path);
  if (n > 0 && path[n - 1] == '\\') return true;
  // Room for the backslash and the terminator: in 129 bytes a path of 127 characters can still
  // grow.
  if (n + 2 > size) return false;
  path[n] = '\\';
  path[n + 1] = 0;
  return true;
}

bool instlib_join(char* out, size_t size, const char* a, const char* b) {
  size_t la = std::strlen(a), lb = std::strlen(b);
  if (la + lb + 1 > size) return false;
  // memmove lets out and a be the same buffer; b must not overlap out, as memcpy copies it.
  std::memmove(out, a, la);
  std::memcpy(out + la, b, lb + 1);
  return true;
}
