// Fuzzes the drive-script parser: any text either parses into commands
// whose lines lie inside the script, or fails with "NAME line N: why" and
// leaves the script it was given alone.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/host/drive_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  int lines = 1;
  for (char c : text) lines += c == '\n';
  DriveScript script;
  script.name = "untouched";
  std::string error;
  if (drive_parse(text, "fz", &script, &error)) {
    if (script.name != "fz") std::abort();
    int last = 0;
    for (const DriveCommand& c : script.commands) {
      if (c.line <= last || c.line > lines) std::abort();
      last = c.line;
      if (c.verb == DriveVerb::Answer && c.answer.line != c.line) std::abort();
    }
  } else {
    if (script.name != "untouched" || !script.commands.empty()) std::abort();
    if (error.rfind("fz line ", 0) != 0) std::abort();
    int n = std::atoi(error.c_str() + 8);
    if (n < 1 || n > lines) std::abort();
  }
  return 0;
}
