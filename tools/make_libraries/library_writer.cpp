#include "tools/make_libraries/library_writer.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "brush/brush_variant.h"
#include "brush/paper_record.h"
#include "color/model/color_block.h"
#include "platform/files/files.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "tools/make_libraries/brush_catalogue.h"
#include "tools/make_libraries/brush_icons.h"
#include "tools/make_libraries/paper_grains.h"
#include "tools/make_libraries/process_inks.h"
#include "color/model/separation_engine.h"
#include "color/model/separation_tables.h"

namespace {

constexpr OSType kCreator = FOURCC("QVE5");
constexpr OSType kBrushLibraryType = FOURCC("QVPB");
constexpr OSType kPaperLibraryType = FOURCC("QVPP");
constexpr OSType kFrisketLibraryType = FOURCC("QVPF");
constexpr OSType kSeparationFileType = FOURCC("rsrc");
constexpr SInt16 kSeparationId = 128;

void pstring(const std::string& s, Str255 out) {
  const size_t n = std::min<size_t>(s.size(), 63);
  out[0] = uint8_t(n);
  std::memcpy(out + 1, s.data(), n);
}

// The new file, open and current; -1 after a message.
SInt16 create_library(const std::string& path, OSType type) {
  std::remove(path.c_str());
  if (vx_create_res_path(path) != noErr) {
    std::fprintf(stderr, "make_libraries: cannot create %s\n", path.c_str());
    return -1;
  }
  SInt16 vref = 0;
  SInt32 dir = 0;
  Str255 name;
  if (vx_path_to_location(path, &vref, &dir, name) == noErr) {
    FInfo info{};
    if (HGetFInfo(vref, dir, name, &info) == noErr) {
      info.fdType = type;
      info.fdCreator = kCreator;
      HSetFInfo(vref, dir, name, &info);
    }
  }
  const SInt16 ref = vx_open_res_path(path, fsRdWrPerm);
  if (ref < 0) std::fprintf(stderr, "make_libraries: cannot open %s\n", path.c_str());
  return ref;
}

bool add(Handle h, OSType type, SInt16 id, const std::string& name) {
  if (!h) return false;
  Str255 n;
  pstring(name, n);
  AddResource(h, type, id, n);
  if (ResError() != noErr) {
    DisposeHandle(h);
    return false;
  }
  WriteResource(h);
  const bool ok = ResError() == noErr;
  DetachResource(h);
  DisposeHandle(h);
  return ok;
}

bool finish(SInt16 ref, const std::string& path, bool ok) {
  UpdateResFile(ref);
  ok = ok && ResError() == noErr;
  CloseResFile(ref);
  if (!ok) {
    std::fprintf(stderr, "make_libraries: writing %s failed\n", path.c_str());
    std::remove(path.c_str());
  }
  return ok;
}

}  // namespace

bool write_brush_library(const std::string& path) {
  const SInt16 ref = create_library(path, kBrushLibraryType);
  if (ref < 0) return false;
  bool ok = true;
  // Icons: ids 1.. in palette order (built-in brushes keep ids below 32).
  SInt16 icon_id = 1;
  for (const BrushSpec& b : default_brushes())
    ok = ok && add(icon_picture(paint_brush_icon(b)), FOURCC("PICT"), icon_id++, b.name);
  // Variants: ids 1.. (built-in ones stay below 1024); the first variant of
  // each brush is the one its brush opens with.
  std::map<std::string, bool> flagged;
  SInt16 id = 1;
  for (const VariantSpec& v : default_variants()) {
    Handle h = NewHandleClear(kVariantRecordSize);
    if (!h) return finish(ref, path, false);
    uint8_t* p = reinterpret_cast<uint8_t*>(*h);
    BrushDabSettings dab;
    BrushStrokeSettings stroke;
    variant_blocks(v, &dab, &stroke);
    write_dab_block(dab, 0, p);
    write_stroke_block(stroke, p);
    ColorCell cell;
    for (int i = 0; i < kColorCellCount; ++i) write_color_cell(cell, i, p);
    const bool first = !flagged[v.brush];
    flagged[v.brush] = true;
    write_variant_flags(first ? kVariantLastUsed : 0, p);
    Str255 name;
    pstring(v.name, name);
    write_variant_name(name, p);
    ok = ok && add(h, kVariantType, id++, v.brush);
  }
  return finish(ref, path, ok);
}

bool write_paper_library(const std::string& path) {
  const SInt16 ref = create_library(path, kPaperLibraryType);
  if (ref < 0) return false;
  bool ok = true;
  SInt16 id = 128;
  for (const GeneratedGrain& g : make_default_grains()) {
    Handle h = new_grey_paper(SInt16(g.width), SInt16(g.height));
    if (!h) return finish(ref, path, false);
    std::memcpy(*h + kPaperHeaderSize, g.cells.data(), g.cells.size());
    ok = ok && add(h, kGreyPaperType, id++, g.name);
  }
  return finish(ref, path, ok);
}

bool write_frisket_library(const std::string& path) {
  // Starts empty: the user saves friskets into it.
  const SInt16 ref = create_library(path, kFrisketLibraryType);
  if (ref < 0) return false;
  return finish(ref, path, true);
}

bool write_separation_file(const std::string& path, const std::string& setup_name) {
  const unsigned char cube_name[] = "\x15Velmorix Process Inks";
  SeparationSetup setup = process_setup(cube_name);
  ColorCube cube = process_cube();
  // The printed colours need no cells: the tables are built first, the cells found from them.
  std::vector<SInt16> cells(size_t(cube.size) * cube.size * cube.size * 4);
  if (!build_separation_tables(setup, cube, cells.data())) {
    std::fprintf(stderr, "make_libraries: the separation model's tables cannot be built\n");
    return false;
  }
  cells = invert_process_cells();
  dispose_separation_tables();

  Handle setup_record = NewHandleClear(kSeparationSetupSize);
  Handle cube_record = NewHandleClear(Size(cube_record_size(cube.size)));
  if (!setup_record || !cube_record) return false;
  write_separation_setup(setup, reinterpret_cast<uint8_t*>(*setup_record));
  write_color_cube(cube, reinterpret_cast<uint8_t*>(*cube_record));
  std::memcpy(*cube_record + kColorCubeHeaderSize, cells.data(), cells.size() * 2);
  const SInt16 ref = create_library(path, kSeparationFileType);
  if (ref < 0) return false;
  const bool ok = add(setup_record, FOURCC("QVEP"), kSeparationId, setup_name) &&
                  add(cube_record, FOURCC("QVMX"), kSeparationId, std::string(reinterpret_cast<const char*>(cube_name + 1), cube_name[0]));
  return finish(ref, path, ok);
}
