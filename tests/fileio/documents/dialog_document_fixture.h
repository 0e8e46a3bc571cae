// Documents saved and opened through the program's Windows file dialogs
// (templates 1600 and 1602) on a headless screen, with the program's
// messages and the kit's file-type table in start-up order.
#pragma once
#include <string>

#include "fileio/document_files.h"
#include "fileio/file_dialogs.h"
#include "platform/kit/session.h"
#include "platform/resources/resources.h"
#include "platform/win/dialog.h"
#include "platform/win/list_controls.h"
#include "platform/win/window.h"
#include "tests/fileio/riff/riff_fixture.h"
#include "tests/platform/stdfile/file_dialog_fixture.h"

class DialogDocumentTest : public RiffTest {
 protected:
  void SetUp() override {
    FileDialogScreen::start(true);
    ref_ = vx_open_res_path(std::string(VX_PROGRAM_DIR) + "/VELMORIX.RSR", fsRdPerm);
    ASSERT_GT(ref_, 0);
    // The kit's table keeps start-up's order, not the save dialog's.
    static FileTypeEntry table[9] = {
        {FOURCC("RIFF"), {'R', 'I', 'F'}, "RIFF Files (*.RIF)"},      {FOURCC("TIFF"), {'T', 'I', 'F'}, "TIFF Files (*.TIF)"},
        {FOURCC("PICT"), {'P', 'C', 'T'}, "Mac PICT Files (*.PCT)"},  {FOURCC("PCX "), {'P', 'C', 'X'}, "PC Paintbrush (*.PCX)"},
        {FOURCC("BMP "), {'B', 'M', 'P'}, "Bitmap Files (*.BMP)"},    {FOURCC("TPIC"), {'T', 'G', 'A'}, "Targa Files (*.TGA)"},
        {FOURCC("EPSF"), {'E', 'P', 'S'}, "Postscript (*.EPS)"},      {FOURCC("8BPS"), {'P', 'S', 'D'}, "Photoshop Files (*.PSD)"},
        {}};
    static MenuExtraEntry extras[1];
    extras[0].flags = kMenuExtraEnd;
    ASI_SET_MACWIN(table, extras);
    RiffTest::SetUp();
    remember_folders();
  }
  // The dialogs remember their folders for the program's run: both are
  // made this test's folder by a first open and save.
  void remember_folders() {
    FileDialogScreen::make(dir(), "seed.rif", FOURCC("RIFF"));
    FSSpec spec;
    ASSERT_TRUE(vx_drive_answer("file " + dir() + "/seed.rif"));
    ASSERT_TRUE(run_open_dialog(&spec));
    ASSERT_TRUE(vx_drive_answer("file " + dir() + "/seed.rif"));
    ASSERT_TRUE(run_save_dialog(P("seed.rif"), &spec));
    vx_log_clear();
  }
  void TearDown() override {
    RiffTest::TearDown();
    CloseResFile(ref_);
    vx_kit_reset();
    FileDialogScreen::stop();
  }
  // Screen rectangle of an item of a dialog template as it shows (the
  // dialogs open at the same place each time): a cancelled dialog measures it.
  static RECT item_rect(SInt16 dlg_id, int item) {
    static RECT found;
    found = RECT{};
    static int wanted;
    wanted = item;
    auto measure = [](HWND h, UINT m, WPARAM, LPARAM) -> UINT {
      if (m == kSfInitDialog) GetWindowRect(GetDlgItem(h, wanted), &found);
      return 0;
    };
    EXPECT_TRUE(vx_drive_answer("cancel"));
    SFReply r;
    if (dlg_id == 1602) {
      SFPPutFile(Point{80, 80}, P("x"), P("x"), nullptr, &r, dlg_id, measure);
    } else {
      SFPGetFile(Point{80, 80}, P("x"), nullptr, 0, nullptr, nullptr, &r, dlg_id, measure);
    }
    return found;
  }
  SInt16 ref_ = 0;
};
