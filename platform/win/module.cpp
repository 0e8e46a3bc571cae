#include "platform/win/module.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

#include "platform/base/log.h"
#include "platform/memory/memory.h"
#include "platform/win/dos.h"
#include "platform/win/globalmem.h"
#include "platform/win/message.h"
#include "platform/win/module_imports.h"
#include "platform/win/toolhelp.h"
#include "platform/win/twain_sources.h"
#include "platform/win/win_state.h"

namespace fs = std::filesystem;

namespace {

struct Module {
  std::string path;  // Linux path
  void* dl = nullptr;
  int refs = 1;
  int builtin = -1;  // index into builtin_modules(), or -1
};

// Modules of the system that are code of the stand-in itself.
struct Builtin {
  const char* name;  // module name, upper case
  std::vector<std::pair<const char*, FARPROC>> exports;  // upper case, as 16-bit export tables keep them
  bool resident;
};
std::vector<Builtin>& builtin_modules() {
  static std::vector<Builtin> b = {
      {"TOOLHELP", {{"MEMMANINFO", reinterpret_cast<FARPROC>(&MemManInfo)}}, true},
      {"TWAIN", {{"DSM_ENTRY", reinterpret_cast<FARPROC>(&DSM_ENTRY)}}, false},
  };
  return b;
}
int builtin_index(const std::string& upperStem) {
  for (size_t i = 0; i < builtin_modules().size(); i++)
    if (upperStem == builtin_modules()[i].name) return int(i);
  return -1;
}
std::map<HINSTANCE, Module>& modules() {
  static std::map<HINSTANCE, Module> m;
  return m;
}
uintptr_t g_next_module = 0x2000;
std::string g_root;
WORD g_version = 0x0A03;
DWORD g_flags = WF_PMODE | WF_CPU386 | WF_ENHANCED | WF_80x87;
UINT g_error_mode = 0;
std::map<FARPROC, int> g_proc_instances;

const VxModuleImports kImports = {
    sizeof(VxModuleImports), &SendMessage, &GlobalAlloc, &GlobalLock, &GlobalUnlock, &GlobalFree, &GlobalSize,
};

void bind_imports(void* dl) {
  if (auto** slot = static_cast<const VxModuleImports**>(dlsym(dl, VX_IMPORTS_SYMBOL))) *slot = &kImports;
}

HINSTANCE main_inst() { return reinterpret_cast<HINSTANCE>(uintptr_t(0x1000)); }

std::string self_exe() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  buf[n] = 0;
  return buf;
}

UINT copy_out(const std::string& s, LPSTR buffer, UINT max) {
  if (!buffer || max == 0) return UINT(s.size() + 1);
  if (s.size() + 1 > max) return UINT(s.size() + 1);
  std::memcpy(buffer, s.c_str(), s.size() + 1);
  return UINT(s.size());
}

void make_dirs() {
  std::error_code ec;
  fs::create_directories(vx_system_dir_host(), ec);
  fs::create_directories(vx_temp_dir_host(), ec);
}

}  // namespace

HINSTANCE vx_main_instance() {
  if (!modules().count(main_inst())) modules()[main_inst()] = Module{self_exe(), nullptr, 1};
  return main_inst();
}

void vx_set_module_file(HINSTANCE instance, const std::string& hostPath) {
  if (instance == main_inst()) vx_main_instance();
  modules()[instance].path = hostPath;
}

std::string vx_module_host_path(HINSTANCE instance) {
  if (!instance) instance = vx_main_instance();
  if (instance == main_inst()) vx_main_instance();
  auto it = modules().find(instance);
  return it == modules().end() ? std::string() : it->second.path;
}

std::string vx_program_dir() { return fs::path(vx_module_host_path(vx_main_instance())).parent_path().string(); }

std::string vx_module_resource_path(HINSTANCE instance) {
  std::string p = vx_module_host_path(instance);
  if (p.empty()) return {};
  fs::path mp(p);
  std::string want = vxwin::upper(mp.stem().string()) + ".WRC";
  std::error_code ec;
  for (auto& e : fs::directory_iterator(mp.parent_path(), ec))
    if (vxwin::upper(e.path().filename().string()) == want) return e.path().string();
  return {};
}

int GetModuleFileName(HINSTANCE instance, LPSTR buffer, int max) {
  std::string host = vx_module_host_path(instance);
  if (host.empty() || !buffer || max <= 0) return 0;
  std::string dos = vx_host_to_dos_path(host);
  if (dos.empty()) return 0;
  size_t n = std::min(dos.size(), size_t(max - 1));
  std::memcpy(buffer, dos.data(), n);
  buffer[n] = 0;
  return int(n);
}

// The built-in module a file names on its first line ("VXBUILTIN NAME"), or -1.
static int builtin_named_by_file(const std::string& host) {
  char head[64] = {};
  FILE* f = std::fopen(host.c_str(), "rb");
  if (!f) return -1;
  const size_t n = std::fread(head, 1, sizeof head - 1, f);
  std::fclose(f);
  static const char kMark[] = "VXBUILTIN ";
  if (n < sizeof kMark - 1 || std::memcmp(head, kMark, sizeof kMark - 1) != 0) return -1;
  std::string name(head + sizeof kMark - 1);
  name = name.substr(0, name.find_first_of("\r\n "));
  return builtin_index(vxwin::upper(name));
}

static HINSTANCE load_builtin(int index) {
  for (auto& [h, m] : modules())
    if (m.builtin == index) {
      m.refs++;
      return h;
    }
  HINSTANCE h = reinterpret_cast<HINSTANCE>(g_next_module++);
  modules()[h] = Module{vx_system_dir_host() + "/" + builtin_modules()[size_t(index)].name + ".DLL", nullptr, 1, index};
  return h;
}

HINSTANCE GetModuleHandle(LPCSTR name) {
  if (!name) return vx_main_instance();
  std::string want = vxwin::upper(fs::path(name).stem().string());
  for (auto& [h, m] : modules())
    if (vxwin::upper(fs::path(m.path).stem().string()) == want) return h;
  int b = builtin_index(want);
  if (b >= 0 && builtin_modules()[size_t(b)].resident) return load_builtin(b);
  return nullptr;
}

void vx_builtin_module_set_resident(LPCSTR name, bool resident) {
  int b = name ? builtin_index(vxwin::upper(name)) : -1;
  if (b >= 0) builtin_modules()[size_t(b)].resident = resident;
}

void vx_win_set_root(const std::string& hostPath) { g_root = hostPath; }

std::string vx_win_root() {
  if (g_root.empty()) {
    const char* env = std::getenv("VELMORIX_WINROOT");
    g_root = env && *env ? std::string(env) : vx_program_dir() + "/WINROOT";
  }
  return g_root;
}
std::string vx_windows_dir_host() { return vx_win_root() + "/WINDOWS"; }
std::string vx_system_dir_host() { return vx_win_root() + "/WINDOWS/SYSTEM"; }
std::string vx_temp_dir_host() { return vx_win_root() + "/TEMP"; }

UINT GetWindowsDirectory(LPSTR buffer, UINT max) {
  make_dirs();
  return copy_out(vx_host_to_dos_path(vx_windows_dir_host()), buffer, max);
}
UINT GetSystemDirectory(LPSTR buffer, UINT max) {
  make_dirs();
  return copy_out(vx_host_to_dos_path(vx_system_dir_host()), buffer, max);
}

UINT GetTempFileName(BYTE drive, LPCSTR prefix, UINT unique, LPSTR out) {
  if (!out) return 0;
  make_dirs();
  std::string dir = vx_temp_dir_host();
  if ((drive & TF_FORCEDRIVE) || (drive & 0x7F)) {
    char letter = char(drive & 0x7F);
    if (letter) {
      std::string root = vx_dos_drive_root(letter);
      if (root.empty()) return 0;
      if (!(drive & TF_FORCEDRIVE)) dir = vx_temp_dir_host();
      else dir = root;
    }
  }
  std::string pre = prefix ? std::string(prefix).substr(0, 3) : "TMP";
  pre = vxwin::upper(pre);
  auto name_for = [&](UINT n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "~%s%04X.TMP", pre.c_str(), n & 0xFFFF);
    return std::string(buf);
  };
  UINT n = unique;
  if (unique == 0) {
    // A fresh number: the first whose file can be made exclusively.
    UINT start = UINT(getpid() + vxwin::now_ms()) & 0xFFFF;
    for (UINT i = 0; i < 0x10000; i++) {
      n = (start + i) & 0xFFFF;
      if (n == 0) continue;
      std::string path = dir + "/" + name_for(n);
      int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0644);
      if (fd >= 0) {
        ::close(fd);
        break;
      }
      if (i == 0xFFFF) return 0;
    }
  }
  std::string dos = vx_host_to_dos_path(dir + "/" + name_for(n));
  if (dos.empty() || dos.size() >= 144) return 0;
  std::memcpy(out, dos.c_str(), dos.size() + 1);
  return n;
}

HINSTANCE LoadLibrary(LPCSTR fileName) {
  if (!fileName || !*fileName) return reinterpret_cast<HINSTANCE>(uintptr_t(2));
  std::string host = fileName[0] == '/' ? std::string(fileName) : vx_dos_to_host_path(fileName);
  if (host.empty() || !fs::exists(host)) {
    // Without a folder, the program folder and the system directory are searched, as Windows does.
    std::string base = fs::path(fileName).filename().string();
    for (const std::string& dir : {vx_program_dir(), vx_system_dir_host(), vx_windows_dir_host()}) {
      std::string found = vx_find_case_insensitive(dir, base);
      if (!found.empty()) {
        host = found;
        break;
      }
    }
  }
  if (host.empty() || !fs::exists(host)) {
    int b = builtin_index(vxwin::upper(fs::path(fileName).stem().string()));
    if (b >= 0) return load_builtin(b);
    return reinterpret_cast<HINSTANCE>(uintptr_t(2));  // file not found
  }
  for (auto& [h, m] : modules())
    if (m.dl && m.path == host) {
      m.refs++;
      return h;
    }
  // A file that names a built-in module stands for it (the stand-in's system DLLs).
  if (int b = builtin_named_by_file(host); b >= 0) return load_builtin(b);
  void* dl = dlopen(host.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!dl) {
    vx_log("module", std::string("cannot load ") + host + ": " + dlerror());
    return reinterpret_cast<HINSTANCE>(uintptr_t(11));  // invalid executable
  }
  bind_imports(dl);
  HINSTANCE h = reinterpret_cast<HINSTANCE>(g_next_module++);
  modules()[h] = Module{host, dl, 1};
  vx_log("module", "loaded " + host);
  return h;
}

void FreeLibrary(HINSTANCE instance) {
  auto it = modules().find(instance);
  if (it == modules().end() || (!it->second.dl && it->second.builtin < 0)) return;
  if (--it->second.refs > 0) return;
  if (!it->second.dl) {
    modules().erase(it);
    return;
  }
  dlclose(it->second.dl);
  modules().erase(it);
}

FARPROC GetProcAddress(HINSTANCE instance, LPCSTR procName) {
  auto it = modules().find(instance);
  if (it == modules().end() || !procName) return nullptr;
  if (IS_INTRESOURCE(procName)) {
    // A shared object exports its procedure of ordinal n under a name that carries n.
    const unsigned ordinal = unsigned(reinterpret_cast<uintptr_t>(procName));
    if (!it->second.dl || ordinal == 0) return nullptr;
    const std::string name = VX_ORDINAL_PREFIX + std::to_string(ordinal);
    return reinterpret_cast<FARPROC>(dlsym(it->second.dl, name.c_str()));
  }
  if (it->second.builtin >= 0) {
    std::string want = vxwin::upper(procName);
    for (auto& [name, proc] : builtin_modules()[size_t(it->second.builtin)].exports)
      if (want == name) return proc;
    return nullptr;
  }
  if (!it->second.dl) return nullptr;
  return reinterpret_cast<FARPROC>(dlsym(it->second.dl, procName));
}

FARPROC MakeProcInstance(FARPROC proc, HINSTANCE) {
  // Flat code needs no thunk: the instance is the procedure itself, counted so it can be freed.
  if (!proc) return nullptr;
  g_proc_instances[proc]++;
  return proc;
}

void FreeProcInstance(FARPROC proc) {
  auto it = g_proc_instances.find(proc);
  if (it == g_proc_instances.end()) return;
  if (--it->second <= 0) g_proc_instances.erase(it);
}

int vx_proc_instances_live() {
  int n = 0;
  for (auto& [p, c] : g_proc_instances) n += c;
  return n;
}

DWORD GetVersion() { return g_version; }
DWORD GetWinFlags() { return g_flags; }
void vx_win_set_version(WORD v) { g_version = v; }
void vx_win_set_flags(DWORD f) { g_flags = f; }

DWORD GetFreeSpace(UINT) {
  uint64_t budget = vx_heap_budget(), used = vx_heap_used();
  uint64_t free = budget > used ? budget - used : 0;
  return DWORD(std::min<uint64_t>(free, 0xFFFFFFFFu));
}

UINT SetErrorMode(UINT mode) {
  UINT old = g_error_mode;
  g_error_mode = mode;
  return old;
}

void vx_module_reset() {
  for (auto& [h, m] : modules())
    if (m.dl) dlclose(m.dl);
  modules().clear();
  g_root.clear();
  g_version = 0x0A03;
  g_flags = WF_PMODE | WF_CPU386 | WF_ENHANCED | WF_80x87;
  g_proc_instances.clear();
  for (Builtin& b : builtin_modules()) b.resident = true;
}
