#include "installer/install_checks.h"

#include <cctype>
#include <algorithm>
#include <cstring>

#include "installer/install_ids.h"
#include "installer/install_messages.h"
#include "installer/instlib.h"
#include "platform/win/dpmi.h"
#include "platform/win/module.h"
#include "platform/win/toolhelp.h"

DWORD probe_install_memory() {
  if (GetWinFlags() & WF_ENHANCED) {
    if (HINSTANCE toolhelp = GetModuleHandle("TOOLHELP")) {
      using MemManInfoProc = BOOL (*)(MEMMANINFO*);
      if (auto proc = reinterpret_cast<MemManInfoProc>(GetProcAddress(toolhelp, "MemManInfo"))) {
        MEMMANINFO info;
        info.dwSize = kMemManInfoSize;
        if (proc(&info)) return DWORD(std::min<uint64_t>(uint64_t(info.dwTotalPages) * info.wPageSize, 0xFFFFFFFFu));
      }
    }
    VxDpmiRegs regs;
    regs.ax = 0x0604;
    vx_int31(&regs);
    DWORD pageSize = regs.carry ? 4096 : (DWORD(regs.bx) << 16 | regs.cx);
    uint8_t record[kDpmiFreeInfoSize] = {};
    regs = VxDpmiRegs{};
    regs.ax = 0x0500;
    regs.esdi = record;
    vx_int31(&regs);
    if (regs.carry) return 0;
    DWORD pages = DWORD(record[24]) | DWORD(record[25]) << 8 | DWORD(record[26]) << 16 | DWORD(record[27]) << 24;
    return DWORD(std::min<uint64_t>(uint64_t(pages) * pageSize, 0xFFFFFFFFu));
  }
  return GetFreeSpace(0);
}

char install_path_drive(const char* path) {
  const char* colon = std::strchr(path, ':');
  if (!colon || colon == path) {
    install_message(ires::msg_bad_path, kInstallWarn, path);
    return 0;
  }
  return char(std::toupper(static_cast<unsigned char>(colon[-1])));
}

bool probe_install_disk(const InstallFileGroup& group) {
  Installer& in = installer();
  if (group.entries.empty()) return false;
  const InstallFileEntry& first = group.entries.front();
  std::string name = first.compressed ? compressed_file_name(first.name) : first.name;
  char path[kInstallPathSize];
  std::strcpy(path, in.source);
  if (!instlib_append_backslash(path, sizeof path) || !instlib_join(path, sizeof path, path, name.c_str()))
    return false;
  HFILE f = _lopen(path, OF_READ);
  if (f == HFILE_ERROR) return false;
  _lclose(f);
  return true;
}

bool validate_install_source() {
  Installer& in = installer();
  char drive = install_path_drive(in.source);
  if (!drive) return false;
  UINT type = drive >= 'A' && drive <= 'Z' ? GetDriveType(drive - 'A') : DRIVE_UNKNOWN;
  if (type == DRIVE_UNKNOWN || type == DRIVE_NO_ROOT_DIR) {
    install_message(ires::msg_bad_source, kInstallWarn, drive);
    return false;
  }
  if (in.groups.empty() || !probe_install_disk(in.groups.front())) {
    install_message(ires::msg_source_disk, kInstallWarn, in.groups.empty() ? "" : in.groups.front().disk_label.c_str(),
                    drive);
    return false;
  }
  return true;
}

bool validate_install_destination() {
  Installer& in = installer();
  char drive = install_path_drive(in.destination);
  if (!drive) return false;
  UINT type = drive >= 'A' && drive <= 'Z' ? GetDriveType(drive - 'A') : DRIVE_UNKNOWN;
  if (type != DRIVE_FIXED && type != DRIVE_REMOTE) {
    install_message(ires::msg_bad_destination, kInstallWarn, drive);
    return false;
  }
  if (instlib_free_bytes(drive - 'A' + 1) < kInstallMinFreeBytes) {
    install_message(ires::msg_no_space, kInstallWarn, drive);
    return false;
  }
  return true;
}

bool install_make_directory_path(const char* path) {
  char level[kInstallPathSize];
  size_t n = std::strlen(path);
  if (n >= sizeof level) {
    install_message(ires::msg_bad_path, kInstallWarn, path);
    return false;
  }
  // Each level after the drive's root: "C:\A", "C:\A\B", ...
  for (size_t i = 3; i <= n; i++) {
    if (i < n && path[i] != '\\') continue;
    if (path[i - 1] == '\\') continue;
    std::memcpy(level, path, i);
    level[i] = 0;
    int err = instlib_make_directory(level);
    if (err != 0 && err != kDosAccessDenied) {
      install_message(ires::msg_bad_path, kInstallWarn, path);
      return false;
    }
  }
  return true;
}

bool make_sessions_directory() {
  int err = instlib_make_directory(installer().sessions);
  return err == 0 || err == kDosAccessDenied;
}
