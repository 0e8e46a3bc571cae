/*
 * Prepares and launches the installer proper. setup_main derives the disk directory from the
 * running program's path, refreshes a library in the system directory, finds a temporary
 * directory, copies the installer there with one byte patched and starts the copy. Both copies go
 * through copy_patching_drive, which builds the new file under a temporary name first. Directories
 * are kept ending in a backslash, because joining a name to them adds none.
 */
#include "installer/setup_routines.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <algorithm>

#include "installer/instlib.h"
#include "installer/setup_ids.h"
#include "platform/base/log.h"
#include "platform/win/module.h"
#include "platform/win/winexec.h"
#include "platform/win/winres.h"

namespace {

// A string that is not found loads as an empty one, and a longer one is cut to 128 characters.
std::string load(unsigned id) {
  char buf[kSetupPathSize];
  int n = LoadString(vx_main_instance(), id, buf, sizeof buf);
  return std::string(buf, size_t(n > 0 ? n : 0));
}

// The temporary name beside a target: its name with the last character '$'.
bool temp_name_for(const char* target, char* out, size_t size) {
  size_t n = std::strlen(target);
  if (n == 0 || n + 1 > size || target[n - 1] == '\\') return false;
  std::memcpy(out, target, n + 1);
  out[n - 1] = '$';
  // "C:\T\A.DLL" becomes "C:\T\A.DL$". A target already ending in '$' would be its own temporary
  // name and be overwritten in place, so it is refused.
  return std::strcmp(out, target) != 0;
}

}  // namespace

const uint8_t* setup_find_bytes(const uint8_t* block, int32_t length, const uint8_t* pattern, size_t patternLength) {
  if (length <= 0 || !block) return nullptr;
  if (!pattern || patternLength == 0) return block;
  if (patternLength > size_t(length)) return nullptr;
  // The last start tried leaves room for the whole pattern: 3 bytes in a block of 10 are tried at
  // 0 to 7.
  for (size_t i = 0; i + patternLength <= size_t(length); i++)
    if (block[i] == pattern[0] && std::memcmp(block + i, pattern, patternLength) == 0) return block + i;
  return nullptr;
}

void setup_append_backslash(char* path) { instlib_append_backslash(path, kSetupPathSize); }

bool setup_needs_update(const char* source, const char* directory, const char* name) {
  return instlib_needs_update(source, directory, name);
}

int copy_patching_drive(const char* source, const char* target, const char* pattern) {
  char temp[kSetupPathSize];
  if (!temp_name_for(target, temp, sizeof temp)) return -1;
  HFILE in = _lopen(source, OF_READ);
  if (in == HFILE_ERROR) return -1;
  HFILE out = _lcreat(temp, 0);
  if (out == HFILE_ERROR) {
    _lclose(in);
    return -1;
  }
  size_t patLen = pattern ? std::strlen(pattern) : 0;
  // The block read, after the last patLen - 1 bytes of the block before
  // (not yet written), so a pattern across two blocks is found too.
  uint8_t buf[kSetupBlock + 16];
  size_t held = 0;
  bool patched = patLen == 0, failed = false;
  for (;;) {
    UINT n = _lread(in, buf + held, kSetupBlock);
    if (n == UINT(-1)) {
      failed = true;
      break;
    }
    size_t have = held + n;
    if (!patched && have > 0) {
      const uint8_t* at =
          setup_find_bytes(buf, int32_t(have), reinterpret_cast<const uint8_t*>(pattern), patLen);
      if (at) {
        buf[at - buf] = uint8_t(source[0]);
        patched = true;
      }
    }
    // A short read marks the end. A file of exactly one block takes a second read of 0 bytes,
    // which also writes out what was held back.
    bool last = n < kSetupBlock;
    // With a 5-byte pattern and a first block of 8192 bytes, 4 are kept and 8188 written; the next
    // read then lands at buf + 4. After the patch nothing needs to be held.
    size_t keep = last || patched ? 0 : std::min(have, patLen - 1);
    size_t write = have - keep;
    if (write > 0 && _lwrite(out, buf, UINT(write)) != UINT(write)) {
      failed = true;
      break;
    }
    std::memmove(buf, buf + write, keep);
    held = keep;
    if (last) break;
  }
  DosFileTime when;
  // Carrying over the source's time makes a later setup_needs_update see equal dates and skip the
  // copy. Failing to read or set it does not fail the copy.
  if (!failed && instlib_get_file_time(in, &when) == 0) instlib_set_file_time(out, when);
  _lclose(in);
  // Closing can report a failed write, so it is checked before the old target is touched.
  if (_lclose(out) == HFILE_ERROR) failed = true;
  if (!failed) {
    // A DOS rename does not replace an existing file, so the old one goes first. Its result is
    // ignored because there may be none.
    instlib_delete_file(target);
    failed = instlib_rename_file(temp, target) != 0;
  }
  if (failed) {
    instlib_delete_file(temp);
    return -1;
  }
  return 0;
}

void refresh_lzexpand(const char* diskDirectory, const char* systemDirectory) {
  std::string diskName = load(sres::library_disk_file), name = load(sres::library_file);
  char source[kSetupPathSize], target[kSetupPathSize];
  if (!instlib_join(source, sizeof source, diskDirectory, diskName.c_str()) ||
      !instlib_join(target, sizeof target, systemDirectory, name.c_str()))
    return;
  // A failed refresh is only logged, and setup goes on with the library as it is.
  if (setup_needs_update(source, systemDirectory, name.c_str()) && copy_patching_drive(source, target, nullptr) != 0)
    vx_log("setup", std::string("cannot copy ") + source);
}

bool setup_disk_directory(const char* programPath, const char* setupName, char* out) {
  size_t n = std::strlen(programPath);
  const char* at = std::strstr(programPath, setupName);
  if (at) {
    n = size_t(at - programPath);
  } else {
    // Another name: the program's own folder.
    const char* slash = std::strrchr(programPath, '\\');
    n = slash ? size_t(slash - programPath + 1) : 0;
  }
  // Leaves room for a backslash and the terminator, so the append below always fits.
  if (n + 2 > kSetupPathSize) return false;
  std::memcpy(out, programPath, n);
  out[n] = 0;
  setup_append_backslash(out);
  return true;
}

bool setup_temp_directory(char* out) {
  // The same text serves as the prefix of the temporary name and as the folder name under the
  // Windows directory.
  std::string prefix = load(sres::temp_prefix);
  char name[160];
  if (GetTempFileName(0, prefix.c_str(), 15, name) != 0) {
    if (char* slash = std::strrchr(name, '\\')) {
      // Cutting after the last backslash keeps the folder: "C:\TEMP\X.TMP" becomes "C:\TEMP\".
      slash[1] = 0;
      if (std::strlen(name) < kSetupPathSize) {
        std::strcpy(out, name);
        return true;
      }
    }
  }
  char windows[kSetupPathSize];
  UINT n = GetWindowsDirectory(windows, sizeof windows);
  if (n == 0 || n >= sizeof windows) return false;
  if (std::snprintf(out, kSetupPathSize, "%s\\%s", windows, prefix.c_str()) >= int(kSetupPathSize)) return false;
  int err = instlib_make_directory(out);
  if (err != 0 && err != kDosAccessDenied) return false;  // an existing folder answers access denied
  setup_append_backslash(out);
  return true;
}

int setup_main(const char*, int show) {
  char program[kSetupPathSize * 2], disk[kSetupPathSize], system[kSetupPathSize], temp[kSetupPathSize];
  if (GetModuleFileName(vx_main_instance(), program, sizeof program) == 0) return 1;
  std::string setupName = load(sres::setup_file), installer = load(sres::installer_file);
  if (!setup_disk_directory(program, setupName.c_str(), disk)) return 1;
  // One byte is held back from the call for the backslash appended below.
  UINT n = GetSystemDirectory(system, sizeof system - 1);
  if (n == 0 || n >= sizeof system - 1) return 1;
  setup_append_backslash(system);
  refresh_lzexpand(disk, system);
  if (!setup_temp_directory(temp)) return 1;
  char source[kSetupPathSize], target[kSetupPathSize];
  if (!instlib_join(source, sizeof source, disk, installer.c_str()) ||
      !instlib_join(target, sizeof target, temp, installer.c_str()))
    return 1;
  // A copy that failed part-way is never started.
  if (copy_patching_drive(source, target, load(sres::drive_pattern).c_str()) != 0) {
    vx_log("setup", std::string("cannot copy ") + source + " to " + target);
    return 1;
  }
  WinExec(target, SW_SHOW);
  return 1;
}
