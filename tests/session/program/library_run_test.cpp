// The session library in the running program: a session played by its key
// letter from the Play Session menu, deleted in the manager with the list
// rebuilt as it stays open, and a session file given at launch played.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/program_scenario.h"

namespace {

// "NAME" of every 'RECS' chunk of the file, in id order, one a line.
std::string session_names(const std::string& folder, const std::string& file) {
  const std::string script = folder + "/names.py", out = folder + "/names.txt";
  std::ofstream(script) << "import sys\n"
                           "from fontTools.misc.macRes import ResourceReader\n"
                           "r = ResourceReader(sys.argv[1])\n"
                           "with open(sys.argv[2], 'w') as f:\n"
                           "    for x in sorted(r.get('RECS', []), key=lambda x: x.id):\n"
                           "        f.write('%s\\n' % (x.name or ''))\n";
  const std::string cmd = "/usr/bin/python3 " + script + " " + folder + "/" + file + " " + out;
  if (std::system(cmd.c_str()) != 0) return "<unreadable>";
  return read_file(out);
}

// A session that makes its own picture and paints one stroke in it.
std::string record_session(const std::string& name, int y) {
  return "menu Stroke Record Session\nidle\nmenu File New\nanswer 1\nidle\nclick 890 100\nidle\n" +
         drag_script(120, y, 400, y) + "answer manual\nmenu Stroke Stop Recording\ntype " + name +
         "\nkey return\nidle\n";
}

TEST(LibraryRun, KeyPlayDeleteAndASessionFileAtLaunch) {
  std::string script = "idle\n" + record_session("Keyed\\a", 300) + record_session("Other", 400);
  // The key a plays "Keyed\a" (a third picture); no key within 120 ticks beeps.
  script +=
      "log key play\nmenu Stroke Play Session > By Key\nkey a\nidle\n"
      "log no key\nmenu Stroke Play Session > By Key\nwait 130\nidle\n"
      "answer manual\nmenu Stroke Session Manager\nidle\nclick 400 297\nidle\nclick 646 298\nidle\n"
      "move 1000 700\nshot deleted.png\nclick 580 484\nidle\n"
      "menu File Quit\nanswer Don't Save\nanswer Don't Save\nanswer Don't Save\nidle\n";
  ProgramRun run = run_fresh_program(script);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  const std::string& log = run.log;
  const size_t keyed = log.find("key play"), none = log.find("no key");
  ASSERT_NE(keyed, std::string::npos);
  ASSERT_NE(none, std::string::npos);
  EXPECT_NE(log.substr(keyed, none - keyed).find("session: playback ended"), std::string::npos) << log;
  EXPECT_NE(log.substr(none).find("beep"), std::string::npos) << log;
  // Deleted with the manager open: its list shows "Other" alone.
  EXPECT_EQ(session_names(run.folder, "VELMORIX.SET"), "Other\n");
  EXPECT_EQ(screen_colours(run.folder + "/deleted.png", "(330, 297)"), "0,0,0\n");
  EXPECT_GT(log.find("shown dialog 57"), none) << log;

  // The library as a session file of its own, given at launch: its one
  // session plays without the manager.
  std::filesystem::copy_file(run.folder + "/VELMORIX.SET", run.folder + "/ONE.SSK");
  ProgramRun launched = run_program(run.folder, "idle\nmove 1000 700\nshot launched.png\nmenu File Quit\nanswer Don't Save\nidle\n",
                                    {}, 60, {run.folder + "/ONE.SSK"});
  ASSERT_EQ(launched.status, 0) << launched.err << launched.log;
  const std::string second = launched.log.substr(launched.log.rfind("drive: running"));  // this run's lines
  EXPECT_TRUE(has_text(second, "session: playing session")) << second;
  EXPECT_TRUE(has_text(second, "session: playback ended")) << second;
  EXPECT_FALSE(has_text(second, "dialog 57")) << second;
  // The stroke of "Other" along y 400 on the picture the session made.
  EXPECT_EQ(screen_colours(run.folder + "/launched.png", "(260, 400), (260, 300)"), "0,0,0 255,255,255\n");

  // Other File makes a session file the library; the manager comes back with its name.
  ProgramRun other = run_program(run.folder,
                                 "idle\nanswer manual\nmenu Stroke Session Manager\nidle\n"
                                 "answer file ONE.SSK\nclick 646 358\nanswer manual\nidle\nmove 1000 700\n"
                                 "shot other.png\nclick 580 484\nidle\nmenu File Quit\nidle\n");
  ASSERT_EQ(other.status, 0) << other.err << other.log;
  const std::string third = other.log.substr(other.log.rfind("drive: running"));
  EXPECT_TRUE(has_text(third, "shown dialog 57: [Play] [Cancel] [Delete] [Info")) << third;
  EXPECT_TRUE(has_text(third, "ONE.SSK [Import")) << third;
}

}  // namespace
