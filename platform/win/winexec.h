// Starting programs. Only programs of the stand-in are started: the built-in
// Program Manager and Notepad, and executables that lie inside the program
// folder, the stand-in's Windows folder or its temporary folder (where
// an installer copies the program it starts). The command line is split into
// words (double quotes group); no shell ever sees it. A started program
// shares the stand-in root (VELMORIX_WINROOT).
#pragma once
#include <string>
#include <vector>

#include "platform/win/wintypes.h"

// Answers a value above 31 when the program was started, else an error:
// 2 file not found, 3 path not found, 5 access denied (outside the allowed folders), 11 not a program.
UINT WinExec(LPCSTR commandLine, UINT show);

// Built-in programs, by file name ("NOTEPAD.EXE").
using VxBuiltinProgram = UINT (*)(const std::vector<std::string>& args, UINT show);
void vx_register_builtin_program(const char* fileName, VxBuiltinProgram run);
std::vector<std::string> vx_split_command_line(const std::string& line);
// Programs started (host paths and their arguments), for tests.
struct VxStartedProgram {
  std::string path;
  std::vector<std::string> args;
  int pid = 0;
};
const std::vector<VxStartedProgram>& vx_started_programs();
