// Fuzzes the native picture file's reader as opening a document runs it:
// the input is written to a file, read through the main file stream into a
// picture record on a small tile pool, and every row of what was read (the
// picture and its floaters) is read back from the tiles.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "color/model/annotations.h"
#include "fileio/file_streams.h"
#include "fileio/riff_file.h"
#include "picture/picture_record.h"
#include "picture/swap_file.h"
#include "picture/tile_grid.h"
#include "picture/tile_pool.h"
#include "picture/tile_spans.h"
#include "platform/files/files.h"
#include "platform/memory/memory.h"

namespace {

std::string file_path;
FSSpec file_spec;

void read_every_row(PictureRecord* r) {
  std::vector<UInt32> row(size_t(r->width > 0 ? r->width : 1));
  for (SInt32 y = 0; y < r->height; ++y) tile_grid_read_row(&r->pixel_grid, y, 0, r->width, row.data());
  for (ListHead* l = r->floaters.next; l && l != &r->floaters; l = l->next) read_every_row(picture_of_link(l));
}

void free_annotations_of(PictureRecord* r) {
  free_color_annotations(&r->annotations);
  for (ListHead* l = r->floaters.next; l && l != &r->floaters; l = l->next) free_annotations_of(picture_of_link(l));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char dir[] = "/tmp/vx-riff-fuzz-XXXXXX";
  if (!mkdtemp(dir)) std::abort();
  file_path = std::string(dir) + "/pic.rif";
  SInt16 vref = 0;
  SInt32 dir_id = 0;
  Str255 name;
  if (vx_path_to_location(std::string(dir) + "/swap", &vref, &dir_id, name) != noErr) std::abort();
  set_swap_file_location(vref, dir_id);
  // A pool of about a hundred tiles: enough for small pictures, and a
  // file that asks for more is refused for memory as on a small machine.
  vx_heap_set_budget(vx_heap_used() + 400000 + 96 * (kTileBlockBytes + 64));
  if (!init_tile_pool(false)) std::abort();
  std::FILE* f = std::fopen(file_path.c_str(), "wb");
  if (!f) std::abort();
  std::fclose(f);
  if (vx_path_to_location(file_path, &file_spec.vRefNum, &file_spec.parID, name) != noErr) std::abort();
  std::memcpy(file_spec.name, name, size_t(name[0]) + 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(file_path.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  SInt16 ref = 0;
  if (HOpen(file_spec.vRefNum, file_spec.parID, file_spec.name, fsRdPerm, &ref) != noErr) std::abort();
  stream_bind_file(&main_file_stream, ref, file_spec.vRefNum);
  PictureRecord* p = read_riff_file(&file_spec, false);
  FSClose(ref);
  if (io_buffer.size != 0) std::abort();  // the reader hands its buffer back either way
  if (p) {
    read_every_row(p);
    free_annotations_of(p);
    dispose_picture_record(p);
  }
  return 0;
}
