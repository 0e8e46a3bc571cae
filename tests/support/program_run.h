// Runs the real program from a copy of the program folder, headless, with a
// drive script, and collects its exit status and log.
#pragma once
#include <signal.h>
#include <sys/types.h>

#include <string>
#include <vector>

struct ProgramRun {
  std::string folder;  // the copy of the program folder
  int status = -1;     // exit status, or -1 when it did not exit normally
  std::string log;
  std::string err;
};

// Copies the program folder into `scratch`/Velmorix (without `leave_out`).
std::string copy_program_folder(const std::string& scratch, const std::vector<std::string>& leave_out = {});
// Runs the program in `folder` with the script and extra environment (NAME=VALUE); waits for it.
// `args` are the program's command-line arguments (a launch document, say).
ProgramRun run_program(const std::string& folder, const std::string& script,
                       const std::vector<std::string>& env = {}, int timeout_seconds = 60,
                       const std::vector<std::string>& args = {});
// Starts the program without a script (it waits for input); answers its process id.
pid_t start_program(const std::string& folder, const std::vector<std::string>& env = {});
// Waits until the log file holds `text` (up to the timeout); true when it does.
bool wait_for_log(const std::string& folder, const std::string& text, int timeout_seconds = 30);
std::string read_file(const std::string& path);
