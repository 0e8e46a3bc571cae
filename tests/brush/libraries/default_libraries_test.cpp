// The default libraries as the build wrote them into the program folder,
// read through the program's own loaders.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "brush/brush_library_state.h"
#include "brush/brush_variant.h"
#include "brush/dab_apply.h"
#include "brush/paper_record.h"
#include "brush/variant_store.h"
#include "picture/tile_grid.h"
#include "platform/base/bigendian.h"
#include "platform/base/log.h"
#include "platform/quickdraw/pictures.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/quickdraw.h"
#include "platform/quickdraw/regions.h"
#include "platform/resources/resources.h"
#include "shell/framework/resource_byte_order.h"
#include "tests/brush/dabs/dab_fixture.h"
#include "tests/picture/pool_fixture.h"

namespace {

// The folder is fixed when the test is built, so the libraries are found from any working
// directory.
const std::string kProgramDir = VX_PROGRAM_DIR;

// GetResInfo returns a Pascal string: the length is in byte 0 and the text starts at byte 1.
std::string name_of(Handle h) {
  SInt16 id;
  ResType type;
  Str255 name;
  GetResInfo(h, &id, &type, name);
  return std::string(reinterpret_cast<char*>(name + 1), name[0]);
}
SInt16 id_of(Handle h) {
  SInt16 id;
  ResType type;
  Str255 name;
  GetResInfo(h, &id, &type, name);
  return id;
}

// Holds what the loaders and dab routines share: the dab globals, the tile pool and the byte order
// hook. The tests set the library references themselves, and TearDown closes whatever they opened.
class DefaultLibraries : public PoolTest {
 protected:
  void SetUp() override {
    reset_dab_globals();
    make_pool(60);
    // Set before a library is opened, so that the records the tests load pass through it.
    vx_res_set_swap_hook(own_resource_type_list, MYAPPBYTESWAP);
  }
  void TearDown() override {
    // The table is released while the dab block still refers to it; only then are the pointer and
    // count cleared.
    free_live_dab_table();
    current_dab_block.dab_table = nullptr;
    current_dab_block.dab_count = 0;
    vx_free_paper_grain();
    // A test may have opened one library or none, and only a positive reference stands for an open
    // file.
    for (SInt16 ref : {brush_library_file, paper_library_file})
      if (ref > 0) CloseResFile(ref);
    brush_library_file = paper_library_file = -1;
    variant_count = 0;
    current_variant = 0;
    vx_res_set_swap_hook(nullptr, nullptr);
    reset_dab_globals();
    PoolTest::TearDown();
  }
  // Opens the file for reading only. A fatal assertion cannot be used in a function that returns a
  // value, so a failure is only recorded here and the caller has to check the reference before
  // going on.
  SInt16 open(const char* file) {
    const SInt16 ref = vx_open_res_path(kProgramDir + "/" + file, fsRdPerm);
    EXPECT_GT(ref, 0) << file << " is not in the program folder";
    return ref;
  }
  // Works on the current resource file, so the library wanted must be the one opened last or made
  // current by UseResFile.
  std::vector<std::string> names_of_type(OSType type) {
    std::vector<std::string> out;
    const SInt16 n = Count1Resources(type);
    for (SInt16 i = 1; i <= n; ++i) out.push_back(name_of(Get1IndResource(type, i)));
    return out;
  }
};

TEST_F(DefaultLibraries, PapersLoadThroughTheLoader) {
  paper_library_file = open("VELMORIX.PAP");
  ASSERT_GT(paper_library_file, 0);
  // Both are set before the first load, so every paper is loaded under the same settings.
  paper_scale = 0x10000;
  paper_inverted = 0;
  const std::vector<std::string> names = names_of_type(kGreyPaperType);
  EXPECT_GE(names.size(), 8u);
  std::set<std::pair<int, int>> sizes;
  for (const std::string& n : names) {
    Str255 p;
    p[0] = UInt8(n.size());
    std::memcpy(p + 1, n.data(), n.size());
    // Cleared for each paper, so that a message is put down to the paper that caused it.
    vx_log_clear();
    load_paper(p);
    EXPECT_FALSE(vx_log_contains("message", "")) << n;
    // If the load had not taken effect, the grain tables could still be those of the paper before,
    // so the test stops here.
    ASSERT_EQ(std::string(reinterpret_cast<char*>(current_paper_name + 1), current_paper_name[0]), n);
    ASSERT_GT(grain_width, 0);
    sizes.insert({grain_width, grain_height});
    // The grain spreads over the range and repeats (the extended row copies its start).
    int lo = 255, hi = 0;
    for (SInt16 r = 0; r < grain_height; ++r)
      for (SInt16 c = 0; c < grain_width; ++c) {
        lo = std::min<int>(lo, grain_row_table[r][c]);
        hi = std::max<int>(hi, grain_row_table[r][c]);
      }
    EXPECT_LT(lo, 40) << n;
    EXPECT_GT(hi, 215) << n;
    EXPECT_EQ(grain_row_table[0][grain_width], grain_row_table[0][0]) << n;
  }
  EXPECT_GE(sizes.size(), 3u) << "papers of several sizes";
}

TEST_F(DefaultLibraries, StoredRecordsAreBigEndian) {
  // The hook is taken off before the file is opened, so the bytes are seen exactly as stored.
  vx_res_set_swap_hook(nullptr, nullptr);
  brush_library_file = open("VELMORIX.BRS");
  ASSERT_GT(brush_library_file, 0);
  Handle h = Get1IndResource(kVariantType, 1);
  ASSERT_NE(h, nullptr);
  // The fixed offsets below are only valid in a record of full size.
  ASSERT_EQ(GetHandleSize(h), kVariantRecordSize);
  const uint8_t* p = reinterpret_cast<const uint8_t*>(*h);
  EXPECT_EQ(get_be16(p + 114), kStrokeVersion);
  // Method 3 stored in the other byte order would read as 0x0300, or 768, and fall outside the
  // range.
  const int method = get_be16(p + 116);
  EXPECT_GE(method, 1);
  EXPECT_LE(method, 32);
  EXPECT_EQ(get_be32(p + 58), 0u) << "no table pointer in the file";
}

TEST_F(DefaultLibraries, EveryBrushHasAnIconAndVariantsOfEveryMethodLoadAndPaint) {
  DensityTables tables;
  paper_library_file = open("VELMORIX.PAP");
  paper_scale = 0x10000;
  const std::vector<std::string> papers = names_of_type(kGreyPaperType);
  ASSERT_FALSE(papers.empty());
  Str255 first;
  first[0] = UInt8(papers[0].size());
  std::memcpy(first + 1, papers[0].data(), papers[0].size());
  // A paper is loaded before any dab is painted, since some methods work through its grain.
  load_paper(first);

  brush_library_file = open("VELMORIX.BRS");
  ASSERT_GT(brush_library_file, 0);
  UseResFile(brush_library_file);

  // Icons: each brush's picture draws a 64 x 65 sample that is not blank.
  std::vector<std::string> brushes;
  const SInt16 icons = Count1Resources(FOURCC("PICT"));
  EXPECT_GE(icons, 10);
  for (SInt16 i = 1; i <= icons; ++i) {
    Handle h = Get1IndResource(FOURCC("PICT"), i);
    ASSERT_NE(h, nullptr);
    EXPECT_LT(id_of(h), 32) << "built-in brushes";
    brushes.push_back(name_of(h));
    PicHandle pic = vx_picture_from_stored(*h, GetHandleSize(h));
    ASSERT_NE(pic, nullptr);
    // A Rect is top, left, bottom, right, so this is 64 rows of 65 pixels. A row takes 65 * 4 =
    // 260 bytes; the high bit set in rowBytes marks a pixel map.
    EXPECT_EQ((**pic).picFrame, (Rect{0, 0, 64, 65}));
    std::vector<UInt32> px(64 * 65, 0x00FFFFFF);
    PixMapHandle pm = NewPixMap();
    (**pm).baseAddr = reinterpret_cast<Ptr>(px.data());
    (**pm).rowBytes = (65 * 4) | 0x8000;
    (**pm).bounds = Rect{0, 0, 64, 65};
    (**pm).pixelType = 16;
    (**pm).pixelSize = 32;
    (**pm).cmpCount = 3;
    (**pm).cmpSize = 8;
    // OpenCPort makes the new port current, so the previous one is saved and put back after the
    // port is closed.
    GrafPtr saved;
    GetPort(&saved);
    GrafPort port;
    OpenCPort(&port);
    SetPortPix(pm);
    // The port's rectangle and visible region are both matched to the pixel map, because drawing
    // is clipped to them.
    port.portRect = (**pm).bounds;
    RectRgn(port.visRgn, &port.portRect);
    DrawPicture(pic, &port.portRect);
    ClosePort(&port);
    SetPort(saved);
    DisposePixMap(pm);
    KillPicture(pic);
    std::set<UInt32> colours;
    // The high byte is no part of the colour and is masked off before counting.
    for (UInt32 v : px) colours.insert(v & 0x00FFFFFF);
    EXPECT_GT(colours.size(), 8u) << brushes.back() << " icon";
  }

  // Variants grouped by brush, as the Variants menu lists them.
  std::map<std::string, std::vector<SInt16>> by_brush;
  const SInt16 n = Count1Resources(kVariantType);
  for (SInt16 i = 1; i <= n; ++i) {
    Handle h = Get1IndResource(kVariantType, i);
    by_brush[name_of(h)].push_back(id_of(h));
    EXPECT_LT(id_of(h), kFirstUserVariantId);
  }
  std::set<int> methods;
  std::set<std::string> names;
  PictureRecord* src = open_picture(240, 240);
  paint(&src->pixel_grid, 240, 240, 5);
  for (auto& [brush, ids] : by_brush) {
    EXPECT_NE(std::find(brushes.begin(), brushes.end(), brush), brushes.end()) << brush << " has no icon";
    // Sorted in place, through the reference into the map, because variant_ids has to be in the
    // order of the menu.
    std::sort(ids.begin(), ids.end());
    // variant_ids has a fixed size, so the number is checked before the copy.
    ASSERT_LE(ids.size(), size_t(kMaxVariants));
    variant_count = SInt16(ids.size());
    std::copy(ids.begin(), ids.end(), variant_ids);
    for (SInt16 k = 1; k <= variant_count; ++k) {
      current_variant = k;
      load_current_variant();
      const SInt16 method = current_stroke_block.method;
      methods.insert(method);
      ASSERT_NE(current_dab_block.dab_table, nullptr) << brush << " variant " << k;
      Handle rec = Get1Resource(kVariantType, ids[k - 1]);
      Str63 vname;
      read_variant_name(reinterpret_cast<const uint8_t*>(*rec), vname);
      const std::string label = brush + "/" + std::string(reinterpret_cast<char*>(vname + 1), vname[0]);
      // Inserting fails for a label already there. The brush name is part of it, so two brushes
      // may have variants of the same name.
      EXPECT_TRUE(names.insert(label).second) << label << " twice";

      // One dab of the variant's largest size on a fresh picture.
      PictureRecord* p = open_picture(240, 240);
      paint(&p->pixel_grid, 240, 240, 9);
      p->picture_paper_color = 0x00FFFFFF;
      current_picture = p;
      primary_color = 0x00C02020;
      clone_source_picture = src;
      clone_source_point = {40, 40};
      clone_source_set = true;
      stroke_direction = 0;
      // Methods 22 to 24 paint in the wet layer, which a fresh picture has to be given first. It
      // is filled with a thin grey so that they have something to work on.
      if (method >= 22 && method <= 24) {
        ASSERT_TRUE(create_tile_grid(&p->wet_grid, p, 240, 240, kGridWithClearedTiles));
        p->wet_layer_on = true;
        std::vector<UInt32> wet(240, 0x10808080u);
        for (SInt32 y = 0; y < 240; ++y) tile_grid_write_row(&p->wet_grid, y, 0, 240, wet.data());
      }
      // A variant may be stored with very little concentration; it is raised to at least 0x2000,
      // an eighth of 0x10000, so that a single dab leaves a visible change.
      set_dab_span_params(current_stroke_block.penetration, std::max<Fixed>(current_stroke_block.concentration, 0x2000));
      // Comes after the colour and method are set, because a method may prepare its colour ramp
      // here.
      select_dab_method();
      const DabRecord* record = current_dab_block.dab_table[current_dab_block.dab_count - 1];
      dab_size = record->size;
      Handle mask = record->masks[0];
      // The comparison has to read the grid the method paints in, or a wet dab would seem to do
      // nothing.
      TileGrid* g = method >= 22 && method <= 24 ? &p->wet_grid : &p->pixel_grid;
      std::vector<UInt32> before(240 * 240), after(240 * 240);
      for (SInt32 y = 0; y < 240; ++y) tile_grid_read_row(g, y, 0, 240, before.data() + y * 240);
      current_dab_routine(mask, 120, 120, p);
      for (SInt32 y = 0; y < 240; ++y) tile_grid_read_row(g, y, 0, 240, after.data() + y * 240);
      size_t changed = 0;
      // Each differing pixel adds one, as true converts to 1.
      for (size_t i = 0; i < before.size(); ++i) changed += before[i] != after[i];
      EXPECT_GT(changed, 0u) << label << " (method " << method << ") painted nothing";
      // Only wet methods made this grid, and it is freed before its picture is closed. The source
      // picture stays open for the next variant.
      if (p->wet_grid.entries) free_tile_grid(&p->wet_grid);
      clone_source_picture = nullptr;
      close_picture(p);
    }
  }
  // Checked after all brushes, since the methods are spread over the whole library and not over
  // each brush.
  for (int m = 1; m <= 32; ++m) EXPECT_TRUE(methods.count(m)) << "no variant uses method " << m;
  EXPECT_GE(names.size(), 40u);
}

}  // namespace
