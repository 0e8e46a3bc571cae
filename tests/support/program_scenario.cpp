#include "tests/support/program_scenario.h"

#include <cstdio>

#include "tests/support/scratch.h"

ProgramRun run_fresh_program(const std::string& script, const std::vector<std::string>& env,
                             const std::vector<std::string>& args) {
  const std::string folder = copy_program_folder(vx_scratch_dir());
  ProgramRun run = run_program(folder, script, env, 60, args);
  return run;
}

std::string drag_script(int x1, int y1, int x2, int y2, int steps) {
  std::string s = "move " + std::to_string(x1) + " " + std::to_string(y1) + "\ndown\n";
  for (int i = 1; i <= steps; ++i)
    s += "move " + std::to_string(x1 + (x2 - x1) * i / steps) + " " + std::to_string(y1 + (y2 - y1) * i / steps) +
         "\nwait 2\n";
  return s + "up\nidle\n";
}

bool has_text(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string screen_colours(const std::string& png, const std::string& points) {
  const std::string cmd =
      "/usr/bin/python3 -c \"import sys; from PIL import Image; im=Image.open(sys.argv[1]).convert('RGB');"
      "print(' '.join('%d,%d,%d' % im.getpixel(p) for p in [" + points + "]))\" '" + png + "'";
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return "";
  char buf[512] = {};
  std::string got;
  while (fgets(buf, sizeof buf, pipe)) got += buf;
  pclose(pipe);
  return got;
}
