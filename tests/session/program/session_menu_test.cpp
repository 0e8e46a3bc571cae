// The real program records a session from the Stroke menu and names it in
// dialog 58 as typed; the session library (the settings file) is then read
// by an outside reader of resource files (fontTools).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/program_scenario.h"

namespace {

// "TYPE ID NAME SIZE" for every session chunk of the file, sorted by type and id.
std::string session_chunks(const std::string& folder) {
  std::string script = folder + "/chunks.py", out = folder + "/chunks.txt";
  std::ofstream(script) << "import sys\n"
                           "from fontTools.misc.macRes import ResourceReader\n"
                           "r = ResourceReader(sys.argv[1])\n"
                           "with open(sys.argv[2], 'w') as f:\n"
                           "    for t in ('RECS', 'RECC'):\n"
                           "        for x in sorted(r.get(t, []), key=lambda x: x.id):\n"
                           "            f.write('%s %d %s %d\\n' % (t, x.id, x.name or '', len(x.data)))\n";
  std::string cmd = "/usr/bin/python3 " + script + " " + folder + "/VELMORIX.SET " + out;
  if (std::system(cmd.c_str()) != 0) return "<unreadable>";
  return read_file(out);
}

TEST(SessionMenu, ARecordingIsNamedAsTypedAndATakenNameIsAskedAgain) {
  ProgramRun first = run_fresh_program(
      "idle\nmenu Stroke Record Session\nidle\n"
      "answer manual\nmenu Stroke Stop Recording\n"
      "type Morning\nkey return\nidle\nmenu File Quit\n");
  const std::string folder = first.folder;
  ASSERT_EQ(first.status, 0) << first.err << first.log;
  EXPECT_TRUE(has_text(first.log, "shown dialog 58")) << first.log;
  std::string chunks = session_chunks(folder);
  ASSERT_EQ(chunks.substr(0, 15), "RECS 0 Morning ") << chunks;

  // The same name again: alert 83 is refused, and the name typed next is taken.
  ProgramRun second = run_program(folder,
                                  "idle\nmenu Stroke Record Session\nidle\n"
                                  "answer manual\nanswer Cancel\nmenu Stroke Stop Recording\n"
                                  "type Morning\nkey return\ntype Evening\nkey return\nidle\nmenu File Quit\n");
  ASSERT_EQ(second.status, 0) << second.err << second.log;
  EXPECT_TRUE(has_text(second.log, "alert: 83")) << second.log;
  chunks = session_chunks(folder);
  EXPECT_NE(chunks.find("RECS 0 Morning "), std::string::npos) << chunks;
  EXPECT_NE(chunks.find("RECS 1 Evening "), std::string::npos) << chunks;
}

}  // namespace
