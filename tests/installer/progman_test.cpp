// The Program Manager conversation and the .RIF association.
#include <gtest/gtest.h>

#include <cstdlib>

#include "installer/install_app.h"
#include "installer/progman_client.h"
#include "installer/rif_association.h"
#include "platform/osutils/clock.h"
#include "tests/installer/installer_fixture.h"

namespace {

// A server of our own that records each command and whether its window was
// enabled when it came; it answers or stays silent as the test says.
struct FakeServer {
  std::vector<std::string> commands;
  std::vector<bool> enabled;
  bool answer = true;
  HWND window = nullptr;
};
// FakeProc reaches the test's server through this pointer. start_fake sets it before the window is
// made, and TearDown clears it because the server lives on the test body's stack.
FakeServer* g_server = nullptr;

LRESULT CALLBACK FakeProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DDE_INITIATE) {
    // The reply to INITIATE is sent, not posted, so the client has it before its own call returns.
    // The two new atoms pass to the client, which must delete them; the vx_atoms_live check
    // depends on that.
    SendMessage(reinterpret_cast<HWND>(wParam), WM_DDE_ACK, reinterpret_cast<WPARAM>(h),
                MAKELPARAM(GlobalAddAtom("PROGMAN"), GlobalAddAtom("PROGMAN")));
    return 0;
  }
  if (msg == WM_DDE_EXECUTE) {
    HGLOBAL mem = reinterpret_cast<HGLOBAL>(lParam);
    // Copied while the block is locked, because the acknowledgement below hands the same block
    // back to the client.
    g_server->commands.push_back(static_cast<const char*>(GlobalLock(mem)));
    GlobalUnlock(mem);
    g_server->enabled.push_back(IsWindowEnabled(h));
    // This acknowledgement is posted, and its packed lParam carries the status and the handle of
    // the command it answers. With answer false nothing is posted and the client has to wait out
    // its time limit.
    if (g_server->answer)
      PostMessage(reinterpret_cast<HWND>(wParam), WM_DDE_ACK, reinterpret_cast<WPARAM>(h),
                  PackDDElParam(WM_DDE_ACK, kDdeAck, reinterpret_cast<uintptr_t>(mem)));
    return 0;
  }
  return DefWindowProc(h, msg, wParam, lParam);
}

class ProgmanTest : public InstallerTest {
 protected:
  void SetUp() override {
    InstallerTest::SetUp();
    load_installer_strings();
    std::strcpy(installer().destination, "C:\\WINDOWS\\VELMORA2\\");
  }
  void TearDown() override {
    g_server = nullptr;
    InstallerTest::TearDown();
  }
  void start_fake(FakeServer* s) {
    g_server = s;
    s->window = make_top("FakeProgman", "Program Manager", true, FakeProc);
  }
  // Counts the starts recorded so far, so tests compare it with an earlier count instead of
  // expecting a fixed number.
  int progman_starts() {
    int n = 0;
    for (const auto& p : vx_started_programs()) n += p.path == "builtin:PROGMAN.EXE";
    return n;
  }
};

TEST_F(ProgmanTest, SendsTheExactCommandsWithItsWindowDisabled) {
  FakeServer s;
  start_fake(&s);
  int startsBefore = progman_starts();
  ASSERT_TRUE(register_program_manager());
  // The order matters: the group is created and shown before the item goes in, and deleteitem
  // comes before additem so that a repeated installation replaces the item.
  EXPECT_EQ(s.commands, (std::vector<std::string>{
                            "[creategroup(Tessmark Velmora 2.0,C:\\WINDOWS\\VELMORA2.GRP)]",
                            "[showgroup(Tessmark Velmora 2.0,1)]",
                            "[deleteitem(Velmorix)]",
                            "[additem(C:\\WINDOWS\\VELMORA2\\VELMORIX.EXE,Velmorix,C:\\WINDOWS\\VELMORA2\\VELMORIX.EXE,0)]",
                            "[exitprogman(1)]"}));
  // The window is enabled again before exitprogman goes out, hence the single true at the end.
  EXPECT_EQ(s.enabled, (std::vector<bool>{false, false, false, false, true}));
  EXPECT_TRUE(IsWindowEnabled(s.window));
  EXPECT_EQ(progman_starts(), startsBefore);  // it was running
  EXPECT_EQ(vx_atoms_live(), 0);              // every atom deleted, the answer's too
}

// A server that never acknowledges: each wait ends, and its window comes back.
TEST_F(ProgmanTest, SilentServerTimesOutAndIsEnabledAgain) {
  FakeServer s;
  s.answer = false;
  start_fake(&s);
  uint32_t before = TickCount();
  ASSERT_TRUE(register_program_manager());
  EXPECT_EQ(s.commands.size(), 5u);
  // Five unanswered commands wait kDdeAckTicks each; the 5 taken off allows one tick of slack per
  // wait. Registration still returns true.
  EXPECT_GE(TickCount() - before, 5 * kDdeAckTicks - 5);
  EXPECT_TRUE(IsWindowEnabled(s.window));
}

// Not running: started once; a second installation leaves one item.
TEST_F(ProgmanTest, StartsProgramManagerOnceAndReinstallKeepsOneItem) {
  int before = progman_starts();
  ASSERT_TRUE(register_program_manager());
  EXPECT_EQ(progman_starts(), before + 1);
  // Handles messages still queued from the first conversation before the second begins.
  pump();
  ASSERT_TRUE(register_program_manager());
  auto groups = vx_progman_groups();
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].name, "Tessmark Velmora 2.0");
  ASSERT_EQ(groups[0].items.size(), 1u);
  EXPECT_EQ(groups[0].items[0].name, "Velmorix");
  EXPECT_EQ(groups[0].items[0].command, "C:\\WINDOWS\\VELMORA2\\VELMORIX.EXE");
  EXPECT_EQ(vx_atoms_live(), 0);
}

TEST_F(ProgmanTest, TooLongCommandIsRefused) {
  FakeServer s;
  start_fake(&s);
  // The folder is 3 + 120 + 1 = 124 characters and additem names the program in it twice, so that
  // command passes 2 x (124 + 12) = 272. The other commands hold the folder at most once and stay
  // under 200, which is why one message 179 is expected.
  std::string deep = "C:\\" + std::string(120, 'D') + "\\";
  std::strcpy(installer().destination, deep.c_str());
  ASSERT_TRUE(register_program_manager());
  for (const auto& c : s.commands) EXPECT_LT(c.size(), 200u);
  EXPECT_EQ(shown_ids(), std::vector<UINT>{179});
  EXPECT_TRUE(IsWindowEnabled(s.window));
}

// Reads the file with a parser that shares no code with the profile functions. Error output goes
// into the same file, so a failed parse shows up as a wrong value in the comparison.
std::string python_reads_rif(const std::string& winIni) {
  std::string out = winIni + ".out";
  std::string cmd = "/usr/bin/python3 -c \"import configparser,sys; c=configparser.ConfigParser(interpolation=None); "
                    "c.read(sys.argv[1]); print(c['Extensions']['rif'])\" '" + winIni + "' > '" + out + "' 2>&1";
  std::system(cmd.c_str());
  std::string s = slurp(out);
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

TEST_F(ProgmanTest, AssociationIsWrittenUnlessAnotherProgramOwnsIt) {
  const std::string mine = "C:\\WINDOWS\\VELMORA2\\VELMORIX.EXE ^.rif";
  // The program name is matched with its case: VELMORIX.EXE in another folder is taken over, while
  // velmorix.exe counts as another program, so it is kept and message 169 appears.
  struct Case {
    const char* before;  // nullptr: no key
    std::string after;
    bool message;
  } cases[] = {{nullptr, mine, false},
               {"D:\\OLD\\VELMORIX.EXE ^.rif", mine, false},
               {"C:\\PAINT\\PAINTER.EXE ^.rif", "C:\\PAINT\\PAINTER.EXE ^.rif", true},
               {"D:\\OLD\\velmorix.exe ^.rif", "D:\\OLD\\velmorix.exe ^.rif", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before ? c.before : "none");
    install_forget_messages();
    // A null value deletes the key, so the first case starts without an entry.
    WriteProfileString("Extensions", "rif", c.before);
    associate_rif_files();
    char value[300];
    GetProfileString("Extensions", "rif", "", value, sizeof value);
    EXPECT_EQ(value, c.after);
    EXPECT_EQ(shown_ids(), c.message ? std::vector<UINT>{169} : std::vector<UINT>{});
  }
  EXPECT_EQ(install_messages_shown().at(0).type, UINT(MB_ICONINFORMATION | MB_TASKMODAL));
  // The last case left a foreign entry, which would be kept; deleting it makes the next call write
  // the association that Python then reads from disk.
  WriteProfileString("Extensions", "rif", nullptr);
  associate_rif_files();
  EXPECT_EQ(python_reads_rif(root_ + "/root/WINDOWS/WIN.INI"), mine);
}

}  // namespace
