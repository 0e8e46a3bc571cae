#include "picture/tile_lending.h"

#include "platform/dialogs/dialogs.h"
#include "platform/osutils/intl.h"
#include "resources/resource_ids.h"
#include "shell/framework/messages.h"

#include <algorithm>
#include <string>

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/swap_file.h"
#include "picture/tile_grid.h"
#include "picture/tile_pool.h"
#include "platform/base/log.h"
#include "platform/memory/memory.h"
#include "shell/framework/messages.h"

namespace {

constexpr int64_t kTwoMegabytes = 0x200000;

SInt32 clamp32(int64_t v) { return SInt32(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

int64_t reserve_for(PictureRecord* record) {
  if (minimal_tile_reserve) return 1;
  int64_t r = 2 * int64_t(record ? record->pixel_grid.grid_columns : 0) + 1;
  return std::max<int64_t>(r, 8);
}

// Frees up to n least recently used tiles, keeping `floor`; the swap file
// must be able to take what is evicted.
SInt32 release_tiles(int64_t n, int64_t floor, TileGrid* grid) {
  if (!swap_file_open && count_free_tiles() < n) {
    if (!make_swap_space(grid)) {
      abandon_swap_file();
      show_message(res::message::no_disk_room);
      return 0;
    }
  }
  int64_t freed = 0;
  while (n > 0 && int64_t(tiles_allocated) > floor) {
    if (drop_uncommitted_tile()) {
      freed += kTileBlockBytes;
      --n;
      continue;
    }
    Handle t = take_lru_tile();
    if (!t) break;
    dispose_pool_tile(t);
    freed += kTileBlockBytes;
    --n;
  }
  return clamp32(freed);
}

int64_t tiles_for_bytes(SInt32 bytes) { return (int64_t(bytes) + kTileBlockBytes - 1) / kTileBlockBytes; }

SInt32 lendable_with(PictureRecord* record, TileGrid* grid) {
  int64_t n = count_free_tiles();
  if (n > 30) return clamp32(n * kTileBlockBytes);
  if (!swap_file_open && !make_swap_space(grid)) {
    abandon_swap_file();
    show_message(res::message::no_disk_room);
    return clamp32(n * kTileBlockBytes);
  }
  return clamp32((int64_t(tiles_allocated) - reserve_for(record)) * kTileBlockBytes);
}

}  // namespace

SInt32 lendable_tile_memory() {
  if (!current_picture) {
    int64_t n = count_free_tiles();
    return clamp32((std::min<int64_t>(n, 105) - 5) * kTileBlockBytes);
  }
  return lendable_with(current_picture, nullptr);
}

SInt32 lendable_tile_memory_for(PictureRecord* record) {
  return lendable_with(record, record ? &record->pixel_grid : nullptr);
}

SInt32 release_tile_memory(SInt32 bytes) {
  if (bytes < 0) return bytes;
  return release_tiles(tiles_for_bytes(bytes), minimal_tile_reserve ? 1 : 8, nullptr);
}

SInt32 release_tile_memory_for(PictureRecord* record, SInt32 bytes) {
  if (bytes < 0) return bytes;
  return release_tiles(tiles_for_bytes(bytes), reserve_for(record), record ? &record->pixel_grid : nullptr);
}

SInt32 release_half_tile_pool() {
  int64_t pool = int64_t(tiles_allocated) * kTileBlockBytes;
  int64_t half = pool - pool / 2;
  int64_t free_bytes = (int64_t(count_free_tiles()) - 1) * kTileBlockBytes;
  int64_t request = std::min(free_bytes, half);
  if (request >= kTwoMegabytes) return release_tile_memory(clamp32(request));
  if (swap_file_open || make_swap_space(nullptr)) return release_tile_memory(clamp32(half));
  abandon_swap_file();
  show_message(res::message::no_disk_room);
  return release_tile_memory(clamp32(request));
}

SInt32 trim_tile_pool_for_document() {
  int64_t free_bytes = (int64_t(count_free_tiles()) - 1) * kTileBlockBytes;
  if (free_bytes >= kTwoMegabytes) return release_tile_memory(clamp32(free_bytes));
  if (swap_file_open || make_swap_space(nullptr)) {
    int64_t keep = (current_picture ? tiles_for_pixels(current_picture->width) : 0) + 1;
    return release_tile_memory(clamp32((int64_t(tiles_allocated) - keep) * kTileBlockBytes));
  }
  abandon_swap_file();
  show_message(res::message::no_disk_room);
  return release_tile_memory(clamp32(free_bytes));
}

void set_half_tile_pool(Boolean on) {
  if (!on) {
    tile_pool_target = max_tiles;
    refill_tile_pool();
    return;
  }
  tile_pool_target = half_max_tiles;
  int64_t n = int64_t(max_tiles) - int64_t(half_max_tiles);
  if (n <= 0) return;
  if (!swap_file_open && count_free_tiles() < n && !make_swap_space(nullptr)) {
    abandon_swap_file();
    show_message(res::message::no_disk_room);
    n = count_free_tiles();
  }
  release_tile_memory(clamp32(n * kTileBlockBytes));
}

void show_memory_statistics() {
  Str255 texts[4];
  SInt32 values[4] = {SInt32(tiles_allocated), count_free_tiles(), count_virtual_tiles(nullptr), FreeMem() / 1024};
  for (int i = 0; i < 4; ++i) NumToString(values[i], texts[i]);
  ParamText(texts[0], texts[1], texts[2], texts[3]);
  stop_alert(109);
}
