/*
 * Runs the built program as a child process in a scratch copy of its folder and collects its exit
 * status, log and error output. A caller copies the folder first, then either gives run_program a
 * script and waits for the end, or calls start_program, which returns at once, and follows the
 * child with wait_for_log. Both start the child through spawn, which points it at its log and
 * script by environment variables.
 */
#include "tests/support/program_run.h"

#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

// A file that does not exist reads as an empty string, so a log can be polled before the child has
// made it.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string copy_program_folder(const std::string& scratch, const std::vector<std::string>& leave_out) {
  std::string folder = scratch + "/Velmorix";
  fs::create_directories(folder);
  for (auto& e : fs::directory_iterator(VX_PROGRAM_DIR)) {
    std::string name = e.path().filename().string();
    bool skip = name == "WINROOT" || name == "log.txt";
    for (auto& l : leave_out) skip = skip || name == l;
    if (skip) continue;
    const std::string to = folder + "/" + name;
    // The program itself is never written by a run: a link spares each
    // scenario a copy of the whole executable. The files it writes are copied.
    std::error_code linked;
    // A hard link cannot cross file systems; the error code then sends the program through the
    // ordinary copy below.
    if (name == "velmorix") fs::create_hard_link(e.path(), to, linked);
    if (name != "velmorix" || linked) fs::copy(e.path(), to, fs::copy_options::recursive);
  }
  return folder;
}

namespace {

pid_t spawn(const std::string& folder, const std::vector<std::string>& env, const std::string& script,
            const std::vector<std::string>& args = {}) {
  pid_t pid = fork();
  if (pid == 0) {
    // _exit leaves the child without running the test program's exit handlers or flushing its
    // copied buffers; 126 tells a failed chdir from 127, a failed execv.
    if (chdir(folder.c_str()) != 0) _exit(126);
    setenv("VELMORIX_HOST", "headless", 1);
    setenv("VELMORIX_LOG", (folder + "/log.txt").c_str(), 1);
    setenv("VELMORIX_WINROOT", (folder + "/WINROOT").c_str(), 1);
    unsetenv("VELMORIX_SCREEN");
    unsetenv("VELMORIX_HEAP");
    if (script.empty()) unsetenv("VELMORIX_DRIVE");
    else setenv("VELMORIX_DRIVE", script.c_str(), 1);
    // The sanitizers' own reports would only slow the child down here.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    // The caller's variables come last, so they override the settings above. putenv keeps the
    // pointer itself, and the strings in env last until execv.
    for (const std::string& kv : env) putenv(const_cast<char*>(kv.c_str()));
    int out = ::open((folder + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) dup2(out, 2);
    std::vector<char*> argv{const_cast<char*>("velmorix")};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv("./velmorix", argv.data());
    _exit(127);
  }
  return pid;
}

}  // namespace

ProgramRun run_program(const std::string& folder, const std::string& script, const std::vector<std::string>& env,
                       int timeout_seconds, const std::vector<std::string>& args) {
  ProgramRun run;
  run.folder = folder;
  std::string scriptPath = folder + "/script.txt";
  // The temporary stream closes at the end of this statement, so the script is written out before
  // the child starts.
  std::ofstream(scriptPath) << script;
  pid_t pid = spawn(folder, env, scriptPath, args);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
  int wstatus = 0;
  for (;;) {
    pid_t r = waitpid(pid, &wstatus, WNOHANG);
    if (r == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // Waits without WNOHANG to collect the killed child. When the signal ended it, WIFEXITED is
      // false and status keeps its initial value.
      waitpid(pid, &wstatus, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
  run.log = read_file(folder + "/log.txt");
  run.err = read_file(folder + "/stderr.txt");
  return run;
}

pid_t start_program(const std::string& folder, const std::vector<std::string>& env) { return spawn(folder, env, ""); }

// Searches the whole log every 50 ms, so text that was already there counts as found.
bool wait_for_log(const std::string& folder, const std::string& text, int timeout_seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (read_file(folder + "/log.txt").find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}
