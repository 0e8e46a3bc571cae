// Save As through the save dialog of template 1602: each entry of its type
// combo saves in its own format under its own extension, and the option
// boxes follow the entry chosen.
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/framework/program_env.h"
#include "shell/framework/resource_byte_order.h"
#include "tests/fileio/documents/dialog_document_fixture.h"
#include "tests/support/headless_screen.h"

namespace {

struct Entry {
  int entry;
  SInt16 format;
  const char* name;  // the default name "Shot.RIF" as the entry renames it
  OSType type;       // of the file written
};
const Entry kEntries[] = {
    {0, kFormatNative, "Shot.RIF", FOURCC("RIFF")}, {1, kFormatTiff, "Shot.TIF", FOURCC("TIFF")},
    {2, kFormatPict, "Shot.PCT", FOURCC("PICT")},   {3, kFormatPhotoshop, "Shot.PSD", FOURCC("8BPS")},
    {4, kFormatBmp, "Shot.BMP", FOURCC("BMP ")},    {5, kFormatPcx, "Shot.PCX", FOURCC("PCX ")},
    {6, kFormatTarga, "Shot.TGA", FOURCC("TPIC")},  {7, kFormatEps, "Shot.EPS", FOURCC("EPSF")}};

class SaveDialogTypes : public DialogDocumentTest {
 protected:
  // Picks the combo's entry (opened by a click, then moved with the keys)
  // and presses OK; the keys wait for the dialog.
  void pick_entry_then_ok(const RECT& combo, int entry) {
    ASSERT_TRUE(vx_drive_answer("manual"));
    vx_drive_click(combo.left + 10, combo.top + 8);
    for (int i = 0; i < entry; ++i) ASSERT_TRUE(vx_drive_key_named("down"));
    ASSERT_TRUE(vx_drive_key_named("return"));  // OK
  }
  PictureRecord* untitled_native() {
    PictureRecord* p = open_picture(20, 30);
    EXPECT_NE(p, nullptr);
    if (!p) return nullptr;
    paint(&p->pixel_grid, 30, 20, 5);
    name_picture(p, file_path("Shot.RIF"));
    p->file_format = kFormatNative;
    p->has_file = false;
    return p;
  }
};

TEST_F(SaveDialogTypes, EachEntrySavesInItsFormatOrSaysItCannot) {
  RECT combo = item_rect(1602, kSfTypeCombo);
  ASSERT_GT(combo.right, combo.left);
  for (const Entry& e : kEntries) {
    SCOPED_TRACE(e.name);
    PictureRecord* p = untitled_native();
    ASSERT_NE(p, nullptr);
    vx_log_clear();
    host_clear_unanswered();
    pick_entry_then_ok(combo, e.entry);
    // EPS export asks for its options (OK) and separates through the shipped setup.
    SInt16 separations = 0;
    if (e.format == kFormatEps) {
      ASSERT_TRUE(vx_drive_answer("1"));
      vx_res_set_swap_hook(own_resource_type_list, MYAPPBYTESWAP);
      separations = separation_resource_file = open_program_file("SEPARATE.SEP");
      ASSERT_GT(separations, 0);
    }
    Boolean saved = save_document_as(p);
    if (separations > 0) {
      CloseResFile(separations);
      separation_resource_file = 0;
    }
    // The hook took the entry's format from the combo.
    EXPECT_EQ(save_dialog_state.format, e.format);
    std::string path = file_path(e.name);
    ASSERT_TRUE(saved);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(p->file_name + 1), p->file_name[0]), e.name);
    FSSpec spec = spec_for_path(path);
    FInfo info{};
    ASSERT_EQ(HGetFInfo(spec.vRefNum, spec.parID, spec.name, &info), noErr);
    EXPECT_EQ(info.fdType, e.type);
    if (e.format == kFormatEps) {
      // Written only: the main file and its four plates.
      for (const char* plate : {"Shot.C", "Shot.M", "Shot.Y", "Shot.K"})
        EXPECT_TRUE(std::filesystem::exists(file_path(plate))) << plate;
    } else {
      PictureRecord* back = read_document_file(&spec, false);
      ASSERT_NE(back, nullptr);
      read_.push_back(back);
      EXPECT_EQ(back->file_format, e.format);
      // The outside formats keep the colours; the native one the mask bytes too.
      const UInt32 keep = e.format == kFormatNative ? 0xFFFFFFFFu : 0x00FFFFFFu;
      for (SInt32 y = 0; y < 20; ++y)
        for (SInt32 x = 0; x < 30; ++x) ASSERT_EQ(px(back, x, y) & keep, test_pixel(x, y, 5) & keep) << x << "," << y;
    }
    close_picture(p);
  }
}

// The hook's own view of the boxes, read from the dialog's window as OK is pressed.
struct Boxes {
  SInt16 format = 0;
  UINT uncompressed = 9, mask = 9;
  bool uncompressed_enabled = false, mask_enabled = false;
};
Boxes g_boxes;
UINT watching_save_hook(HWND h, UINT m, WPARAM w, LPARAM l) {
  UINT r = STDWINSAVEFILTER(h, m, w, l);
  if (m == kSfFileOkMessage) {
    g_boxes.format = save_dialog_state.format;
    g_boxes.uncompressed = IsDlgButtonChecked(h, 1043);
    g_boxes.mask = IsDlgButtonChecked(h, 1044);
    g_boxes.uncompressed_enabled = IsWindowEnabled(GetDlgItem(h, 1043));
    g_boxes.mask_enabled = IsWindowEnabled(GetDlgItem(h, 1044));
  }
  return r;
}

TEST_F(SaveDialogTypes, TheBoxesFollowTheEntryChosen) {
  RECT combo = item_rect(1602, kSfTypeCombo);
  struct Case {
    int entry;
    SInt16 format;
    UINT uncompressed, mask;
    bool uncompressed_enabled, mask_enabled;
    const char* name;  // the reply: the offered name under the entry's extension
  } cases[] = {
      {0, kFormatNative, 1, 1, true, false, "Shot.RIF"},  // Save Mask fixed on for the native format
      {1, kFormatTiff, 0, 0, false, false, "Shot.TIF"},   {3, kFormatPhotoshop, 0, 0, false, true, "Shot.PSD"},
      {4, kFormatBmp, 0, 0, false, false, "Shot.BMP"},    {5, kFormatPcx, 0, 0, false, false, "Shot.PCX"},
      {6, kFormatTarga, 0, 0, false, false, "Shot.TGA"},  {7, kFormatEps, 0, 0, false, false, "Shot.EPS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    save_dialog_state = SaveDialogState{nullptr, kFormatNative, true, false, false};
    g_boxes = Boxes{};
    pick_entry_then_ok(combo, c.entry);
    SFReply r;
    offer_save_dialog_types();
    SFPPutFile(Point{80, 80}, P("Save"), P("Shot.RIF"), nullptr, &r, 1602, watching_save_hook);
    ASSERT_TRUE(r.good);
    EXPECT_EQ(name_of(r), c.name);
    EXPECT_EQ(g_boxes.format, c.format);
    EXPECT_EQ(g_boxes.uncompressed, c.uncompressed);
    EXPECT_EQ(g_boxes.mask, c.mask);
    EXPECT_EQ(g_boxes.uncompressed_enabled, c.uncompressed_enabled);
    EXPECT_EQ(g_boxes.mask_enabled, c.mask_enabled);
  }
}

TEST_F(SaveDialogTypes, TheBoxesToggleOnlyForTheirFormat) {
  // A Photoshop document: its entry is shown first; "Save Mask" toggles, "Uncompressed" stays off.
  save_dialog_state = SaveDialogState{nullptr, kFormatPhotoshop, false, true, false};
  g_boxes = Boxes{};
  for (const char* a : {"1044", "1043", "button OK"}) ASSERT_TRUE(vx_drive_answer(a));
  SFReply r;
  SFPPutFile(Point{80, 80}, P("Save"), P("Shot.PSD"), nullptr, &r, 1602, watching_save_hook);
  ASSERT_TRUE(r.good);
  EXPECT_EQ(g_boxes.format, kFormatPhotoshop);
  EXPECT_FALSE(save_dialog_state.save_mask);
  EXPECT_FALSE(save_dialog_state.uncompressed);
  EXPECT_EQ(g_boxes.mask, 0u);
  EXPECT_TRUE(g_boxes.mask_enabled);
  // A native document: "Uncompressed" toggles twice and back on once more.
  save_dialog_state = SaveDialogState{nullptr, kFormatNative, false, true, false};
  for (const char* a : {"1043", "1043", "1043", "1044", "button OK"}) ASSERT_TRUE(vx_drive_answer(a));
  SFPPutFile(Point{80, 80}, P("Save"), P("Shot.RIF"), nullptr, &r, 1602, watching_save_hook);
  ASSERT_TRUE(r.good);
  EXPECT_TRUE(save_dialog_state.uncompressed);
  EXPECT_TRUE(save_dialog_state.save_mask);
  EXPECT_EQ(g_boxes.uncompressed, 1u);
  EXPECT_EQ(g_boxes.mask, 1u);
  EXPECT_FALSE(g_boxes.mask_enabled);
}

TEST_F(SaveDialogTypes, ABareNameTakesTheChosenEntrysExtension) {
  RECT combo = item_rect(1602, kSfTypeCombo);
  PictureRecord* p = untitled_native();
  ASSERT_NE(p, nullptr);
  name_picture(p, file_path("Bare"));
  vx_log_clear();
  pick_entry_then_ok(combo, 5);
  EXPECT_TRUE(save_document_as(p));
  EXPECT_EQ(save_dialog_state.format, kFormatPcx);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(p->file_name + 1), p->file_name[0]), "Bare.PCX");
  EXPECT_TRUE(std::filesystem::exists(file_path("Bare.PCX")));
  // The native entry: the bare name is saved as a native file.
  name_picture(p, file_path("Bare"));
  p->file_format = kFormatNative;  // the combo starts at the document's format
  pick_entry_then_ok(combo, 0);
  ASSERT_TRUE(save_document_as(p));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(p->file_name + 1), p->file_name[0]), "Bare.RIF");
  EXPECT_TRUE(std::filesystem::exists(file_path("Bare.RIF")));
  close_picture(p);
}

}  // namespace
