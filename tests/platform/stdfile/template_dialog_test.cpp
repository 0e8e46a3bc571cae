// The file dialogs made from the program's Windows templates 1600, 1602 and
// 1603: the order of the hook's messages, its owner-drawn pane, commands of
// the template's own items, the type combo, the file-OK reply, and a name
// typed by a drive script.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/kit/session.h"
#include "platform/win/dialog.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi_draw.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/platform/stdfile/file_dialog_fixture.h"

namespace {

struct Msg {
  UINT msg;
  int id;     // WM_COMMAND: the control; WM_DRAWITEM: the item
  int code;   // WM_COMMAND: the notification
};

// What the hook saw, and what a test has it do.
struct Hook {
  std::vector<Msg> seen;
  HWND window = nullptr;
  std::function<UINT(HWND, UINT, WPARAM, LPARAM)> act;
};
Hook* g_hook = nullptr;

UINT test_hook(HWND h, UINT m, WPARAM w, LPARAM l) {
  Hook& k = *g_hook;
  if (m == kSfInitDialog) k.window = h;
  Msg s{m, 0, 0};
  if (m == WM_COMMAND) {
    s.id = LOWORD(w);
    s.code = HIWORD(w);
  } else if (m == WM_DRAWITEM) {
    s.id = int(reinterpret_cast<DRAWITEMSTRUCT*>(l)->CtlID);
  }
  k.seen.push_back(s);
  return k.act ? k.act(h, m, w, l) : 0;
}

RECT screen_rect(HWND dlg, int id) {
  RECT r{};
  GetWindowRect(GetDlgItem(dlg, id), &r);
  return r;
}
void click_in(HWND dlg, int id, int dx = 10, int dy = 8) {
  RECT r = screen_rect(dlg, id);
  vx_drive_click(r.left + dx, r.top + dy);
}

class TemplateDialogTest : public FileDialogTest {
 protected:
  TemplateDialogTest() : FileDialogTest(true) {}
  void SetUp() override {
    FileDialogTest::SetUp();
    make("pic.rif", FOURCC("RIFF"));
    make("notes.txt", FOURCC("TEXT"));
    make("other.rif", FOURCC("RIFF"));
    hook_ = Hook{};
    g_hook = &hook_;
  }
  void TearDown() override {
    EXPECT_EQ(vx_dialogs_open(), 0);
    EXPECT_EQ(vx_sf_window(), nullptr);
    g_hook = nullptr;
    FileDialogTest::TearDown();
  }
  std::vector<UINT> kinds() const {
    std::vector<UINT> v;
    for (const Msg& m : hook_.seen) v.push_back(m.msg);
    return v;
  }
  bool saw_command(int id, int code = -1) const {
    for (const Msg& m : hook_.seen)
      if (m.msg == WM_COMMAND && m.id == id && (code < 0 || m.code == code)) return true;
    return false;
  }
  SFReply open(SInt16 dlgID, SInt16 ntypes, const OSType* types) {
    SFReply r;
    SFPGetFile(Point{80, 100}, P("Open"), nullptr, ntypes, types, nullptr, &r, dlgID, test_hook);
    return r;
  }
  SFReply save(const char* name) {
    SFReply r;
    SFPPutFile(Point{80, 100}, P("Save as"), P(name), nullptr, &r, 1602, test_hook);
    return r;
  }
  Hook hook_;
};

const OSType kRiff[] = {FOURCC("RIFF")};
const OSType kBoth[] = {FOURCC("RIFF"), FOURCC("TEXT")};

TEST_F(TemplateDialogTest, TheHookSeesInitialisationDrawingCommandsAndTheFileOk) {
  ASSERT_TRUE(vx_drive_answer("file " + dir_ + "/pic.rif"));
  SFReply r = open(1600, 1, kRiff);
  ASSERT_TRUE(r.good);
  EXPECT_EQ(vx_sf_reply_path(r), dir_ + "/pic.rif");
  std::vector<UINT> k = kinds();
  ASSERT_GE(k.size(), 4u);
  EXPECT_EQ(k.front(), kSfInitDialog);
  EXPECT_EQ(k.back(), kSfFileOkMessage);
  // The pane is drawn once the dialog shows, before the answer presses OK.
  size_t draw = 0, ok = 0;
  for (size_t i = 0; i < hook_.seen.size(); ++i) {
    if (hook_.seen[i].msg == WM_DRAWITEM && !draw) draw = i;
    if (hook_.seen[i].msg == WM_COMMAND && hook_.seen[i].id == IDOK) ok = i;
  }
  ASSERT_GT(draw, 0u);
  EXPECT_EQ(hook_.seen[draw].id, 1076);
  EXPECT_GT(ok, draw);
  EXPECT_EQ(ok, hook_.seen.size() - 2);
  EXPECT_TRUE(saw_command(kSfNameBox, EN_CHANGE));  // the answer's name went into the box

  // Each template's own items are there for the hook, with their ids.
  struct Case {
    SInt16 id;
    std::vector<int> items;
  } cases[] = {{1600, {1076, 1097, 1098, 1025, 1152, 1120, 1121, 1136, 1137, 1038, 1040}},
               {1602, {1043, 1044, 1152, 1136}},
               {1603, {1027, 1152, 1120}}};
  for (const Case& c : cases) {
    std::vector<int> missing;
    hook_.act = [&](HWND h, UINT m, WPARAM, LPARAM) -> UINT {
      if (m == kSfInitDialog)
        for (int id : c.items)
          if (!GetDlgItem(h, id)) missing.push_back(id);
      return 0;
    };
    ASSERT_TRUE(vx_drive_answer("cancel"));
    SFReply none;
    SFPGetFile(Point{80, 100}, P("Open"), nullptr, 0, nullptr, nullptr, &none, c.id, test_hook);
    EXPECT_FALSE(none.good) << c.id;
    EXPECT_TRUE(missing.empty()) << c.id << " lacks " << (missing.empty() ? 0 : missing.front());
    EXPECT_TRUE(saw_command(IDCANCEL)) << c.id;
  }
  EXPECT_TRUE(host_unanswered().empty());
}

TEST_F(TemplateDialogTest, TheOwnerDrawnPaneIsTheHooksToSizeAndDraw) {
  RECT drawn{};
  UINT type = 0;
  uint32_t pixel = 0;
  hook_.act = [&](HWND h, UINT m, WPARAM, LPARAM l) -> UINT {
    if (m == kSfInitDialog) SetWindowPos(GetDlgItem(h, 1076), nullptr, 0, 0, 122, 122, SWP_NOMOVE | SWP_NOZORDER);
    if (m == WM_DRAWITEM) {
      auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(l);
      drawn = di->rcItem;
      type = di->CtlType;
      HBRUSH b = CreateSolidBrush(RGB(200, 30, 30));
      FillRect(di->hDC, &di->rcItem, b);
      DeleteObject(b);
      return 1;
    }
    if (m == kSfFileOkMessage) {
      RECT s = screen_rect(h, 1076);
      pixel = vx_drive_pixel((s.left + s.right) / 2, (s.top + s.bottom) / 2);
    }
    return 0;
  };
  ASSERT_TRUE(vx_drive_answer("file pic.rif"));  // relative to the folder shown
  SFReply r = open(1600, 1, kRiff);
  ASSERT_TRUE(r.good);
  EXPECT_EQ(type, UINT(ODT_BUTTON));
  EXPECT_EQ(drawn.right - drawn.left, 122);
  EXPECT_EQ(drawn.bottom - drawn.top, 122);
  EXPECT_EQ(pixel, 0xC81E1Eu);
}

TEST_F(TemplateDialogTest, TheTemplatesOwnItemsSendTheirCommands) {
  // Save: 1043 toggled by the hook as its command comes, then OK with the name offered.
  UINT checkedAtOk = 9;
  hook_.act = [&](HWND h, UINT m, WPARAM w, LPARAM) -> UINT {
    if (m == WM_COMMAND && LOWORD(w) == 1043) CheckDlgButton(h, 1043, IsDlgButtonChecked(h, 1043) ? 0 : 1);
    if (m == kSfFileOkMessage) checkedAtOk = IsDlgButtonChecked(h, 1043);
    return 0;
  };
  for (const char* a : {"1043", "1043", "1043", "button OK"}) ASSERT_TRUE(vx_drive_answer(a));
  SFReply r = save("offered.rif");
  ASSERT_TRUE(r.good);
  EXPECT_EQ(vx_sf_reply_path(r), dir_ + "/offered.rif");
  EXPECT_EQ(checkedAtOk, 1u);
  EXPECT_TRUE(saw_command(1043, BN_CLICKED));

  // Open-or-create: New closes the dialog as cancelled through its hook.
  hook_ = Hook{};
  hook_.act = [](HWND h, UINT m, WPARAM w, LPARAM l) -> UINT {
    if (m != WM_COMMAND || LOWORD(w) != 1027) return 0;
    SendMessage(h, WM_COMMAND, IDCANCEL, l);
    return 1;
  };
  ASSERT_TRUE(vx_drive_answer("button 1027"));
  SFReply none = open(1603, 0, nullptr);
  EXPECT_FALSE(none.good);
  EXPECT_TRUE(saw_command(1027));
  EXPECT_TRUE(saw_command(IDCANCEL));
  EXPECT_EQ(hook_.seen.back().msg, UINT(WM_COMMAND));  // no file-OK
  EXPECT_TRUE(host_unanswered().empty());
}

TEST_F(TemplateDialogTest, ChangingTheTypeComboNarrowsTheListAndTellsTheHook) {
  // Entries: "All listed types", RIFF, TEXT. Clicked: the combo, its third
  // entry, the only file left, OK.
  int selAtChange = -5;
  std::vector<std::string> listed;
  int typeAtOk = -5;
  hook_.act = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> UINT {
    if (m == kSfInitDialog) {
      RECT c = screen_rect(h, kSfTypeCombo);
      click_in(h, kSfTypeCombo);
      vx_drive_click(c.left + 20, c.bottom + 1 + 2 * kListRowHeight + 8);
      click_in(h, kSfFileList, 20, 8);
      click_in(h, IDOK);
    }
    if (m == WM_COMMAND && LOWORD(w) == kSfTypeCombo && HIWORD(w) == CBN_SELCHANGE)
      selAtChange = int(SendDlgItemMessage(h, kSfTypeCombo, CB_GETCURSEL, 0, 0));
    if (m == kSfFileOkMessage) {
      typeAtOk = reinterpret_cast<VxFileDialogParams*>(l)->typeIndex;
      int n = int(SendDlgItemMessage(h, kSfFileList, LB_GETCOUNT, 0, 0));
      for (int i = 0; i < n; ++i) {
        char buf[256];
        SendDlgItemMessage(h, kSfFileList, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(buf));
        listed.push_back(buf);
      }
    }
    return 0;
  };
  ASSERT_TRUE(vx_drive_answer("manual"));
  SFReply r = open(1600, 2, kBoth);
  ASSERT_TRUE(r.good);
  EXPECT_EQ(name_of(r), "notes.txt");
  EXPECT_EQ(selAtChange, 2);
  EXPECT_EQ(typeAtOk, 2);
  EXPECT_EQ(listed, std::vector<std::string>{"notes.txt"});
  EXPECT_TRUE(saw_command(kSfFileList, LBN_SELCHANGE));
}

TEST_F(TemplateDialogTest, TheFileOkReplyRefusesOrAccepts) {
  int asked = 0;
  std::string named;
  hook_.act = [&](HWND, UINT m, WPARAM, LPARAM l) -> UINT {
    if (m != kSfFileOkMessage) return 0;
    named = reinterpret_cast<VxFileDialogParams*>(l)->fileName;
    return ++asked == 1 ? 1 : 0;  // the first is refused: the dialog stays
  };
  ASSERT_TRUE(vx_drive_answer("manual"));
  ASSERT_TRUE(vx_drive_key_named("return"));
  ASSERT_TRUE(vx_drive_key_named("return"));
  SFReply r = save("twice.rif");
  ASSERT_TRUE(r.good);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(named, "twice.rif");

  // A queued file the hook refuses is not the reply; the dialog ends cancelled.
  hook_ = Hook{};
  hook_.act = [](HWND, UINT m, WPARAM, LPARAM) -> UINT { return m == kSfFileOkMessage ? 1 : 0; };
  ASSERT_TRUE(vx_drive_answer("file " + dir_ + "/pic.rif"));
  r = open(1600, 1, kRiff);
  EXPECT_FALSE(r.good);
  EXPECT_TRUE(saw_command(IDCANCEL));
  EXPECT_TRUE(vx_log_contains("stdfile", "the hook refused"));
  // A file the open dialog must find but cannot never reaches the hook's file-OK.
  hook_ = Hook{};
  ASSERT_TRUE(vx_drive_answer("file " + dir_ + "/missing.rif"));
  r = open(1600, 1, kRiff);
  EXPECT_FALSE(r.good);
  for (const Msg& m : hook_.seen) EXPECT_NE(m.msg, kSfFileOkMessage);
  EXPECT_TRUE(host_unanswered().empty());
}

// The open dialog's pane follows the file list: a name box change while the
// box lacks the focus (a click in the list) makes the hook press OK with the
// must-exist checks off and take the file-OK reply for itself.
TEST_F(TemplateDialogTest, AHookFollowsTheFileListThroughItsOwnFileOk) {
  VxFileDialogParams* params = nullptr;
  bool peeking = false;
  std::vector<std::string> peeked;
  hook_.act = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> UINT {
    if (m == kSfInitDialog) {
      params = reinterpret_cast<VxFileDialogParams*>(l);
      click_in(h, kSfFileList, 20, 8 + kListRowHeight);  // the second file: pic.rif
      click_in(h, IDOK);
    }
    if (m == WM_COMMAND && LOWORD(w) == kSfNameBox && HIWORD(w) == EN_CHANGE &&
        GetFocus() != GetDlgItem(h, kSfNameBox)) {
      DWORD saved = params->flags;
      params->flags &= ~(kSfFileMustExist | kSfPathMustExist);
      peeking = true;
      SendMessage(h, WM_COMMAND, IDOK, 0);
      peeking = false;
      params->flags = saved;
    }
    if (m == kSfFileOkMessage && peeking) {
      peeked.push_back(reinterpret_cast<VxFileDialogParams*>(l)->fileName);
      return 1;  // not the reply yet: the dialog stays
    }
    return 0;
  };
  ASSERT_TRUE(vx_drive_answer("manual"));
  SFReply r = open(1600, 1, kRiff);
  ASSERT_TRUE(r.good);
  EXPECT_EQ(name_of(r), "pic.rif");
  EXPECT_EQ(peeked, std::vector<std::string>{"pic.rif"});
}

TEST_F(TemplateDialogTest, AFileAnsweredAfterARefusedOkIsTaken) {
  ASSERT_TRUE(vx_drive_answer("button OK"));  // no name yet: the dialog stays open
  ASSERT_TRUE(vx_drive_answer("file later.rif"));
  SFReply r = save("");
  ASSERT_TRUE(r.good);
  EXPECT_EQ(vx_sf_reply_path(r), dir_ + "/later.rif");
  EXPECT_TRUE(vx_log_contains("stdfile", "no name"));
  EXPECT_TRUE(host_unanswered().empty());
}

TEST_F(TemplateDialogTest, ADriveScriptTypesTheName) {
  std::string atOk;
  hook_.act = [&](HWND, UINT m, WPARAM, LPARAM l) -> UINT {
    if (m == kSfFileOkMessage) atOk = reinterpret_cast<VxFileDialogParams*>(l)->fileName;
    return 0;
  };
  SFReply r;
  std::string err;
  // The name box has the focus with the name offered selected: typing replaces it.
  ASSERT_TRUE(run_script_around("answer manual\ntype mine.rif\nkey return\n", [&] { r = save("Untitled.RIF"); }, &err))
      << err;
  ASSERT_TRUE(r.good);
  EXPECT_EQ(vx_sf_reply_path(r), dir_ + "/mine.rif");
  EXPECT_EQ(atOk, "mine.rif");
  int changes = 0;
  for (const Msg& m : hook_.seen) changes += m.msg == WM_COMMAND && m.id == kSfNameBox && m.code == EN_CHANGE;
  EXPECT_EQ(changes, 8);  // one per character typed
}

TEST_F(TemplateDialogTest, AFileIsOpenedByDoubleClickAndFoldersAreEntered) {
  ASSERT_EQ(std::system(("mkdir -p '" + dir_ + "/sub'").c_str()), 0);
  make("sub/deep.rif", FOURCC("RIFF"));
  hook_.act = [&](HWND h, UINT m, WPARAM w, LPARAM) -> UINT {
    if (m == kSfInitDialog) {
      // Folders: "..", "sub"; the second row is "sub".
      RECT f = screen_rect(h, kSfFolderList);
      vx_drive_move(f.left + 20, f.top + 1 + kListRowHeight + 8);
      vx_drive_down();
      vx_drive_up();
      vx_drive_down();
      vx_drive_up();
    }
    // Once inside, the only file is opened by a double click.
    if (m == WM_COMMAND && LOWORD(w) == kSfFolderList && HIWORD(w) == LBN_DBLCLK) {
      RECT l = screen_rect(h, kSfFileList);
      vx_drive_move(l.left + 20, l.top + 9);
      vx_drive_down();
      vx_drive_up();
      vx_drive_down();
      vx_drive_up();
    }
    return 0;
  };
  ASSERT_TRUE(vx_drive_answer("manual"));
  SFReply r = open(1600, 1, kRiff);
  ASSERT_TRUE(r.good);
  EXPECT_EQ(vx_sf_reply_path(r), dir_ + "/sub/deep.rif");
  EXPECT_TRUE(saw_command(kSfFileList, LBN_DBLCLK));
}

TEST_F(TemplateDialogTest, ASaveDialogOffersTheProgramsFileTypesInTheTypeCombo) {
  FileTypeEntry table[3] = {{FOURCC("RIFF"), {'R', 'I', 'F'}, "RIFF Files (*.RIF)"},
                            {FOURCC("TIFF"), {'T', 'I', 'F'}, "TIFF Files (*.TIF)"},
                            {}};
  MenuExtraEntry extras[1];
  extras[0].flags = kMenuExtraEnd;
  ASI_SET_MACWIN(table, extras);
  std::vector<std::string> entries;
  hook_.act = [&](HWND h, UINT m, WPARAM, LPARAM) -> UINT {
    if (m != kSfInitDialog) return 0;
    int n = int(SendDlgItemMessage(h, kSfTypeCombo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      char buf[64];
      SendDlgItemMessage(h, kSfTypeCombo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(buf));
      entries.push_back(buf);
    }
    return 0;
  };
  ASSERT_TRUE(vx_drive_answer("file " + dir_ + "/typed"));
  SFReply r = save("x");
  vx_kit_reset();
  ASSERT_TRUE(r.good);
  EXPECT_EQ(entries, (std::vector<std::string>{"RIFF Files (*.RIF)", "TIFF Files (*.TIF)"}));
}

TEST_F(TemplateDialogTest, ALongTypeListOpensWithinTheDialogAndScrolls) {
  std::vector<FileTypeEntry> table(21);
  for (int i = 0; i < 20; ++i) {
    table[size_t(i)].type = FOURCC("TY00") + UInt32(i / 10) * 256 + UInt32(i % 10);
    std::snprintf(table[size_t(i)].caption, sizeof table[size_t(i)].caption, "Type %d", i);
  }
  MenuExtraEntry extras[1];
  extras[0].flags = kMenuExtraEnd;
  ASI_SET_MACWIN(table.data(), extras);
  bool fits = false;
  int chosen = -1;
  hook_.act = [&](HWND h, UINT m, WPARAM w, LPARAM) -> UINT {
    if (m == kSfInitDialog) {
      SendDlgItemMessage(h, kSfTypeCombo, CB_SHOWDROPDOWN, TRUE, 0);
      RECT list = screen_rect(h, kSfTypeCombo), client = vx_client_screen_rect(h);
      fits = list.bottom <= client.bottom && list.bottom - list.top > 3 * kListRowHeight;
      SendDlgItemMessage(h, kSfTypeCombo, CB_SHOWDROPDOWN, FALSE, 0);
      click_in(h, kSfTypeCombo);                                   // opens it, with the focus
      for (int i = 0; i < 25; ++i) vx_drive_key_named("down");  // past the end: stays on the last
      vx_drive_key_named("escape");
    }
    if (m == WM_COMMAND && LOWORD(w) == kSfTypeCombo && HIWORD(w) == CBN_SELCHANGE)
      chosen = int(SendDlgItemMessage(h, kSfTypeCombo, CB_GETCURSEL, 0, 0));
    return 0;
  };
  ASSERT_TRUE(vx_drive_answer("manual"));
  SFReply r = save("x");
  vx_kit_reset();
  EXPECT_FALSE(r.good);
  EXPECT_TRUE(fits);
  EXPECT_EQ(chosen, 19);
}

TEST_F(TemplateDialogTest, WithoutItsTemplateTheStandInsOwnDialogServesTheHook) {
  vx_winres_reset();
  ASSERT_TRUE(vx_drive_answer("file " + dir_ + "/pic.rif"));
  SFReply r = open(1600, 1, kRiff);
  EXPECT_TRUE(r.good);
  EXPECT_TRUE(vx_log_contains("stdfile", "no Windows template 1600"));
  EXPECT_EQ(kinds(), (std::vector<UINT>{kSfInitDialog, WM_COMMAND, kSfFileOkMessage}));
}

}  // namespace

namespace {

// The kit's table in its own order; the program's save list in another.
class SaveTypeListTest : public TemplateDialogTest {
 protected:
  void SetUp() override {
    TemplateDialogTest::SetUp();
    static FileTypeEntry table[5] = {{FOURCC("RIFF"), {'R', 'I', 'F'}, "RIFF Files (*.RIF)"},
                                     {FOURCC("PCX "), {'P', 'C', 'X'}, "PC Paintbrush (*.PCX)"},
                                     {FOURCC("BMP "), {'B', 'M', 'P'}, "Bitmap Files (*.BMP)"},
                                     {FOURCC("8BPS"), {'P', 'S', 'D'}, "Photoshop Files (*.PSD)"},
                                     {}};
    static MenuExtraEntry extras[1];
    extras[0].flags = kMenuExtraEnd;
    ASI_SET_MACWIN(table, extras);
  }
  void TearDown() override {
    vx_kit_reset();
    TemplateDialogTest::TearDown();
  }
  static std::vector<std::string> entries(HWND h) {
    std::vector<std::string> v;
    int n = int(SendDlgItemMessage(h, kSfTypeCombo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      char buf[64];
      SendDlgItemMessage(h, kSfTypeCombo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(buf));
      v.push_back(buf);
    }
    return v;
  }
  // At init: open the combo and pick `entry`, then OK.
  void pick_at_init(int entry, std::vector<std::string>* seen_entries) {
    hook_.act = [this, entry, seen_entries](HWND h, UINT m, WPARAM, LPARAM) -> UINT {
      if (m != kSfInitDialog) return 0;
      *seen_entries = entries(h);
      RECT c = screen_rect(h, kSfTypeCombo);
      click_in(h, kSfTypeCombo);
      vx_drive_click(c.left + 20, c.bottom + 1 + entry * kListRowHeight + 8);
      click_in(h, IDOK);
      return 0;
    };
  }
};

const OSType kProgramOrder[] = {FOURCC("RIFF"), FOURCC("8BPS"), FOURCC("BMP "), FOURCC("PCX ")};

TEST_F(SaveTypeListTest, TheProgramsListIsTheComboForOneDialog) {
  std::vector<std::string> seen;
  pick_at_init(3, &seen);
  ASSERT_TRUE(vx_drive_answer("manual"));
  vx_sf_set_save_types(kProgramOrder, 4);
  SFReply r = save("Shot.RIF");
  ASSERT_TRUE(r.good);
  EXPECT_EQ(seen, (std::vector<std::string>{"RIFF Files (*.RIF)", "Photoshop Files (*.PSD)", "Bitmap Files (*.BMP)",
                                            "PC Paintbrush (*.PCX)"}));
  EXPECT_EQ(name_of(r), "Shot.PCX");  // the picked entry's extension replaces the known one
  // The next save dialog offers the kit's table again.
  hook_ = Hook{};
  pick_at_init(0, &seen);
  ASSERT_TRUE(vx_drive_answer("manual"));
  r = save("Again.RIF");
  ASSERT_TRUE(r.good);
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[1], "PC Paintbrush (*.PCX)");
}

TEST_F(SaveTypeListTest, PickingATypeNamesTheFileByIt) {
  struct Case {
    const char* offered;
    int entry;
    const char* reply;
  } cases[] = {
      {"Shot.rif", 1, "Shot.PSD"},     // a known extension, either case, follows the type
      {"Bare", 2, "Bare.BMP"},         // a bare name gets the picked entry's at OK
      {"notes.xyz", 3, "notes.xyz"},   // an extension the kit does not know is the user's
      {"a.tif.rif", 3, "a.tif.PCX"},   // only the last extension
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offered);
    hook_ = Hook{};
    std::vector<std::string> seen;
    pick_at_init(c.entry, &seen);
    ASSERT_TRUE(vx_drive_answer("manual"));
    vx_sf_set_save_types(kProgramOrder, 4);
    SFReply r = save(c.offered);
    ASSERT_TRUE(r.good);
    EXPECT_EQ(name_of(r), c.reply);
    EXPECT_TRUE(saw_command(kSfTypeCombo, CBN_SELCHANGE));
  }
}

// A hook that lifts the checks: an open dialog answers a file that is not
// there, and with no-validate an empty name ends the dialog without a reply.
TEST_F(TemplateDialogTest, AHookMayLiftTheChecksOfOk) {
  hook_.act = [](HWND, UINT m, WPARAM, LPARAM l) -> UINT {
    if (m == kSfInitDialog) reinterpret_cast<VxFileDialogParams*>(l)->flags &= ~(kSfFileMustExist | kSfPathMustExist);
    return 0;
  };
  ASSERT_TRUE(vx_drive_answer("file " + dir_ + "/missing.rif"));
  SFReply r = open(1600, 1, kRiff);
  ASSERT_TRUE(r.good);
  EXPECT_EQ(name_of(r), "missing.rif");
  EXPECT_EQ(r.fType, 0u);

  hook_ = Hook{};
  std::string folder_at_ok;
  hook_.act = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> UINT {
    if (m == kSfInitDialog) {
      reinterpret_cast<VxFileDialogParams*>(l)->flags |= kSfNoValidate;
      SetDlgItemText(h, kSfNameBox, "");
    }
    if (m == kSfFileOkMessage) folder_at_ok = reinterpret_cast<VxFileDialogParams*>(l)->folder;
    (void)w;
    return 0;
  };
  ASSERT_TRUE(vx_drive_answer("button OK"));
  r = open(1600, 1, kRiff);
  EXPECT_FALSE(r.good);
  EXPECT_EQ(folder_at_ok, dir_);
  EXPECT_FALSE(vx_log_contains("stdfile", "no name"));
  EXPECT_EQ(hook_.seen.back().msg, kSfFileOkMessage);
}

}  // namespace
