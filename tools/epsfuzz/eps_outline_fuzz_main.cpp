// Fuzzes the EPS outline import as the frisket library dialog runs it: the
// input's lines scanned into the outlines of a small current picture, whose
// mask is then made from them.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/swap_file.h"
#include "picture/tile_pool.h"
#include "platform/files/files.h"
#include "platform/memory/memory.h"
#include "selection/bezier_flatten.h"
#include "selection/eps_outlines.h"
#include "selection/mask_render.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char dir[] = "/tmp/vx-eps-fuzz-XXXXXX";
  if (!mkdtemp(dir)) std::abort();
  SInt16 vref = 0;
  SInt32 dir_id = 0;
  Str255 name;
  if (vx_path_to_location(std::string(dir) + "/swap", &vref, &dir_id, name) != noErr) std::abort();
  set_swap_file_location(vref, dir_id);
  vx_heap_set_budget(vx_heap_used() + 400000 + 64 * (kTileBlockBytes + 64));
  if (!init_tile_pool(false)) std::abort();
  ensure_open_pictures_list();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PictureRecord* pic = new_picture_record(64, 64, nullptr);
  if (!pic) std::abort();
  current_picture = pic;
  if (!prepare_flattening()) std::abort();
  import_eps_text(pic, std::string(reinterpret_cast<const char*>(data), size), nullptr);
  free_flattening();
  rebuild_mask_from_outlines(pic);
  current_picture = nullptr;
  dispose_picture_record(pic);
  return 0;
}
