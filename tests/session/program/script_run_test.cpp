// Session scripts in the running program: a session exported from the
// manager, one colour line edited, imported under a new name and both
// played; a misspelt command stops the import with its line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/program_scenario.h"

namespace {

// Manager dialog items on the 1024 x 768 screen.
const char* const kFirstCell = "click 400 297\nidle\n";
const char* const kImport = "click 646 398\n";
const char* const kExport = "click 646 428\n";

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

// A session that makes its own picture and paints one stroke, recorded with
// the brush and colours at its start so that its script has a colour line.
std::string record_session(const std::string& name) {
  return "answer manual\nmenu Stroke Recording Options\nidle\nclick 370 378\nidle\nclick 631 415\nidle\n"
         "menu Stroke Record Session\nidle\nmenu File New\nanswer 1\nidle\nclick 890 100\nidle\n" +
         drag_script(120, 300, 400, 300) + "answer manual\nmenu Stroke Stop Recording\ntype " + name +
         "\nkey return\nidle\n";
}

std::string replace_colour_line(const std::string& text, const std::string& colour) {
  const size_t at = text.find("\r\ncolor red ");
  if (at == std::string::npos) return "";
  const size_t end = text.find("\r\n", at + 2);
  return text.substr(0, at + 2) + colour + text.substr(end);
}

TEST(ScriptRun, ExportEditImportAndPlayBoth) {
  const std::string script = "idle\n" + record_session("Orig") +
                             "menu File Close\nanswer Don't Save\nidle\n"
                             "answer manual\nmenu Stroke Session Manager\nidle\n" + kFirstCell +
                             "answer file orig.txt\n" + kExport + "idle\nmenu File Quit\nidle\n";
  ProgramRun run = run_fresh_program(script);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  const std::string exported = read_file(run.folder + "/orig.txt");
  ASSERT_NE(exported.find("stroke_start\r\n"), std::string::npos) << exported;
  const std::string edited = replace_colour_line(exported, "color red 255 green 0 blue 0");
  ASSERT_FALSE(edited.empty()) << exported;
  ASSERT_NE(edited, exported);
  std::ofstream(run.folder + "/edited.txt", std::ios::binary) << edited;

  // Imported under a new name, then each played on its own new picture.
  const std::string play = "answer manual\nmenu Stroke Session Manager\nidle\n";
  ProgramRun second = run_program(
      run.folder, "idle\n" + play + "answer file edited.txt\nanswer manual\n" + kImport +
                      "idle\ntype Edited\nkey return\nidle\n" + play + kFirstCell +
                      "click 669 484\nidle\nmove 1000 700\nshot edited.png\nmenu File Close\nanswer Don't Save\nidle\n" +
                      play + "click 400 313\nidle\nclick 669 484\nidle\nmove 1000 700\nshot orig.png\n"
                      "menu File Close\nanswer Don't Save\nidle\nmenu File Quit\nidle\n");
  ASSERT_EQ(second.status, 0) << second.err << second.log;
  EXPECT_EQ(session_names(run.folder, "VELMORIX.SET"), "Orig\nEdited\n");
  // The stroke took the edited colour; paper away from it is the same in both.
  const std::string probes = "(260, 300), (300, 300), (260, 360), (600, 500)";
  EXPECT_EQ(screen_colours(run.folder + "/edited.png", probes), "255,0,0 255,0,0 255,255,255 255,255,255\n");
  const std::string orig = screen_colours(run.folder + "/orig.png", probes);
  EXPECT_NE(orig.substr(0, orig.find(' ')), "255,0,0") << orig;
  EXPECT_EQ(orig.substr(orig.find(' ', orig.find(' ') + 1)), " 255,255,255 255,255,255\n") << orig;

  // Line 7 misspelt: alert 129 names error 2 and the line; no session is kept.
  std::ofstream(run.folder + "/bad.txt", std::ios::binary)
      << "stroke_start\r\n\r\n   \r\nundo\r\n\r\nundo\r\nundoo\r\nundo\r\n";
  ProgramRun third = run_program(run.folder, "idle\n" + play + "answer file bad.txt\nanswer manual\n" + kImport +
                                                 "idle\ntype Bad\nkey return\nanswer manual\nidle\nmove 1000 700\n"
                                                 "shot alert.png\nkey return\nidle\nmenu File Quit\nidle\n");
  ASSERT_EQ(third.status, 0) << third.err << third.log;
  const std::string log = third.log.substr(third.log.rfind("drive: running"));
  EXPECT_TRUE(has_text(log, "shown alert 129")) << log;
  EXPECT_TRUE(has_text(log, "The command word is not known.")) << log;
  EXPECT_TRUE(has_text(log, "line 7")) << log;
  // The alert's white face, its stop icon and the OK button's frame.
  EXPECT_EQ(screen_colours(run.folder + "/alert.png", "(500, 430), (357, 340), (620, 419)"), "255,255,255 0,0,0 0,0,0\n");
  EXPECT_EQ(session_names(run.folder, "VELMORIX.SET"), "Orig\nEdited\n");

  // A script of blank lines only still gives a session, empty and named.
  std::ofstream(run.folder + "/empty.txt", std::ios::binary) << "\r\n   \r\n";
  ProgramRun fourth = run_program(run.folder, "idle\n" + play + "answer file empty.txt\nanswer manual\n" + kImport +
                                                  "idle\ntype Empty\nkey return\nidle\nmenu File Quit\nidle\n");
  ASSERT_EQ(fourth.status, 0) << fourth.err << fourth.log;
  EXPECT_EQ(session_names(run.folder, "VELMORIX.SET"), "Orig\nEdited\nEmpty\n");
}

}  // namespace
