// Modules and the system around them: instance handles, module file names,
// the stand-in's Windows, system and temporary directories (below a root
// folder: VELMORIX_WINROOT, else WINROOT in the program folder), shared
// libraries, procedure instances, version and machine flags.
#pragma once
#include <string>

#include "platform/win/wintypes.h"

HINSTANCE vx_main_instance();
// The program's own file (a Linux path); by default the running executable.
void vx_set_module_file(HINSTANCE instance, const std::string& hostPath);
std::string vx_module_host_path(HINSTANCE instance);
// <folder>/<MODULE>.WRC of an instance (empty when it has no module file).
std::string vx_module_resource_path(HINSTANCE instance);
// The program folder (where the main module lies).
std::string vx_program_dir();

int GetModuleFileName(HINSTANCE instance, LPSTR buffer, int max);  // a DOS path
HINSTANCE GetModuleHandle(LPCSTR name);  // nullptr name: the program
UINT GetWindowsDirectory(LPSTR buffer, UINT max);
UINT GetSystemDirectory(LPSTR buffer, UINT max);
// Drive 0: the temporary directory; unique 0 makes a file with a fresh
// number, otherwise the name is only made. Answers the number used, 0 on failure.
UINT GetTempFileName(BYTE driveLetter, LPCSTR prefix, UINT unique, LPSTR tempFileName);
constexpr BYTE TF_FORCEDRIVE = 0x80;

// Shared objects: a DOS or Linux path. Answers an instance > 32, or an error
// code < 32. A loaded object's imports are bound (module_imports.h).
HINSTANCE LoadLibrary(LPCSTR fileName);
void FreeLibrary(HINSTANCE instance);
// Built-in modules (TOOLHELP) are found by name without a file; a resident
// one answers GetModuleHandle without being loaded first. Tests may take one out.
void vx_builtin_module_set_resident(LPCSTR name, bool resident);
// procName is a name or an ordinal (MAKEINTRESOURCE); see module_imports.h.
FARPROC GetProcAddress(HINSTANCE instance, LPCSTR procName);
FARPROC MakeProcInstance(FARPROC proc, HINSTANCE instance);
void FreeProcInstance(FARPROC proc);
int vx_proc_instances_live();

DWORD GetVersion();  // low byte major, next byte minor: 3.10
DWORD GetWinFlags();
DWORD GetFreeSpace(UINT flags);
UINT SetErrorMode(UINT mode);
void vx_win_set_version(WORD version);  // tests: 0x0A03 is 3.10 (minor in the high byte)
void vx_win_set_flags(DWORD flags);

// The root of the stand-in's folders (Windows directory root/WINDOWS, system
// directory root/WINDOWS/SYSTEM, temporary directory root/TEMP); made on demand.
void vx_win_set_root(const std::string& hostPath);
std::string vx_win_root();
std::string vx_windows_dir_host();
std::string vx_system_dir_host();
std::string vx_temp_dir_host();
void vx_module_reset();
