#include "platform/win/winexec.h"

#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "platform/base/log.h"
#include "platform/win/dos.h"
#include "platform/win/module.h"
#include "platform/win/progman.h"
#include "platform/win/win_state.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {

std::map<std::string, VxBuiltinProgram>& builtins() {
  static std::map<std::string, VxBuiltinProgram> m;
  return m;
}
std::vector<VxStartedProgram> g_started;

UINT notepad(const std::vector<std::string>& args, UINT) {
  vx_log("notepad", args.empty() ? std::string("(new)") : args[0]);
  return 33;
}
UINT progman(const std::vector<std::string>&, UINT show) { return vx_progman_start(show) ? 33 : 8; }

void ensure_builtins() {
  if (builtins().empty()) {
    builtins()["NOTEPAD.EXE"] = notepad;
    builtins()["PROGMAN.EXE"] = progman;
  }
}

std::string real(const std::string& p) {
  char buf[PATH_MAX];
  return ::realpath(p.c_str(), buf) ? std::string(buf) : std::string();
}

bool is_program_file(const std::string& path) {
  char magic[4] = {};
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  size_t n = std::fread(magic, 1, sizeof magic, f);
  std::fclose(f);
  return n == 4 && magic[0] == 0x7F && magic[1] == 'E' && magic[2] == 'L' && magic[3] == 'F';
}

bool inside(const std::string& path, const std::string& dir) {
  std::string d = real(dir);
  if (d.empty()) return false;
  return path.size() > d.size() && path.compare(0, d.size(), d) == 0 && path[d.size()] == '/';
}

}  // namespace

void vx_register_builtin_program(const char* fileName, VxBuiltinProgram run) {
  ensure_builtins();
  builtins()[vxwin::upper(fileName)] = run;
}

std::vector<std::string> vx_split_command_line(const std::string& line) {
  std::vector<std::string> out;
  std::string cur;
  bool quoted = false, any = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
      continue;
    }
    if (!quoted && (c == ' ' || c == '\t')) {
      if (any) out.push_back(cur);
      cur.clear();
      any = false;
      continue;
    }
    cur += c;
    any = true;
  }
  if (any) out.push_back(cur);
  return out;
}

const std::vector<VxStartedProgram>& vx_started_programs() { return g_started; }

UINT WinExec(LPCSTR commandLine, UINT show) {
  ensure_builtins();
  if (!commandLine) return 2;
  std::vector<std::string> words = vx_split_command_line(commandLine);
  if (words.empty()) return 2;
  std::string program = words[0];
  std::vector<std::string> args(words.begin() + 1, words.end());
  std::string base = program.substr(program.find_last_of("\\/:") == std::string::npos ? 0 : program.find_last_of("\\/:") + 1);
  std::string file = vxwin::upper(base);
  if (file.find('.') == std::string::npos) file += ".EXE";
  vx_log("winexec", commandLine);

  // Resolve the program to a file: a path as given, else the program folder, the Windows and system directories.
  std::string host;
  bool hasPath = program.find_first_of("\\/:") != std::string::npos;
  if (hasPath) {
    std::string p = program;
    if (vxwin::upper(p).size() < 4 || vxwin::upper(p).find('.', p.find_last_of("\\/:") + 1) == std::string::npos) p += ".EXE";
    host = vx_dos_to_host_path(p);
    if (host.empty()) return 3;
  } else {
    for (const std::string& dir : {vx_program_dir(), vx_windows_dir_host(), vx_system_dir_host()}) {
      std::string found = vx_find_case_insensitive(dir, file);
      if (!found.empty()) {
        host = found;
        break;
      }
    }
  }
  // Built-in programs answer for their names where no such file exists.
  if ((host.empty() || !fs::exists(host)) && builtins().count(file)) {
    UINT r = builtins()[file](args, show);
    g_started.push_back(VxStartedProgram{"builtin:" + file, args, 0});
    return r;
  }
  if (host.empty() || !fs::exists(host)) return 2;
  std::string r = real(host);
  if (r.empty()) return 2;
  if (!inside(r, vx_program_dir()) && !inside(r, vx_windows_dir_host()) && !inside(r, vx_temp_dir_host())) {
    vx_log("winexec", "refused: " + r + " lies outside the program, Windows and temporary folders");
    return 5;
  }
  struct stat st;
  // Windows runs any program file, whatever made it: a file with a program's
  // bytes that was written through the DOS calls (a copy) is made runnable.
  if (::stat(r.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(r.c_str(), X_OK) != 0 && is_program_file(r))
    ::chmod(r.c_str(), st.st_mode | S_IXUSR);
  if (::stat(r.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || access(r.c_str(), X_OK) != 0) {
    if (builtins().count(file)) {
      UINT res = builtins()[file](args, show);
      g_started.push_back(VxStartedProgram{"builtin:" + file, args, 0});
      return res;
    }
    return 11;
  }
  std::vector<std::string> argv{r};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  // The child sees the same stand-in root; everything else of the environment as it is.
  std::vector<std::string> env;
  for (char** e = environ; *e; e++)
    if (std::string(*e).rfind("VELMORIX_WINROOT=", 0) != 0) env.push_back(*e);
  env.push_back("VELMORIX_WINROOT=" + vx_win_root());
  std::vector<char*> cenv;
  for (auto& e : env) cenv.push_back(e.data());
  cenv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, r.c_str(), nullptr, nullptr, cargv.data(), cenv.data()) != 0) return 11;
  g_started.push_back(VxStartedProgram{r, args, int(pid)});
  return 33;
}
