// The open dialog of template 1600 with its hook: the information pane
// follows the file picked in the list (pixel size, memory and kind, the
// framed pane with its "no preview" text), and Browse ends the dialog for
// the thumbnail browser, which brings the dialog back when cancelled.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win/gdi.h"
#include "tests/fileio/documents/dialog_document_fixture.h"

namespace {

// What the dialog showed once the pane followed a file.
struct Shown {
  std::string size, memory;
  int pane_w = 0, pane_h = 0;
  uint32_t frame = 1, inside = 1, centre = 1;
  bool text_drawn = false;
};
std::vector<Shown> g_shown;

UINT watching_open_hook(HWND h, UINT m, WPARAM w, LPARAM l) {
  UINT r = STDWINFILTER(h, m, w, l);
  if (m == WM_COMMAND && LOWORD(w) == kSfNameBox && HIWORD(w) == EN_CHANGE) {
    HWND pane = GetDlgItem(h, 1076);
    UpdateWindow(pane);
    Shown s;
    char buf[256];
    GetDlgItemText(h, 1097, buf, sizeof buf);
    s.size = buf;
    GetDlgItemText(h, 1098, buf, sizeof buf);
    s.memory = buf;
    RECT pr;
    GetWindowRect(pane, &pr);
    s.pane_w = pr.right - pr.left;
    s.pane_h = pr.bottom - pr.top;
    s.frame = vx_drive_pixel(pr.left, (pr.top + pr.bottom) / 2);
    s.inside = vx_drive_pixel(pr.left + 4, pr.top + 4);
    s.centre = vx_drive_pixel((pr.left + pr.right) / 2, (pr.top + pr.bottom) / 2);
    for (int x = pr.left + 2; x < pr.right - 2; ++x)
      for (int y = pr.top + 40; y < pr.bottom - 40; ++y) s.text_drawn = s.text_drawn || vx_drive_pixel(x, y) == 0;
    g_shown.push_back(s);
  }
  return r;
}

class OpenDialogHook : public DialogDocumentTest {};

TEST_F(OpenDialogHook, ThePaneFollowsTheFileList) {
  PictureRecord* p = open_picture(20, 30);
  ASSERT_NE(p, nullptr);
  paint(&p->pixel_grid, 30, 20, 8);
  name_picture(p, file_path("pic.rif"));
  ASSERT_EQ(write_riff_file(p), 0);
  FileDialogScreen::make(dir(), "scan.tif", FOURCC("TIFF"));
  RECT list = item_rect(1600, kSfFileList);
  RECT ok = item_rect(1600, IDOK);
  // Listed: pic.rif, scan.tif, seed.rif.
  g_shown.clear();
  ASSERT_TRUE(vx_drive_answer("manual"));
  vx_drive_click(list.left + 20, list.top + 1 + 8);
  vx_drive_click(list.left + 20, list.top + 1 + kListRowHeight + 8);
  vx_drive_click(ok.left + 10, ok.top + 8);
  const OSType types[8] = {FOURCC("RIFF"), FOURCC("TIFF"), FOURCC("PICT"), FOURCC("8BIM"),
                           FOURCC("8BPS"), FOURCC("BMP "), FOURCC("PCX "), FOURCC("TPIC")};
  SFReply r;
  SFPGetFile(Point{80, 80}, P("Open"), nullptr, 8, types, nullptr, &r, 1600, watching_open_hook);
  ASSERT_TRUE(r.good);
  EXPECT_EQ(name_of(r), "scan.tif");  // the list's choice is still the dialog's answer
  ASSERT_EQ(g_shown.size(), 2u);
  const Shown& pic = g_shown[0];
  EXPECT_EQ(pic.size, "20 high, 30 wide");  // height, then width, each named
  EXPECT_EQ(pic.memory, "3 K in memory  RIFF");  // (20 x 4 x 30 + 1023) / 1024
  EXPECT_EQ(pic.pane_w, 122);
  EXPECT_EQ(pic.pane_h, 122);
  EXPECT_EQ(pic.frame, 0u);
  EXPECT_EQ(pic.inside, 0xFFFFFFu);  // the 120 x 80 thumbnail leaves the top white
  EXPECT_NE(pic.centre, 0xFFFFFFu);  // saving left a thumbnail, which the pane shows
  const Shown& scan = g_shown[1];
  EXPECT_EQ(scan.size, "0 high, 0 wide");  // its size probe cannot tell yet
  EXPECT_EQ(scan.memory, "0 K in memory  TIFF");
  EXPECT_TRUE(scan.text_drawn);  // no thumbnail: "No Preview"
  close_picture(p);
}

TEST_F(OpenDialogHook, BrowseEndsTheDialogAndACancelledBrowserBringsItBack) {
  PictureRecord* p = open_picture(20, 30);
  ASSERT_NE(p, nullptr);
  name_picture(p, file_path("pic.rif"));
  ASSERT_EQ(write_riff_file(p), 0);
  close_picture(p);
  ASSERT_TRUE(vx_drive_answer("button 1025"));
  ASSERT_TRUE(vx_drive_answer("button Cancel"));  // the browser
  ASSERT_TRUE(vx_drive_answer("file pic.rif"));  // in the folder the dialog comes back to
  FSSpec chosen;
  ASSERT_TRUE(run_open_dialog(&chosen));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(chosen.name + 1), chosen.name[0]), "pic.rif");
  EXPECT_EQ(vx_location_to_path(chosen.vRefNum, chosen.parID, chosen.name), file_path("pic.rif"));
  EXPECT_FALSE(vx_log_contains("stdfile", "no name"));  // any name passes for the browser
  EXPECT_TRUE(host_unanswered().empty());
}

}  // namespace
