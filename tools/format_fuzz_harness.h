// The fuzz entry point shared by the readers of the outside picture
// formats: the input is written to a file, read through the main file
// stream as opening a document does (on a small tile pool), every row of
// what was read is read back from the tiles, and the size probe runs on
// the same file. A target defines VX_FUZZ_READER and VX_FUZZ_PROBE.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fileio/file_streams.h"
#include "fileio/format_readers.h"
#include "fileio/size_probes.h"
#include "picture/picture_record.h"
#include "picture/swap_file.h"
#include "picture/tile_grid.h"
#include "picture/tile_pool.h"
#include "picture/tile_spans.h"
#include "platform/files/files.h"
#include "platform/memory/memory.h"

namespace format_fuzz {
inline std::string file_path;
inline FSSpec file_spec;
}  // namespace format_fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace format_fuzz;
  char dir[] = "/tmp/vx-format-fuzz-XXXXXX";
  if (!mkdtemp(dir)) std::abort();
  file_path = std::string(dir) + "/picture";
  SInt16 vref = 0;
  SInt32 dir_id = 0;
  Str255 name;
  if (vx_path_to_location(std::string(dir) + "/swap", &vref, &dir_id, name) != noErr) std::abort();
  set_swap_file_location(vref, dir_id);
  vx_heap_set_budget(vx_heap_used() + 600000 + 96 * (kTileBlockBytes + 64));
  if (!init_tile_pool(false)) std::abort();
  std::FILE* f = std::fopen(file_path.c_str(), "wb");
  if (!f) std::abort();
  std::fclose(f);
  if (vx_path_to_location(file_path, &file_spec.vRefNum, &file_spec.parID, name) != noErr) std::abort();
  std::memcpy(file_spec.name, name, size_t(name[0]) + 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace format_fuzz;
  std::FILE* f = std::fopen(file_path.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  SInt16 ref = 0;
  if (HOpen(file_spec.vRefNum, file_spec.parID, file_spec.name, fsRdPerm, &ref) != noErr) std::abort();
  SInt16 h = 0, w = 0;
  VX_FUZZ_PROBE(ref, &h, &w);
  stream_bind_file(&main_file_stream, ref, file_spec.vRefNum);
  PictureRecord* p = VX_FUZZ_READER(&file_spec, false);
  FSClose(ref);
  if (io_buffer.size != 0) std::abort();  // the reader hands its buffer back either way
  if (p) {
    std::vector<UInt32> row(size_t(p->width > 0 ? p->width : 1));
    for (SInt32 y = 0; y < p->height; ++y) tile_grid_read_row(&p->pixel_grid, y, 0, p->width, row.data());
    dispose_picture_record(p);
  }
  return 0;
}
