// A small Windows-side program with an installer-like pair of dialogs:
// a source-path dialog that checks its field and opens a summary dialog,
// run by queued answers and by a drive script's clicks and typing.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/win/dialog.h"
#include "platform/win/dialog_template.h"
#include "platform/win/gdi_draw.h"
#include "tests/platform/win/win_fixture.h"

namespace {

const char* kResources = R"(
STRINGTABLE
  204 "Test Installation"
END
DIALOG PREFS 30 40 360 160
  CAPTION "Install Options"
  LTEXT "Install from Drive \\ Directory:" 100, 10, 10, 200, 16
  EDITTEXT 200, 10, 30, 240, 20
  OWNERBUTTON 101, 270, 10, 64, 64
  ICON TheIcon 102 270 90
  DEFPUSHBUTTON "&Continue" 1, 60, 120, 80, 25
  PUSHBUTTON "E&xit" 2, 200, 120, 80, 25
END
DIALOG SUMMARY 50 50 300 120
  CAPTION "Summary"
  CTEXT "You've chosen the following options for installing Velmorix:" 410 10 10 280 40
  LTEXT "" 401 10 50 280 16
  PUSHBUTTON "Continue" 1 40 80 90 25
  PUSHBUTTON "Change Selections" 2 150 80 130 25
END
)";

struct Program {
  char source[129] = "A:\\";
  int drawItems = 0;
  RECT drawnRect{};
  UINT drawnType = 0;
  int summaryAnswer = -2;
  RECT editScreen{}, exitScreen{}, continueScreen{};
  uint32_t drawnPixel = 0;
};
Program* g_prog = nullptr;

RECT screen_rect_of(HWND dlg, int id) {
  RECT r;
  GetWindowRect(GetDlgItem(dlg, id), &r);
  return r;
}

BOOL CALLBACK SummaryProc(HWND h, UINT m, WPARAM w, LPARAM) {
  if (m == WM_INITDIALOG) {
    SetDlgItemText(h, 401, g_prog->source);
    return TRUE;
  }
  if (m == WM_COMMAND && (w == 1 || w == 2)) {
    EndDialog(h, w == 1 ? 1 : 0);
    return TRUE;
  }
  return FALSE;
}

BOOL CALLBACK PrefsProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_INITDIALOG:
      SetDlgItemText(h, 200, g_prog->source);
      SendDlgItemMessage(h, 200, EM_LIMITTEXT, 128, 0);
      g_prog->editScreen = screen_rect_of(h, 200);
      g_prog->exitScreen = screen_rect_of(h, 2);
      g_prog->continueScreen = screen_rect_of(h, 1);
      return TRUE;
    case WM_DRAWITEM: {
      auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(l);
      g_prog->drawItems++;
      g_prog->drawnRect = di->rcItem;
      g_prog->drawnType = di->CtlType;
      HBRUSH b = CreateSolidBrush(RGB(10, 200, 30));
      FillRect(di->hDC, &di->rcItem, b);
      DeleteObject(b);
      RECT r = screen_rect_of(h, 101);
      g_prog->drawnPixel = vx_drive_pixel(r.left + 5, r.top + 5);
      return TRUE;
    }
    case WM_COMMAND:
      if (w == 2) {
        EndDialog(h, 0);
        return TRUE;
      }
      if (w == 1) {
        char buf[129];
        GetDlgItemText(h, 200, buf, sizeof buf);
        const char* colon = std::strchr(buf, ':');
        if (!colon || colon == buf) {
          char msg[200];
          std::snprintf(msg, sizeof msg, "The specified path \"%s\" is invalid.", buf);
          MessageBox(h, msg, "Test Installation", MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
          return TRUE;  // stays open
        }
        std::strcpy(g_prog->source, buf);
        g_prog->summaryAnswer = DialogBox(vx_main_instance(), "SUMMARY", h, SummaryProc);
        if (g_prog->summaryAnswer == 1) EndDialog(h, 1);
        return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

class DialogTest : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    std::string err;
    ASSERT_TRUE(vx_win_load_resource_text(vx_main_instance(), kResources, &err)) << err;
    g_prog = &prog_;
    host_clear_unanswered();
  }
  void TearDown() override {
    EXPECT_EQ(vx_dialogs_open(), 0);
    g_prog = nullptr;
    host_clear_unanswered();
    WinTest::TearDown();
  }
  int run_prefs(HWND owner = nullptr) { return DialogBox(vx_main_instance(), "PREFS", owner, PrefsProc); }
  Program prog_;
};

TEST_F(DialogTest, QueuedAnswersPressButtonsAndTheProcedureDecides) {
  HWND owner = make_top("Owner", "Installer");
  pump();
  // Continue with a good path opens the summary, whose Continue ends both.
  ASSERT_TRUE(vx_drive_answer("1"));
  ASSERT_TRUE(vx_drive_answer("button Continue"));
  EXPECT_EQ(run_prefs(owner), 1);
  EXPECT_EQ(prog_.summaryAnswer, 1);
  EXPECT_TRUE(IsWindowEnabled(owner));  // given back when the dialog ended
  EXPECT_TRUE(vx_log_contains("dialog", "PREFS: Install Options"));
  EXPECT_TRUE(vx_log_contains("dialog", "PREFS item 100: Install from Drive \\ Directory:"));
  EXPECT_TRUE(vx_log_contains("dialog", "PREFS item 200: A:\\"));
  EXPECT_TRUE(vx_log_contains("dialog", "SUMMARY item 401: A:\\"));
  EXPECT_TRUE(vx_log_contains("dialog", "PREFS: result 1"));
  // Texts are logged in the template's order.
  std::vector<std::string> lines = vx_log_lines();
  auto at = [&](const std::string& t) { return std::find(lines.begin(), lines.end(), t) - lines.begin(); };
  EXPECT_LT(at("dialog: PREFS item 100: Install from Drive \\ Directory:"), at("dialog: PREFS item 1: &Continue"));
  EXPECT_LT(at("dialog: PREFS item 1: &Continue"), at("dialog: PREFS item 2: E&xit"));
  // The owner-drawn button was drawn by the dialog, in its own box.
  EXPECT_GE(prog_.drawItems, 1);
  EXPECT_EQ(prog_.drawnType, ODT_BUTTON);
  EXPECT_EQ(prog_.drawnRect.right - prog_.drawnRect.left, 64);
  EXPECT_EQ(prog_.drawnRect.bottom - prog_.drawnRect.top, 64);
  EXPECT_EQ(prog_.drawnPixel, 0x0AC81Eu);

  // Change Selections keeps the first dialog open; Exit then ends it with 0.
  ASSERT_TRUE(vx_drive_answer("1"));
  ASSERT_TRUE(vx_drive_answer("button change selections"));
  ASSERT_TRUE(vx_drive_answer("button E&xit"));
  EXPECT_EQ(run_prefs(owner), 0);
  EXPECT_EQ(prog_.summaryAnswer, 0);
  EXPECT_TRUE(host_unanswered().empty());
}

TEST_F(DialogTest, AFailedCheckKeepsTheDialogForTheNextAnswer) {
  std::strcpy(prog_.source, "NODRIVE");
  ASSERT_TRUE(vx_drive_answer("1"));
  ASSERT_TRUE(vx_drive_answer("button OK"));  // the message box
  ASSERT_TRUE(vx_drive_answer("2"));
  EXPECT_EQ(run_prefs(), 0);
  EXPECT_TRUE(vx_log_contains("messagebox", "The specified path \"NODRIVE\" is invalid."));
  EXPECT_EQ(prog_.summaryAnswer, -2);
  // With nothing left to answer it is cancelled, and that is recorded.
  ASSERT_TRUE(vx_drive_answer("1"));
  ASSERT_TRUE(vx_drive_answer("button OK"));
  EXPECT_EQ(run_prefs(), 0);
  EXPECT_FALSE(host_unanswered().empty());
  // An answer naming no button cancels too.
  host_clear_unanswered();
  ASSERT_TRUE(vx_drive_answer("button Maybe"));
  EXPECT_EQ(run_prefs(), 0);
  EXPECT_TRUE(vx_log_contains("dialog", "no button \"Maybe\""));
}

TEST_F(DialogTest, TypingAndClicksDriveTheControls) {
  // The field has the focus with its text selected: typing replaces it, Return is Continue.
  ASSERT_TRUE(vx_drive_answer("manual"));
  ASSERT_TRUE(vx_drive_type("B:\\DISK1"));
  ASSERT_TRUE(vx_drive_key_named("return"));
  ASSERT_TRUE(vx_drive_answer("1"));  // the summary
  EXPECT_EQ(run_prefs(), 1);
  EXPECT_STREQ(prog_.source, "B:\\DISK1");
  EXPECT_TRUE(vx_log_contains("dialog", "SUMMARY item 401: B:\\DISK1"));

  // A script against the program loop: click into the field, erase, type, click Continue.
  RECT e = prog_.editScreen, c = prog_.continueScreen, x = prog_.exitScreen;
  ASSERT_GT(e.right, e.left);
  std::string script = "answer manual\n"
                       "click " + std::to_string(e.left + 20) + " " + std::to_string(e.top + 8) + "\n" +
                       "key backspace\nkey backspace\nkey backspace\nkey backspace\nkey backspace\n"
                       "type 2\\SRC\n"
                       "answer 1\n"
                       "click " + std::to_string(c.left + 10) + " " + std::to_string(c.top + 10) + "\n";
  int result = -5;
  std::string err;
  bool ran = false;
  EXPECT_TRUE(vx_drive_run_script(script, [&] {
    if (ran) return false;
    ran = true;
    result = run_prefs();
    return true;
  }, &err)) << err;
  EXPECT_EQ(result, 1);
  EXPECT_STREQ(prog_.source, "B:\\2\\SRC");

  // Clicking Exit; pressing and releasing outside a button presses nothing.
  ASSERT_TRUE(vx_drive_answer("manual"));
  vx_drive_move(c.left + 10, c.top + 10);
  vx_drive_down();
  vx_drive_move(c.left - 30, c.top - 30);
  vx_drive_up();
  vx_drive_click(x.left + 10, x.top + 10);
  EXPECT_EQ(run_prefs(), 0);
  EXPECT_EQ(prog_.summaryAnswer, 1);  // the summary did not run again
}

TEST_F(DialogTest, KeyboardNavigationAndEscape) {
  // The tab order is the template's: the field, Continue, Exit. Return
  // presses the focused button.
  ASSERT_TRUE(vx_drive_answer("manual"));
  ASSERT_TRUE(vx_drive_answer("1"));  // the summary
  vx_drive_key_named("tab");
  vx_drive_key_named("return");
  EXPECT_EQ(run_prefs(), 1);
  EXPECT_EQ(prog_.summaryAnswer, 1);
  prog_.summaryAnswer = -2;
  ASSERT_TRUE(vx_drive_answer("manual"));
  vx_drive_key_named("tab");
  vx_drive_key_named("tab");
  vx_drive_key_named("return");
  EXPECT_EQ(run_prefs(), 0);
  EXPECT_EQ(prog_.summaryAnswer, -2);
  // Shift-Tab from the field goes round to Exit.
  ASSERT_TRUE(vx_drive_answer("manual"));
  vx_drive_key_named("tab", kHostShift);
  vx_drive_key_named("return");
  EXPECT_EQ(run_prefs(), 0);
  EXPECT_EQ(prog_.summaryAnswer, -2);
  EXPECT_TRUE(host_unanswered().empty());
  ASSERT_TRUE(vx_drive_answer("manual"));
  vx_drive_key_named("escape");
  EXPECT_EQ(run_prefs(), 0);
  // Input that runs dry cancels a headless dialog instead of hanging.
  ASSERT_TRUE(vx_drive_answer("manual"));
  EXPECT_EQ(run_prefs(), 0);
  EXPECT_TRUE(vx_log_contains("dialog", "no more input; cancelled"));
}

TEST_F(DialogTest, DrawnOnTheScreenWithItsControls) {
  ASSERT_TRUE(vx_drive_answer("manual"));
  uint32_t editInk = 0, buttonFace = 0;
  int editInkCount = 0;
  // Looks at the screen while the dialog is up, then leaves by Exit.
  static std::function<void()> check;
  check = [&] {
    RECT e = prog_.editScreen;
    for (int y = e.top + 2; y < e.bottom - 2; y++)
      for (int x = e.left + 2; x < e.left + 40; x++) {
        uint32_t p = vx_drive_pixel(x, y);
        if (p != 0xFFFFFFu) {
          editInk = p;
          editInkCount++;
        }
      }
    buttonFace = vx_drive_pixel(prog_.exitScreen.left + 3, prog_.exitScreen.top + 3);
  };
  struct Hook {
    static BOOL CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
      if (m == WM_COMMAND && w == 2) check();
      return PrefsProc(h, m, w, l);
    }
  };
  vx_drive_key_named("escape");
  EXPECT_EQ(DialogBox(vx_main_instance(), "PREFS", nullptr, Hook::Proc), 0);
  EXPECT_GT(editInkCount, 10);  // the field's text (selected) and caret
  EXPECT_EQ(buttonFace, 0xC0C0C0u);
  // Afterwards (at the next pass of the loop) the screen under it is the desktop again.
  pump();
  EXPECT_EQ(vx_drive_pixel(prog_.exitScreen.left + 3, prog_.exitScreen.top + 3),
            vx_drive_pixel(5, 470));
}

TEST_F(DialogTest, AProcedureThatEndsWhileDrawingTakesNoAnswer) {
  // As a dialog whose picture cannot be drawn closes itself with 0.
  struct Failing {
    static BOOL CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
      if (m == WM_DRAWITEM) {
        EndDialog(h, 0);
        return TRUE;
      }
      return PrefsProc(h, m, w, l);
    }
  };
  ASSERT_TRUE(vx_drive_answer("1"));
  EXPECT_EQ(DialogBox(vx_main_instance(), "PREFS", nullptr, Failing::Proc), 0);
  EXPECT_EQ(host_answers_queued(), 1u);  // left for whatever asks next
  EXPECT_TRUE(host_unanswered().empty());
  host_clear_answers();
}

TEST_F(DialogTest, TemplatesAndItemCalls) {
  EXPECT_EQ(DialogBox(vx_main_instance(), "NOSUCH", nullptr, PrefsProc), -1);
  EXPECT_TRUE(vx_log_contains("dialog", "no dialog template NOSUCH"));
  std::string err;
  HINSTANCE other = reinterpret_cast<HINSTANCE>(uintptr_t(0x7000));
  struct Bad { const char* text; const char* error; };
  Bad bad[] = {
      {"DIALOG D 0 0 100 50\n PUSHBUTTON \"x\" 1 90 40 20 20\nEND\n", "outside the dialog"},
      {"DIALOG D 0 0 100 50\n SCROLLBAR 1 0 0 10 10\nEND\n", "unknown dialog statement"},
      {"DIALOG D 0 0 100\nEND\n", "x y width height"},
      {"DIALOG D 0 0 100 50\n LTEXT 5 0 0 10 10\nEND\n", "quoted text"},
      {"DIALOG D 0 0 100 50\n EDITTEXT 5 0 0\nEND\n", "position and size"},
      {"DIALOG D 0 0 100 50\n", "missing END"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.text);
    EXPECT_FALSE(vx_win_load_resource_text(other, b.text, &err));
    EXPECT_NE(err.find(b.error), std::string::npos) << err;
  }
  ASSERT_TRUE(vx_win_load_resource_text(other, "DIALOG D, 0, 0, 100, 50\nCAPTION \"C\"\nEDITTEXT 5, 0, 0, 90, 20\nEND\n", &err))
      << err;
  VxDialogTemplate t;
  ASSERT_TRUE(vx_find_dialog_template(other, "d", &t));
  EXPECT_EQ(t.caption, "C");
  ASSERT_EQ(t.items.size(), 1u);
  EXPECT_EQ(t.items[0].className, "EDIT");

  // Item calls on a live dialog: text in and out, the limit, bad ids.
  struct Probe {
    static BOOL CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM) {
      if (m == WM_INITDIALOG) {
        EXPECT_TRUE(SetDlgItemText(h, 5, "C:\\VELMORA2"));
        char buf[8];
        EXPECT_EQ(GetDlgItemText(h, 5, buf, sizeof buf), 7);  // cut to the buffer
        EXPECT_STREQ(buf, "C:\\VELM");
        EXPECT_FALSE(SetDlgItemText(h, 99, "x"));
        EXPECT_EQ(GetDlgItemText(h, 99, buf, sizeof buf), 0);
        EXPECT_EQ(buf[0], 0);
        EXPECT_EQ(GetDlgCtrlID(GetDlgItem(h, 5)), 5);
        SendDlgItemMessage(h, 5, EM_LIMITTEXT, 12, 0);
        return TRUE;
      }
      if (m == WM_COMMAND && w == IDOK) {
        char buf[64];
        GetDlgItemText(h, 5, buf, sizeof buf);
        EndDialog(h, int(std::strlen(buf)));
        return TRUE;
      }
      if (m == WM_COMMAND && w == IDCANCEL) {
        EndDialog(h, -3);
        return TRUE;
      }
      return FALSE;
    }
  };
  ASSERT_TRUE(vx_drive_answer("manual"));
  vx_drive_type("X:\\ABCDEFGHIJKLMNOP");  // replaces the selected text, stops at the limit
  vx_drive_key_named("return");
  EXPECT_EQ(DialogBox(other, "D", nullptr, Probe::Proc), 12);
  ASSERT_TRUE(vx_drive_answer("cancel"));
  EXPECT_EQ(DialogBox(other, "D", nullptr, Probe::Proc), -3);
}

}  // namespace
