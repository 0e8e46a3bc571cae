// Type 1 glyph outlines: "Hello o" read from the URW font's charstrings into
// flattened outlines at 31 pixels, against FreeType loading the same glyphs
// from the same file unhinted (the reference; it leaves curves unflattened).
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/files/files.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "selection/bezier_flatten.h"
#include "selection/text_font.h"
#include "selection/type1_font.h"
#include "shell/framework/resource_byte_order.h"

namespace {

constexpr const char* kFont = "/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb";
constexpr const char kText[] = "Hello o";

// The font read with the program's glyph-name table (from the build's program folder).
bool load_font() {
  static bool loaded = [] {
    vx_heap_set_budget(vx_heap_used() + (64u << 20));
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    vx_res_set_swap_hook(own_resource_type_list, MYAPPBYTESWAP);
    if (vx_open_res_path(program + "/Velmorix/VELMORIX.RSR", fsRdPerm) <= 0) return false;
    Handle h = GetResource(FOURCC("ENCV"), 1);
    if (!h || !install_type1_encoding(reinterpret_cast<const UInt8*>(*h), GetHandleSize(h))) return false;
    std::ifstream in(kFont, std::ios::binary);
    const std::vector<UInt8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return read_type1_font(bytes.data(), SInt32(bytes.size())) == 0 && prepare_flattening();
  }();
  return loaded;
}

void BM_Type1TextOutlines(benchmark::State& state) {
  if (!load_font()) return state.SkipWithError("the font or the program's resources are missing");
  ListHead list = {&list, &list};
  for (auto _ : state) {
    Fixed pen = 0;
    for (const char* c = kText; *c; ++c) {
      set_type1_transform(type1_font.matrix, pen, 40 << 16, 31 << 16);
      GlyphAdvance a{};
      text_glyph_outline(UInt8(*c), &list, &a);
      pen += a.advance_x;
    }
    benchmark::DoNotOptimize(list.prev);
    free_outline_list(&list);
  }
}
BENCHMARK(BM_Type1TextOutlines);

void BM_FreeTypeType1Glyphs(benchmark::State& state) {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&lib) || FT_New_Face(lib, kFont, 0, &face)) return state.SkipWithError("no FreeType face");
  FT_Set_Pixel_Sizes(face, 0, 31);
  for (auto _ : state) {
    for (const char* c = kText; *c; ++c) {
      FT_Load_Char(face, FT_ULong(*c), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
      benchmark::DoNotOptimize(face->glyph->outline.n_points);
    }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
}
BENCHMARK(BM_FreeTypeType1Glyphs);

}  // namespace
