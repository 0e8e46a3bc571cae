#include <unistd.h>

#include <cstdio>

#include "platform/base/log.h"
#include "platform/host/drive_script.h"
#include "platform/host/keys.h"
#include "tests/platform/host/host_fixture.h"

namespace {

using K = HostInputKind;
using DriveExec = HostTest;

struct Seen {
  K kind;
  int x, y;
  uint16_t mods;
};

std::vector<Seen> summary(const std::vector<HostInput>& in) {
  std::vector<Seen> out;
  for (const auto& i : in) out.push_back({i.kind, i.x, i.y, i.modifiers});
  return out;
}

bool operator==(const Seen& a, const Seen& b) {
  return a.kind == b.kind && a.x == b.x && a.y == b.y && a.mods == b.mods;
}

std::ostream& operator<<(std::ostream& o, const Seen& s) {
  return o << "{" << int(s.kind) << " " << s.x << "," << s.y << " m" << s.mods << "}";
}

TEST_F(DriveExec, ScriptStepsOnlyWhenTheProgramAsksWithNothingQueued) {
  ASSERT_TRUE(host_drive_load("click 10 20\nkey s ctrl\n", "t"));
  EXPECT_FALSE(host_input_pending());  // nothing happens before the program asks
  HostInput in;
  ASSERT_TRUE(host_next_input(&in, 30));
  EXPECT_EQ(in.kind, K::MouseMove);
  EXPECT_FALSE(host_input_pending());  // one step: the press comes at the next ask
  ASSERT_TRUE(host_next_input(&in, 30));
  EXPECT_EQ(in.kind, K::MouseDown);
  ASSERT_TRUE(host_next_input(&in, 30));
  EXPECT_EQ(in.kind, K::MouseUp);
  ASSERT_TRUE(host_next_input(&in, 30));
  EXPECT_EQ(in.kind, K::KeyDown);
  EXPECT_EQ(in.key_code, kHostKeyS);
  EXPECT_EQ(in.char_code, 's');
  EXPECT_EQ(in.modifiers, kHostCmd);
  EXPECT_TRUE(host_key_is_down(kHostKeyS));
  ASSERT_TRUE(host_next_input(&in, 30));
  EXPECT_EQ(in.kind, K::KeyUp);
  EXPECT_TRUE(host_drive_finished());
  uint32_t t0 = TickCount();
  EXPECT_FALSE(host_next_input(&in, 30));  // the script is over; the program runs on
  EXPECT_EQ(TickCount() - t0, 30u);
}

TEST_F(DriveExec, AnEventManagerThatDrainsTheHostGetsOneStepPerPass) {
  // A naive pump takes host input until there is none: it must not run the
  // whole script ahead of the program.
  ASSERT_TRUE(host_drive_load("move 1 1\nmove 2 2\nmove 3 3\n", "t"));
  for (int pass = 1; pass <= 3; ++pass) {
    std::vector<HostInput> got;
    HostInput in;
    while (host_next_input(&in, 0)) got.push_back(in);
    ASSERT_EQ(got.size(), 1u) << "pass " << pass;
    EXPECT_EQ(got[0].x, pass);
  }
}

bool g_backlog = false;

TEST_F(DriveExec, BacklogProbeHoldsTheScriptWhileTheProgramHasEventsToUse) {
  host_set_backlog_probe([] { return g_backlog; });
  ASSERT_TRUE(host_drive_load("move 1 1\nmove 2 2\n", "t"));
  HostInput in;
  ASSERT_TRUE(host_next_input(&in, 0));
  g_backlog = true;
  EXPECT_FALSE(host_next_input(&in, 0));
  EXPECT_FALSE(host_next_input(&in, 0));
  EXPECT_FALSE(host_input_pending());
  g_backlog = false;
  ASSERT_TRUE(host_next_input(&in, 0));
  EXPECT_EQ(in.x, 2);
}

TEST_F(DriveExec, AProgramThatNeverTakesTheInputItWasGivenEndsTheScriptAtItsLineSoon) {
  // A loop that asks on and on while a key it was given waits in its own queue.
  host_set_backlog_probe([] { return g_backlog; });
  g_backlog = false;
  for (uint32_t sleep : {0u, 30u}) {
    FakeProgram program;
    program.sleep = sleep;
    program.on_input = [](const HostInput& in) { g_backlog = g_backlog || in.kind == HostInputKind::KeyDown; };
    int passes = 0;
    std::string error;
    EXPECT_FALSE(vx_drive_run_script("move 1 1\nkey a\nmove 2 2\n",
                                     [&] { return ++passes < 1000000 && program.pass(); }, &error));
    EXPECT_EQ(error, "script line 2: the program kept asking for input without taking what it was given")
        << "sleep " << sleep;
    EXPECT_LT(passes, 20000) << "sleep " << sleep;
    g_backlog = false;
  }
}

TEST_F(DriveExec, GesturesExpandIntoTheirSteps) {
  FakeProgram program;
  std::string error;
  ASSERT_TRUE(vx_drive_run_script("move 5 5\ndown ctrl\nmove 9 9\nup\nmove 1 1\n"
                                  "double-click 30 40 alt\n"
                                  "drag 0 0 100 50 4 shift\n",
                                  [&] { return program.pass(); }, &error))
      << error;
  std::vector<Seen> want = {
      {K::MouseMove, 5, 5, 0},          {K::MouseDown, 5, 5, kHostCmd},     {K::MouseMove, 9, 9, kHostCmd},
      {K::MouseUp, 9, 9, kHostCmd},     {K::MouseMove, 1, 1, 0},            {K::MouseMove, 30, 40, kHostOption},
      {K::MouseDown, 30, 40, kHostOption}, {K::MouseUp, 30, 40, kHostOption}, {K::MouseDown, 30, 40, kHostOption},
      {K::MouseUp, 30, 40, kHostOption}, {K::MouseMove, 0, 0, kHostShift},  {K::MouseDown, 0, 0, kHostShift},
      {K::MouseMove, 25, 12, kHostShift}, {K::MouseMove, 50, 25, kHostShift}, {K::MouseMove, 75, 37, kHostShift},
      {K::MouseMove, 100, 50, kHostShift}, {K::MouseUp, 100, 50, kHostShift},
  };
  EXPECT_EQ(summary(program.seen), want);
}

TEST_F(DriveExec, DragMovesAndPenSamplesComeATickApartWithAnEmptyAskBetween) {
  // A hand is slower than the program: after each move of a drag (and each
  // pen sample) the program is told "nothing" once, so its idle work sees
  // the pointer at every point of the way.
  ASSERT_TRUE(host_drive_load("drag 0 0 30 0 3\npen 5 5 0.5\npen 6 5 0.6\n", "t"));
  std::vector<std::string> asks;
  std::vector<uint32_t> move_ticks;
  HostInput in;
  for (int i = 0; i < 40 && !host_drive_finished(); ++i) {
    if (host_next_input(&in, 0)) {
      asks.push_back(in.kind == K::MouseMove ? "move" : in.kind == K::PenSample ? "pen" : "other");
      if (in.kind == K::MouseMove) move_ticks.push_back(TickCount());
    } else {
      asks.push_back("-");
    }
  }
  // Collapse the program's own extra empty asks: one "-" after each move or sample.
  std::vector<std::string> seen;
  for (const std::string& a : asks)
    if (!(a == "-" && !seen.empty() && seen.back() == "-")) seen.push_back(a);
  // The first touching sample also presses the button.
  std::vector<std::string> want = {"move", "-", "other", "-", "move", "-", "move", "-", "move",
                                   "-",    "other", "-", "pen", "other", "-", "pen", "-"};
  std::string all;
  for (const std::string& a : seen) all += a + " ";
  ASSERT_GE(seen.size(), want.size()) << all;
  seen.resize(want.size());
  EXPECT_EQ(seen, want);
  ASSERT_EQ(move_ticks.size(), 4u);
  for (size_t i = 2; i < move_ticks.size(); ++i) EXPECT_EQ(move_ticks[i] - move_ticks[i - 1], 1u) << i;
}

TEST_F(DriveExec, TypeAndKeyGiveCharactersAndKeyCodes) {
  FakeProgram program;
  std::string error;
  ASSERT_TRUE(vx_drive_run_script("type Hi!\xC3\xA9\nkey return\nkey f5 ctrl\n", [&] { return program.pass(); },
                                  &error))
      << error;
  struct Key {
    K kind;
    uint8_t key, ch;
    uint16_t mods;
  };
  const Key want[] = {
      {K::KeyDown, kHostKeyH, 'H', kHostShift}, {K::KeyUp, kHostKeyH, 'H', kHostShift},
      {K::KeyDown, kHostKeyI, 'i', 0},          {K::KeyUp, kHostKeyI, 'i', 0},
      {K::KeyDown, kHostKey1, '!', kHostShift}, {K::KeyUp, kHostKey1, '!', kHostShift},
      {K::KeyDown, 0xFF, 0x8E, 0},              {K::KeyUp, 0xFF, 0x8E, 0},
      {K::KeyDown, kHostKeyReturn, 0x0D, 0},    {K::KeyUp, kHostKeyReturn, 0x0D, 0},
      {K::KeyDown, kHostKeyF5, 0x10, kHostCmd}, {K::KeyUp, kHostKeyF5, 0x10, kHostCmd},
  };
  ASSERT_EQ(program.seen.size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    EXPECT_EQ(program.seen[i].kind, want[i].kind) << i;
    EXPECT_EQ(program.seen[i].key_code, want[i].key) << i;
    EXPECT_EQ(program.seen[i].char_code, want[i].ch) << i;
    EXPECT_EQ(program.seen[i].modifiers, want[i].mods) << i;
  }
}

TEST_F(DriveExec, PenCommandsGiveSamplesAndTheButton) {
  FakeProgram program;
  std::vector<HostPen> pens;
  program.on_input = [&](const HostInput&) { pens.push_back(host_pen()); };
  std::string error;
  ASSERT_TRUE(vx_drive_run_script("pen 10 10 0.5 0.1 -0.2 0.25\npen 12 10 0.75\npen-up\npen-away\n",
                                  [&] { return program.pass(); }, &error))
      << error;
  std::vector<K> kinds;
  for (const auto& i : program.seen) kinds.push_back(i.kind);
  EXPECT_EQ(kinds, (std::vector<K>{K::PenSample, K::MouseDown, K::PenSample, K::PenUp, K::MouseUp, K::PenAway}));
  EXPECT_DOUBLE_EQ(program.seen[0].tilt_y, -0.2);
  EXPECT_DOUBLE_EQ(program.seen[0].bearing, 0.25);
  EXPECT_DOUBLE_EQ(program.seen[2].pressure, 0.75);
  EXPECT_EQ(program.seen[1].x, 10);
  EXPECT_FALSE(host_pen().in_proximity);
}

TEST_F(DriveExec, HeldModifiersStayDownAcrossCommandsUntilReleased) {
  FakeProgram program;
  std::vector<uint16_t> polled;
  program.on_input = [&](const HostInput&) { polled.push_back(host_modifiers()); };
  std::string error;
  ASSERT_TRUE(vx_drive_run_script("hold ctrl control\npen 10 10 0.5\nmove 12 10\nkey a shift\npen-up\n"
                                  "release control\nclick 5 5\nrelease\nmove 6 6\n",
                                  [&] { return program.pass(); }, &error))
      << error;
  std::vector<uint16_t> mods;
  for (const auto& i : program.seen) mods.push_back(i.modifiers);
  const uint16_t both = kHostCmd | kHostControl;
  // Pen sample and press, move, key down and up, lift and release, the
  // click's move, press and release, the last move.
  EXPECT_EQ(mods, (std::vector<uint16_t>{both, both, both, uint16_t(both | kHostShift), uint16_t(both | kHostShift),
                                         both, both, kHostCmd, kHostCmd, kHostCmd, 0}));
  EXPECT_EQ(polled.front(), both);
  EXPECT_EQ(polled.back(), 0);
}

TEST(DriveParse, HoldNeedsModifierWords) {
  DriveScript s;
  std::string error;
  EXPECT_FALSE(drive_parse("hold\n", "t", &s, &error));
  EXPECT_NE(error.find("line 1"), std::string::npos) << error;
  EXPECT_FALSE(drive_parse("hold meta\n", "t", &s, &error));
  EXPECT_NE(error.find("control"), std::string::npos) << error;
  EXPECT_TRUE(drive_parse("hold shift alt\nrelease\nrelease alt\n", "t", &s, &error)) << error;
}

TEST_F(DriveExec, WaitUsesTheProgramsWaitsAndPollsOnTheVirtualClock) {
  FakeProgram program;
  program.sleep = 7;
  uint32_t t0 = TickCount();
  std::string error;
  ASSERT_TRUE(vx_drive_run_script("wait 30\nmove 1 1\n", [&] { return program.pass(); }, &error)) << error;
  // 7+7+7+7 then 2 of the fifth wait: the move arrives during that wait.
  EXPECT_EQ(TickCount() - t0, 30u);
  ASSERT_EQ(program.seen.size(), 1u);

  program.sleep = 0;  // a program that only polls still lets time pass, one tick a pass
  program.seen.clear();
  t0 = TickCount();
  ASSERT_TRUE(vx_drive_run_script("wait 5\nmove 2 2\n", [&] { return program.pass(); }, &error)) << error;
  EXPECT_EQ(TickCount() - t0, 5u);
  ASSERT_EQ(program.seen.size(), 1u);
}

TEST_F(DriveExec, IdleWaitsUntilTheProgramWaitsWithoutUsingTime) {
  int passes = 0;
  uint32_t t0 = TickCount();
  vx_log_clear();
  std::string error;
  ASSERT_TRUE(vx_drive_run_script("idle\nlog settled\nmove 1 1\n",
                                  [&] {
                                    // Busy for four passes (polling), then waiting.
                                    HostInput in;
                                    host_next_input(&in, ++passes > 4 ? 30 : 0);
                                    if (passes <= 4) {
                                      EXPECT_FALSE(vx_log_contains("drive", "settled"));
                                    }
                                    return true;
                                  },
                                  &error))
      << error;
  EXPECT_EQ(passes, 5);
  EXPECT_TRUE(vx_log_contains("drive", "settled"));
  EXPECT_EQ(TickCount(), t0);  // the wait that ended idle was cut short by the move
}

TEST_F(DriveExec, IdleInAProgramThatNeverWaitsIsAnErrorNotAHang) {
  std::string error;
  EXPECT_FALSE(vx_drive_run_script("move 1 1\nidle\n",
                                   [] {
                                     HostInput in;
                                     host_next_input(&in, 0);
                                     return true;
                                   },
                                   &error));
  EXPECT_EQ(error, "script line 2: idle: the program kept running without waiting for input");
}

TEST_F(DriveExec, ExecutionErrorsNameTheLine) {
  FakeProgram program;
  std::string error;
  EXPECT_FALSE(vx_drive_run_script("move 1 1\n# off the 320x200 screen\nclick 400 5\nmove 2 2\n",
                                   [&] { return program.pass(); }, &error));
  EXPECT_EQ(error, "script line 3: the point 400,5 is off the 320x200 screen");
  EXPECT_EQ(program.seen.size(), 1u);  // nothing after the failure
  EXPECT_TRUE(host_drive_failed());
  EXPECT_EQ(vx_drive_failures(), std::vector<std::string>{error});
}

TEST_F(DriveExec, AProgramLoopThatNeverAsksIsReported) {
  std::string error;
  EXPECT_FALSE(vx_drive_run_script("move 1 1\n", [] { return true; }, &error));
  EXPECT_EQ(error, "script line 1: the program loop never asks the host for input");
}

TEST_F(DriveExec, ScriptEndsWhenTheProgramQuitsOnACloseRequest) {
  FakeProgram program;
  std::string error;
  EXPECT_FALSE(vx_drive_run_script("close\nmove 1 1\n", [&] { return program.pass(); }, &error));
  EXPECT_EQ(error, "the program quit before the script ended");
  ASSERT_EQ(program.seen.size(), 1u);
  EXPECT_EQ(program.seen[0].kind, K::CloseRequest);
}

TEST_F(DriveExec, ShotWritesTheScreenAndDropNeedsRealFiles) {
  std::string dir = vx_scratch_dir();
  std::string file = dir + "/picture.rif";
  FILE* f = std::fopen(file.c_str(), "w");
  std::fputs("x", f);
  std::fclose(f);
  FakeProgram program;
  std::string error;
  ASSERT_TRUE(vx_drive_run_script("move 4 4\ndrop " + file + "\nshot " + dir + "/s.png\n",
                                  [&] { return program.pass(); }, &error))
      << error;
  EXPECT_EQ(access((dir + "/s.png").c_str(), F_OK), 0);
  ASSERT_EQ(program.seen.size(), 2u);
  EXPECT_EQ(program.seen[1].kind, K::FilesDropped);
  EXPECT_EQ(program.seen[1].paths, std::vector<std::string>{file});

  EXPECT_FALSE(vx_drive_run_script("drop " + dir + "/missing.rif\n", [&] { return program.pass(); }, &error));
  EXPECT_EQ(error, "script line 1: drop: no file " + dir + "/missing.rif");
  EXPECT_FALSE(vx_drive_run_script("shot /no/such/folder/x.png\n", [&] { return program.pass(); }, &error));
  EXPECT_NE(error.find("script line 1: shot: cannot write /no/such/folder/x.png"), std::string::npos) << error;
}

TEST_F(DriveExec, RelativePathsAreTakenFromTheFolderTheScriptStartedIn) {
  std::string dir = vx_scratch_dir();
  char old[4096];
  ASSERT_TRUE(getcwd(old, sizeof old));
  ASSERT_EQ(chdir(dir.c_str()), 0);
  FakeProgram program;
  std::string error;
  bool ok = vx_drive_run_script("shot rel.png\nanswer file sub/a.rif\n", [&] { return program.pass(); }, &error);
  ASSERT_EQ(chdir(old), 0);
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(access((dir + "/rel.png").c_str(), F_OK), 0);
  HostAnswer a;
  ASSERT_EQ(host_take_answer("file dialog", &a), HostAnswerResult::Answered);
  EXPECT_EQ(a.text, dir + "/sub/a.rif");
}

// A menu bar with a File menu whose items show once it has been pressed.
bool g_menu_open = false;
bool fake_locator(const std::string& title, const std::string& item, int* x, int* y) {
  if (!host_menu_name_matches(title, "File")) return false;
  if (item.empty()) {
    *x = 40, *y = 5;
    return true;
  }
  if (!g_menu_open) return false;
  if (host_menu_name_matches(item, "Open\xC9")) {
    *x = 50, *y = 30;
    return true;
  }
  return false;
}

TEST_F(DriveExec, MenuPressesTheTitleMovesToTheItemAndReleases) {
  g_menu_open = false;
  host_set_menu_locator(fake_locator);
  FakeProgram program;
  program.on_input = [](const HostInput& in) {
    if (in.kind == K::MouseDown) g_menu_open = true;  // MenuSelect pulls the menu down
    if (in.kind == K::MouseUp) g_menu_open = false;
  };
  std::string error;
  ASSERT_TRUE(vx_drive_run_script("menu file open...\n", [&] { return program.pass(); }, &error)) << error;
  EXPECT_EQ(summary(program.seen), (std::vector<Seen>{{K::MouseMove, 40, 5, 0},
                                                      {K::MouseDown, 40, 5, 0},
                                                      {K::MouseMove, 50, 30, 0},
                                                      {K::MouseUp, 50, 30, 0}}));
}

TEST_F(DriveExec, MenuErrorsNameTheLine) {
  FakeProgram program;
  std::string error;
  EXPECT_FALSE(vx_drive_run_script("idle\nmenu File Open\n", [&] { return program.pass(); }, &error));
  EXPECT_EQ(error, "script line 2: menu: no menu bar to find \"File\" in (the Menu Manager is not running)");

  host_set_menu_locator(fake_locator);
  EXPECT_FALSE(vx_drive_run_script("menu Edit Undo\n", [&] { return program.pass(); }, &error));
  EXPECT_EQ(error, "script line 1: menu: no menu titled \"Edit\"");

  g_menu_open = false;
  program.seen.clear();
  program.on_input = [](const HostInput& in) { g_menu_open = in.kind == K::MouseDown; };
  EXPECT_FALSE(vx_drive_run_script("menu File Opne\n", [&] { return program.pass(); }, &error));
  EXPECT_EQ(error, "script line 1: menu: the \"File\" menu has no item \"Opne\"");
  ASSERT_FALSE(program.seen.empty());
  // Released on the title, choosing nothing.
  int x, y;
  bool down;
  host_mouse(&x, &y, &down);
  EXPECT_FALSE(down);
  EXPECT_EQ(x, 40);
}

TEST(MenuNames, MatchIgnoringCaseAndATrailingEllipsis) {
  struct Case {
    const char* wanted;
    const char* text;
    bool match;
  };
  const Case cases[] = {
      {"Open", "Open\xC9", true},         {"open...", "Open\xC9", true},  {"OPEN\xC9", "Open...", true},
      {"Save As", "Save As...", true},     {"Save", "Save As...", false}, {"File", "File", true},
      {"\x8E" "dition", "\x83" "dition", true},  // É folds to é
      {"Open", "Opens", false},            {"", "", false},               {"...", "...", false},
  };
  for (const auto& c : cases) EXPECT_EQ(host_menu_name_matches(c.wanted, c.text), c.match) << c.wanted << " / " << c.text;
}

}  // namespace

namespace {

TEST(DriveExecDeath, AScriptErrorEndsTheProgramWithStatus2AndTheLine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        vx_drive_start_headless(320, 200);
        host_set_drive_failure_handler(nullptr);  // the program's own handling
        host_drive_load("idle\nclick 999 1\n", "demo.txt");
        HostInput in;
        for (int i = 0; i < 10; ++i) host_next_input(&in, 30);
        std::exit(0);
      },
      ::testing::ExitedWithCode(2), "velmorix: demo.txt line 2: the point 999,1 is off the 320x200 screen");
}

}  // namespace
