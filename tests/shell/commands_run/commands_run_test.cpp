// The program worked through its menus, keys and tool palette as a person
// works it: a new picture, a stroke, a selection floated, moved and dropped,
// Undo and Redo, a zoom level, a second document and the Window menu; after
// each step the menu bar's items are read back and checked against the state.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/scratch.h"

namespace {

// The `menus` listings of a run's log, by the `log state: NAME` line before each.
std::map<std::string, std::vector<std::string>> listings(const std::string& log) {
  std::map<std::string, std::vector<std::string>> out;
  std::istringstream in(log);
  std::string line, state;
  while (std::getline(in, line)) {
    if (line.rfind("drive: state: ", 0) == 0) state = line.substr(14);
    else if (line.rfind("menus: ", 0) == 0 && !state.empty()) out[state].push_back(line.substr(7));
  }
  return out;
}

// "on", "off", "checked" or "missing" for one item of a listing.
std::string item_state(const std::vector<std::string>& listing, const std::string& item) {
  for (const std::string& l : listing) {
    if (l.rfind(item, 0) != 0) continue;
    const std::string rest = l.substr(item.size());
    if (!rest.empty() && rest[0] != ' ') continue;  // a longer item's name
    if (rest.find("(off)") != std::string::npos) return "off";
    if (rest.find("(checked)") != std::string::npos) return "checked";
    return "on";
  }
  return "missing";
}

// A state's name, then a step that brings it, then a press on the menu bar's
// empty end (the program brings its menus up to date when the bar is pressed).
std::string step(const std::string& actions, const std::string& state) {
  return actions + "click 600 49\nidle\nlog state: " + state + "\nmenus\n";
}

TEST(CommandsRun, MenusFollowEachStepOfAPaintingSession) {
  const std::string folder = copy_program_folder(vx_scratch_dir());
  // Tool palette buttons (row 206): brush 469, rectangle selection 513, floater 535.
  std::string script = step("idle\n", "start");
  script += step("menu File New\nanswer 1\nidle\n", "new");
  script += step("menu Canvas Wet Paint\nidle\n", "wet");
  script += step("menu Canvas Wet Paint\nidle\n", "dry");
  script += step("click 469 206\nidle\ndrag 100 200 400 300 30\nidle\n", "painted");
  script += step("click 513 206\nidle\ndrag 180 210 300 300 12\nidle\n", "selected");
  script += step("click 535 206\nidle\ndrag 240 260 240 460 12\nidle\n", "floating");
  script += step("menu Edit Drop Floater\nidle\n", "dropped");
  script += step("menu Edit Undo\nidle\n", "undone");
  script += step("key z ctrl\nidle\n", "redone");
  script += step("menu Canvas View Scale > 200%\nidle\n", "zoomed");
  script += step("menu File New\nanswer 1\nidle\n", "second");
  script += step("menu Window Untitled @ 200%\nidle\n", "switched");
  script += "menu File Quit\nanswer button \"Don't Save\"\nanswer button \"Don't Save\"\nidle\n";
  ProgramRun run = run_program(folder, script, {}, 120);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  auto l = listings(run.log);

  struct Expect {
    const char* state;
    const char* item;
    const char* want;
  };
  const Expect table[] = {
      {"start", "File: New...", "on"},          {"start", "File: Save", "off"},
      {"start", "File: Close", "off"},          {"start", "Edit: Select All", "off"},
      {"start", "Edit: Drop Floater", "off"},   {"start", "Window: Untitled @ 100%", "missing"},
      {"new", "File: Close", "on"},             {"new", "File: Save As...", "on"},
      {"new", "File: Save", "off"},             {"new", "Edit: Can\xD5t Undo", "off"},
      {"new", "Edit: Select All", "on"},        {"new", "Edit: Select None", "off"},
      {"new", "Window: Untitled @ 100%", "checked"},
      {"start", "Canvas: Wet Paint", "off"},   {"new", "Canvas: Wet Paint", "on"},
      {"wet", "Canvas: Wet Paint", "checked"}, {"wet", "Canvas: Dry", "off"},
      {"dry", "Canvas: Wet Paint", "on"},
      {"painted", "File: Save", "on"},          {"painted", "Edit: Undo", "on"},
      {"painted", "Edit: Select None", "off"},  {"painted", "Edit: Drop Floater", "off"},
      {"selected", "Edit: Select None", "on"},  {"selected", "Edit: Drop Floater", "off"},
      {"floating", "Edit: Drop Floater", "on"}, {"floating", "Edit: Select None", "on"},
      {"dropped", "Edit: Drop Floater", "off"}, {"dropped", "Edit: Undo", "on"},
      {"dropped", "Edit: Select None", "off"},
      {"undone", "Edit: Redo", "on"},           {"undone", "Edit: Undo", "missing"},
      {"redone", "Edit: Undo", "on"},
      {"zoomed", "Window: Untitled @ 200%", "checked"},
      {"second", "Window: Untitled @ 200%", "on"},
      {"second", "Window: Untitled @ 100%", "checked"}, {"second", "File: Save", "off"},
      {"switched", "Window: Untitled @ 200%", "checked"},
      {"switched", "Window: Untitled @ 100%", "on"},    {"switched", "File: Save", "on"},
  };
  for (const Expect& e : table)
    EXPECT_EQ(item_state(l[e.state], e.item), e.want) << e.state << " / " << e.item;
  EXPECT_NE(run.log.find("selection: floated"), std::string::npos);
  EXPECT_NE(run.log.find("selection: dropped"), std::string::npos);
}

// The listing shows the menus as they drop: no press on the bar first.
TEST(CommandsRun, TheListingAfterAStrokeShowsUndoOnAndSubmenuParentsUnchecked) {
  const std::string folder = copy_program_folder(vx_scratch_dir());
  const std::string script =
      "idle\nmenu File New\nanswer 1\nidle\nclick 469 206\nidle\ndrag 100 200 400 300 30\nidle\n"
      "log state: painted\nmenus\n"
      "menu File Quit\nanswer button \"Don't Save\"\nidle\n";
  ProgramRun run = run_program(folder, script, {}, 120);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  const std::vector<std::string> painted = listings(run.log)["painted"];
  EXPECT_EQ(item_state(painted, "Edit: Undo"), "on") << run.log;
  EXPECT_EQ(item_state(painted, "File: Save"), "on");
  int parents = 0;
  for (const std::string& l : painted) {
    if (l.find(" (submenu)") == std::string::npos) continue;
    ++parents;
    EXPECT_EQ(l.find("(checked)"), std::string::npos) << l;
  }
  EXPECT_GT(parents, 0) << "no submenu parent listed";
  EXPECT_NE(std::find(painted.begin(), painted.end(), "Canvas: View Scale (submenu)"), painted.end());
  // The submenu's own items follow it, the current scale checked.
  EXPECT_EQ(item_state(painted, "Canvas: View Scale > 100%"), "checked");
}

}  // namespace
