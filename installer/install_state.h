// The installer's state for its whole run: its paths, the file groups of the
// two disks, the copy buffer and the progress window's state.
#pragma once
#include <string>
#include <vector>

#include "platform/win/wintypes.h"

constexpr size_t kInstallPathSize = 129;  // 128 characters and the terminator
constexpr UINT kInstallCopyBlock = 0x7000;  // 28,672 bytes a read
constexpr DWORD kInstallMinMemory = 0x300000;
constexpr int64_t kInstallMinFreeBytes = 0x600000;

struct InstallFileEntry {
  std::string name;
  char* directory = nullptr;        // one of the installer's paths
  const WORD* condition = nullptr;  // handled only when the flag is 1
  std::string status;
  DWORD size = 0;                   // the expanded size, found when the group is sized
  WORD copy = 1;                    // cleared when the installed file is up to date
  WORD always_copy = 1;
  WORD compressed = 1;
  WORD only_when_missing = 0;       // the user's own file (settings): never replaced
};

struct InstallFileGroup {
  std::string disk_label;
  std::vector<InstallFileEntry> entries;
};

struct InstallProgress {
  DWORD total = 0;
  DWORD copied = 0;
  std::string status, file;
  RECT bar{40, 70, 360, 90};
  RECT status_rect{40, 15, 400, 31};
  POINT label{40, 40};
  RECT file_rect{80, 40, 360, 56};
};

struct Installer {
  HINSTANCE instance = nullptr;
  char source[kInstallPathSize] = {};
  char destination[kInstallPathSize] = {};
  char sessions[kInstallPathSize] = {};
  char windows[kInstallPathSize] = {};
  char system[kInstallPathSize] = {};
  HGLOBAL buffer_handle = nullptr;
  char* buffer = nullptr;  // kInstallCopyBlock bytes, locked for the run
  HWND window = nullptr;   // the progress window
  HWND abort_button = nullptr;
  InstallProgress progress;
  std::vector<InstallFileGroup> groups;
};

Installer& installer();
// A string of the installer's table.
std::string install_string(UINT id);
// The groups as shipped, over the installer's paths.
std::vector<InstallFileGroup> install_groups(Installer& in);
// The disk name of a compressed file: its last character an underscore.
std::string compressed_file_name(const std::string& name);
