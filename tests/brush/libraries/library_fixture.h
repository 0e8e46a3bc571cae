// Copies of the default libraries in a scratch folder (the libraries are
// opened read-write), the program's resource file, document windows on the
// headless screen and helpers that read the libraries back or build small ones.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "brush/brush_library.h"
#include "brush/brush_library_state.h"
#include "brush/brush_palette.h"
#include "brush/brush_variant.h"
#include "brush/dab_table.h"
#include "brush/paper_grain.h"
#include "brush/paper_library.h"
#include "brush/paper_palette.h"
#include "brush/paper_record.h"
#include "brush/variants_menu.h"
#include "platform/base/log.h"
#include "platform/events/events.h"
#include "platform/files/files.h"
#include "platform/host/drive_api.h"
#include "platform/lists/lists.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/quickdraw.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"
#include "shell/app_startup.h"
#include "shell/event_loop.h"
#include "shell/framework/resource_byte_order.h"
#include "shell/framework/strings.h"
#include "shell/framework/window_objects.h"
#include "tests/brush/dabs/dab_fixture.h"
#include "tests/picture/pool_fixture.h"
#include "tests/support/document_fixture.h"

namespace libtest {

// A Pascal string carries its length in byte 0 and its characters from byte 1, so the copy goes by
// that length and looks for no terminator.
inline std::string S(ConstStringPtr p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// Turns a C++ string into a Pascal string for one call. The bytes live inside the object, so the
// pointer it converts to is good until the end of the statement for a temporary. "Big" becomes 3,
// 'B', 'i', 'g'; text past 255 bytes is cut, as the length has one byte.
struct PStr {
  Str255 s;
  explicit PStr(const std::string& t) {
    s[0] = UInt8(std::min<size_t>(t.size(), 255));
    std::memcpy(s + 1, t.data(), s[0]);
  }
  operator ConstStringPtr() const { return s; }
};

// The name comes from the resource map, so h has to belong to an open resource file; a plain
// handle has no entry there.
inline std::string name_of(Handle h) {
  SInt16 id;
  ResType type;
  Str255 name;
  GetResInfo(h, &id, &type, name);
  return S(name);
}

inline SInt16 id_of(Handle h) {
  SInt16 id;
  ResType type;
  Str255 name;
  GetResInfo(h, &id, &type, name);
  return id;
}

}  // namespace libtest

class LibraryTest : public DocumentTest {
 protected:
  // The screen, the cleared dab globals and the byte-order hook are in place before the program
  // file is opened. The first failed assertion leaves the rest of the set-up undone.
  void SetUp() override {
    start_headless_screen();
    reset_dab_globals();
    prepare_documents();
    vx_res_set_swap_hook(own_resource_type_list, MYAPPBYTESWAP);
    app_resource_file = open_program_file();
    ASSERT_GT(app_resource_file, 0);
    folder_ = swap_dir + "/libraries";
    std::filesystem::create_directories(folder_);
    for (const char* f : {"VELMORIX.BRS", "VELMORIX.PAP"})
      std::filesystem::copy_file(std::string(VX_PROGRAM_DIR) + "/" + f, folder_ + "/" + f);
    SInt16 vol;
    SInt32 dir;
    Str255 name;
    // The folder is turned into a working directory, whose reference number stands for volume and
    // directory together. The open helpers can then pass volume_ with a bare file name.
    ASSERT_EQ(vx_path_to_location(folder_ + "/VELMORIX.BRS", &vol, &dir, name), noErr);
    WDPBRec wd{};
    wd.ioVRefNum = vol;
    wd.ioWDDirID = dir;
    ASSERT_EQ(PBOpenWD(&wd, false), noErr);
    volume_ = wd.ioVRefNum;
    program_folder_volume = volume_;
    paper_scale = 0x10000;
    paper_inverted = 0;
    // Tests start with the program's file as the current one; make_library puts it back after
    // switching away.
    UseResFile(app_resource_file);
    // Messages from the set-up are dropped, so a test that searches the log finds its own.
    vx_log_clear();
  }

  // Closing a resource file frees the handles of its resources, so the palettes, dab table and
  // grain go before the files. The byte-order hook stays until the files are closed, since closing
  // can still write changed resources.
  void TearDown() override {
    dispose_brush_palette();
    dispose_paper_palette();
    free_live_dab_table();
    current_dab_block.dab_table = nullptr;
    current_dab_block.dab_count = 0;
    vx_free_paper_grain();
    // The loop holds pointers so that the globals themselves are reset to -1; a reference of 0 or
    // below is not closed.
    for (SInt16* ref : {&brush_library_file, &paper_library_file}) {
      if (*ref > 0) CloseResFile(*ref);
      *ref = -1;
    }
    brush_library_name[0] = paper_library_name[0] = 0;
    current_brush_name[0] = current_paper_name[0] = 0;
    variant_count = 0;
    current_variant = 0;
    if (app_resource_file > 0) CloseResFile(app_resource_file);
    app_resource_file = 0;
    vx_res_set_swap_hook(nullptr, nullptr);
    // Clicks and keys left in the queue would otherwise reach the next test.
    FlushEvents(everyEvent, 0);
    reset_dab_globals();
    DocumentTest::TearDown();
  }

  Boolean open_brushes(const std::string& file = "VELMORIX.BRS") {
    return open_brush_library(libtest::PStr(file), volume_);
  }
  Boolean open_papers(const std::string& file = "VELMORIX.PAP") {
    return open_paper_library(libtest::PStr(file), volume_);
  }

  // A resource file in the scratch folder filled by `fill` (the file is current while it runs).
  template <typename Fill>
  void make_library(const std::string& file, Fill fill) {
    const std::string path = folder_ + "/" + file;
    ASSERT_EQ(vx_create_res_path(path), noErr);
    const SInt16 ref = vx_open_res_path(path, fsRdWrPerm);
    ASSERT_GT(ref, 0);
    // Closing the current resource file changes which one is current, so the earlier one is saved
    // here and chosen again at the end.
    const SInt16 saved = CurResFile();
    UseResFile(ref);
    fill();
    UpdateResFile(ref);
    CloseResFile(ref);
    UseResFile(saved);
  }

  // Adds to the current file, which owns the handle from then on: the caller must not dispose of
  // it. AddResource does not refuse an id already in use, so callers choose distinct ones per
  // type.
  static void add(Handle h, OSType type, SInt16 id, const std::string& name) {
    AddResource(h, type, id, libtest::PStr(name));
    ASSERT_EQ(ResError(), noErr);
    WriteResource(h);
  }

  // A variant record of method `method`, flagged as last used or not.
  static Handle variant(const std::string& name, SInt16 method, bool last_used) {
    // The record is cleared first, so whatever the four writers below leave untouched reads as
    // zero.
    Handle h = NewHandleClear(kVariantRecordSize);
    uint8_t* p = reinterpret_cast<uint8_t*>(*h);
    BrushDabSettings dab;
    dab.min_size = 2 << 16;
    dab.max_size = 4 << 16;
    dab.size_step = 0x1028F;
    dab.thinness = 0x10000;
    dab.dab_type = 6;
    write_dab_block(dab, 0, p);
    BrushStrokeSettings stroke;
    stroke.stroke_version = kStrokeVersion;
    stroke.method = method;
    stroke.penetration = 0x8000;
    stroke.concentration = 0x4000;
    stroke.spacing = 0x3333;
    write_stroke_block(stroke, p);
    write_variant_flags(last_used ? kVariantLastUsed : 0, p);
    write_variant_name(libtest::PStr(name), p);
    return h;
  }

  static Handle icon() {
    // The smallest picture: size, frame, end.
    Handle h = NewHandleClear(12);
    // Numbers are big-endian words. Bytes 0 and 1 hold the size 12, and bytes 2 to 9 the frame as
    // top, left, bottom, right: bottom 64 ends at byte 7 and right 65 at byte 9. The end code
    // fills the last two bytes.
    uint8_t* p = reinterpret_cast<uint8_t*>(*h);
    p[1] = 12;
    p[7] = 64;
    p[9] = 65;
    p[10] = 0x00;
    p[11] = 0xFF;
    return h;
  }

  // The cell's centre on the screen.
  static Point cell_centre(ListHandle list, SInt16 column) {
    Rect r;
    LRect(&r, Cell{0, column}, list);
    GrafPtr saved;
    GetPort(&saved);
    // LocalToGlobal converts by the current port, so the list's own port is set for it and the
    // caller's restored afterwards.
    SetPort((*list)->port);
    Point p{SInt16((r.top + r.bottom) / 2), SInt16((r.left + r.right) / 2)};
    LocalToGlobal(&p);
    SetPort(saved);
    return p;
  }

  // A click as the event loop hands it to the window's object.
  static void click_at(Point global) {
    // Point stores v before h while the driver takes h first. The passes after it let the event
    // loop fetch and handle the click before the test looks at the outcome.
    vx_drive_click(global.h, global.v);
    for (int i = 0; i < 10; ++i) event_loop_pass();
  }

  static std::vector<std::string> menu_texts(MenuHandle m) {
    std::vector<std::string> out;
    // Menu items count from 1. A null menu ends the loop before CountMItems is called and gives an
    // empty list.
    for (SInt16 i = 1; m && i <= CountMItems(m); ++i) {
      Str255 t;
      GetItem(m, i, t);
      out.push_back(libtest::S(t));
    }
    return out;
  }

  std::string folder_;
  // The working directory reference made in SetUp, not a plain volume number.
  SInt16 volume_ = 0;
};
